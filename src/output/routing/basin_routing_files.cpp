// The basin routing tables: the flow-duration curve, the soft-calibration files, and the basin
// aquifer, reservoir, recall, channel, vk-channel, vk-channel morphology, point-source and
// routing-unit tables, opened and headed once at set-up for the writers to fill.
#include <string>
#include <vector>

#include "calibration/calibration_module.h"
#include "control/basin_module.h"
#include "output/landscape/lsout_frame.h"
#include "output/routing/routing_headings.h"
#include "output/routing/routing_output_files.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

using lsout::blank_field;
using lsout::HeadingRecord;
using lsout::lead_field;
using lsout::right_field;
using lsout::TableForm;

// A field per {text, width, blanks before}.
struct Placed {
  const char* text;
  int width;
  int lead;
};
HeadingRecord placed(std::initializer_list<Placed> fields) {
  HeadingRecord r;
  for (const auto& f : fields) r.push_back(f.text[0] ? lead_field(f.text, f.width, f.lead) : blank_field(f.width));
  return r;
}
HeadingRecord concat(std::initializer_list<const HeadingRecord*> parts) {
  HeadingRecord r;
  for (const auto* p : parts) r.insert(r.end(), p->begin(), p->end());
  return r;
}

// Column line of "flow_duration_curve.out".
const HeadingRecord fdc_hdr = placed({{"ob_typ", 11, 0}, {"props", 12, 4},  {"area_ha", 12, 4}, {"flash_idx", 12, 2},
                                      {"mean", 13, 6},   {"max", 11, 7},    {"p.1", 18, 7},     {"p.5", 13, 7},
                                      {"p1", 19, 8},     {"p2", 15, 8},     {"p3", 15, 8},      {"p5", 15, 8},
                                      {"p10", 15, 7},    {"p15", 15, 7},    {"p20", 15, 7},     {"p25", 15, 7},
                                      {"p30", 15, 7},    {"p35", 15, 7},    {"p40", 15, 7},     {"p45", 15, 7},
                                      {"p50", 15, 7},    {"p55", 15, 7},    {"p60", 15, 7},     {"p65", 15, 7},
                                      {"p70", 15, 7},    {"p75", 15, 7},    {"p80", 15, 7},     {"p85", 15, 7},
                                      {"p90", 15, 7},    {"p95", 15, 7},    {"p97", 15, 7},     {"p98", 15, 7},
                                      {"p99", 15, 7},    {"min", 11, 7}});

// Column line of "hru-out.cal".
const HeadingRecord hru_cal_hdr = placed(
    {{"name", 16, 5},   {"ha", 12, 5},    {"nbyr", 12, 3},    {"precip", 12, 3}, {"name", 16, 5},  {"srr", 12, 4},
     {"lfr", 12, 4},    {"pcr", 12, 4},   {"etr", 12, 4},     {"tfr", 12, 4},    {"sed", 12, 4},   {"orgn", 12, 3},
     {"orgp", 12, 3},   {"no3", 12, 4},   {"solp", 12, 3},    {"name", 16, 3},   {"srr", 12, 4},   {"lfr", 12, 4},
     {"pcr", 12, 4},    {"etr", 12, 4},   {"tfr", 12, 4},     {"sed", 12, 4},    {"orgn", 12, 3},  {"orgp", 12, 3},
     {"no3", 12, 4},    {"solp", 12, 3},  {"cn", 12, 5},      {"esco", 12, 3},   {"lat_len", 12, 0}, {"petco", 12, 2},
     {"slope", 12, 2},  {"tconc", 12, 2}, {"etco", 12, 3},    {"perco", 12, 2},  {"revapc", 12, 2}, {"cn3_swf", 12, 1}});

// Basin aquifer tables.
const HeadingRecord aqu_hdr = placed(
    {{"jday", 6, 2},      {"mon", 6, 3},       {"day", 6, 3},       {"yr", 6, 4},        {"unit", 8, 3},
     {"gis_id", 8, 1},    {"name", 16, 1},     {"flo", 16, 12},     {"dep_wt", 16, 9},   {"stor", 15, 11},
     {"rchrg", 15, 10},   {"seep", 15, 11},    {"revap", 15, 10},   {"no3_st", 15, 9},   {"minp", 15, 11},
     {"orgn", 15, 11},    {"orgp", 15, 11},    {"no3_rchg", 15, 7}, {"no3_loss", 15, 7}, {"no3_lat", 15, 8},
     {"no3_seep", 15, 7}, {"flo_cha", 15, 8},  {"flo_res", 15, 8},  {"flo_ls", 15, 9}});
