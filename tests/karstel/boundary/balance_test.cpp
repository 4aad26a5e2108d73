// Every boundary package's budget against its own cell flows: the cell-by-cell rates add up to
// the rate in minus the rate out, list rows carry their cell's flow in their last column, and
// the cumulative volumes are the sums of rate times step length; the daily driver runs every
// package in its fixed order.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "karstel/boundary/boundary_support.h"
#include "karstel/boundary/gwf2chd7.h"
#include "karstel/boundary/gwf2drn7.h"
#include "karstel/boundary/gwf2drt7.h"
#include "karstel/boundary/gwf2ets7.h"
#include "karstel/boundary/gwf2evt7.h"
#include "karstel/boundary/gwf2fhb7.h"
#include "karstel/boundary/gwf2ghb7.h"
#include "karstel/boundary/gwf2rch7.h"
#include "karstel/boundary/gwf2res7.h"
#include "karstel/boundary/gwf2riv7.h"
#include "karstel/boundary/gwf2str7.h"
#include "karstel/boundary/gwf2wel7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "linkage/qlnk_karstel_day.h"

using boundary_test::Grid;
namespace gb = karstel_grid_block;
namespace bl = karstel_boundary_lists;

namespace {

// Every package on the test grid, each saving its cell-by-cell flows on unit 40; two stress
// periods each.
void all_packages(Grid& grid) {
  // A count of -1 keeps the previous period's rows, so the second period repeats the first.
  grid.package("WEL", 51, "wel.txt", "3 40\n3\n1 1 1 -40.0\n2 2 2 25.0\n1 2 2 -5.0\n-1\n");
  grid.package("DRN", 52, "drn.txt", "2 40\n2\n1 1 2 6.5 30.0\n2 1 3 2.0 3.0\n-1\n");
  // One row on each side of the river law: head 9.5 above stage 9.0 sends 20 x 0.5 = 10 out of the
  // cell, while head 0.5 is below the bottom 1.0, which limits leakage to 10 x (4.0 - 1.0) = 30
  // in.
  grid.package("RIV", 53, "riv.txt", "2 40\n2\n1 1 3 9.0 20.0 7.5\n2 2 1 4.0 10.0 1.0\n-1\n");
  grid.package("EVT", 54, "evt.txt", "3 40\n0 0 0\nCONSTANT 8.5\nCONSTANT 0.002\nCONSTANT 3.0\n-1 -1 -1\n");
  grid.package("GHB", 55, "ghb.txt", "1 40\n1\n2 1 2 2.5 8.0\n-1\n");
  grid.package("RCH", 56, "rch.txt", "1 40\n0\nINTERNAL 1 (FREE) 0\n0.001 -0.0005 0.001\n0.002 0.001 0.001\n-1\n");
  grid.package("FHB", 57, "fhb.txt", "2 1 0 0 40 0 0\n57 1.0 0\n0 2\n57 1.0 0\n2 1 1 0  0.0 12.0\n");
  grid.package("RES", 58, "res.txt",
               "         1        40         1         0         0\nCONSTANT 1\nCONSTANT 7.0\nCONSTANT 0.1\nCONSTANT 1.0\n"
               "       7.5       8.5\n       8.0       8.0\n");
  // The second reach is fed by the first. At head 2.5 the first loses 4 x (3.5 - 2.5) = 4 of its
  // 5, so the second, which could lose 2 x (3.5 - 2.0) = 3, gets only the 1 left.
  grid.package("STR", 59, "str.txt",
               "         2         1         0         0         0    0.0000        40         0\n"
               "         2         0         0\n"
               "    2    1    3    1    1         5.0000    3.5000    4.0000    1.0000    2.0000\n"
               "    2    2    3    1    2         0.0000    3.5000    2.0000    1.0000    2.0000\n"
               "        -1         0         0\n");
  // The rate curve bends at half the extinction depth, where a quarter of the rate is left: head
  // 7.0 is 0.375 of the depth down and draws 1 - 0.75 x 0.375 / 0.5 = 0.4375 of the maximum.
  grid.package("ETS", 60, "ets.txt", "1 40 0 2\n0 0 0 0 0\nCONSTANT 8.5\nCONSTANT 0.001\nCONSTANT 4.0\nCONSTANT 0.5\n"
                                     "CONSTANT 0.25\n-1 -1 -1 -1 -1\n");
  // The first drain removes 4 x (8.0 - 6.0) = 8 and returns half to the cell below; the second
  // stays dry, its head 0.5 being under its elevation 1.0.
  grid.package("DRT", 61, "drt.txt", "2 40 0 0 RETURNFLOW\n2\n1 1 1 6.0 4.0 2 1 1 0.5\n2 2 1 1.0 2.0 1 1 3 0.25\n-1\n");
}

// The cell heads of the checks: a mix above and below the boundaries' levels.
void varied_heads() {
  const double h1[2][3] = {{8.0, 7.0, 9.5}, {6.0, 999.99, 4.0}};
  const double h2[2][3] = {{3.0, 1.5, 2.5}, {0.5, 3.5, 2.0}};
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 3; ++j) {
      // HNEW is indexed column, row, layer, the reverse of the package rows' layer, row, column.
      gb::HNEW(j, i, 1) = h1[i - 1][j - 1];
      gb::HNEW(j, i, 2) = h2[i - 1][j - 1];
    }
}

