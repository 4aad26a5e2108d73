// Whole groundwater runs with the unsaturated-zone package (layer-property flow and the PCG
// solver): a wetting front crossing a deep unsaturated zone to a water table held by a fixed-head
// neighbour, against the kinematic-wave hand solution, with the package's budget table, budget
// records and gage files; a water table near land surface that rejects infiltration, leaks to
// land surface and loses water to evapotranspiration; and refused input stopping the run.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

namespace gb = karstel_grid_block;
namespace uz = uzf_column_state;
using karstel_test::RunFolder;
using test_support::stop_status;

float budget_rate(const std::string& name, int which) {
  for (int m = 1; m < karstel_budget_table::NBUDNEXT; ++m)
    if (karstel_budget_table::BUDNAM(m).view() == name) return karstel_budget_table::BUDVAL(which, m);
  ADD_FAILURE() << "no budget term " << name;
  return 0.0f;
}

// The two numbers of a term line of the package's budget table (cumulative volume and rate).
std::vector<double> table_values(const std::string& listing, const std::string& label) {
  const std::size_t table = listing.rfind("UNSATURATED ZONE PACKAGE VOLUMETRIC BUDGET FOR");
  if (table == std::string::npos) return {};
  const std::size_t p = listing.find("    " + label + " =", table);
  if (p == std::string::npos) return {};
  const std::string line = listing.substr(p, listing.find('\n', p) - p);
  return {std::stod(line.substr(4 + 16 + 2, 17)), std::stod(line.substr(4 + 16 + 2 + 17 + 6 + 16 + 2, 17))};
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Constant infiltration q on a dry column (THTI = THTR = 0.1, THTS 0.35, Ks 0.5, epsilon 3.5)
// 9.5 m above the water table: the front moves at q / (theta(q) - THTR) and reaches the water
// table at depth / speed; the arrival step recharges q (step end - arrival) A, later steps q A,
// and the fixed head takes it all.
TEST(UzfRun, FrontReachesTheWaterTableAtDepthOverSpeed) {
  RunFolder run("uzf_column");
  ASSERT_EQ(stop_status([] { qlnk_karstel_setup(); }), -1);
  const double q = 0.05, A = 100.0 * 100.0, thtr = 0.1;
  const double depth = 60.0 - 0.5 - 50.0;
  const double theta = thtr + (0.35 - thtr) * std::pow(q / 0.5, 1.0 / 3.5);
  const double arrival = depth / (q / (theta - thtr));
  ASSERT_GT(arrival, 20.0);
  ASSERT_LT(arrival, 30.0);
  for (int day = 1; day <= 40; ++day) {
    ASSERT_EQ(stop_status([] { qlnk_karstel_step(); }), -1) << day;
    const double start = day - 1, end = day;
    const double expected = end <= arrival ? 0.0 : (start >= arrival ? q * A : q * (end - arrival) * A);
    const float recharge = budget_rate("    UZF RECHARGE", 3);
    EXPECT_NEAR(recharge, expected, 2e-3 * q * A) << "day " << day;
    EXPECT_NEAR(budget_rate("   CONSTANT HEAD", 4), recharge, 2e-3 * q * A) << "day " << day;
    // Infiltration = storage change + recharge, cumulatively.
    EXPECT_NEAR(uz::UZVOLCUM(1), uz::UZVOLCUM(3) + uz::UZVOLCUM(4), 1e-6 * q * A * end) << "day " << day;
  }
  plat::close_all_units();
  const std::string listing = run.get("karstel.lst");
  // The package's table of the last step: 40 days of infiltration, recharge since the arrival.
  const auto infiltration = table_values(listing, "    INFILTRATION");
  const auto recharge = table_values(listing, "    UZF RECHARGE");
  const auto storage = table_values(listing, "  STORAGE CHANGE");
  ASSERT_EQ(infiltration.size(), 2u) << listing;
  EXPECT_NEAR(infiltration[0], q * A * 40.0, 1e-3 * q * A);
  EXPECT_NEAR(infiltration[1], q * A, 1e-3);
  EXPECT_NEAR(recharge[0], q * A * (40.0 - arrival), 4e-3 * q * A);
  EXPECT_NEAR(infiltration[0], recharge[0] + storage[0], 1e-3 * q * A);
  // Percent discrepancies, cumulative and of the step: the package's table, then the grid's.
  const std::size_t uzf_pct = listing.find(" PERCENT DISCREPANCY =", listing.rfind("UNSATURATED ZONE PACKAGE"));
  const std::size_t grid_pct = listing.find("\n PERCENT DISCREPANCY =", uzf_pct + 1) + 1;
  ASSERT_GT(grid_pct, uzf_pct);
  for (std::size_t p : {uzf_pct, grid_pct})
    for (std::size_t at : {p + 22, p + 22 + 15 + 5 + 21}) {
      const double pct = std::stod(listing.substr(at, 15));
      EXPECT_LE(std::fabs(pct), 0.01) << listing.substr(p, 80);
    }
  // The last step's budget records: recharge q A at the column, in full and compact form.
  // A negative unit as read asks for the infiltration record as well, on both units.
  for (const char* file : {"uzfcbc.bin", "uzfcompact.bin"}) {
    const auto records = flow_test::read_budget_records(run.get(file));
    ASSERT_EQ(records.size(), 3u) << file;
    EXPECT_EQ(records[0].name, "    UZF INFILTR.");
    EXPECT_NEAR(records[0].values.at(0), q * A, 1e-2);
    EXPECT_EQ(records[1].name, "    UZF RECHARGE");
    EXPECT_NEAR(records[1].values.at(0), q * A, 1e-2);
    EXPECT_EQ(records[1].values.at(1), 0.0f);  // the fixed-head cell has no column
    EXPECT_EQ(records[2].name, " SURFACE LEAKAGE");
    EXPECT_EQ(records[2].method, std::string(file) == "uzfcbc.bin" ? 0 : 4);  // compact: layer 1 (NUZTOP 1)
  }
  // Gages: one line a day for the column (heads and cumulative volumes), and for the package.
  const auto column = lines_of(run.get("uzgage.txt"));
  ASSERT_EQ(column.size(), 3u + 40u);
  std::istringstream last(column.back());
  double layer = 0, t = 0, head = 0, thick = 0, cumapp = 0, cuminf = 0, cumrch = 0;
  last >> layer >> t >> head >> thick >> cumapp >> cuminf >> cumrch;
  EXPECT_EQ(t, 40.0);
  EXPECT_NEAR(thick, depth, 1e-2);
  EXPECT_NEAR(cuminf, q * A * 40.0, 1e-2 * q * A);
  EXPECT_NEAR(cumrch, recharge[0], 1e-2 * q * A);
  const auto whole = lines_of(run.get("uzwhole.txt"));
  ASSERT_EQ(whole.size(), 3u + 40u);
  // The water-content profile: 40 lines a step, 39 at depths of thickness / 40.001 with mean
  // contents, the last at the full thickness with the content at the water table.
  const auto profile = lines_of(run.get("uzprofile.txt"));
  ASSERT_EQ(profile.size(), 3u + 40u * 40u);
  const float thickness = static_cast<float>(depth);
  const float step = thickness / 40.001f;
  std::istringstream first(profile[3]);
  double d1 = 0, w1 = 0;
  first >> layer >> t >> head >> thick >> d1 >> w1;
  EXPECT_EQ(t, 1.0);
  EXPECT_NEAR(d1, step, 1e-5);
  EXPECT_NEAR(w1, theta, 1e-5);  // the front has passed the first depth on day 1
  std::istringstream bottom(profile.back());
  double dn = 0, wn = 0;
  bottom >> dn >> wn;
  EXPECT_NEAR(dn, thickness, 1e-2);
  EXPECT_NEAR(wn, theta, 1e-5);  // wet down to the water table after the arrival
}

// A water table near land surface under infiltration 0.05: above the smoothing elevation part
// of the infiltration is rejected and groundwater leaks to land surface; below it groundwater
// evapotranspiration falls with depth to the extinction depth. One steady day; the package's
// terms and the fixed head close the grid's balance.
TEST(UzfRun, ShallowWaterTableRejectsLeaksAndEvaporates) {
  struct Case {
    std::string fixed_head;
    bool above;  // the water table stays above the smoothing elevation
  };
  const Case cases[] = {{"59.8", true}, {"58.7", false}};
  for (const auto& c : cases) {
    RunFolder run("uzf_shallow");
    run.put("bas.txt", "# the second cell holds the water table\nFREE\nINTERNAL 1 (FREE) -1\n1 -1\n-999.0\nCONSTANT " +
                           c.fixed_head + "\n");
    ASSERT_EQ(stop_status([] { qlnk_karstel_setup(); }), -1);
    ASSERT_EQ(stop_status([] { qlnk_karstel_step(); }), -1);
    const double q = 0.05, A = 1.0e4, D = 1.0, zc = 59.5, pet = 0.004, x = 2.0;
    const double h = gb::HNEW(1, 1, 1);
    const double d = h - zc;
    EXPECT_EQ(d > 0.0, c.above) << h;
    if (c.above) {
      const double qact = std::min(q, std::max(0.0, q / D * (D - d)));
      EXPECT_NEAR(uz::UZREJECTINF(1, 1), (q - qact) * A, 1e-2);
      const double C = 0.5 * A / (0.5 * 60.0);
      EXPECT_NEAR(uz::UZSURFLEAK(1, 1), d * std::min(C, C / D * d), 1e-2);
      EXPECT_NEAR(uz::GWETCOL(1, 1), pet * A, 1e-3);
    } else {
      EXPECT_EQ(uz::UZREJECTINF(1, 1), 0.0f);
      EXPECT_EQ(uz::UZSURFLEAK(1, 1), 0.0f);
      EXPECT_NEAR(uz::GWETCOL(1, 1), (h - (zc - x)) * pet * A / x, 1e-2);
    }
    // Recharge in = ET + leakage + fixed-head outflow (steady).
    const float in = budget_rate("    UZF RECHARGE", 3);
    const float out = budget_rate("           GW ET", 4) + budget_rate(" SURFACE LEAKAGE", 4) +
                      budget_rate("   CONSTANT HEAD", 4) - budget_rate("   CONSTANT HEAD", 3);
    EXPECT_NEAR(in, out, 1e-3 * q * A) << c.fixed_head;
    EXPECT_NEAR(in + uz::UZREJECTINF(1, 1), q * A, 1e-2);
  }
}

// Without wave routing (IUZFOPT 0) the infiltration of every column passes straight to the water
// table, on a grid of 6 x 5 columns (more than the budget pass looks ahead): the formulation and
// the budget of one day, each column recharging q A, the package's recharge their sum and its
// cumulative infiltration equal to its recharge.
TEST(UzfRun, WithoutRoutingEveryColumnOfALargerGridRecharges) {
  RunFolder run;
  run.put("karstel.nam", "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nLPF 11 lpf.txt\nPCG 12 pcg.txt\n"
                         "UZF 45 uzf.txt\n");
  run.put("pcg.txt", "50 30 1\n1.0E-6 1.0E-3 1.0 1 0 0 1.0\n");
  run.put("dis.txt", "1 5 6 1 4 2\n0\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 40.0\nCONSTANT 0.0\n1.0 1 1.0 TR\n");
  run.put("bas.txt", "FREE\nCONSTANT 1\n-999.0\nCONSTANT 10.0\n");
  run.put("lpf.txt", "0 -1.0E30 0\n0\n0\n1.0\n0\n0\nCONSTANT 1.0\nCONSTANT 1.0\nCONSTANT 1.0E-5\n");
  run.put("uzf.txt", "1 0 0 0 0 0 0 1.0\nCONSTANT 1\nCONSTANT 1.0\n0\nCONSTANT 0.05\n");
  ASSERT_EQ(stop_status([] { qlnk_karstel_setup(); }), -1) << run.get("karstel.lst");
  ASSERT_EQ(stop_status([] {
              GWF2BAS7PERIODSTART(1, 1);
              GWF2BAS7ADVANCE(1, 1, 1);
              GWF2UZF1RP(45, 1, 0, 1);
              GWF2UZF1FM(1, 1, 1, 0, 0, 0, 0, 1);
              karstel_budget_table::NBUDNEXT = 1;
              GWF2UZF1BD(1, 1, 0, 0, 1);
            }),
            -1)
      << run.get("karstel.lst");
  const double q = 0.05, A = 10.0 * 10.0;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_NEAR(uz::UZRECHVOL(j, i), q * A, 1e-6) << j << " " << i;
  EXPECT_NEAR(uz::UZTOTRECH, 30.0 * q * A, 1e-3);
  EXPECT_NEAR(budget_rate("    UZF RECHARGE", 3), 30.0 * q * A, 1e-3);
  EXPECT_NEAR(uz::UZVOLCUM(1), 30.0 * q * A, 1e-3);
  EXPECT_DOUBLE_EQ(uz::UZVOLCUM(1), uz::UZVOLCUM(3));
}

TEST(UzfRun, RefusedInputStopsTheRunNamingTheFileAndLine) {
  struct Case {
    std::string from, to, console;
  };
  const Case cases[] = {
      {"INTERNAL 1 (FREE) -1\n1 0\n", "INTERNAL 1 (FREE) -1\n2 0\n", "NAMES A LAYER BELOW THE GRID"},
      {"1 1 0 0 41 -42 15 20 3 1.0", "1 1 0 0 41 -42 1 20 3 1.0", "NTRAIL MUST BE AT LEAST 2"},
      {"1 1 46 2\n", "3 1 46 2\n", "ROW NUMBER       3 FOR RECORD       1 IS NOT A VALID NUMBER"},
  };
  for (const auto& c : cases) {
    flow_test::FlowRun run("uzf_column");
    run.replace("uzf.txt", c.from, c.to);
    testing::internal::CaptureStdout();
    const int status = run.setup();
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_GT(status, 0) << c.console;
    EXPECT_NE(console.find("UZF input file uzf.txt line"), std::string::npos) << console;
    EXPECT_NE(console.find(c.console), std::string::npos) << console;
  }
}

}  // namespace