const HeadingRecord aqu_hdr_units = placed(
    {{"", 6, 0},          {"", 6, 0},          {"", 6, 0},          {"", 6, 0},          {"", 8, 0},
     {"", 8, 0},          {"", 16, 0},         {"mm", 16, 14},      {"m", 16, 14},       {"mm", 15, 13},
     {"mm", 15, 13},      {"mm", 15, 13},      {"mm", 15, 13},      {"kg/ha_N", 15, 8},  {"kg/ha_P", 15, 8},
     {"kg/ha_N", 15, 8},  {"kg/ha_P", 15, 8},  {"kg/ha_N", 15, 8},  {"kg/ha_N", 15, 8},  {"kg/ha_N", 15, 8},
     {"kg/ha_N", 15, 8},  {"mm", 15, 13},      {"mm", 15, 13},      {"mm", 15, 13}});

// Water-body balance and the storage, inflow and outflow hydrographs (reservoir and vk-channel
// tables).
const HeadingRecord wbody_hdr = placed({{"jday", 6, 2},   {"mon", 6, 3},     {"day", 6, 3},   {"yr", 6, 4},
                                        {"unit", 9, 5},   {"gis_id", 9, 3},  {"name", 15, 3}, {"area", 15, 10},
                                        {"precip", 15, 8}, {"evap", 15, 10}, {"seep", 15, 10}});
const HeadingRecord wbody_hdr_units = placed({{"", 6, 0},    {"", 6, 0},     {"", 6, 0},     {"", 6, 0},
                                              {"", 9, 0},    {"", 9, 0},     {"", 15, 0},    {"ha", 15, 12},
                                              {"m^3", 15, 11}, {"m^3", 15, 11}, {"m^3", 15, 11}});

constexpr const char* BASIN_HYD_NAMES[17] = {"flo", "sed", "orgn", "sedp", "no3", "solp", "chla", "nh3", "no2",
                                       "cbod", "dox", "san", "sil", "cla", "sag", "lag", "grv"};
constexpr const char* HYD_MASS_UNITS[16] = {"tons", "kgN", "kgP", "kgN",  "kgP",  "kg",   "kgN",  "kgN",
                                            "kg",   "kg",  "tons", "tons", "tons", "tons", "tons", "tons"};

// One hydrograph group: the names with a suffix, right-aligned, the first `first_width` wide.
HeadingRecord hyd_group(const std::string& suffix, int first_width) {
  HeadingRecord r;
  for (int i = 0; i < 17; ++i) r.push_back(right_field(std::string(BASIN_HYD_NAMES[i]) + suffix, i == 0 ? first_width : 15));
  r.push_back(right_field("null", 15));
  return r;
}
// Hydrograph units: the flow unit, the 16 mass units, then the temperature unit (blank or "degc").
HeadingRecord hyd_units(const char* flow, int first_width, const char* temp) {
  HeadingRecord r = {right_field(flow, first_width)};
  for (const char* u : HYD_MASS_UNITS) r.push_back(right_field(u, 15));
  r.push_back(temp[0] ? right_field(temp, 15) : blank_field(15));
  return r;
}

const HeadingRecord hyd_stor_hdr = hyd_group("_stor", 17);
const HeadingRecord hyd_in_hdr = hyd_group("_in", 15);
const HeadingRecord hyd_out_hdr = hyd_group("_out", 15);
const HeadingRecord hyd_hdr_units = hyd_units("m^3", 15, "");
const HeadingRecord hyd_rate_hdr_units = hyd_units("m^3/s", 15, "");

// Recall, point-source and routing-unit tables.
const HeadingRecord hyd_hdr_time = {"       jday", "         mon", "         day", "          yr ", "  name      ",
                                    "  type"};
