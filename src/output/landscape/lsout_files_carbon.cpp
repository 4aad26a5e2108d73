// HRU carbon tables (soil, residue and plant carbon and the soil-carbon flows, by period), the
// carbon status files of the HRUs, the basin carbon file, the soil-layer carbon file and the
// carbon text files.
#include <string>

#include "control/object_counts_module.h"
#include "output/landscape/landscape_output_files.h"
#include "output/landscape/lsout_files.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace lsout {

namespace {

// The seven leading fields of every HRU carbon record and their blank units.
const HeadingRecord CARBON_LEADING = {"       jday",           "        mon", "        day", "         yr",
                                      "            unit",      "              gis_id ", "    name        "};

// Column record: the leading fields, then each name right-aligned in 15 characters (a name
// that carries its own trailing blanks keeps them). Units record: blanks under the leading
// fields, `unit` right-aligned under every value column.
HeadingRecord carbon_header(std::initializer_list<const char*> names) {
  HeadingRecord r = CARBON_LEADING;
  for (const char* n : names) r.push_back(right_field(n, 15));
  return r;
}

HeadingRecord carbon_units(std::size_t values, const char* unit) {
  HeadingRecord r;
  for (const auto& f : CARBON_LEADING) r.push_back(blank_field(static_cast<int>(f.size())));
  for (std::size_t i = 0; i < values; ++i) r.push_back(right_field(unit, 15));
  return r;
}

constexpr const char* PERIOD_UNIT = "kg C/ha";
constexpr const char* STATUS_UNIT = "kg/ha";

const HeadingRecord HRU_SOILCARB_HEADER =
    carbon_header({"sed_c", "surq_c", "surq_doc", "surq_dic", "latq_c", "latq_doc", "latq_dic", "perc_c",
                   "perc_doc", "perc_dic", "res_decay", "man_app_c", "man_graze_c", "rsp_c", "emit_c"});
const HeadingRecord HRU_SOILCARB_UNITS = carbon_units(15, PERIOD_UNIT);
const HeadingRecord HRU_RESCARB_HEADER = carbon_header({"plant_c", "res_decay_c", "harv_stov_c", "emit_c"});
const HeadingRecord HRU_RESCARB_UNITS = carbon_units(4, PERIOD_UNIT);
const HeadingRecord HRU_PLCARB_HEADER = carbon_header({"npp_c", "harv_c", "drop_c", "grazeat_c", "emit_c"});
const HeadingRecord HRU_PLCARB_UNITS = carbon_units(5, PERIOD_UNIT);
const HeadingRecord HRU_SCF_HEADER =
    carbon_header({"meta_micr", "str_micr", "str_hs", "co2_meta", "co2_str", "micr_hs", "micr_hp", "hs_micr",
                   "hs_hp  ", "hp_micr", "co2_micr", "co2_hs", "co2_hp"});
const HeadingRecord HRU_SCF_UNITS = carbon_units(13, PERIOD_UNIT);
const HeadingRecord HRU_PLC_STAT_HEADER =
    carbon_header({"meta_micr", "ab_gr_c", "leaf_c", "stem_c", "seed_c", "root_c"});
const HeadingRecord HRU_PLC_STAT_UNITS = carbon_units(6, STATUS_UNIT);
const HeadingRecord HRU_RESC_STAT_HEADER = carbon_header({"tot_c", "meta_c", "str_c", "lig_c"});
const HeadingRecord HRU_RESC_STAT_UNITS = carbon_units(4, STATUS_UNIT);
const HeadingRecord HRU_SOILC_STAT_HEADER = carbon_header(
    {"tot_org_c", "str_c", "lib_c", "meta_c", "man_c", "humus_low_c", "humus_pass_c", "microb_c"});
const HeadingRecord HRU_SOILC_STAT_UNITS = carbon_units(8, STATUS_UNIT);
const HeadingRecord BASIN_CARBON_ALL_HEADER = {"       jday",      "         yr",      blank_field(6),
                                               "      org_soilc", "        org_plc", "       org_resc"};
const HeadingRecord BASIN_CARBON_ALL_UNITS = {blank_field(11), blank_field(11), blank_field(6),
                                              right_field(STATUS_UNIT, 15), right_field(STATUS_UNIT, 15),
                                              right_field(STATUS_UNIT, 15)};

void open_carbon_family(const char* name, int base, const HeadingRecord& columns, const HeadingRecord& units) {
  TableFamily f;
  f.name = name;
  f.base = base;
  f.columns = &columns;
  f.units = &units;
  f.category = "HRU";
  open_family(f, basin_module::basin_print_codes.hru_nb);
}

// The title, column and units lines of a text table.
void write_headings(int unit, const HeadingRecord& columns, const HeadingRecord& units) {
  plat::write_line(unit, title_line());
  plat::write_line(unit, heading_line(columns, TableForm::txt));
  plat::write_line(unit, heading_line(units, TableForm::txt));
}

// A carbon status file: opened whenever HRUs exist, since the status lines are written at the
// period of the carbon code whatever the print rows say, and headed whenever opened so that no
// data line stands without its heading. It is listed only when the average-annual switch of the
// HRU nutrient row asks for the status tables. Its ".csv" twin follows the lines, not that
// switch: it is opened and headed when csv output is on and the carbon code writes status lines,
// so that it receives the lines of its text table and is never left with its headings alone.
void open_status_file(int unit, const char* name, const HeadingRecord& columns, const HeadingRecord& units,
                      bool listed, int csv_unit, const char* category, int width) {
  const std::string stem = name;
  open_output_file(unit, stem + ".txt");
  write_headings(unit, columns, units);
  if (listed) list_output_file(category, stem + ".txt", width);
  const char code = basin_module::basin_print_codes.carbon_status.c[0];
  const bool status_lines = code == 'd' || code == 'a' || code == 'm' || code == 'y';
  if (csv_unit <= 0 || !csv_on() || !status_lines) return;
  open_output_file(csv_unit, stem + ".csv");
  plat::write_line(csv_unit, title_line());
  plat::write_line(csv_unit, heading_line(columns, TableForm::csv));
  plat::write_line(csv_unit, heading_line(units, TableForm::csv));
  if (listed) list_output_file(category, stem + ".csv", CATEGORY_WIDTH);
}

}  // namespace

