// Openers of the pesticide tables (eight families under the pesticide row of "print.prt") and of
// the HRU pathogen tables (under the HRU water-balance row). Each table has the title line and one
// line of column names that carry the units.
#include "output/pesticide/pest_output_files.h"

#include "constituents/constituent_mass_module.h"
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "output/landscape/lsout_frame.h"
#include "platform/unit_numbers.h"

namespace {

// The units stand in the column names: no units line.
const lsout::HeadingRecord NO_UNITS;

const lsout::HeadingRecord& landscape() {
  static const lsout::HeadingRecord r = {
      " jday",           "   mon",          "   day",          "    yr",          "    unit",
      "  gis_id",        "  name          ", "  pesticide     ", "  on_plant_kg/h", "    soil_kg/ha ",
      "    sed_kg/ha  ", "   surq_kg/ha  ", "   latq_kg/ha  ", "  tileq_kg/ha  ", "   perc_kg/ha  ",
      " apply_s_kg/ha ", " apply_f_kg/ha ", " decay_s_kg/ha ", " decay_f_kg/ha ", "   wash_kg/ha  ",
      " metab_s_kg/ha ", " metab_f_kg/ha ", "  uptake_kg/ha ", " in_plant_kg/ha"};
  return r;
}

const lsout::HeadingRecord& channel() {
  static const lsout::HeadingRecord r = {
      "  jday",         "   mon",           "   day",          "    yr",           "   unit ",
      " gis_id ",       " name           ", " pesticide      ", "tot_in_kg    ",    "sol_out_kg   ",
      "sor_out_kg    ", "react_h2o_kg ",   "metab_h2o_kg ",   "volat_kg    ",     "settle_kg   ",
      "resuspend_kg ",  "diffuse_kg  ",    "react_benth_kg ", "metab_benth_kg ",  "bury_benth_kg ",
      "water_stor_kg ", "benthic_kg  "};
  return r;
}

// "metab_benth_kg" keeps a blank after it, so that it stays apart from "bury_benth_kg" and every
// value of the text table has its own name.
const lsout::HeadingRecord& reservoir() {
  static const lsout::HeadingRecord r = {
      "  jday",         "   mon",           "   day",          "    yr",          "   unit ",
      " gis_id ",       " name           ", " pesticide      ", "tot_in_kg    ",   "sol_out_kg   ",
      "sor_out_kg    ", "react_h2o_kg ",   "metab_h2o_kg ",   "volat_kg  ",      "settle_kg ",
      "resuspend_kg ",  "diffuse_kg ",     "react_benth_kg ", "metab_benth_kg ", "bury_benth_kg ",
      "water_stor_kg ", "benthic_kg   "};
  return r;
}

const lsout::HeadingRecord& aquifer() {
  static const lsout::HeadingRecord r = {
      "  jday",          "   mon",           "   day",          "    yr",        "   unit ",
      " gis_id ",        " name           ", " pesticide      ", "  tot_in_kg  ", "  sol_flo_kg ",
      "  sor_flo_kg ",   "sol_perc_kg  ",   "react_kg     ",    "metab_kg     ", "stor_ave_kg  ",
      "stor_init_kg ",   "stor_final_kg"};
  return r;
}

// The last three of the eleven values of a line are named too ("spare_kg/h", "die_off_kg/h",
// "wash_kg/h"), so that no value stands under no heading.
const lsout::HeadingRecord& pathogen() {
  static const lsout::HeadingRecord r = {
      " jday",        "   mon",       "   day",       "    yr",       "    unit",
      "  gis_id",     "  name          ", "  plant_kg/h  ", "  soil_kg/h ", "   sed_kg/h ",
      "  surq_kg/h ", "  latq_kg/h ", "  perc_kg/h ", " apply_kg/h ", " decay_kg/h ", " spare_kg/h ",
      "die_off_kg/h", "  wash_kg/h "};
  return r;
}

}  // namespace

void open_pest_outputs() {
  const auto& oc = object_counts_module::object_counts;
  if (constituent_mass_module::constituent_catalog.total <= 0) return;
  struct Family {
    const char* name;
    int count;
    int base;
    const lsout::HeadingRecord& columns;
    const char* category;
  };
  const Family families[] = {
      {"hru_pest", oc.hru, plat::HRU_PEST_BASE, landscape(), "HRU_PEST"},
      {"channel_pest", oc.chandeg, plat::CHANNEL_PEST_BASE, channel(), "CHANNEL_PEST"},
      {"reservoir_pest", oc.res, plat::RESERVOIR_PEST_BASE, reservoir(), "RESERVOIR_PEST"},
      {"basin_aqu_pest", oc.aqu, plat::BASIN_AQU_PEST_BASE, aquifer(), "BASIN_AQUIFER_PEST"},
      {"aquifer_pest", oc.aqu, plat::AQUIFER_PEST_BASE, aquifer(), "AQUIFER_PEST"},
      {"basin_ch_pest", oc.chandeg, plat::BASIN_CH_PEST_BASE, channel(), "BASIN_CH_PEST"},
      {"basin_res_pest", oc.res, plat::BASIN_RES_PEST_BASE, reservoir(), "BASIN_RES_PEST"},
      {"basin_ls_pest", oc.hru, plat::BASIN_LS_PEST_BASE, landscape(), "BASIN_LS_PEST"},
  };
  for (const Family& f : families) {
    if (f.count <= 0) continue;
    lsout::TableFamily t;
    t.name = f.name;
    t.base = f.base;
    t.columns = &f.columns;
    t.units = &NO_UNITS;
    t.category = f.category;
    lsout::open_family(t, basin_module::basin_print_codes.pest);
  }
}

void open_hru_path_outputs() {
  if (constituent_mass_module::constituent_catalog.total <= 0) return;
  lsout::TableFamily t;
  t.name = "hru_path";
  t.base = plat::HRU_PATH_BASE;
  t.columns = &pathogen();
  t.units = &NO_UNITS;
  t.category = "HRU_PATH";
  lsout::open_family(t, basin_module::basin_print_codes.hru_wb);
}
