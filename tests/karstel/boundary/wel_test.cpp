// Wells: the header with its reduction settings and the water-allocation layer, stress periods,
// the reduction of withdrawals under the Newton solver with its derivative, the reduced-pumping
// report, the budget and the linkage's wells.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "input/basin_module.h"
#include "karstel/boundary/boundary_support.h"
#include "karstel/boundary/gwf2hfb7.h"
#include "karstel/boundary/gwf2str7.h"
#include "karstel/boundary/gwf2wel7.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_module.h"
#include "platform/units.h"

using boundary_test::Grid;
using test_support::has_exact_lines;
using test_support::has_lines;
using test_support::stop_status;
namespace gb = karstel_grid_block;
namespace bl = karstel_boundary_lists;
namespace ut = karstel_unit_table;
using bl::WELLIST;

namespace {

// Opens the well file on unit 60 of a grid set up without it and reads its header as the set-up
// driver would, with a UPW unit of iupw.
void read_wells(Grid& grid, const std::string& text, int iupw) {
  grid.put("wel.txt", text);
  ASSERT_EQ(plat::open_unit(60, grid.file("wel.txt"), plat::input_options()), 0);
  GWF2WEL7AR(60, iupw, 1);
}

// The Newton matrix of a grid whose cell (1,1,1) is the only numbered one, and layer 1
// convertible.
void newton_matrix() {
  namespace zk = zkr_solver_block;
  zk::IACTNUM.allocate(1, gb::NCOL, 1, gb::NROW, 1, gb::NLAY, 0);
  zk::IACTNUM(1, 1, 1) = 1;
  zk::IROWST.allocate(1, 2, 1);
  zk::AMAT.allocate(1, 1, 0.0);
  upw_property_block::LAYTYP(1) = 1;
}

}  // namespace

TEST(Wells, HeaderWithoutReductionSettingsRereadsTheNextLine) {
  Grid grid;
  grid.package("WEL", 14, "wel.txt", "# wells\n2 40 aux IFACE\n1\n1 1 1 -5.0 6\n");
  grid.setup();
  EXPECT_TRUE(has_exact_lines(grid.listing(),
                              {" ", " WEL -- WELL PACKAGE, VERSION 1.0.6, 12/05/2012 INPUT READ FROM UNIT   14", " # wells",
                               " No named parameters", " MAXIMUM OF      2 ACTIVE WELLS AT ONE TIME",
                               " CELL-BY-CELL FLOWS WILL BE SAVED ON UNIT   40",
                               " AUXILIARY WELL VARIABLE: IFACE           ", " No named parameters", " ", "",
                               "     0 Well parameters"}));
  EXPECT_EQ(kv4n_module::kv4n_control.max_well_sources, 2);
  GWF2WEL7RP(14, 1);
  EXPECT_EQ(WELLIST.NACT, 1);
  EXPECT_EQ(WELLIST.ROWS(5, 1), 6.0f);
  EXPECT_TRUE(has_exact_lines(grid.listing(), {" ", "      1 WELL "}));
  EXPECT_FLOAT_EQ(bl::PHIRAMP, 0.05f);
}