void open_hru_carbon_tables() {
  open_carbon_family("hru_soilcarb", plat::HRU_SOILCARB_BASE, HRU_SOILCARB_HEADER, HRU_SOILCARB_UNITS);
  open_carbon_family("hru_rescarb", plat::HRU_RESCARB_BASE, HRU_RESCARB_HEADER, HRU_RESCARB_UNITS);
  open_carbon_family("hru_plcarb", plat::HRU_PLCARB_BASE, HRU_PLCARB_HEADER, HRU_PLCARB_UNITS);
  open_carbon_family("hru_scf", plat::HRU_SCF_BASE, HRU_SCF_HEADER, HRU_SCF_UNITS);

  // Soil-layer carbon, written on a few fixed days: always headed, never listed.
  open_output_file(plat::HRU_CBN_LYR_UNIT, "hru_cbn_lyr.txt");
  write_headings(plat::HRU_CBN_LYR_UNIT, HRU_PLC_STAT_HEADER, HRU_PLC_STAT_UNITS);

  const bool listed = basin_module::print_on(basin_module::basin_print_codes.hru_nb.a);
  const int off = plat::CARBON_STAT_CSV_OFFSET;
  open_status_file(plat::HRU_PLC_STAT_UNIT, "hru_plc_stat", HRU_PLC_STAT_HEADER, HRU_PLC_STAT_UNITS, listed,
                   plat::HRU_PLC_STAT_UNIT + off, "HRU", CATEGORY_WIDTH);
  open_status_file(plat::HRU_RESC_STAT_UNIT, "hru_resc_stat", HRU_RESC_STAT_HEADER, HRU_RESC_STAT_UNITS, listed,
                   plat::HRU_RESC_STAT_UNIT + off, "HRU", CATEGORY_WIDTH);
  open_status_file(plat::HRU_SOILC_STAT_UNIT, "hru_soilc_stat", HRU_SOILC_STAT_HEADER, HRU_SOILC_STAT_UNITS,
                   listed, plat::HRU_SOILC_STAT_UNIT + off, "HRU", CATEGORY_WIDTH);
  open_status_file(plat::BASIN_CARBON_ALL_UNIT, "basin_carbon_all", BASIN_CARBON_ALL_HEADER,
                   BASIN_CARBON_ALL_UNITS, listed, 0, "BASIN", 28);
}

namespace {

const HeadingRecord HRU_ORGC_HEADER = {"        day ",    "         yr ",    "       unit ",
                                       "          str_c   ", "          lig_c", "         meta_c",
                                       "          man_c", "          hum_c", "         phum_c",
                                       "       mb_c "};
const HeadingRecord HRU_ORGC_UNITS = {"         -- ",    "         -- ",    "         -- ",
                                      "          kg/ha   ", "          kg/ha", "          kg/ha",
                                      "          kg/ha", "          kg/ha", "          kg/ha",
                                      "          kg"};
const HeadingRecord HRU_TOTC_HEADER = {"       jday ",   "         yr ",   "       unit ",
                                       "   soil_tot_c ", "  plant_tot_c ", "    rsd_tot_c "};
const HeadingRecord HRU_TOTC_UNITS = {"         -- ",   "         -- ",   "         -- ",
                                      "         kg/ha", "         kg/ha", "         kg/ha"};

// Title line, "files_out.out" line, then the column and units lines.
void open_carbon_text_file(int unit, const char* name, const HeadingRecord& columns, const HeadingRecord& units,
                           const char* category, int width) {
  open_output_file(unit, name);
  plat::write_line(unit, title_line());
  list_output_file(category, name, width);
  plat::write_line(unit, heading_line(columns, TableForm::txt));
  plat::write_line(unit, heading_line(units, TableForm::txt));
}

}  // namespace

}  // namespace lsout

// The carbon totals of the HRUs and the basin: headed and listed whenever HRUs exist.
void open_carbon_text_outputs() {
  using namespace lsout;
  if (object_counts_module::object_counts.hru <= 0) return;
  open_carbon_text_file(plat::HRU_ORGC_UNIT, "hru_orgc.txt", HRU_ORGC_HEADER, HRU_ORGC_UNITS, "HRU_ORGC",
                        CATEGORY_WIDTH);
  open_carbon_text_file(plat::HRU_TOTC_UNIT, "hru_totc.txt", HRU_TOTC_HEADER, HRU_TOTC_UNITS, "HRU_TOTC",
                        CATEGORY_WIDTH);
  open_carbon_text_file(plat::BASIN_TOTC_UNIT, "basin_totc.txt", HRU_TOTC_HEADER, HRU_TOTC_UNITS, "BSN_TOTC", 24);
}
