// Water-balance tables of HRUs, hru_lte elements, landscape units and the basin: one heading
// for all four levels, the 43 water-balance values after the date and object columns.
#include "output/landscape/lsout_files.h"

#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace lsout {

namespace {

// The value columns after precip, each 12 wide, with their unit texts.
struct ValueColumn {
  const char* name;
  const char* unit;
};
constexpr ValueColumn WB_VALUES[] = {
    {"snofall", "mm"},    {"snomlt", "mm"},     {"surq_gen", "mm"},   {"latq", "mm"},
    {"wateryld", "mm"},   {"perc", "mm"},       {"et", "mm"},         {"ecanopy", "mm"},
    {"eplant", "mm"},     {"esoil", "mm"},      {"surq_cont", "mm"},  {"cn", "---"},
    {"sw_init", "mm"},    {"sw_final", "mm"},   {"sw_ave", "mm"},     {"sw_300", "mm"},
    {"sno_init", "mm"},   {"sno_final", "mm"},  {"snopack", "mm"},    {"pet", "mm"},
    {"qtile", "mm"},      {"irr", "mm"},        {"surq_runon", "mm"}, {"latq_runon", "mm"},
    {"overbank", "mm"},   {"surq_cha", "mm"},   {"surq_res", "mm"},   {"surq_ls", "mm"},
    {"latq_cha", "mm"},   {"latq_res", "mm"},   {"latq_ls", "mm"},    {"gwsoilq", "mm"},
    {"satex", "mm"},      {"satex_chan", "mm"}, {"sw_change", "mm"},  {"lagsurf", "mm"},
    {"laglatq", "mm"},    {"lagsatex", "mm"},   {"wet_evap", "mm"},   {"wet_oflo", "mm"},
    {"wet_stor", "mm"},   {"wet_seep", "mm"},
};

HeadingRecord wb_header() {
  HeadingRecord r = {right_field("jday", 5), right_field("mon", 6),    right_field("day", 6),
                     right_field("yr", 6),   right_field("unit", 8),   right_field("gis_id", 8),
                     lead_field("name", 16, 2), right_field("precip", 14)};
  for (const auto& v : WB_VALUES) r.push_back(right_field(v.name, 12));
  return r;
}

HeadingRecord wb_units() {
  HeadingRecord r = {blank_field(5), blank_field(6), blank_field(6), blank_field(6),
                     blank_field(8), blank_field(8), blank_field(16), lead_field("mm", 14, 10)};
  for (const auto& v : WB_VALUES) r.push_back(right_field(v.unit, 12));
  return r;
}

const HeadingRecord LANDSCAPE_WB_HEADER = wb_header();
const HeadingRecord LANDSCAPE_WB_UNITS = wb_units();

// The basin's average-annual lines end with the calibration run's label (25 characters) and its
// adjustment (17 wide): their heading names those two columns too, so that every value of the
// line has a name.
HeadingRecord with_run_columns(HeadingRecord r, const char* label, const char* value) {
  r.push_back(lead_field(label, 25, 1));
  r.push_back(right_field(value, 17));
  return r;
}
const HeadingRecord BASIN_WB_AA_HEADER = with_run_columns(wb_header(), "cal_run_label", "cal_adjust_value");
const HeadingRecord BASIN_WB_AA_UNITS = with_run_columns(wb_units(), "", "---");

}  // namespace

void open_wb_tables(Level level) {
  const auto& pc = basin_module::basin_print_codes;
  TableFamily f;
  f.columns = &LANDSCAPE_WB_HEADER;
  f.units = &LANDSCAPE_WB_UNITS;
  const basin_module::PRINT_PERIOD_SWITCHES* row = nullptr;
  switch (level) {
    case Level::hru:
      f.name = "hru_wb", f.base = plat::HRU_WB_BASE, f.category = "HRU", row = &pc.hru_wb;
      break;
    case Level::hru_lte:
      f.name = "hru-lte_wb", f.base = plat::HRU_LTE_WB_BASE, f.category = "PLOV-DEG", row = &pc.hru_lte_wb;
      break;
    case Level::lsunit:
      f.name = "lsunit_wb", f.base = plat::LSUNIT_WB_BASE, f.category = "ROUTING_UNIT", row = &pc.lsunit_wb;
      break;
    case Level::basin:
      f.name = "basin_wb", f.base = plat::BASIN_WB_BASE, f.category = "BASIN", row = &pc.basin_wb;
      f.widths[2 * yr + 1] = 25;  // "basin_wb_yr.csv" is listed one column further left
      break;
  }
  if (level != Level::basin) {
    open_family(f, *row);
    return;
  }
  open_family(f, *row, day, yr);
  f.columns = &BASIN_WB_AA_HEADER;
  f.units = &BASIN_WB_AA_UNITS;
  open_family(f, *row, aa, aa);
}

void head_basin_wb_aa(int unit, TableForm form) {
  plat::write_line(unit, title_line());
  plat::write_line(unit, heading_line(BASIN_WB_AA_HEADER, form));
  plat::write_line(unit, heading_line(BASIN_WB_AA_UNITS, form));
}

}  // namespace lsout
