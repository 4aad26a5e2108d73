// Reach geometry tables of the five geometry types, group stage tables, the table lookup, the stage
// that holds a group volume, reach offsets and the re-levelling of a period's stages.
#include <gtest/gtest.h>

#include <cmath>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_support.h"

using namespace gwfswrmodule;
namespace gb = karstel_grid_block;

namespace {

// Builds a 1-based table with one row per inner list and five columns. Short rows leave the
// remaining columns at 0, so {0, 10} fills columns 1 and 2 only. A row may not hold more than five
// values.
plat::Array2<double> points(std::initializer_list<std::initializer_list<double>> rows) {
  plat::Array2<double> p;
  p.allocate(1, static_cast<int>(rows.size()), 1, 5, 0.0);
  int k = 0;
  for (const auto& row : rows) {
    ++k;
    int c = 0;
    for (double v : row) p(k, ++c) = v;
  }
  return p;
}

// Builds a 1-based array, so the first listed value is a(1).
plat::Array1<double> column(std::initializer_list<double> v) {
  plat::Array1<double> a;
  a.allocate(1, static_cast<int>(v.size()));
  int k = 0;
  for (double x : v) a(++k) = x;
  return a;
}

// One zero row, passed with a point count of 1 for the types whose section comes from width, bed
// and slope or from the cell.
const plat::Array2<double> NO_POINTS = points({{0.0}});

}  // namespace

// Every type's table: volume is cross-section area times length at every point, elevations
// ascend, and the first point is empty (a given table keeps its own values).
TEST(SwrGeometry, VolumeIsAreaTimesLengthForEveryType) {
  struct Case {
    int type;
    plat::Array2<double> pts;
    int npts;
  };
  const Case cases[] = {
      {1, NO_POINTS, 1},
      {2, NO_POINTS, 1},
      {3, points({{0, 10}, {10, 0}, {20, 10}}), 3},
      {4, points({{1, 0, 0, 0, 0}, {2, 30, 5, 40, 30}, {4, 90, 8, 40, 90}}), 3},
      {5, NO_POINTS, 1},
  };
  for (const Case& c : cases) {
    swr_test::make_state(1, 1);
    SSWR_SET_REACH_GEOTAB(1, c.type, 0, c.npts, 0.03, 2.0, 10.0, 0.5, 1.0, 0.0, 0.0, 0.2, c.pts);
    const TREACH& r = SWR->REACH(1);
    // An ASSERT, because a table of fewer than two points would let the ascending check below pass
    // without comparing anything.
    ASSERT_GE(r.NGTAB, 2) << c.type;
    for (int k = 1; k <= r.NGTAB; ++k) EXPECT_NEAR(r.GVOL(k), r.GXAREA(k) * r.DLEN, 1e-9) << c.type << " " << k;
    for (int k = 2; k <= r.NGTAB; ++k) EXPECT_GT(r.GELEV(k), r.GELEV(k - 1)) << c.type;
    if (c.type != 4) {
      EXPECT_EQ(r.GXAREA(1), 0.0) << c.type;
    }
  }
}

TEST(SwrGeometry, RectangleOfFourteenPoints) {
  swr_test::make_state(1, 1);
  // Width 2 and bed 10 with vertical sides. The expected volume of 400 for an area of 4 implies a
  // reach length of 100.
  SSWR_SET_REACH_GEOTAB(1, 1, 0, 1, 0.03, 2.0, 10.0, 0.0, 1.0, 0.0, 0.0, 0.0, NO_POINTS);
  const TREACH& r = SWR->REACH(1);
  ASSERT_EQ(r.NGTAB, 14);
  EXPECT_DOUBLE_EQ(r.GELEV(1), 10.0);
  EXPECT_DOUBLE_EQ(r.GELEV(14), 22.0);
  // Point 12 lies 2 above the bed: area 2 * 2 = 4, volume 4 * 100 = 400, wetted perimeter 2 + 2 *
  // 2 = 6.
  EXPECT_DOUBLE_EQ(r.GELEV(12), 12.0);
  EXPECT_NEAR(r.GXAREA(12), 4.0, 1e-9);
  EXPECT_NEAR(r.GVOL(12), 400.0, 1e-7);
  EXPECT_NEAR(r.GWETPER(12), 6.0, 1e-9);
  EXPECT_DOUBLE_EQ(r.GTOPW(12), 2.0);
  // The area goes on growing to the last point, 2 * 12 = 24, while the wetted perimeter stays at
  // 6.
  EXPECT_NEAR(r.GXAREA(14), 24.0, 1e-9);
  EXPECT_NEAR(r.GWETPER(14), 6.0, 1e-9);  // the banks stop above the cell top
  // A dry reach shows no water surface although the channel is 2 wide. Higher up the surface is
  // top width times length, 2 * 100 = 200.
  EXPECT_EQ(r.GSAREA(1), 0.0);
  EXPECT_DOUBLE_EQ(r.GSAREA(5), 200.0);
  EXPECT_DOUBLE_EQ(r.GSAREAMAX, 200.0);
  EXPECT_EQ(r.IAQCONN, 1);
}

