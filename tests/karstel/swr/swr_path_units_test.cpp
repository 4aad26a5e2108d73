// Surface-water routing paths on states set by hand: water-surface slopes between cell-geometry
// reaches (the interpolated and the source-cell forms, and the explicit pass that stores them),
// structure discharge handed to a stream segment, and reach stage records of more than 1000
// reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_state.h"
#include "karstel/swr/swr_support.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace gb = karstel_grid_block;
namespace gs = gwfswrmodule;
namespace sn = sfr_stream_network;

namespace {

// A 3 x 3 sheet of cell-geometry reaches, 100 m cells along rows (DELR) and 50 m across
// (DELC), reach 3 (i - 1) + j in row i, column j, each its own group. The stages lie on the
// plane s = 10 - 0.5 (j - 1) - 0.4 (i - 1) unless `bowl` raises the outer rows instead: then
// s = 10 - 0.5 (j - 1) + 0.4 |i - 2|.
plat::Array1<double> swrpath_sheet(bool bowl = false) {
  swr_test::make_state(9, 3, 3);
  swr_test::build_groups();
  gs::SWR->ICELLRCH.allocate(1, 3, 1, 3, 0);
  plat::Array1<double> stg(1, 9, 0.0);
  for (int r = 1; r <= 9; ++r) {
    gs::TREACH& reach = gs::SWR->REACH(r);
    reach.IGEOTYPE = 5;
    const int i = reach.IRCHROW, j = reach.JRCHCOL;
    gs::SWR->ICELLRCH(j, i) = r;
    stg(reach.IRG) = 10.0 - 0.5 * (j - 1) + (bowl ? 0.4 * std::abs(i - 2) : -0.4 * (i - 1));
  }
  return stg;
}

}  // namespace

TEST(SwrPathSlopes, SlopeMagnitudesBetweenCells) {
  // On the plane the water surface falls 0.005 per metre along rows and 0.008 across them, so an
  // interior connection either way sees sqrt(0.005^2 + 0.008^2). At the grid's edge the missing
  // neighbour counts as a zero difference, halving the cross slope.
  const double plane = std::sqrt(0.005 * 0.005 + 0.008 * 0.008);
  struct SlopeCase {
    const char* name;
    bool bowl;
    int a, b;
    double d;
    bool interp;
    double expected;
  };
  const std::vector<SlopeCase> cases = {
      {"along the row, interpolated", false, 5, 6, 100.0, true, plane},
      {"along the row, source cell", false, 5, 6, 100.0, false, plane},
      {"across the rows, interpolated", false, 5, 8, 50.0, true, plane},
      {"along the edge row, interpolated", false, 1, 2, 100.0, true, std::sqrt(0.005 * 0.005 + 0.004 * 0.004)},
      // Both cross neighbours of the source cell stand higher: only the slope along the row.
      {"source cell without a lower cross neighbour", true, 5, 6, 100.0, false, 0.005},
      // In the bowl the interpolated cross differences cancel.
      {"bowl, interpolated", true, 5, 6, 100.0, true, 0.005},
  };
  for (const SlopeCase& c : cases) {
    const plat::Array1<double> stg = swrpath_sheet(c.bowl);
    const double sa = stg(c.a), sb = stg(c.b);
    const double got = c.interp ? SSWR_SLOPE_INTERP(c.a, c.b, sa, sb, c.d, stg)
                                : SSWR_SLOPE_SRCCELL(c.a, c.b, sa, sb, c.d, stg);
    EXPECT_NEAR(got, c.expected, 1e-12) << c.name;
  }
  // Equal stages: no slope, whatever the neighbours.
  const plat::Array1<double> stg = swrpath_sheet();
  EXPECT_EQ(SSWR_SLOPE_INTERP(5, 6, 9.0, 9.0, 100.0, stg), 0.0);
  EXPECT_EQ(SSWR_SLOPE_SRCCELL(5, 6, 9.0, 9.0, 100.0, stg), 0.0);
}

