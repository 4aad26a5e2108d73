// Whole run of the KARSTEL example model (tests/fixtures/karstel/model_lpf) through the groundwater model's
// set-up and daily drivers: ten daily steps of a two-layer aquifer draining to a fixed head,
// whose convertible upper layer dries at the outlet, with a river, field drains, a pumping well,
// recharge, evapotranspiration, a lake edge of specified heads, a supply well of two nodes and
// unsaturated-zone columns under irrigated fields (their own checks are in
// uzfex_karstel_example_uzf_test.cpp). The run ends normally, every budget the listing shows balances, each boundary package books its flows, the heads stay
// between the fixed heads, the saved heads and cell-by-cell flows have their records, the
// observed river gain is the river's budget rate and the hydrograph file has a record per day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/mnw/gwf2mnw27.h"
#include "karstel/observations/obs_module.h"
#include "support/test_folder.h"
#include "support/karstel_run.h"

namespace gb = karstel_grid_block;

TEST(KarstelExample, TenDaysOfTheLayerPropertyModel) {
  test_support::TestFolder run("tests/fixtures/karstel/model_lpf", true);
  ASSERT_EQ(test_support::run_karstel_days(10), -1)
      << run.get("karstel.lst");
  const std::string lst = run.get("karstel.lst");

  // Budgets of steps 1, 5 and 10, the unsaturated zone's and the whole model's: each balances to
  // the listing's two decimals.
  const std::vector<double> pct = test_support::percent_discrepancies(lst);
  ASSERT_EQ(pct.size(), 12u);
  for (double v : pct) EXPECT_LE(std::abs(v), 0.01);

  // The upper layer's outlet column dries in the fifth step and stays dry.
  EXPECT_NE(lst.find(" CELL CONVERSIONS FOR ITER.=  2  LAYER=  1  STEP=  5  PERIOD=   1   (ROW,COL)\n"
                     "    DRY(  1, 15)"),
            std::string::npos)
      << lst;
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(gb::IBOUND(15, i, 1), 0);
    // Heads lie between the 25 m of the first column and the 18 m of the outlet.
    for (int k = 1; k <= 2; ++k)
      for (int j = 2; j <= 14; ++j) {
        EXPECT_LT(gb::HNEW(j, i, k), 25.0) << j << " " << i << " " << k;
        EXPECT_GT(gb::HNEW(j, i, k), 18.0) << j << " " << i << " " << k;
      }
  }
  // The well (layer 2, row 8, column 6) draws its cell below its four neighbours; the lake edge
  // stands at the end head of the period.
  const double well = gb::HNEW(6, 8, 2);
  EXPECT_LT(well, gb::HNEW(5, 8, 2));
  EXPECT_LT(well, gb::HNEW(7, 8, 2));
  EXPECT_LT(well, gb::HNEW(6, 7, 2));
  EXPECT_LT(well, gb::HNEW(6, 9, 2));
  for (int j = 3; j <= 5; ++j) EXPECT_NEAR(gb::HNEW(j, 10, 2), 24.5, 1e-6) << j;

  // The last budget's rates: the well takes its 400 m3/d; recharge of 0.5 mm/d reaches the 130
  // columns whose top is neither fixed (column 1) nor above a fixed head through a dry cell
  // (column 15); the river and the drains gain water from the aquifer and evapotranspiration
  // takes no more than its 1 mm/d over those columns.
  const std::size_t last = lst.rfind("VOLUMETRIC BUDGET FOR ENTIRE MODEL");
  ASSERT_NE(last, std::string::npos);
  auto rate = [&](const std::string& term, bool in) {
    std::size_t p = lst.find(in ? "IN:" : "OUT:", last);
    p = lst.find(term + " =", p);
    p = lst.find(term + " =", p + 1);  // the rate column, after the cumulative volume
    return std::strtod(lst.c_str() + p + term.size() + 2, nullptr);
  };
  EXPECT_EQ(rate("WELLS", false), 400.0);
  EXPECT_EQ(rate("RECHARGE", true), 650.0);
  EXPECT_GT(rate("RIVER LEAKAGE", false), 0.0);
  EXPECT_EQ(rate("RIVER LEAKAGE", true), 0.0);
  EXPECT_GT(rate("DRAINS", false), 0.0);
  EXPECT_GT(rate("ET", false), 0.0);
  EXPECT_LE(rate("ET", false), 1300.0);

  // Heads of both layers (a 44-byte header and 150 values each) and the budget records (a 36-byte
  // header and 300 values each) saved at the last step: five of the flow package, those of the
  // well, drain, river, evapotranspiration and recharge packages, and the unsaturated zone's
  // groundwater ET, recharge and surface leakage.
  EXPECT_EQ(run.get("heads.bin").size(), 2u * (44 + 150 * 4));
  EXPECT_EQ(run.get("cbc.bin").size(), 13u * (36 + 300 * 4));

  // The river-gain observation at day 10 is the river's leakage rate of the last budget; the
  // well's head is observed at the end of the run.
  const auto& riv = obs_module::flowobs[obs_module::RIV_OBS];
  EXPECT_NEAR(-riv.SIM(2), rate("RIVER LEAKAGE", false), 0.01 * rate("RIVER LEAKAGE", false));
  EXPECT_LT(riv.SIM(1), 0.0f);
  EXPECT_FLOAT_EQ(obs_module::hob.H(1), static_cast<float>(well));

  // The hydrograph file: three points (head and drawdown at the well, a head beside the river),
  // their starting values and one record per day, the last with the well's head.
  const std::string hyd = run.get("hyd.bin");
  ASSERT_EQ(hyd.size(), 8u + 4u + 3u * 20u + 4u + 3u * 4u + 10u * (4u + 3u * 4u));
  EXPECT_EQ(hyd.substr(12, 20), "HDC002WELL          ");
  float rec[4];
  std::memcpy(rec, hyd.data() + hyd.size() - 16, 16);
  EXPECT_EQ(rec[0], 10.0f);
  EXPECT_FLOAT_EQ(rec[1], static_cast<float>(well));
  EXPECT_GT(rec[2], 0.0f);  // the well draws its cell down

  // The supply well draws its 100 m3/d through its two nodes (its bore stays above the 12 m
  // limit) and its site file holds a line a day, the last with the run's cumulative volume.
  EXPECT_NEAR(mnw2_well_data::NODEVAR(4, 1) + mnw2_well_data::NODEVAR(4, 2), -100.0, 1e-6);
  EXPECT_LT(mnw2_well_data::NODEVAR(4, 1), 0.0);
  EXPECT_LT(mnw2_well_data::NODEVAR(4, 2), 0.0);
  EXPECT_GT(mnw2_well_data::WELLVAR(17, 1), 12.0);
  const std::string supply = run.get("supply_well.txt");
  EXPECT_EQ(std::count(supply.begin(), supply.end(), '\n'), 11);
  EXPECT_NE(supply.find("SUPPLY                1.000000E+01 -1.000000E+02  0.000000E+00 -1.000000E+02 -1.000000E+03"),
            std::string::npos)
      << supply;
}