TEST(SwrGeometry, TrapezoidWidensByTheSideSlope) {
  swr_test::make_state(1, 1);
  SSWR_SET_REACH_GEOTAB(1, 2, 0, 1, 0.03, 2.0, 10.0, 0.5, 0.0, 0.0, 0.0, 0.0, NO_POINTS);
  const TREACH& r = SWR->REACH(1);
  // The loop starts at the second point and checks the formulas up to a depth of 2. Slope 0.5 adds
  // 2 of width per side for each unit of depth, hence 2 + 4d, and integrating that gives the area
  // 2d + 2d^2. At depth 1 the width is 6 and the area 4.
  for (int k = 2; k <= r.NGTAB && r.GELEV(k) <= 12.0; ++k) {
    const double d = r.GELEV(k) - 10.0;
    EXPECT_NEAR(r.GTOPW(k), 2.0 + 4.0 * d, 1e-9);
    EXPECT_NEAR(r.GXAREA(k), 2.0 * d + 2.0 * d * d, 1e-9);
  }
  EXPECT_EQ(r.IAQCONN, 0);  // no conductance given
}

TEST(SwrGeometry, SheetCoversItsCell) {
  swr_test::make_state(1, 1, 1, 1, 20.0f, 20.0f);
  // The bed argument is 0, yet the table starts at 20: a sheet takes its bed from the cell top and
  // its width and length from the cell, not from the arguments.
  SSWR_SET_REACH_GEOTAB(1, 5, 0, 1, 0.03, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.5, NO_POINTS);
  const TREACH& r = SWR->REACH(1);
  EXPECT_DOUBLE_EQ(r.GWIDTH, 100.0);
  EXPECT_DOUBLE_EQ(r.DLEN, 50.0);
  EXPECT_DOUBLE_EQ(r.GELEV(1), 20.0);
  EXPECT_DOUBLE_EQ(r.GELEV(r.NGTAB), 35.0);
  for (int k = 1; k <= r.NGTAB; ++k) {
    EXPECT_NEAR(r.GVOL(k), 5000.0 * (r.GELEV(k) - 20.0), 1e-6);
    // Unlike the rectangle, a sheet reports its full area of 100 * 50 even at the dry first point.
    EXPECT_DOUBLE_EQ(r.GSAREA(k), 5000.0);
  }
  EXPECT_DOUBLE_EQ(r.GETEXTD, 0.5);
}

TEST(SwrGeometry, VeeSectionGrowsAsATriangleThenAStrip) {
  swr_test::make_state(1, 1);
  SSWR_SET_REACH_GEOTAB(1, 3, 0, 3, 0.03, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, points({{0, 10}, {10, 0}, {20, 10}}));
  const TREACH& r = SWR->REACH(1);
  EXPECT_EQ(r.NGTAB, 15);
  for (int k = 1; k <= r.NGTAB; ++k) {
    // The lowest vertex is at 0, so the elevation is also the depth. At 5 the width is 10 and the
    // area 25. Above the vee's rim at 10 the width stays 20 and the perimeter stops growing, so at
    // 12 the area is 100 + 20 * 2 = 140.
    const double h = r.GELEV(k);
    if (h <= 10.0) {
      EXPECT_NEAR(r.GTOPW(k), 2.0 * h, 1e-6) << h;
      EXPECT_NEAR(r.GXAREA(k), h * h, 1e-5) << h;
      EXPECT_NEAR(r.GWETPER(k), 2.0 * std::sqrt(2.0) * h, 1e-5) << h;
    } else {
      EXPECT_NEAR(r.GTOPW(k), 20.0, 1e-9) << h;
      EXPECT_NEAR(r.GXAREA(k), 100.0 + 20.0 * (h - 10.0), 1e-5) << h;
      EXPECT_NEAR(r.GWETPER(k), 20.0 * std::sqrt(2.0), 1e-5) << h;
    }
  }
}