// Sums the flows the latest budget call left in BUFF, so it has to run before the next package's
// budget.
double buff_sum() {
  double s = 0.0;
  for (float v : gb::BUFF) s += v;
  return s;
}

// The last column of a list package's rows in force, summed.
double last_columns(const bl::BOUNDARY_LIST& b) {
  double s = 0.0;
  for (int l = 1; l <= b.NACT; ++l) s += b.ROWS(b.NVALS, l);
  return s;
}

struct Package {
  const char* name;
  std::function<void()> budget;
  const bl::BOUNDARY_LIST* list;  // list packages whose rows keep their rate
};

}  // namespace

TEST(BoundaryBalances, CellFlowsAddUpToTheBudgetTerm) {
  Grid grid;
  all_packages(grid);
  grid.setup();
  // Period data must be read before the budgets are taken. FHB has no call here, since its text
  // gives the whole flow table at setup.
  GWF2WEL7RP(51, 1);
  GWF2DRN7RP(52, 1);
  GWF2RIV7RP(53, 1);
  GWF2EVT7RPSS(54, 1);
  GWF2GHB7RP(55, 1);
  GWF2RCH7RPLL(56, 1);
  GWF2RES7RP(58, 1);
  GWF2STR7RP(59, 1);
  GWF2ETS7RPSS(60, 1);
  GWF2DRT7RP(61, 1);
  const std::vector<Package> packages = {
      {"WEL", [] { GWF2WEL7BUDGET(1, 1, 0, 1); }, &bl::WELLIST},
      {"DRN", [] { GWF2DRN7BUDGET(1, 1, 1); }, &bl::DRNLIST},
      {"RIV", [] { GWF2RIV7BUDGET(1, 1, 1); }, &bl::RIVLIST},
      {"EVT", [] { GWF2EVT7BUDGET(1, 1, 1); }, nullptr},
      {"GHB", [] { GWF2GHB7BUDGET(1, 1, 1); }, &bl::GHBLIST},
      {"RCH", [] { GWF2RCH7BUDGET(1, 1, 1); }, nullptr},
      {"FHB", [] { GWF2FHB7BUDGET(1, 1, 1); }, nullptr},
      {"RES", [] { GWF2RES7BUDGET(1, 1, 1); }, nullptr},
      {"STR", [] { GWF2STR7BUDGET(1, 1, 1); }, nullptr},
      {"ETS", [] { GWF2ETS7BUDGET(1, 1, 1); }, nullptr},
      {"DRT", [] { GWF2DRT7BUDGET(1, 1, 1); }, nullptr},
  };
  std::vector<double> cum_in(packages.size(), 0.0), cum_out(packages.size(), 0.0);
  // Unequal steps tell volumes from rates: a steady rate of 10 must add up to 10 x 0.5 + 10 x 0.25
  // = 7.5.
  const float delts[2] = {0.5f, 0.25f};
  for (int s = 0; s < 2; ++s) {
    varied_heads();
    gb::PERTIME = 0.5f * static_cast<float>(s + 1);
    gb::TOTIM = gb::PERTIME;
    gb::DELT = delts[s];
    // Reservoir stages and FHB flows vary with time, so both are advanced after the clock is set
    // and before any budget is taken.
    GWF2RES7AD(1, 1, 1);
    GWF2FHB7AD(1);
    for (std::size_t p = 0; p < packages.size(); ++p) {
      boundary_test::budget_step(1, delts[s]);
      // Gives each package the same table slot in both steps, so its cumulative volumes carry on
      // and term(p + 1) finds them.
      karstel_budget_table::NBUDNEXT = static_cast<int>(p) + 1;
      packages[p].budget();
      const auto t = boundary_test::term(static_cast<int>(p) + 1);
      const double net = static_cast<double>(t.rate_in) - t.rate_out;
      // The tolerance scales with gross flow, because inflow and outflow may nearly cancel in the
      // net rate.
      EXPECT_NEAR(buff_sum(), net, 1e-5 * (std::fabs(t.rate_in) + std::fabs(t.rate_out) + 1.0)) << packages[p].name;
      // Without this, a package that booked nothing would pass the sum checks as 0 = 0.
      EXPECT_GT(std::fabs(t.rate_in) + std::fabs(t.rate_out), 0.0f) << packages[p].name;
      if (packages[p].list != nullptr) {
        EXPECT_NEAR(last_columns(*packages[p].list), net, 1e-5 * (std::fabs(net) + 1.0)) << packages[p].name;
      }
      cum_in[p] += static_cast<double>(t.rate_in) * delts[s];
      cum_out[p] += static_cast<double>(t.rate_out) * delts[s];
      EXPECT_NEAR(t.cum_in, cum_in[p], 1e-5 * (cum_in[p] + 1.0)) << packages[p].name;
      EXPECT_NEAR(t.cum_out, cum_out[p], 1e-5 * (cum_out[p] + 1.0)) << packages[p].name;
    }
  }
}