TEST(SwrPathSlopes, ExplicitPassStoresEverySlopeButStructureControlledOnes) {
  const plat::Array1<double> stg = swrpath_sheet();
  gs::TREACH& centre = gs::SWR->REACH(5);
  centre.NCONN = 4;
  centre.ICONN.allocate(1, 4);
  centre.ICONNFLAG1.allocate(1, 4);
  centre.ICONNFLAG2.allocate(1, 4, 0);
  const int conn[4] = {2, 4, 6, 8};
  for (int k = 1; k <= 4; ++k) {
    centre.ICONN(k) = conn[k - 1];
    centre.ICONNFLAG1(k) = k;
  }
  centre.ICONN(4) = -8;  // the connection to the cell below runs through a structure
  centre.ICONNFLAG1(4) = -4;
  centre.SLOPE2D.allocate(1, 4, -1.0);
  gs::SWR->IQMSRCCELL = 1;
  swr_explicit_slopes(stg);
  const double plane = std::sqrt(0.005 * 0.005 + 0.008 * 0.008);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(centre.SLOPE2D(k), plane, 1e-12) << k;
  EXPECT_EQ(centre.SLOPE2D(4), -1.0);  // left as it was
}

TEST(SwrPathStructures, DischargeHandedToAStreamSegment) {
  // Reach 1 spills through two specified-discharge structures to stream segment 2 and through a
  // third that leaves the model; the segment's inflow is the sum of the two handed over, the
  // reach's boundary term all three.
  swr_test::make_state(1, 1);
  swr_test::build_groups();
  gs::SWR->REACH(1).ISWRBND = 1;
  sn::SEGDATA.allocate(1, 26, 1, 3, 0.0f);
  gs::TREACH& reach = gs::SWR->REACH(1);
  reach.NSTRUCT = 3;
  reach.STRUCT.allocate(1, 3);
  const double q[3] = {1.5, 2.25, 4.0};
  for (int k = 1; k <= 3; ++k) {
    gs::TSTRUCT& st = reach.STRUCT(k);
    st.ISTRTYPE = 3;
    st.ISTRCONN = 0;
    st.STRCTRL[0] = q[k - 1];
    if (k < 3) {
      st.ISFRSEG = 2;
      st.ISFRRCH = 1;
    }
  }
  plat::Array1<double> stg(1, 1, 5.0);
  swr_reach_boundary_structures(1, stg);
  EXPECT_FLOAT_EQ(sn::SEGDATA(2, 2), 3.75f);
  EXPECT_EQ(sn::SEGDATA(2, 1), 0.0f);
  EXPECT_EQ(sn::SEGDATA(2, 3), 0.0f);
  EXPECT_DOUBLE_EQ(reach.QTERMS.QBCFLOW, -7.75);
  // A pump to the stream (type 11) moves water the stream does not receive from here.
  reach.STRUCT(2).ISTRTYPE = 11;
  reach.STRUCT(2).STRCTRL[0] = 0.0;
  swr_reach_boundary_structures(1, stg);
  EXPECT_FLOAT_EQ(sn::SEGDATA(2, 2), 1.5f);
  sn::SEGDATA.deallocate();
}

TEST(SwrPathStageFile, RecordsOfMoreThanAThousandReachesContinueOnNewLines) {
  constexpr int n = 1001, unit = 64;
  swr_test::make_state(n, 1001);
  gb::DELT = 1.0f;
  gb::TOTIM = 1.0f;
  gs::SWR->NUMTIME = 1;
  gs::SWR->NTMAX = 1;
  gs::SWR->SWRSTEP.allocate(1, 1);
  gs::SWR->SWRSTEP(1).SWRDT = 1.0f;
  gs::SWR->SWRSTEP(1).IPRINTSTEP = 1;
  gs::SWR->RCHSTG.allocate(1, n, 0, 1, 0.0);
  for (int r = 1; r <= n; ++r) gs::SWR->RCHSTG(r, 1) = 0.5 * r;
  test_support::TestFolder dir;
  plat::open_unit(unit, dir.file("stage.csv"), plat::output_options(plat::Form::Formatted));
  gs::SWR->ISWRPSTG = unit;
  swr_stage_output(1, 1);
  plat::close_unit(unit);
  const auto lines = test_support::lines_of(dir.get("stage.csv"));
  ASSERT_EQ(lines.size(), 4u);
  // Header: the five leading names and reaches 1 to 1000, then reach 1001 alone.
  EXPECT_EQ(lines[0].size(), 16u * 2 + 11u * 3 + 1000u * 16);
  EXPECT_EQ(lines[0].substr(lines[0].size() - 16), "STAGE0000001000,");
  EXPECT_EQ(lines[1], "STAGE0000001001,");
  // Record: time, step length, period, step, routing step and 1000 stages, then the last one.
  EXPECT_EQ(lines[2].size(), 16u * 2 + 11u * 3 + 1000u * 16);
  EXPECT_EQ(lines[2].substr(lines[2].size() - 16), "  0.5000000E+03,");
  EXPECT_EQ(lines[3], "  0.5005000E+03,");
}