TEST(SwrGeometry, GivenTableKeepsItsPoints) {
  swr_test::make_state(1, 1);
  // The offset has to be in place before the table is built, because it shifts the given
  // elevations: 4 becomes 5 at the last point, and 1 becomes the bed at 2.
  SWR->REACH(1).GOFFSET = 1.0;
  SSWR_SET_REACH_GEOTAB(1, 4, 2, 3, 0.03, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                        points({{1, 0, 0, 0, 0}, {2, 30, 5, 40, 30}, {4, 90, 8, 40, 90}}));
  const TREACH& r = SWR->REACH(1);
  EXPECT_EQ(r.NGTAB, 3);
  EXPECT_DOUBLE_EQ(r.GELEV(3), 5.0);
  EXPECT_DOUBLE_EQ(r.GVOL(2), 30.0);
  EXPECT_DOUBLE_EQ(r.GWETPER(3), 8.0);
  // The given rows carry no top width, so it stays 0.
  EXPECT_DOUBLE_EQ(r.GTOPW(3), 0.0);
  // With a length of 1, volume and cross-section area are the same number, as in the second row
  // where both are 30.
  EXPECT_DOUBLE_EQ(r.DLEN, 1.0);
  EXPECT_DOUBLE_EQ(r.GBELEV, 2.0);
  // The conductance argument is 0, as for the trapezoid, but this reach is still connected to the
  // aquifer.
  EXPECT_EQ(r.IAQCONN, 1);
}

TEST(SwrGeometry, TableLookup) {
  // X holds 2 twice, so Y jumps from 20 to 25 there. A lookup at 2.0 stops at the pair (1, 2) and
  // gives 20, while 2.5 uses the pair after the jump: 25 + 0.5 * 10 = 30.
  const plat::Array1<double> X = column({0, 1, 2, 2, 3}), Y = column({0, 10, 20, 25, 35});
  EXPECT_DOUBLE_EQ(SSWR_TABLE_INTERP8(X, Y, -1.0), 0.0);   // below: the first value
  EXPECT_DOUBLE_EQ(SSWR_TABLE_INTERP8(X, Y, 0.5), 5.0);    // inside
  EXPECT_DOUBLE_EQ(SSWR_TABLE_INTERP8(X, Y, 2.0), 20.0);   // the first pair that brackets it
  EXPECT_DOUBLE_EQ(SSWR_TABLE_INTERP8(X, Y, 2.5), 30.0);
  EXPECT_DOUBLE_EQ(SSWR_TABLE_INTERP8(X, Y, 5.0), 55.0);   // above: the last segment extended
  const plat::Array1<double> flat = column({0, 1, 1}), fy = column({0, 4, 9});
  // Extending a segment of no width would divide by zero, so the last value is returned.
  EXPECT_DOUBLE_EQ(SSWR_TABLE_INTERP8(flat, fy, 3.0), 9.0);  // a last segment of no width
}

// Two level-pool reaches with tables (0, 1, 2 -> 0, 10, 20) and (1, 3 -> 5, 25).
class SwrGroupTables : public ::testing::Test {
 protected:
  void SetUp() override {
    swr_test::make_state(2, 2);
    // Both reaches need the same group number before the groups are built. The reach tables must
    // follow, and the group table comes last because it merges them.
    SWR->REACH(2).IRGNUM = 1;
    swr_test::build_groups();
    SSWR_SET_REACH_GEOTAB(1, 4, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, points({{0, 0}, {1, 10}, {2, 20}}));
    SSWR_SET_REACH_GEOTAB(2, 4, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, points({{1, 5}, {3, 25}}));
    SWR->RCHGRP(1).IGEOCHG = 1;
    SSWR_SET_RCHGRP_STAGETAB();
  }
};

TEST_F(SwrGroupTables, MergedStagesAndSummedVolumes) {
  const TRCHGRP& g = SWR->RCHGRP(1);
  ASSERT_EQ(g.STAGETAB.ubound(), 4);
  // Stage 0 lies below the second table, which then gives its first volume: 0 + 5 = 5. Stage 3
  // lies above the first table, which is extended: 30 + 25 = 55.
  const double stages[] = {0, 1, 2, 3}, volumes[] = {5, 15, 35, 55};
  for (int j = 1; j <= 4; ++j) {
    EXPECT_DOUBLE_EQ(g.STAGETAB(j), stages[j - 1]);
    EXPECT_DOUBLE_EQ(g.VOLUMETAB(j), volumes[j - 1]);
  }
}