const HeadingRecord psc_hdr_time = {"       jday", "         mon", "         day", "          yr ", "name        ",
                                    blank_field(6)};
const HeadingRecord hyd_hdr = hyd_group("", 17);
const HeadingRecord hyd_time_blanks = {blank_field(11), blank_field(12), blank_field(12),
                                       blank_field(13), blank_field(12), blank_field(6)};
// A routing unit's and a recall object's lines hold volumes in every period (the day's, the
// month's and year's sums and the yearly mean of the run), not rates: their flow column is
// headed "m^3" where the common record says "m^3/s".
const HeadingRecord ru_time_hyd_units = hyd_units("m^3", 17, "degc");
const HeadingRecord ru_hdr_time_units = concat({&hyd_time_blanks, &ru_time_hyd_units});
// The basin point-source lines hold the recall objects' sums per hectare of watershed: m^3/ha
// and masses per ha, where the common record gives the units of a rate and of whole masses.
HeadingRecord hyd_units_per_ha() {
  HeadingRecord r = {right_field("m^3/ha", 17)};
  for (const char* u : HYD_MASS_UNITS) r.push_back(right_field(std::string(u) + "/ha", 15));
  r.push_back(right_field("degc", 15));
  return r;
}
const HeadingRecord psc_time_hyd_units = hyd_units_per_ha();
const HeadingRecord psc_hdr_time_units = concat({&hyd_time_blanks, &psc_time_hyd_units});

// Basin channel tables.
const HeadingRecord channel_hdr = placed(
    {{"jday", 6, 1},         {"mon", 6, 3},          {"day", 6, 3},          {"yr", 5, 3},
     {"unit", 9, 4},         {"gis_id", 8, 1},       {"name", 16, 1},        {"flo_in", 16, 6},
     {"flo_out", 15, 4},     {"evap", 15, 8},        {"tloss", 15, 5},       {"sed_in", 15, 6},
     {"sed_out", 15, 5},     {"sed_conc", 15, 4},    {"orgn_in", 15, 4},     {"orgn_out", 15, 4},
     {"orgp_in", 15, 6},     {"orgp_out", 15, 6},    {"no3_in", 15, 7},      {"no3_out", 15, 6},
     {"nh4_in", 15, 8},      {"nh4_out", 15, 7},     {"no2_in", 15, 8},      {"no2_out", 15, 7},
     {"solp_in", 15, 6},     {"solp_out", 15, 5},    {"chla_in", 15, 7},     {"chla_out", 15, 6},
     {"cbod_in", 15, 7},     {"cbod_out", 15, 6},    {"dis_in", 15, 8},      {"dis_out", 15, 7},
     {"solpst_in", 15, 3},   {"solpst_out", 15, 3},  {"sorbpst_in", 15, 2},  {"sorbpst_out", 15, 2},
     {"react", 15, 5},       {"volat", 15, 8},       {"setlpst", 15, 3},     {"resuspst", 15, 5},
     {"difus", 15, 5},       {"reactb", 15, 4},      {"bury", 15, 5},        {"sedpest", 15, 6},
     {"bacp", 15, 11},       {"baclp", 15, 10},      {"met1", 15, 11},       {"met2", 15, 11},
     {"met3", 15, 11},       {"sand_in", 15, 8},     {"sand_out", 15, 7},    {"silt_in", 15, 8},
     {"silt_out", 15, 7},    {"clay_in", 15, 8},     {"clay_out", 15, 7},    {"smag_in", 15, 8},
     {"smag_out", 15, 7},    {"lag_in", 15, 9},      {"lag_out", 15, 8},     {"grvl_in", 15, 8},
     {"grvl_out", 15, 7},    {"bnk_ero", 15, 8},     {"ch_deg", 15, 9},      {"ch_dep", 15, 9},
     {"fp_dep", 15, 9},      {"tot_ssed", 15, 7}});