TEST(Wells, ReductionSettings) {
  {
    Grid grid;
    grid.setup();
    read_wells(grid, "1 0\nspecify 1.0e-7 41\n0\n", 0);
    EXPECT_FLOAT_EQ(bl::PHIRAMP, 1.0e-5f);
    EXPECT_EQ(bl::IWELREPORT, 41);
    EXPECT_TRUE(has_exact_lines(grid.listing(), {"", " NEGATIVE PUMPING RATES WILL BE REDUCED IF HEAD ",
                                                 " FALLS WITHIN THE INTERVAL PSIRAMP TIMES THE CELL ",
                                                 " THICKNESS. THE VALUE SPECIFIED FOR PHISRAMP IS  0.10000E-04",
                                                 " WELLS WITH REDUCED PUMPING WILL BE REPORTED TO FILE UNIT NUMBER   41"}));
  }
  {
    Grid grid;
    grid.setup();
    read_wells(grid, "1 0\nSPECIFY 0.2 0\n0\n", 0);
    EXPECT_FLOAT_EQ(bl::PHIRAMP, 0.2f);
    EXPECT_EQ(bl::IWELREPORT, gb::ILISTUNIT);
  }
  {
    // Without the line, a UPW unit announces the default; the line read is read again.
    Grid grid;
    grid.setup();
    read_wells(grid, "1 0\n0\n", 62);
    EXPECT_TRUE(has_exact_lines(grid.listing(), {" PHIRAMP WILL BE SET TO A DEFAULT VALUE OF 0.05",
                                                 " WELLS WITH REDUCED PUMPING WILL BE REPORTED TO THE MAIN LISTING FILE"}));
    GWF2WEL7RP(60, 1);
    EXPECT_EQ(WELLIST.NACT, 0);
  }
  // A report unit that is no data file of the name file, and a parameter line after the line of
  // MXACTW, stop.
  const std::vector<std::pair<const char*, const char*>> stops = {
      {"1 0\nSPECIFY 0.1 40\n", "REPORT UNIT 40 IS NOT A DATA FILE OF THE NAME FILE"},
      {"1 0\nSPECIFY 0.1 9\n", "REPORT UNIT 9 IS NOT A DATA FILE OF THE NAME FILE"},
      {"1 0\nPARAMETER 1 1\n", " A PARAMETER LINE FOLLOWS THE LINE OF MXACTW IN THE WELL FILE; IT MUST COME BEFORE THAT LINE"
                               " -- STOP EXECUTION (GWF2WEL7AR)"},
  };
  for (const auto& [text, message] : stops) {
    Grid grid;
    grid.setup();
    EXPECT_EQ(stop_status([&, &text = text] { read_wells(grid, text, 0); }), 1) << text;
    EXPECT_NE(grid.listing().find(message), std::string::npos) << text;
  }
}

TEST(Wells, WaterAllocationLayerAndDeactivation) {
  {
    Grid grid;
    basin_module::basin_codes.karstel_coupling = 1;
    grid.package("WEL", 14, "wel.txt", "2  pumping layer\n0 0\n0\n");
    grid.setup();
    basin_module::basin_codes.karstel_coupling = 0;
    EXPECT_EQ(qlnk_module::qlnk_control.wallo_pump_layer, 2);
    // MXACTW of 0 switches the package off.
    EXPECT_EQ(ut::unit(ut::Slot::WEL), 0);
    EXPECT_TRUE(has_lines(grid.listing(), {" Deactivating the Well Package because MXACTW=0"}));
  }
  Grid grid;
  basin_module::basin_codes.karstel_coupling = 1;
  grid.package("WEL", 14, "wel.txt", "# comment first\n0 0\n");
  EXPECT_EQ(stop_status([&] { grid.setup(); }), 1);
  basin_module::basin_codes.karstel_coupling = 0;
}

TEST(Wells, ReductionFractionAndDerivative) {
  Grid grid;
  grid.setup();
  bl::PHIRAMP = 0.1f;
  // Cell from 5 to 10: the reduction interval is 0.5 above the bottom.
  const double s = static_cast<double>(0.1f) * 5.0;
  struct Case {
    double head, fraction, derivative;
  };
  const Case cases[] = {{4.0, 0.0, 0.0},          {5.0, 0.0, 0.0},       {5.0 + s / 2, 0.5, 1.5 / s},
                        {5.0 + s / 4, 0.15625, 1.125 / s}, {5.0 + s, 1.0, 0.0}, {9.0, 1.0, 0.0}};
  for (const auto& c : cases) {
    double df = -1.0;
    EXPECT_NEAR(GWF2WEL7RAMP(c.head, 10.0, 5.0, df), c.fraction, 1e-12) << c.head;
    EXPECT_NEAR(df, c.derivative, 1e-9) << c.head;
  }
  double df = -1.0;
  EXPECT_EQ(GWF2WEL7RAMP(5.0, 5.0, 5.0, df), 1.0);  // a cell of no thickness
  EXPECT_EQ(df, 0.0);
}