TEST_F(SwrGroupTables, StageForAVolume) {
  const TRCHGRP& g = SWR->RCHGRP(1);
  struct Case {
    double volume, stage;
  };
  // Inside the tables, at the bounds, at or below the lowest volume (the lowest stage, never the
  // top), and above the highest (the bound rises along the extended segments).
  for (const Case& c : {Case{15.0, 1.0}, Case{25.0, 1.5}, Case{55.0, 3.0}, Case{5.0, 0.0}, Case{1.0, 0.0},
                        Case{95.0, 5.0}}) {
    // 25 is halfway between 15 and 35, so the stage is 1.5. 95 is 40 above the top volume, and the
    // last segment holds 20 per unit of stage, so the stage is 3 + 2 = 5.
    const double s = SSWR_RCHGRP_STAGEBOUNDS(g, c.volume);
    EXPECT_NEAR(s, c.stage, 1e-9) << c.volume;
  }
}

TEST_F(SwrGroupTables, RelevellingKeepsTheGroupVolume) {
  SWR->REACH(1).STAGE = 1.0;
  SWR->REACH(2).STAGE = 2.0;
  // The volumes are 10 and 15. At a common stage of 1.5 they become 15 and 10, so the total of 25
  // is kept.
  const double v0 = swr_reach_volume(SWR->REACH(1), 1.0) + swr_reach_volume(SWR->REACH(2), 2.0);
  SSWR_ADJUST_RCHGRP_STAGE();
  EXPECT_DOUBLE_EQ(SWR->REACH(1).STAGE, SWR->REACH(2).STAGE);
  const double v1 = swr_reach_volume(SWR->REACH(1), SWR->REACH(1).STAGE) +
                    swr_reach_volume(SWR->REACH(2), SWR->REACH(2).STAGE);
  EXPECT_NEAR(v1, v0, 1e-9);
  EXPECT_NEAR(SWR->REACH(1).STAGE, 1.5, 1e-9);
}

TEST(SwrOffsets, TiltedPoolReferenceIsTheLowestLaterReach) {
  swr_test::make_state(3, 3);
  for (int r = 1; r <= 3; ++r) {
    SWR->REACH(r).IRGNUM = 7;
    SWR->REACH(r).IROUTETYPE = 2;
    SWR->REACH(r).CROUTE = "TP";
  }
  swr_test::build_groups();
  plat::Array1<int> rch;
  plat::Array1<double> stg;
  rch.allocate(1, 4, 0);
  stg.allocate(1, 4, 0.0);
  const int reaches[] = {1, 2, 3, 1};
  const double stages[] = {11.0, 10.0, 10.0, 12.0};  // reach 1 given twice: the later stage wins
  for (int i = 1; i <= 4; ++i) {
    rch(i) = reaches[i - 1];
    stg(i) = stages[i - 1];
  }
  SSWR_CALC_STGOFFSET(rch, stg, 4);
  // Reaches 2 and 3 tie at the lowest stage of 10, and the later one becomes the reference. Group
  // number 7 is stored as group 1, being the only group.
  EXPECT_EQ(SWR->RCHGRP(1).IRCHREF, 3);
  // Offsets are stages less the reference stage: 12 - 10 = 2. The earlier entry of 11 would have
  // given 1.
  EXPECT_DOUBLE_EQ(SWR->REACH(1).STGOFFSET, 2.0);
  EXPECT_DOUBLE_EQ(SWR->REACH(2).STGOFFSET, 0.0);
  EXPECT_DOUBLE_EQ(SWR->REACH(3).STGOFFSET, 0.0);
}

TEST(SwrLayers, RangeFromTheGeometryElevations) {
  swr_test::make_state(1, 1, 1, 3, 10.0f, 5.0f);  // layers 10-5, 5-0, 0-(-5)
  TREACH& r = SWR->REACH(1);
  // With KRCH at 0 the layers follow from the elevations: the top at 7 falls in layer 1. A
  // positive KRCH, as set further down, pins both ends to that layer whatever the elevations are.
  r.KRCH = 0;
  r.GTOPELEV = 7.0;
  r.GBELEV = 0.0;
  SSWR_SET_REACH_LAYERS(1);
  EXPECT_EQ(r.LAYSTR, 1);
  EXPECT_EQ(r.LAYEND, 3);  // on the boundary of layers 2 and 3: the lower one
  r.KRCH = 2;
  SSWR_SET_REACH_LAYERS(1);
  EXPECT_EQ(r.LAYSTR, 2);
  EXPECT_EQ(r.LAYEND, 2);
}
