/*
 * Writes small aquifer projects to disk and runs them through the program's own set-up and daily
 * routines. SetUp makes the folder and resets the modules, build writes the input files and calls
 * the set-up, and day feeds one aquifer a day's inflow and runs it. The state lives in global
 * module arrays, so build has to come before day or object, and a test that builds once per case
 * calls TearDown and SetUp in between.
 */
#include "water_bodies/aquifer_support.h"

#include <filesystem>
#include <sstream>

#include "climate/climate_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "objects/hyd_connect.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/object_tables.h"
#include "water_bodies/aquifer_setup.h"
#include "water_bodies/water_body_daily.h"

namespace aquifer_test {

std::string aquifer_aqu(const std::vector<AquiferRecord>& records) {
  std::ostringstream s;
  s << "aquifer.aqu: written by the tests\n"
       "id name init gw_flo dep_bot dep_wt no3_n sol_p carbon flo_dist bf_max alpha_bf revap rchg_dp spec_yld "
       "hl_no3n flo_min revap_min\n";
  int id = 0;
  for (const AquiferRecord& r : records) {
    ++id;
    // The values must follow the header's column order. The init column is null, so no record
    // names an initial set.
    s << id << " aq" << id << " null " << r.flo_init << " " << r.dep_bot << " " << r.dep_wt << " " << r.no3 << " "
      << r.minp << " " << r.cbn << " " << r.flo_dist << " " << r.bf_max << " " << r.alpha << " " << r.revap_co << " "
      << r.deep_seep << " " << r.sp_yld << " " << r.hlife_n << " " << r.flo_min << " " << r.revap_min << "\n";
  }
  return s.str();
}

void AquiferProject::SetUp() {
  folder_.emplace(std::string(), true);
  reset_all_modules();
  auto& t = time_module::sim_time;
  // A one-year run standing on its first day, with a single step of 1440 minutes, a whole day.
  t.yr_start = t.yr_end = t.yr = 2000;
  t.nbyr = 1;
  t.step = 1;
  t.dtm = 1440.0f;
  t.day_start = t.jday = t.mon = t.day = 1;
  t.yr_count = 1;
  // Opened after the folder is made the current one, so that the output files land in it.
  plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
  plat::wlist(plat::DIAGNOSTICS_UNIT, "DIAGNOSTICS.OUT FILE");
  plat::open_unit(plat::AREA_CALC_UNIT, "area_calc.out", plat::output_options());
}

void AquiferProject::TearDown() {
  folder_.reset();
  reset_all_modules();
}

void AquiferProject::build(const std::vector<AquiferRecord>& records, float area, int aquifers, int extra_record) {
  const int n = aquifers >= 0 ? aquifers : static_cast<int>(records.size());
  test_support::set_object_tables({.aqu = n, .outlet = 1});
  std::ostringstream con;
  con << "aquifer.con: written by the tests\n"
         "NUMB NAME GISID AREA LAT LONG ELEV AQU WST CONST OVER RULE SRC_TOT\n";
  for (int i = 1; i <= n; ++i) {
    // With 3 records, 4 aquifers and extra_record 0, aquifers 1 to 3 name their own records and
    // aquifer 4 names record 0.
    const bool extra = i > static_cast<int>(records.size()) && extra_record >= 0;
    con << i << " aq" << i << " " << i << " " << area << " 45.0 -93.0 250.0 " << (extra ? extra_record : i)
        << " sta1 0 0 null 1 out 1 tot 1.0\n";
  }
  folder_->put("aquifer.con", con.str());
  folder_->put("outlet.con",
               "outlet.con: written by the tests\n"
               "NUMB NAME GISID AREA LAT LONG ELEV CELL WST CONST OVER RULE SRC_TOT\n"
               "1 out1 1 1.0 45.0 -93.0 250.0 1 sta1 0 0 null 0\n");
  folder_->put("aquifer.aqu", aquifer_aqu(records));
  // The connections are read first, as the aquifer set-up works on the objects and record numbers
  // they give.
  hyd_connect();
  aqu_setup();
  // One weather station, whose day the tests set.
  climate_module::wst.allocate(0, 1);
}

void AquiferProject::day(int i, float rchrg_mm, float no3_kg_ha, float pet) {
  objects_module::SPATIAL_OBJECT& o = object(i);
  // Cleared first, so nothing from an earlier day's inflow is left in the other fields.
  o.hin = hydrograph_module::hyd_zero;
  // 1 mm over 1 ha is 10 m3, so 5 mm over 100 ha comes in as 5000 m3.
  o.hin.flo = 10.f * rchrg_mm * o.area_ha;
  o.hin.no3 = no3_kg_ha * o.area_ha;
  climate_module::wst(o.wst).weather.pet = pet;
  // The daily routine takes the object number, not the aquifer number: aquifer 1 is object
  // first_aqu.
  aquifer_daily(object_counts_module::object_counts.first_aqu + i - 1);
}

void AquiferProject::copy_fixture(const std::string& name) const {
  folder_->put(name, test_support::read_file(std::filesystem::path(PLOV_SOURCE_DIR) / "tests" / "fixtures" /
                                             "water_bodies" / name));
}

objects_module::SPATIAL_OBJECT& AquiferProject::object(int i) {
  return objects_module::spatial_object(object_counts_module::object_counts.first_aqu + i - 1);
}

}  // namespace aquifer_test