TEST(BoundaryBalances, DailyDriverBooksThePackagesInOrder) {
  Grid grid;
  std::string bas = grid.get("bas.txt");
  // STOPERROR lets a step that misses convergence go on while its percent discrepancy stays below
  // the given value.
  bas.replace(bas.find("FREE\n"), 5, "FREE STOPERROR 1.0E9\n");
  grid.put("bas.txt", bas);
  all_packages(grid);
  // CHD has no name in the list below, so it must not add a budget term.
  grid.package("CHD", 62, "chd.txt", "1\n1\n2 1 3 2.0 2.5\n-1\n");
  grid.setup();
  std::vector<float> rate_in, rate_out;
  for (int day = 1; day <= 2; ++day) {
    qlnk_karstel_step();
    const std::vector<std::string> names = {"           WELLS", "          DRAINS", "   RIVER LEAKAGE", "              ET",
                                            " HEAD DEP BOUNDS", "        RECHARGE", " SPECIFIED FLOWS", " RESERV. LEAKAGE",
                                            "  STREAM LEAKAGE", "     ET SEGMENTS", "    DRAINS (DRT)"};
    // NBUDNEXT is the next free slot: 11 terms leave it at 12. A mismatch ends the test before
    // wrong slots are compared.
    ASSERT_EQ(karstel_budget_table::NBUDNEXT, static_cast<int>(names.size()) + 1);
    for (std::size_t n = 0; n < names.size(); ++n) {
      const auto t = boundary_test::term(static_cast<int>(n) + 1);
      EXPECT_EQ(t.name, names[n]) << day;
      if (day == 1) {
        rate_in.push_back(t.rate_in);
        rate_out.push_back(t.rate_out);
      } else {
        // Steps of one day each: the volumes are the two days' rates added.
        EXPECT_FLOAT_EQ(t.cum_in, rate_in[n] + t.rate_in) << t.name;
        EXPECT_FLOAT_EQ(t.cum_out, rate_out[n] + t.rate_out) << t.name;
      }
    }
  }
  // The specified head was set at the end of each step, and its cell is fixed-head.
  EXPECT_EQ(gb::IBOUND(3, 1, 2), -1);
  // The head runs linearly from 2.0 to 2.5 over the period, so halfway it is 2.25.
  EXPECT_FLOAT_EQ(static_cast<float>(gb::HNEW(3, 1, 2)), 2.0f + 0.5f * 0.5f);
}