TEST(Wells, NewtonTermsAndTheRateApplied) {
  Grid grid;
  grid.package("WEL", 14, "wel.txt", "3 -1\n3\n1 1 1 -5.0\n1 1 1 4.0\n2 1 1 -3.0\n");
  grid.setup();
  GWF2WEL7RP(14, 1);
  EXPECT_TRUE(has_lines(grid.listing(), {" ", "      3 WELLS"}));
  newton_matrix();
  bl::PHIRAMP = 0.125f;
  boundary_test::set_heads(5.3125);  // halfway through the interval of 0.625 above the bottom 5
  boundary_test::clear_terms();
  GWF2WEL7FORMULATE(63, 1);
  // The withdrawal applies -5 x 0.5, the injection its full rate; the diagonal gets Q f'(h).
  EXPECT_NEAR(gb::RHSIDE(1, 1, 1), 2.5 - 4.0, 1e-12);
  EXPECT_NEAR(zkr_solver_block::AMAT(1), -5.0 * 2.4, 1e-12);
  EXPECT_EQ(gb::RHSIDE(1, 1, 2), 3.0);  // layer 2 is not convertible
  EXPECT_EQ(wel_applied_rate(1, 63), -2.5f);
  EXPECT_EQ(wel_applied_rate(1, 0), -5.0f);
  // Without the Newton solver the full rates apply.
  boundary_test::clear_terms();
  GWF2WEL7FORMULATE(0, 1);
  EXPECT_EQ(gb::RHSIDE(1, 1, 1), 1.0);
  EXPECT_NEAR(zkr_solver_block::AMAT(1), -12.0, 1e-12);
}

TEST(Wells, BudgetWithTheReducedPumpingReport) {
  Grid grid;
  grid.package("WEL", 14, "wel.txt", "3 -1\n3\n1 1 1 -5.0\n1 1 1 4.0\n1 2 2 -1.0\n");
  grid.setup();
  GWF2WEL7RP(14, 1);
  newton_matrix();
  bl::PHIRAMP = 0.125f;
  boundary_test::set_heads(5.3125);
  boundary_test::budget_step(1, 2.0f);
  const std::size_t m = grid.mark();
  GWF2WEL7BUDGET(1, 1, 63, 1);
  EXPECT_TRUE(has_exact_lines(
      grid.listing_since(m),
      {" ", "            WELLS   PERIOD    1   STEP   1",
       " WELL      1   LAYER   1   ROW     1   COL     1   RATE    -2.50000    ", "",
       " WELLS WITH REDUCED PUMPING FOR STRESS PERIOD     1 TIME STEP     1",
       "   LAY   ROW   COL         APPL.Q          ACT.Q        GW-HEAD       CELL-BOT",
       "     1     1     1  -0.500000E+01  -0.250000E+01   0.531250E+01   0.500000E+01",
       " WELL      2   LAYER   1   ROW     1   COL     1   RATE     4.00000    ", ""}))
      << grid.listing_since(m);
  const auto t = boundary_test::term(1);
  EXPECT_EQ(t.name, "           WELLS");
  EXPECT_EQ(t.rate_in, 4.0f);
  EXPECT_EQ(t.rate_out, 2.5f);
  EXPECT_EQ(t.cum_in, 8.0f);
  EXPECT_EQ(WELLIST.ROWS(5, 1), -2.5f);
  EXPECT_EQ(WELLIST.ROWS(5, 3), 0.0f);  // the no-flow cell
  EXPECT_EQ(gb::BUFF(1, 1, 1), 1.5f);
  // With NOPRINT the withdrawal is still reduced but not reported.
  WELLIST.IPRINT = 0;
  const std::size_t m2 = grid.mark();
  boundary_test::budget_step(0);
  GWF2WEL7BUDGET(1, 1, 63, 1);
  EXPECT_EQ(grid.listing_since(m2), "");
  EXPECT_EQ(boundary_test::term(1).rate_out, 2.5f);
}

