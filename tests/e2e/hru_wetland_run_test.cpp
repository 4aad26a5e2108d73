// Whole run of the basic example with a paddy wetland on its forested midslope HRU: the pond
// starts half full from its organic-mineral set, every day's balance line closes, and each day
// starts where the one before ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_support.h"

namespace {

struct WetlandDay {
  double area = 0, depth = 0, vol_beg = 0, vol_end = 0, sum = 0, size = 0, irrig = 0, outflow = 0, seepage = 0;
};

// The day lines of "wetland_balance_day.txt" for the named HRU; sum is vol_beg plus every
// gain and loss of the day (losses are negative), size the sum of their magnitudes.
std::vector<WetlandDay> wetland_days(const std::string& text, const std::string& hru) {
  std::vector<WetlandDay> days;
  std::istringstream s(text);
  std::string line;
  while (std::getline(s, line)) {
    std::istringstream f(line);
    int jday = 0, mon = 0, day = 0, yr = 0, unit = 0;
    long long gis = 0;
    std::string name;
    double v[13] = {};
    f >> jday >> mon >> day >> yr >> unit >> gis >> name;
    for (double& x : v) f >> x;
    if (!f || name != hru) continue;
    WetlandDay d{v[0], v[1], v[2], v[3], v[2], v[2], v[5], v[11], v[12]};
    for (int k = 4; k < 13; ++k) {
      d.sum += v[k];
      d.size += std::fabs(v[k]);
    }
    days.push_back(d);
  }
  return days;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

void add_paddy_wetland(const e2e::ProjectRun& run) {
  run.write_file("hru-data.hru",
                 replaced(run.file("hru-data.hru"), "frst_lum  null  null", "frst_lum  null  wet_paddy"));
  std::string cio = run.file("file.cio");
  cio = replaced(cio, "weir.res        null            null", "weir.res        wetland.wet     hydrology.wet");
  cio = replaced(cio, "plant.ini       soil_plant.ini  null", "plant.ini       soil_plant.ini  om_water.ini");
  run.write_file("file.cio", cio);
  run.write_file("initial.res", run.file("initial.res") + "ini_wet   wet_start  null  null  null  null\n");
  run.write_file("om_water.ini",
                 "om_water.ini: starting water of the paddy\n"
                 "name  flo  sed  orgn  sedp  no3  solp  chla  nh3  no2  cbod  dox  san  sil  cla  sag  lag  grv  temp\n"
                 "wet_start  0.5  50  1  0.1  2  0.1  0  0.2  0  0  0  0  0  0  0  0  0  10\n");
  run.write_file("hydrology.wet",
                 "hydrology.wet: paddy\n"
                 "name  psa  pdep  esa  edep  k  evrsv  c13  c14  c15  c16\n"
                 "wet_paddy  0.9  150  1.0  400  0.02  0.7  1  1  1  0.5\n");
  run.write_file("wetland.wet",
                 "wetland.wet: paddy of the midslope\n"
                 "id  name  init  hyd  rel  sed  nut\n"
                 "1  wet_paddy  ini_wet  wet_paddy  wet_rel  sed_pond  nut_pond\n");
  // The paddy spills what rises above its principal volume over two days.
  std::string rel = replaced(run.file("res_rel.dtl"), "\n1\n", "\n2\n");
  rel += "\nname       conds  alts  acts\n"
         "wet_rel        0     0     1\n"
         "var        obj  obj_num  lim_var  lim_op  lim_const\n"
         "act_typ    obj  obj_num  name     option  const  const2  fp\n"
         "release    res        0  spill    days     2.0    1.0     pvol\n";
  run.write_file("res_rel.dtl", rel);
}

TEST(HruWetlandRun, PaddyStartsFromItsSetAndEveryDayCloses) {
  e2e::ProjectRun run("examples/basic");
  add_paddy_wetland(run);
  ASSERT_EQ(run.run(), 0) << run.console();
  const std::string diag = run.file("diagnostics.out");
  EXPECT_EQ(diag.find("not found (wet"), std::string::npos) << diag;
  EXPECT_EQ(diag.find("not found (res-init-om)"), std::string::npos) << diag;

  const auto days = wetland_days(run.file("wetland_balance_day.txt"), "hru_midslope");
  ASSERT_EQ(days.size(), 731u);  // 2023 and the leap year 2024
  // Half of the principal volume, 150 mm over the HRU's 90 ha, on the first morning.
  EXPECT_NEAR(days[0].vol_beg, 0.5 * 150.0 * 10.0 * 90.0, 1.0);
  double prev_end = days[0].vol_beg;
  int wet = 0;
  double released = 0.0, seeped = 0.0;
  for (std::size_t k = 0; k < days.size(); ++k) {
    SCOPED_TRACE(k);
    const auto& d = days[k];
    // The table prints about five significant digits of each term.
    const double tol = 1e-3 * std::max(1.0, d.size);
    EXPECT_NEAR(d.vol_end, d.sum, tol);
    EXPECT_NEAR(d.vol_beg, prev_end, tol);
    EXPECT_GE(d.vol_end, 0.0);
    prev_end = d.vol_end;
    if (d.vol_end > 0.0) ++wet;
    released -= d.outflow;
    seeped -= d.seepage;
  }
  EXPECT_GT(wet, 300);
  // The paddy spills above its principal volume and seeps into the soil.
  EXPECT_GT(released, 0.0);
  EXPECT_GT(seeped, 0.0);
}

// The paddy's ponded irrigation, set on the first of January, keeps the pond above its lower
// depth of 60 mm with outside water: supplies come in and the pond never runs low.
TEST(HruWetlandRun, PaddyIsKeptAboveItsLowerDepth) {
  e2e::ProjectRun run("examples/basic");
  add_paddy_wetland(run);
  run.write_file("file.cio",
                 replaced(run.file("file.cio"), "harv.ops        null            null", "harv.ops        null            irr.ops"));
  run.write_file("irr.ops",
                 "irr.ops: paddy supply\n"
                 "name  amt_mm  irr_eff  runoff_frac  dep_mm  c1  c2  c3\n"
                 "paddy_irr  25  0.9  0.0  60  0  0  0\n");
  run.write_file("landuse.lum", replaced(run.file("landuse.lum"), "frst_lum     frst       null      null",
                                         "frst_lum     frst       null      paddy"));
  run.write_file("management.sch", run.file("management.sch") +
                                       "paddy                   1          0\n"
                                       "                                      irrp      1    1    0.00  paddy_irr  unlim   120.0\n");
  ASSERT_EQ(run.run(), 0) << run.console();
  const auto days = wetland_days(run.file("wetland_balance_day.txt"), "hru_midslope");
  ASSERT_EQ(days.size(), 731u);
  const double mm = 10.0 * 90.0;  // m3 per mm over the HRU
  double supplied = 0.0;
  for (std::size_t k = 0; k < days.size(); ++k) {
    SCOPED_TRACE(k);
    const auto& d = days[k];
    EXPECT_NEAR(d.vol_end, d.sum, 1e-3 * std::max(1.0, d.size));
    // A supply refills to within the efficiency of 120 mm; a day's losses never take the pond
    // far below the lower depth.
    EXPECT_LE(d.irrig, 120.0 * mm);
    if (k > 0) {
      EXPECT_GT(d.vol_end, 40.0 * mm);
    }
    supplied += d.irrig;
  }
  EXPECT_GT(supplied, 0.0);
}

}  // namespace