HeadingRecord channel_units() {
  HeadingRecord r = placed({{"", 6, 0},          {"", 6, 0},          {"", 6, 0},          {"", 5, 0},
                            {"", 9, 0},          {"", 8, 0},          {"", 16, 0},         {"ha-m", 16, 8},
                            {"ha-m", 15, 7},     {"ha-m", 15, 8},     {"ha-m", 15, 6},     {"tons", 15, 8},
                            {"tons", 15, 8},     {"mg/L", 15, 8},     {"kgN", 15, 8},      {"kgN", 15, 9},
                            {"kgP", 15, 10},     {"kgP", 15, 11},     {"kgN", 15, 10},     {"kgN", 15, 10},
                            {"kg", 15, 12},      {"kg", 15, 12},      {"kg", 15, 12},      {"kg", 15, 12},
                            {"kgP", 15, 10},     {"kgP", 15, 10},     {"kg", 15, 12},      {"kg", 15, 12},
                            {"kg", 15, 12},      {"kg", 15, 12},      {"kg", 15, 12},      {"kg", 15, 12},
                            {"mg_pst", 15, 6},   {"mg_pst", 15, 7},   {"mg_pst", 15, 6},   {"mg_pst", 15, 7},
                            {"mg_pst", 15, 4},   {"mg", 15, 11},      {"mg_pst", 15, 4},   {"mg", 15, 11},
                            {"mg_pst", 15, 4},   {"mg", 15, 8},       {"mg", 15, 7},       {"mg", 15, 11}});
  for (int i = 45; i <= 66; ++i) r.push_back(lead_field("---", 15, 12));
  return r;
}
const HeadingRecord channel_hdr_units = channel_units();


// One family of basin routing tables: the records of its column and units lines, and the
// "files_out.out" category and field width of each of its eight files (day txt, day csv, ...).
struct RoutingFamily {
  const char* name;
  int base;
  basin_module::PRINT_PERIOD_SWITCHES basin_module::BASIN_PRINT_CODES::*row;
  std::vector<const HeadingRecord*> columns, units;
  // Csv forms of the lines where they differ from the text records (empty: the same).
  std::vector<const HeadingRecord*> csv_columns, csv_units;
  std::vector<const char*> categories;  // one, or one per file (day txt, day csv, ...)
  std::vector<int> widths;              // eight; empty: all 26
};

void list(const RoutingFamily& f, int period, int form, const std::string& name) {
  const char* cat = f.categories.size() == 1 ? f.categories[0] : f.categories[static_cast<std::size_t>(2 * period + form)];
  const int width = f.widths.empty() ? lsout::CATEGORY_WIDTH : f.widths[static_cast<std::size_t>(2 * period + form)];
  lsout::list_output_file(cat, name, width);
}

void open_routing_family(const RoutingFamily& f) {
  const auto& row = basin_module::basin_print_codes.*f.row;
  const bool csv = lsout::csv_on();
  for (int p = lsout::day; p <= lsout::aa; ++p) {
    if (!lsout::period_on(row, p)) continue;
    const std::string stem = std::string(f.name) + "_" + lsout::PERIOD_NAMES[static_cast<std::size_t>(p)];
    const int txt = f.base + p;
    lsout::open_output_file(txt, stem + ".txt");
    plat::write_line(txt, lsout::title_line());
    plat::write_line(txt, lsout::heading_line(f.columns, TableForm::txt));
    plat::write_line(txt, lsout::heading_line(f.units, TableForm::txt));
    list(f, p, 0, stem + ".txt");
    if (!csv) continue;
    const int u = txt + plat::TABLE_CSV_OFFSET;
    lsout::open_output_file(u, stem + ".csv");
    plat::write_line(u, lsout::title_line());
    plat::write_line(u, lsout::heading_line(f.csv_columns.empty() ? f.columns : f.csv_columns, TableForm::csv));
    plat::write_line(u, lsout::heading_line(f.csv_units.empty() ? f.units : f.csv_units, TableForm::csv));
    list(f, p, 1, stem + ".csv");
  }
}

// The point-source data lines carry no value under the blank sixth column of the text heading,
// so the csv heading leaves that field out and its fields stand over their values.
const HeadingRecord psc_csv_time = {psc_hdr_time.begin(), psc_hdr_time.end() - 1};
const HeadingRecord psc_csv_units = [] {
  HeadingRecord r = psc_hdr_time_units;
  r.erase(r.begin() + 5);
  return r;
}();

