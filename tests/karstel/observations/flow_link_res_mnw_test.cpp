// Link-file records of the reservoir leakage and of the multi-node wells' node flows, by hand.
#include <gtest/gtest.h>

#include <string>

#include "karstel/boundary/boundary_support.h"
#include "karstel/boundary/res_reservoir_block.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/mnw/gwf2mnw27.h"
#include "karstel/observations/link_file_reader.h"
#include "karstel/observations/lmt7.h"
#include "platform/units.h"

using boundary_test::Grid;
namespace gb = karstel_grid_block;
namespace rb = res_reservoir_block;
namespace mw = mnw2_well_data;

namespace {

using Bytes = link_test::Reader;

}  // namespace

// Reservoir 1 (stage 6.5) over columns (1,1) land 6, (2,1) land 7 and (1,2) land 5, beds 0.5 thick
// with conductances 20000 (row 1) and 24000 (row 2); reservoir 2 (stage 7) under its land 8.
// Heads 6, but 4 under (1,2), below its bed bottom 4.5.
TEST(FlowLinkRes, LeakageOfTheFloodedColumns) {
  Grid grid;
  grid.package("RES", 20, "res.txt",
               "         2        40         1         1         2\nINTERNAL 1 (FREE) 0\n1 1 2\n1 2 2\n"
               "INTERNAL 1.0 (FREE) 0\n6 7 8\n5 9 9\nCONSTANT 2.0\nCONSTANT 0.5\n"
               "       6.0       7.0\n       8.5       8.5\n");
  grid.setup();
  rb::RESSTAGE(1) = 6.5f;
  rb::RESSTAGE(2) = 7.0f;
  gb::HNEW.fill(6.0);
  gb::HNEW(1, 2, 1) = 4.0;
  plat::open_unit(60, "link.ftl", plat::output_options(plat::Form::Binary));
  LMT_WRITE_RES(0, 60, 1, 1, 1);
  plat::close_unit(60);
  Bytes b{grid.get("link.ftl")};
  ASSERT_EQ(b.list_header("RES"), 2);
  const int first[3] = {b.get<int>(), b.get<int>(), b.get<int>()};
  EXPECT_EQ(first[0] * 100 + first[1] * 10 + first[2], 111);
  EXPECT_FLOAT_EQ(b.get<float>(), 0.5f * 20000.0f);  // (6.5 - 6) x 20000
  const int second[3] = {b.get<int>(), b.get<int>(), b.get<int>()};
  EXPECT_EQ(second[0] * 100 + second[1] * 10 + second[2], 121);
  EXPECT_FLOAT_EQ(b.get<float>(), 2.0f * 24000.0f);  // head under the bed: (6.5 - 4.5) x 24000
  EXPECT_EQ(b.p, b.data.size());
  EXPECT_FLOAT_EQ(gb::BUFF(1, 1, 1), 10000.0f);
}

// Three wells, only the second active: its two nodes (a count of -2 for open intervals) carry
// their flows, but not in the no-flow cell; the inactive wells' nodes are written with no flow.
TEST(FlowLinkMnw, NodeFlowsOfEveryDefinedWell) {
  Grid grid;
  grid.setup();
  mw::MNWMAX = 3;
  mw::NACTIVE = 1;
  mw::WELLVAR.allocate(1, mw::NWELLVAR, 1, 3, 0.0);
  mw::NODEVAR.allocate(1, 34, 1, 4, 0.0);
  const double wells[3][3] = {{0.0, 1.0, 1.0}, {1.0, -2.0, 2.0}, {0.0, 1.0, 4.0}};  // active, NNODES, first node
  for (int w = 1; w <= 3; ++w) {
    mw::WELLVAR(1, w) = wells[w - 1][0];
    mw::WELLVAR(2, w) = wells[w - 1][1];
    mw::WELLVAR(4, w) = wells[w - 1][2];
  }
  const double nodes[4][4] = {{1, 1, 1, -5.0}, {1, 1, 2, -3.0}, {1, 2, 2, -4.0}, {2, 2, 1, -1.0}};
  for (int m = 1; m <= 4; ++m)
    for (int r = 1; r <= 4; ++r) mw::NODEVAR(r, m) = nodes[m - 1][r - 1];
  plat::open_unit(60, "link.ftl", plat::output_options(plat::Form::Binary));
  LMT_WRITE_MNW2(0, 60, 1, 1, 1);
  mw::NACTIVE = 0;  // a period without active wells: the header alone
  LMT_WRITE_MNW2(0, 60, 2, 1, 1);
  plat::close_unit(60);
  Bytes b{grid.get("link.ftl")};
  ASSERT_EQ(b.list_header("MNW"), 4);
  const float rate[4] = {0.0f, -3.0f, 0.0f, 0.0f};
  const int well[4] = {1, 2, 2, 3};
  for (int m = 0; m < 4; ++m) {
    EXPECT_EQ(b.get<int>(), static_cast<int>(nodes[m][0]));
    EXPECT_EQ(b.get<int>(), static_cast<int>(nodes[m][1]));
    EXPECT_EQ(b.get<int>(), static_cast<int>(nodes[m][2]));
    EXPECT_EQ(b.get<float>(), rate[m]) << m;
    EXPECT_EQ(b.get<int>(), well[m]);
    EXPECT_EQ(b.get<float>(), 0.0f);
  }
  EXPECT_EQ(b.list_header("MNW"), 0);
  EXPECT_EQ(b.p, b.data.size());
}
