// Wetting and drying of a layer of the hydrogeologic-unit flow package: a dry cell rewets from
// the cell below (and, with a positive threshold, from a side neighbour) once that cell's head
// reaches the threshold above its bottom; cells whose saturated thickness is gone dry, listed
// five to a line; a fixed-head cell that dries stops the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/huf/gwf2huf7.h"
#include "support/test_folder.h"

using flow_test::FlowRun;
namespace gb = karstel_grid_block;
namespace hu = huf_unit_properties;

namespace {

// The fixture with a convertible, wettable upper layer (wetting factor 1, every iteration).
void wettable_top(FlowRun& run, const char* ihdwet) {
  run.replace("huf.txt", "0 0\n0 0\nUnitA", std::string("1 0\n1 0\n1.0 1 ") + ihdwet + "\nCONSTANT -0.5\nUnitA");
}

}  // namespace

TEST(HufWetting, RewettingFromBelowAndFromTheSide) {
  struct Case {
    const char* what;
    float wetdry;
    const char* ihdwet;
    double below, side;
    bool wet;
    double head;
  };
  const std::vector<Case> cases = {
      {"from below at the threshold", -0.5f, "0", 10.6, 0.0, true, 10.6},
      {"below the threshold", -0.5f, "0", 10.4, 15.0, false, 0.0},
      {"from the side with a positive threshold", 0.5f, "0", 10.4, 15.0, true, 15.0},
      {"head from the threshold", -0.5f, "1", 12.0, 0.0, true, 10.5},
  };
  for (const Case& c : cases) {
    FlowRun run("huf_block");
    wettable_top(run, c.ihdwet);
    ASSERT_EQ(run.setup(), -1) << run.listing();
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) hu::WETDRY(j, i, 1) = c.wetdry;
    gb::IBOUND(3, 2, 1) = 0;
    gb::HNEW(3, 2, 2) = c.below;
    if (c.side > 0.0) gb::HNEW(2, 2, 1) = c.side;
    SGWF2HUF7WETLAYER(1, 2, 1, 1);
    EXPECT_EQ(gb::IBOUND(3, 2, 1), c.wet ? 1 : 0) << c.what;
    if (c.wet) {
      EXPECT_NEAR(gb::HNEW(3, 2, 1), c.head, 1e-5) << c.what;
      EXPECT_NE(run.listing().find("\n CELL CONVERSIONS FOR ITER.=  2  LAYER=  1  STEP=  1  PERIOD=  1   (ROW,COL)\n"
                                   "    WET(  2,  3)   \n"),
                std::string::npos)
          << c.what << run.listing();
    }
  }
}

// Seven cells of the convertible layer whose heads fall to their bottom dry in one call: the
// heading, a line of five and a line of two.
TEST(HufWetting, DriedCellsAreListedFiveToALine) {
  FlowRun run("huf_block");
  wettable_top(run, "0");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  for (int j = 2; j <= 5; ++j) gb::HNEW(j, 1, 1) = 10.0;
  for (int j = 2; j <= 4; ++j) gb::HNEW(j, 3, 1) = 9.0;
  SGWF2HUF7WETLAYER(1, 3, 2, 1);
  for (int j = 2; j <= 5; ++j) EXPECT_EQ(gb::IBOUND(j, 1, 1), 0);
  EXPECT_EQ(gb::HNEW(2, 3, 1), static_cast<double>(gb::HDRYVAL));
  EXPECT_NE(run.listing().find("\n CELL CONVERSIONS FOR ITER.=  3  LAYER=  1  STEP=  2  PERIOD=  1   (ROW,COL)\n"
                               "    DRY(  1,  2)   DRY(  1,  3)   DRY(  1,  4)   DRY(  1,  5)   DRY(  3,  2)   \n"
                               "    DRY(  3,  3)   DRY(  3,  4)   \n"),
            std::string::npos)
      << run.listing();
  // A fixed-head cell that dries stops the run.
  gb::HNEW(1, 2, 1) = 5.0;
  EXPECT_EQ(test_support::stop_status([] { SGWF2HUF7WETLAYER(1, 4, 2, 1); }), 1);
  EXPECT_NE(run.listing().find("\n CONSTANT-HEAD CELL WENT DRY -- SIMULATION ABORTED\n"), std::string::npos);
  EXPECT_NE(run.listing().find(" LAYER= 1   ROW=  2   COLUMN=  1   ITERATION=  4   TIME STEP=  2   STRESS PERIOD=  1\n"),
            std::string::npos)
      << run.listing();
}

// The part of a unit inside a cell, cut to 0 when small against its elevation.
TEST(HufWetting, OverlapOfAUnitWithACell) {
  struct Case {
    float top, bot, topu, thku, thk;
  };
  const std::vector<Case> cases = {
      {20, 10, 25, 10, 5},         // the upper half
      {20, 10, 30, 10, 0},         // touches the top
      {20, 10, 10, 5, 0},          // touches the bottom
      {110, 100, 100.001f, 1, 0},  // 0.001 at elevation 100
      {15, 5, 5.001f, 1, 0.001f},  // 0.001 at elevation 5
      {1, -1, 1, 2, 2},            // bottom at 0: relative to the top
  };
  for (const Case& c : cases) {
    float thk = -1, otop = 0, obot = 0;
    UHUF_OVERLAP_THICK(c.top, c.bot, c.topu, c.thku, thk, otop, obot);
    EXPECT_NEAR(thk, c.thk, 2e-6f * (1.0f + c.top)) << c.top << " " << c.topu;
  }
}
