// Whole groundwater runs from a name file with a flow package and a solver, each boundary
// package against the closed-form solution of steady confined flow: recharge between two fixed
// heads (a parabola), a pumping well in a strip between fixed heads (straight lines meeting at
// the well) and in the plane (the Thiem drawdown between two radii), general heads, a river
// above and below its bottom, and a drain with recharge (straight lines fixed by the boundary's
// own flow). The runs need the layer-property flow package and the PCG solver; while the system
// builds neither, they are skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/stop.h"

using karstel_test::RunFolder;
using test_support::stop_status;
namespace gb = karstel_grid_block;

namespace {

// A confined layer of NROW x NCOL cells of 100 m by DELC m, 10 m thick, hydraulic conductivity
// 1 m/d (transmissivity 10 m2/d), one steady stress period of one day; the cell status rows and
// starting heads given; the packages' name-file lines and files added.
struct Model {
  int nrow = 1, ncol = 11;
  float delc = 1.0f;
  std::vector<std::string> ibound;  // one line per row
  std::string strt = "CONSTANT 0.0";
  std::string packages;  // name-file lines
};

void write(RunFolder& run, const Model& m) {
  std::string nam = "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nLPF 11 lpf.txt\nPCG 12 pcg.txt\n" + m.packages;
  run.put("karstel.nam", nam);
  run.put("dis.txt", "# confined layer\n1 " + std::to_string(m.nrow) + " " + std::to_string(m.ncol) +
                         " 1 4 2\n0\nCONSTANT 100.0\nCONSTANT " + std::to_string(m.delc) +
                         "\nCONSTANT 10.0\nCONSTANT 0.0\n1.0 1 1.0 SS\n");
  std::string bas = "# cell status and starting heads\nFREE\nINTERNAL 1 (FREE) 0\n";
  for (const auto& r : m.ibound) bas += r + "\n";
  bas += "-999.0\n" + m.strt + "\n";
  run.put("bas.txt", bas);
  run.put("lpf.txt", "0 -1.0E30 0\n0\n0\n1.0\n0\n0\nCONSTANT 1.0\nCONSTANT 1.0\n");
  run.put("pcg.txt", "100 50 1\n1.0E-7 1.0E-7 1.0 1 0 1 1.0\n");
}

// A strip with fixed-head cells at the ends named by IBOUND -1.
std::vector<std::string> strip(bool fixed_left, bool fixed_right) {
  std::string row = fixed_left ? "-1" : "1";
  for (int j = 2; j <= 10; ++j) row += " 1";
  row += fixed_right ? " -1" : " 1";
  return {row};
}

// Runs the model for one day; false when the system builds no flow package or solver yet.
bool run_day(RunFolder& run) {
  const int status = stop_status([] { qlnk_karstel_setup(); });
  if (status != -1) {
    const std::string lst = run.get("karstel.lst");
    if (lst.find("not built in this version of KARSTEL") != std::string::npos) return false;
    ADD_FAILURE() << lst;
    return false;
  }
  qlnk_karstel_step();
  return true;
}

// The listing's last percent discrepancy.
float percent_discrepancy(RunFolder& run) {
  const std::string lst = run.get("karstel.lst");
  const std::size_t p = lst.rfind("PERCENT DISCREPANCY =");
  if (p == std::string::npos) return 1.0e30f;
  return std::stof(lst.substr(p + 21, 20));
}

}  // namespace

TEST(AnalyticRuns, RechargeBetweenTwoFixedHeads) {
  RunFolder run;
  Model m;
  m.ibound = strip(true, true);
  m.packages = "RCH 20 rch.txt\n";
  run.put("rch.txt", "1 0\n0\nCONSTANT 0.001\n");
  write(run, m);
  if (!run_day(run)) GTEST_SKIP() << "no flow package or solver built";
  // h(x) = R x (L - x) / (2 T), x from the left fixed head, L = 1000 m.
  for (int j = 1; j <= 11; ++j) {
    const double x = 100.0 * (j - 1);
    EXPECT_NEAR(gb::HNEW(j, 1, 1), 0.001 * x * (1000.0 - x) / 20.0, 1e-4) << j;
  }
  EXPECT_LT(std::fabs(percent_discrepancy(run)), 0.01f);
}

