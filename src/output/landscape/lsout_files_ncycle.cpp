// HRU nitrogen-cycle and nutrient-carbon tables. They carry their heading lines only; their
// ".txt" and ".csv" files take alternate units from the family's base.
#include "output/landscape/lsout_files.h"
#include "platform/unit_numbers.h"

namespace lsout {

namespace {

const HeadingRecord HRU_NCYCLE_HEADER = {
    " jday",  "   mon", "   day", "    yr", "    unit ", " gis_id ", "    name ",
    "        lab_min_p", "        act_sta_p", "        act_nit_n", "        act_sta_n",
    "        org_lab_p", "         rsd_hs_c", "    rsd_nitrorg_n", "     rsd_laborg_p",
};

// The nutrient-carbon value names with their unit texts, each right-aligned in 17 characters
// ("sedminp" is followed by one blank). sedyld and usle are both t/ha, headed "tha" as in the
// losses tables: the plain heading called sedyld "tons".
struct ValueColumn {
  const char* name;
  const char* unit;
};
constexpr ValueColumn NUT_CARB_VALUES[] = {
    {"sedyld", "tha"},      {"usle", "tha"},        {"sedorgc", "kgha"},   {"sedorgn", "kgha"},
    {"sedorgp", "kgha"},    {"surqno3", "kgha"},    {"lat3no3", "kgha"},   {"surqsolp", "kgha"},
    {"sedminp ", "----"},   {"tileno3", "kgha"},    {"no3atmo", "kgha"},   {"nh4atmo", "kgha"},
    {"manurec", "kgha"},    {"manuren", "kgha"},    {"manurep", "kgha"},   {"fertc", "kgha"},
    {"fertn", "kgha"},      {"fertp", "kgha"},      {"grazc_eat", "kgha"}, {"grazn_eat", "kgha"},
    {"gracp_eat", "kgha"},  {"grazc_man", "kgha"},  {"grazn_man", "kgha"}, {"gracp_man", "kgha"},
    {"fixn", "kgha"},       {"denit", "kgha"},      {"yieldc", "kgha"},    {"yieldn", "kgha"},
    {"yieldp", "kgha"},
};

// Blank units under the seven leading fields, then `unit_text` under every value column.
HeadingRecord leading_blanks(const HeadingRecord& columns) {
  HeadingRecord r;
  for (std::size_t i = 0; i < 7; ++i) r.push_back(blank_field(static_cast<int>(columns[i].size())));
  return r;
}

HeadingRecord ncycle_units() {
  HeadingRecord r = leading_blanks(HRU_NCYCLE_HEADER);
  for (std::size_t i = 7; i < HRU_NCYCLE_HEADER.size(); ++i) r.push_back(right_field("kgha", 17));
  return r;
}

const HeadingRecord HRU_NUT_CARB_GL_LEADING = {"  jda",     "   mon",   "   day",   "    yr",
                                               "   unit  ", " gis_id ", " name    "};

HeadingRecord nut_carb_header() {
  HeadingRecord r = HRU_NUT_CARB_GL_LEADING;
  for (const auto& v : NUT_CARB_VALUES) r.push_back(right_field(v.name, 17));
  return r;
}

HeadingRecord nut_carb_units() {
  HeadingRecord r = leading_blanks(HRU_NUT_CARB_GL_LEADING);
  for (const auto& v : NUT_CARB_VALUES) r.push_back(right_field(v.unit, 17));
  return r;
}

const HeadingRecord HRU_NCYCLE_UNITS = ncycle_units();
const HeadingRecord HRU_NUT_CARB_GL_HEADER = nut_carb_header();
const HeadingRecord HRU_NUT_CARB_GL_UNITS = nut_carb_units();

void open_interleaved(const char* name, int base, const HeadingRecord& columns, const HeadingRecord& units,
                      const basin_module::PRINT_PERIOD_SWITCHES& row) {
  TableFamily f;
  f.name = name;
  f.base = base;
  f.interleaved = true;
  f.columns = &columns;
  f.units = &units;
  f.category = "HRU";
  open_family(f, row);
}

}  // namespace

void open_ncycle_tables() {
  open_interleaved("hru_ncycle", plat::HRU_NCYCLE_BASE, HRU_NCYCLE_HEADER, HRU_NCYCLE_UNITS,
                   basin_module::basin_print_codes.hru_nb);
}

void open_nut_carb_gl_tables() {
  open_interleaved("hru_nut_carb_gl", plat::HRU_NUT_CARB_GL_BASE, HRU_NUT_CARB_GL_HEADER, HRU_NUT_CARB_GL_UNITS,
                   basin_module::basin_print_codes.hru_ls);
}

}  // namespace lsout
