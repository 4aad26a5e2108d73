/*
 * Sets up a small reservoir model for the tests by writing its input files as text into a test
 * folder and running the model's own readers and set-up on them. A test first names its
 * constituents, if it wants any, then builds the project, because the set-up sizes the
 * per-reservoir lists from the catalog counts. After that it simulates day by day, with storage
 * and results kept in module-wide state that is reset before and after each test.
 */
#include "water_bodies/reservoir_support.h"

#include <sstream>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "input/chem_db.h"
#include "objects/hyd_connect.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "support/object_tables.h"
#include "water_bodies/reservoir_setup.h"
#include "water_bodies/water_body_daily.h"

namespace reservoir_test {

void ReservoirProject::SetUp() {
  folder_.emplace(std::string(), true);
  reset_all_modules();
  // The clock is set after the reset, which would otherwise wipe it.
  auto& t = time_module::sim_time;
  t.yr_start = t.yr_end = t.yr = 2000;
  t.nbyr = 1;
  t.step = 1;
  t.dtm = 1440.0f;
  t.mon_start = t.mon = 6;
  // Day 153 is 1 June in the leap year 2000: 31 + 29 + 31 + 30 + 31 = 152 days come before it.
  t.day_start = t.jday = 153;
  t.day = 1;
  t.yr_count = 1;
  plat::open_unit(plat::DIAGNOSTICS_UNIT, "diagnostics.out", plat::output_options());
  plat::wlist(plat::DIAGNOSTICS_UNIT, "DIAGNOSTICS.OUT FILE");
  plat::open_unit(plat::AREA_CALC_UNIT, "area_calc.out", plat::output_options());
}

// Together with SetUp this gives a fresh start, so a test can call both between the cases of a
// loop.
void ReservoirProject::TearDown() {
  folder_.reset();
  reset_all_modules();
}

void ReservoirProject::use_constituents(int npest, int ncs) {
  auto& cat = constituent_mass_module::constituent_catalog;
  auto fill = [](constituent_mass_module::CONSTITUENT_LIST& l, int n, const char* stem) {
    l.num = n;
    l.names.allocate(1, n);
    l.db_index.allocate(1, n, 0);
    for (int k = 1; k <= n; ++k) {
      l.names(k) = std::string(stem) + std::to_string(k);
      // Constituent k uses database record k, so a test that edits pestdb(1) changes the first
      // pesticide.
      l.db_index(k) = k;
    }
  };
  fill(cat.pest_list, npest, "p");
  fill(cat.cs_list, ncs, "c");
  cat.total = npest + ncs;
  db_module::pestdb.allocate(0, npest);
  db_module::pestcp.allocate(0, npest);
  for (int k = 1; k <= npest; ++k) {
    db_module::pestdb(k).name = "p" + std::to_string(k);
    db_module::pestcp(k).aq = db_module::pestcp(k).ben = 1.f;  // no decay unless a test says so
  }
}

// The sediment text fills the six columns after the name: "0 0 2 1.5 1 0" gives carbon 2 and bulk
// density 1.5. All n reservoirs share the one hydrology, sediment and release record.
void ReservoirProject::build(const Hydrology& h, int n, const std::string& sediment, const std::string& release) {
  test_support::set_object_tables({.res = n, .outlet = 1});
  std::ostringstream con, res;
  con << "reservoir.con: written by the tests\n"
         "NUMB NAME GISID AREA LAT LONG ELEV RES WST CONST OVER RULE SRC_TOT\n";
  res << "reservoir.res: written by the tests\nid name init hyd rel sed nut\n";
  for (int i = 1; i <= n; ++i) {
    // Each reservoir sends its whole outflow (fraction 1.0) to the single outlet.
    con << i << " res" << i << " " << i << " 10 45 -93 250 " << i << " sta1 0 0 null 1 out 1 tot 1.0\n";
    res << i << " res" << i << " null hyd1 " << release << " sed1 null\n";
  }
  folder_->put("reservoir.con", con.str());
  folder_->put("outlet.con",
               "outlet.con: written by the tests\n"
               "NUMB NAME GISID AREA LAT LONG ELEV OUT WST CONST OVER RULE SRC_TOT\n"
               "1 out1 1 1.0 45.0 -93.0 250.0 1 sta1 0 0 null 0\n");
  std::ostringstream hyd;
  hyd << "hydrology.res: written by the tests\nname yr_op mon_op psa pvol esa evol k evap rise fall\nhyd1 " << h.yr_op
      << " " << h.mon_op << " " << h.psa << " " << h.pvol << " " << h.esa << " " << h.evol << " " << h.k_res << " "
      << h.evrsv << " " << h.rise_co << " " << h.fall_co << "\n";
  folder_->put("hydrology.res", hyd.str());
  folder_->put("sediment.res", "sediment.res: written by the tests\nname nsed spare carbon bd decay velocity\nsed1 " +
                                   sediment + "\n");
  folder_->put("reservoir.res", res.str());
  // Both calls read the files written above, so these must be complete by now.
  hyd_connect();
  res_setup();
  // One weather station, whose day the tests set.
  climate_module::wst.allocate(0, 1);
}

void ReservoirProject::day(int i, const hydrograph_module::HYDROGRAPH& in, float precip, float pet, float tave) {
  objects_module::SPATIAL_OBJECT& o = object(i);
  // The inflow replaces that of the day before, so repeated calls do not add up.
  o.hin = in;
  auto& w = climate_module::wst(o.wst).weather;
  w.precip = precip;
  w.pet = pet;
  w.tave = tave;
  int j = i;
  res_control(j, water_day_);
}

// Reservoir numbers start at 1: with first_res 4, reservoir 2 is object 5.
objects_module::SPATIAL_OBJECT& ReservoirProject::object(int i) {
  return objects_module::spatial_object(object_counts_module::object_counts.first_res + i - 1);
}

}  // namespace reservoir_test