TEST(AnalyticRuns, PumpingWellInAStripAndInThePlane) {
  {
    RunFolder run;
    Model m;
    m.ibound = strip(true, true);
    m.strt = "CONSTANT 10.0";
    m.packages = "WEL 20 wel.txt\n";
    run.put("wel.txt", "1 0\n1\n1 1 6 -0.2\n");
    write(run, m);
    if (!run_day(run)) GTEST_SKIP() << "no flow package or solver built";
    // Half the withdrawal from each side: a gradient of 0.1 / T toward the well.
    for (int j = 1; j <= 11; ++j) EXPECT_NEAR(gb::HNEW(j, 1, 1), 10.0 - 0.01 * (500.0 - std::fabs(100.0 * (j - 6))), 1e-4) << j;
    EXPECT_LT(std::fabs(percent_discrepancy(run)), 0.01f);
  }
  // A 41 x 41 plane of 100 m cells with fixed heads around it: between 300 m and 800 m from the
  // well the drawdown follows Thiem's Q / (2 pi T) ln(r2 / r1).
  RunFolder run;
  Model m;
  m.nrow = m.ncol = 41;
  m.delc = 100.0f;
  for (int i = 1; i <= 41; ++i) {
    std::string row;
    for (int j = 1; j <= 41; ++j) row += (i == 1 || i == 41 || j == 1 || j == 41) ? " -1" : " 1";
    m.ibound.push_back(row);
  }
  m.strt = "CONSTANT 10.0";
  m.packages = "WEL 20 wel.txt\n";
  run.put("wel.txt", "1 0\n1\n1 21 21 -50.0\n");
  write(run, m);
  if (!run_day(run)) GTEST_SKIP() << "no flow package or solver built";
  const double thiem = 50.0 / (2.0 * M_PI * 10.0) * std::log(800.0 / 300.0);
  const double numeric = gb::HNEW(29, 21, 1) - gb::HNEW(24, 21, 1);
  EXPECT_NEAR(numeric, thiem, 0.02 * thiem);
  EXPECT_LT(std::fabs(percent_discrepancy(run)), 0.01f);
}

TEST(AnalyticRuns, HeadDependentBoundariesAtTheEndOfAStrip) {
  struct Case {
    const char* name;
    std::string key, text;
    double flow;  // steady flow through the strip toward the fixed head 0 at its left end
  };
  // The strip from the fixed head to the last cell conducts 0.1 per cell face over 10 faces:
  // its own resistance is 100 (h11 = 100 q).
  const std::vector<Case> cases = {
      // Boundary head 10 through conductance 0.1: q = 10 / (100 + 10).
      {"GHB", "GHB", "1 0\n1\n1 1 11 10.0 0.1\n", 10.0 / 110.0},
      // A river stage 10 with its bottom at 1: the head stays above the bottom, as for the GHB.
      {"RIV above its bottom", "RIV", "1 0\n1\n1 1 11 10.0 0.1 1.0\n", 10.0 / 110.0},
      // Bottom 5 and conductance 0.005: the head falls below the bottom and the river leaks
      // 0.005 (10 - 5) whatever the head.
      {"RIV below its bottom", "RIV", "1 0\n1\n1 1 11 10.0 0.005 5.0\n", 0.025},
  };
  for (const auto& c : cases) {
    RunFolder run;
    Model m;
    m.ibound = strip(true, false);
    m.packages = c.key + " 20 boundary.txt\n";
    run.put("boundary.txt", c.text);
    write(run, m);
    if (!run_day(run)) GTEST_SKIP() << "no flow package or solver built";
    for (int j = 1; j <= 11; ++j) EXPECT_NEAR(gb::HNEW(j, 1, 1), 10.0 * c.flow * (j - 1), 1e-4) << c.name << " " << j;
    EXPECT_LT(std::fabs(percent_discrepancy(run)), 0.01f) << c.name;
  }
}

TEST(AnalyticRuns, DrainWithRecharge) {
  RunFolder run;
  Model m;
  m.ibound = strip(true, false);
  // 0.1 m3/d of recharge on each active cell, a drain at 2 m with conductance 1 in the last cell.
  m.packages = "RCH 20 rch.txt\nDRN 21 drn.txt\n";
  run.put("rch.txt", "1 0\n0\nCONSTANT 0.001\n");
  run.put("drn.txt", "1 0\n1\n1 1 11 2.0 1.0\n");
  write(run, m);
  if (!run_day(run)) GTEST_SKIP() << "no flow package or solver built";
  // Face i (between cells i and i + 1) carries the recharge of cells i + 1 to 11 less the
  // drain's q = 1 (h11 - 2); with 10 faces of 0.1: h11 = (55 x 0.1 + 10 x 2) / (0.1 + 10).
  const double h11 = (5.5 + 20.0) / 10.1, q = h11 - 2.0;
  double h = 0.0;
  for (int j = 2; j <= 11; ++j) {
    h += (0.1 * (12 - j) - q) / 0.1;
    EXPECT_NEAR(gb::HNEW(j, 1, 1), h, 1e-4) << j;
  }
  EXPECT_NEAR(h, h11, 1e-9);
  EXPECT_LT(std::fabs(percent_discrepancy(run)), 0.01f);
}