TEST(Wells, LinkedWellsSurviveStressPeriodsAndRespectTheLimit) {
  Grid grid;
  grid.package("WEL", 14, "wel.txt", "2 0\n1\n1 1 1 -1.0\n1\n1 1 2 -2.0\n");
  grid.setup();
  GWF2WEL7RP(14, 1);
  wel_add_linked_well(1, 2, 1, -7.0f);
  GWF2WEL7RP(14, 1);  // a new period's rows leave the linked well in force after them
  ASSERT_EQ(WELLIST.NACT, 1);
  ASSERT_EQ(WELLIST.NLINK, 1);
  boundary_test::clear_terms();
  GWF2WEL7FORMULATE(0, 1);
  EXPECT_EQ(gb::RHSIDE(2, 1, 1), 2.0);
  EXPECT_EQ(gb::RHSIDE(1, 2, 1), 7.0);
  EXPECT_EQ(wel_applied_rate(2, 0), -7.0f);
  EXPECT_EQ(stop_status([] { wel_add_linked_well(1, 1, 3, -1.0f); }), 1);
  wel_clear_linked_wells();
  EXPECT_EQ(WELLIST.NLINK, 0);
}

// The size of the lists of the list packages: every row is allocated at set-up, so a maximum
// count far beyond what the grid can use stops the set-up naming the file and line, before
// anything is sized; a maximum within the limit is set up as before.
namespace {

struct ListLimitCase {
  const char* key;      // the package's key in the name file
  const char* file;
  std::string header;   // the package file
};

}  // namespace

// The test grid has 12 cells, so that its lists hold at most the floor of a million rows.
TEST(ListLimit, MaximumBeyondTheGridStopsTheSetUp) {
  const std::vector<ListLimitCase> cases = {
      {"WEL", "wel.txt", "99999999 40\n0\n"},
      {"WEL", "wel.txt", "1000001 40\n0\n"},
      {"CHD", "chd.txt", "99999999\n0\n"},
      {"DRN", "drn.txt", "# drains\n2147483647 0\n0\n"},
      {"RIV", "riv.txt", "99999999 0\n0\n"},
      {"GHB", "ghb.txt", "99999999 0\n0\n"},
  };
  for (const auto& c : cases) {
    Grid grid;
    grid.package(c.key, 14, c.file, c.header);
    EXPECT_EQ(stop_status([&] { grid.setup(); }), 1) << c.key << " " << c.header;
    const std::string lst = grid.listing();
    const std::size_t at = lst.find(" KARSTEL INPUT ERROR: LIST OF ");
    ASSERT_NE(at, std::string::npos) << c.key << " " << c.header << lst;
    const std::string line = lst.substr(at, lst.find('\n', at) - at);
    EXPECT_NE(line.find(" ROWS IS TOO LARGE FOR A GRID OF 12 CELLS (AT MOST 1000000 ROWS) IN FILE \""),
              std::string::npos)
        << line;
    EXPECT_NE(line.find(std::string(c.file) + "\" (UNIT 14, LINE "), std::string::npos) << line;
  }
}

TEST(ListLimit, MaximumAtTheLimitIsSetUp) {
  Grid grid;
  grid.package("WEL", 14, "wel.txt", "1000000 40\n0\n");
  ASSERT_EQ(stop_status([&] { grid.setup(); }), -1) << grid.listing();
  EXPECT_EQ(bl::WELLIST.MXACT, 1000000);
  EXPECT_EQ(bl::WELLIST.MXROWS, 1000000);
}

// The other tables that packages size from counts of their files, bounded by the same limit: the
// barrier list (parameter barriers counted twice, once as defined and once in force), the stream
// list, segment table and tributary table, and the specified-flow and specified-head cells.
namespace {

// A stream header record in its fixed columns: reaches, segments and tributaries per segment.
std::string stream_header_record(int mxacts, int nseg, int ntrib) {
  char b[100];
  std::snprintf(b, sizeof b, "%10d%10d%10d%10d%10d%10.4f%10d%10d\n", mxacts, nseg, ntrib, 0, 0, 0.0, 0, 0);
  return b;
}

struct TableLimitCase {
  const char* key;
  int unit;
  const char* file;
  std::string text;
  std::string what;  // the message's start, up to the grid's size
};

}  // namespace