// A file opened with a heading line of its own and no units line.
void open_single(int unit, const char* name, const HeadingRecord& columns, const char* category) {
  lsout::open_output_file(unit, name);
  plat::write_line(unit, lsout::title_line());
  plat::write_line(unit, lsout::heading_line(columns, TableForm::txt));
  lsout::list_output_file(category, name);
}

}  // namespace

void open_basin_routing_outputs() {
  using B = basin_module::BASIN_PRINT_CODES;
  const auto& pc = basin_module::basin_print_codes;
  if (basin_module::print_on(pc.fdc)) open_single(plat::FDC_UNIT, "flow_duration_curve.out", fdc_hdr, "FDC");
  if (basin_module::print_on(calibration_module::cal_soft))
    open_single(plat::HRU_OUT_CAL_UNIT, "hru-out.cal", hru_cal_hdr, "HRU_SOFT_CALIB_OUT");
  // The first switch of "codes.sft" counts as on unless it is "n".
  const bool first_on = calibration_module::cal_codes(1).c[0] != 'n';
  if (first_on) lsout::open_output_file(plat::HRU_NEW_CAL_UNIT, "hru-new.cal");
  if (first_on || basin_module::print_on(calibration_module::cal_codes(3)))
    lsout::open_output_file(plat::HYDROLOGY_CAL_UNIT, "hydrology-cal.hyd");

  const std::vector<RoutingFamily> families = {
      {"basin_aqu", plat::BASIN_AQU_BASE, &B::basin_aqu, {&aqu_hdr}, {&aqu_hdr_units}, {}, {},
       {"BASIN_AQUIFER"}, {26, 30, 26, 26, 26, 26, 26, 26}},
      {"basin_res", plat::BASIN_RES_BASE, &B::basin_res, {&wbody_hdr, &hyd_stor_hdr, &hyd_in_hdr, &hyd_out_hdr},
       {&wbody_hdr_units, &hyd_hdr_units, &hyd_hdr_units, &hyd_hdr_units}, {}, {}, {"BASIN_RESERVOIR"},
       {30, 30, 28, 30, 30, 29, 26, 24}},
      {"recall", plat::RECALL_BASE, &B::recall, {&hyd_hdr_time, &hyd_hdr}, {&ru_hdr_time_units}, {}, {},
       {"RECALL", "RECALL", "RECALL", "RECALL", "RECALL", "RECALL", "RECALL AA", "RECALL"}, {}},
      {"basin_cha", plat::BASIN_CHA_BASE, &B::basin_cha, {&channel_hdr}, {&channel_hdr_units}, {}, {},
       {"BASIN_CHANNEL"}, {}},
      {"basin_vk_cha", plat::BASIN_VK_CHA_BASE, &B::basin_vk_cha,
       {&wbody_hdr, &hyd_stor_hdr, &hyd_in_hdr, &hyd_out_hdr},
       {&wbody_hdr_units, &hyd_hdr_units, &hyd_rate_hdr_units, &hyd_rate_hdr_units}, {}, {},
       {"BASIN_PLOV_DEG_CHANNEL"}, {}},
      {"basin_vk_chamorph", plat::BASIN_VK_CHAMORPH_BASE, &B::basin_vk_cha, {&vk_morph_columns}, {&vk_morph_units}, {},
       {}, {"BASIN_PLOV_DEG_CHAN_MORPH"}, {}},
      {"basin_psc", plat::BASIN_PSC_BASE, &B::basin_psc, {&psc_hdr_time, &hyd_hdr}, {&psc_hdr_time_units},
       {&psc_csv_time, &hyd_hdr}, {&psc_csv_units}, {"BASIN_RECALL", "BASIN_RECALL", "BASIN_RECALL", "BASIN_RECALL", "BASIN_RECALL", "BASIN_RECALL",
        "BASIN_RECALL_AA", "BASIN_RECALL_AA"},
       {}},
      {"ru", plat::RU_BASE, &B::ru, {&hyd_hdr_time, &hyd_hdr}, {&ru_hdr_time_units}, {}, {}, {"ROUTING_UNITS"}, {}},
  };
  for (const auto& f : families) open_routing_family(f);
}
