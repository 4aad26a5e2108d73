// Channel relations of the stream package, each both ways: an eight-point section (flow at a level,
// depth for a flow by the secant search) and a rating table (depth for a flow, flow for a depth),
// against values worked by hand.
#include <gtest/gtest.h>

#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/karstel_support.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "platform/units.h"

using karstel_test::RunFolder;
namespace sn = sfr_stream_network;

namespace {

// A rectangular channel 10 wide between x = 2 and 12, 2 deep, with sloping banks to height 4.
void set_section() {
  sn::SEGXSECT.allocate(1, 16, 1, 1, 0.0f);
  const float x[8] = {0, 1, 2, 2, 12, 12, 13, 14}, z[8] = {4, 3, 2, 0, 0, 2, 3, 4};
  for (int r = 0; r < 8; ++r) {
    sn::SEGXSECT(r + 1, 1) = x[r];
    sn::SEGXSECT(r + 9, 1) = z[r];
  }
  sn::MANNCONST = 1.0f;
}

// Flows 1, 10, 100; depths 0.1, 0.5, 2; widths 2, 5, 10.
void set_table() {
  sn::SEGTABLE.allocate(1, 150, 1, 1, 0.0f);
  const float v[9] = {1, 10, 100, 0.1f, 0.5f, 2, 2, 5, 10};
  for (int r = 0; r < 9; ++r) sn::SEGTABLE(r + 1, 1) = v[r];
}

}  // namespace

// Level 1 in the channel: perimeter 1 + 10 + 1, area 10, width 10;
// Q = sqrt(1E-4) * 10 * (1 / 0.04) * (10 / 12)^(2/3) = 2.21387.
TEST(SfrChannel, EightPointSectionBothWays) {
  RunFolder run;
  set_section();
  double p = 0.0, q = 0.0, w = 0.0;
  SGWF2SFR7XSECFLOW(1.0, 1, 0.04f, 0.06f, 1.0e-4, p, q, w);
  EXPECT_NEAR(p, 12.0, 1e-6);
  EXPECT_NEAR(w, 10.0, 1e-6);
  EXPECT_NEAR(q, 2.21387, 1e-4);
  // At or below every point: nothing is wet.
  SGWF2SFR7XSECFLOW(0.0, 1, 0.04f, 0.06f, 1.0e-4, p, q, w);
  EXPECT_EQ(p, 0.0);
  EXPECT_EQ(q, 0.0);
  EXPECT_EQ(w, 0.0);

  double depth = 0.0;
  int itstr = 0;
  SGWF2SFR7SECANT(2.21387, 1.0e-4, 1, 1, 0.04f, 0.06f, p, depth, itstr, w, 0);
  EXPECT_NEAR(depth, 1.0, 1e-4);
  EXPECT_NEAR(w, 10.0, 1e-6);
  EXPECT_GT(itstr, 0);
  // No flow: no depth, no search.
  SGWF2SFR7SECANT(0.0, 1.0e-4, 1, 1, 0.04f, 0.06f, p, depth, itstr, w, 0);
  EXPECT_EQ(depth, 0.0);
  EXPECT_EQ(w, 0.0);
  EXPECT_EQ(itstr, 0);
}

TEST(SfrChannel, RatingTableBothWays) {
  RunFolder run;
  ASSERT_EQ(plat::open_unit(7, "list.txt", plat::output_options()), 0);
  karstel_grid_block::ILISTUNIT = 7;
  set_table();
  struct Case {
    double flow, depth, width;
  };
  // Below the first point: straight lines through the origin; between points and above the last:
  // log-log lines (half-way in log between 10 and 100 gives the geometric means; 1000 extends the
  // top segment: depth 0.5 * 4^2).
  const Case cases[] = {{0.5, 0.05, 1.0}, {1.0, 0.1, 2.0}, {10.0, 0.5, 5.0}, {31.6227766, 1.0, 7.0710678}, {1000.0, 8.0, 20.0}};
  for (const Case& c : cases) {
    double d = 0.0, w = 0.0, q = 0.0;
    SGWF2SFR7TABDEPTH(c.flow, d, w, 3, 1);
    EXPECT_NEAR(d, c.depth, 1e-6 * c.depth) << c.flow;
    EXPECT_NEAR(w, c.width, 1e-6 * c.width) << c.flow;
    SGWF2SFR7WARNTAB(q, c.depth, w, 3, 1, 1, 1, 0);
    EXPECT_NEAR(q, c.flow, 1e-6 * c.flow) << c.depth;
    EXPECT_NEAR(w, c.width, 1e-6 * c.width) << c.depth;
  }
  double q = 0.0, w = 0.0;
  SGWF2SFR7WARNTAB(q, 8.0, w, 3, 4, 1, 5, 1);
  const std::string lst = run.get("list.txt");
  EXPECT_NE(lst.find("FOR KARSTEL ITERATION     5 DEPTH IN SEGMENT     1 REACH     4 IS  8.000E+00 AND IS GREATER THAN HIGHEST DEPTH "
                     "LISTED IN RATING TABLE OF  2.000E+00"),
            std::string::npos)
      << lst;
  EXPECT_NE(lst.find(" ASSUMING SAME RELATION AS BETWEEN TWO HIGHEST DEPTHS IN TABLE"), std::string::npos) << lst;
}