TEST(ListLimit, TablesBeyondTheGridStopTheSetUp) {
  const std::vector<TableLimitCase> cases = {
      {"HFB6", 23, "hfb.txt", "0 0 1000001\n", "BARRIER LIST OF 1000001 ROWS"},
      {"HFB6", 23, "hfb.txt", "0 500001 0\n", "BARRIER LIST OF 1000002 ROWS"},
      {"HFB6", 23, "hfb.txt", "0 0 99999999\n", "BARRIER LIST OF 99999999 ROWS"},
      {"STR", 21, "str.txt", stream_header_record(1000001, 1, 0), "STREAM LIST OF 1000001 ROWS"},
      {"STR", 21, "str.txt", stream_header_record(99999999, 1, 0), "STREAM LIST OF 99999999 ROWS"},
      {"STR", 21, "str.txt", stream_header_record(10, 1000001, 0), "STREAM SEGMENT TABLE OF 1000001 ROWS"},
      {"STR", 21, "str.txt", stream_header_record(10, 1001, 1000), "STREAM TRIBUTARY TABLE OF 1001000 SLOTS"},
      {"STR", 21, "str.txt", stream_header_record(10, 10000, 10000), "STREAM TRIBUTARY TABLE OF 100000000 SLOTS"},
      {"FHB", 22, "fhb.txt", "1 1000001 0 0 0 0 0\n", "SPECIFIED-FLOW CELL LIST OF 1000001 ROWS"},
      {"FHB", 22, "fhb.txt", "1 0 99999999 0 0 0 0\n", "SPECIFIED-HEAD CELL LIST OF 99999999 ROWS"},
  };
  for (const auto& c : cases) {
    Grid grid;
    grid.package(c.key, c.unit, c.file, c.text);
    EXPECT_EQ(stop_status([&] { grid.setup(); }), 1) << c.key << " " << c.text;
    const std::string lst = grid.listing();
    const std::size_t at = lst.find(" KARSTEL INPUT ERROR: " + c.what + " IS TOO LARGE FOR A GRID OF 12 CELLS");
    ASSERT_NE(at, std::string::npos) << c.what << "\n" << lst;
    const std::string line = lst.substr(at, lst.find('\n', at) - at);
    EXPECT_NE(line.find("(AT MOST 1000000 " + c.what.substr(c.what.rfind(' ') + 1) + ") IN FILE \"" + c.file +
                        "\" (UNIT " + std::to_string(c.unit) + ", LINE "),
              std::string::npos)
        << line;
  }
}

TEST(ListLimit, TablesAtTheLimitAreSetUp) {
  // Barriers: a grid whose layer 1 has constant conductances, so that the package is supported.
  {
    Grid grid;
    grid.setup();
    gb::LAYTRANHD(1) = 0;
    grid.put("hfb.txt", "0 500000 0\n");
    ASSERT_EQ(plat::open_unit(60, grid.file("hfb.txt"), plat::input_options()), 0);
    ASSERT_EQ(stop_status([] { GWF2HFB7AR(60, 1); }), -1) << grid.listing();
    EXPECT_EQ(bl::hfblist.MXHFB, 1000000);
  }
  const std::vector<std::array<int, 3>> streams = {{1000000, 1000, 1000}, {10, 1000000, 1}};
  for (const auto& s : streams) {
    Grid grid;
    grid.package("STR", 21, "str.txt", stream_header_record(s[0], s[1], s[2]));
    ASSERT_EQ(stop_status([&] { grid.setup(); }), -1) << grid.listing();
    EXPECT_EQ(bl::strnet.MXSTRROW, s[0]);
    EXPECT_EQ(bl::strnet.NSTRSEG, s[1]);
  }
  // A million specified-flow cells pass the limit: the set-up goes on to read them, and here
  // stops at the end of the file instead.
  Grid grid;
  grid.package("FHB", 22, "fhb.txt", "1 1000000 0 0 0 0 0\n22 1.0 0\n0.0\n22 1.0 0\n1 1 1 0 5.0\n");
  EXPECT_EQ(stop_status([&] { grid.setup(); }), 1);
  EXPECT_EQ(grid.listing().find("TOO LARGE FOR A GRID"), std::string::npos) << grid.listing();
}
