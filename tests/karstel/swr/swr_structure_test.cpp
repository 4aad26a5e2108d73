// Reach groups, the group connections and compressed-row pattern of the Newton system, the
// reverse Cuthill-McKee numbering of small graphs, the sorts and the widening of input reals,
// the runoff entry, the per-grid state and the growth of the solution space.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/swr/gwf2swr7.h"
#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_support.h"
#include "platform/units.h"
#include "support/test_folder.h"

using namespace gwfswrmodule;

namespace {

// Adjacency of an undirected graph given by its edges.
void adjacency(int n, const std::vector<std::pair<int, int>>& edges, plat::Array1<int>& xadj, plat::Array1<int>& adj) {
  std::vector<std::vector<int>> nb(static_cast<std::size_t>(n + 1));
  for (auto [a, b] : edges) {
    nb[static_cast<std::size_t>(a)].push_back(b);
    nb[static_cast<std::size_t>(b)].push_back(a);
  }
  xadj.allocate(1, n + 1, 0);
  // Each edge is stored from both ends; the floor of one keeps the array non-empty for a graph
  // without edges.
  adj.allocate(1, std::max<int>(2 * static_cast<int>(edges.size()), 1), 0);
  int p = 0;
  // The neighbours of node i lie at adj(xadj(i)) to adj(xadj(i + 1) - 1). Edges 1-2, 2-3 and 4-5
  // on five nodes give xadj = 1, 2, 4, 5, 6, 7.
  xadj(1) = 1;
  for (int i = 1; i <= n; ++i) {
    for (int j : nb[static_cast<std::size_t>(i)]) adj(++p) = j;
    xadj(i + 1) = p + 1;
  }
}

// Connects reaches a and b both ways.
void connect(std::vector<std::vector<int>>& c, int a, int b) {
  c[static_cast<std::size_t>(a)].push_back(b);
  c[static_cast<std::size_t>(b)].push_back(a);
}

// Gives each reach its neighbours in ascending order, whatever the order of the connect calls. c
// needs NREACHES + 1 lists, because reach r reads list r and list 0 stays unused.
void set_connections(const std::vector<std::vector<int>>& c) {
  for (int r = 1; r <= SWR->NREACHES; ++r) {
    TREACH& reach = SWR->REACH(r);
    const auto& l = c[static_cast<std::size_t>(r)];
    reach.NCONN = static_cast<int>(l.size());
    reach.ICONN.allocate(1, reach.NCONN, 0);
    reach.ICONNFLAG1.allocate(1, reach.NCONN, 0);
    reach.ICONNFLAG2.allocate(1, reach.NCONN, 0);
    std::vector<int> sorted = l;
    std::sort(sorted.begin(), sorted.end());
    for (int j = 1; j <= reach.NCONN; ++j) reach.ICONN(j) = sorted[static_cast<std::size_t>(j - 1)];
  }
}

}  // namespace

TEST(SwrRcm, SmallGraphs) {
  struct Case {
    int n;
    std::vector<std::pair<int, int>> edges;
    std::vector<int> perm;
    // The full bandwidth: twice the largest distance between connected nodes, plus one. In the
    // star, node 1 lands at position 4 and node 5 at position 1, so 2 x 3 + 1 = 7.
    int band;
  };
  const Case cases[] = {
      {3, {}, {1, 2, 3}, 1},                                  // no edges: the identity
      {5, {{1, 2}, {2, 3}, {4, 5}}, {3, 2, 1, 5, 4}, 3},      // two chains, each a block
      {4, {{1, 2}, {2, 3}, {3, 4}}, {4, 3, 2, 1}, 3},         // a path
      {5, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, {5, 4, 2, 1, 3}, 7},  // a star
  };
  for (const Case& c : cases) {
    plat::Array1<int> xadj, adj, perm, iperm;
    adjacency(c.n, c.edges, xadj, adj);
    const plat::Array1<int> xadj0 = xadj;
    perm.allocate(1, c.n, 0);
    iperm.allocate(1, c.n, 0);
    SSWR_RCM_ORDER(c.n, adj.ubound(), xadj, adj, perm);
    SSWR_INVERSE_PERM(c.n, perm, iperm);
    for (int k = 1; k <= c.n; ++k) {
      EXPECT_EQ(perm(k), c.perm[static_cast<std::size_t>(k - 1)]) << c.n << " " << k;
      EXPECT_EQ(iperm(perm(k)), k);
      EXPECT_EQ(xadj(k), xadj0(k));  // the visited marks are taken back
    }
    EXPECT_EQ(SSWR_BANDWIDTH(c.n, adj.ubound(), xadj, adj, perm, iperm), c.band) << c.n;
  }
}

TEST(SwrGroups, NumberedByGroupNumberWithMembersAndLengths) {
  swr_test::make_state(4, 4);
  // Groups are numbered by ascending IRGNUM: -7 becomes group 1, 3 group 2, and the 10 shared by
  // reaches 1 and 3 group 3.
  const int irgnum[] = {10, 3, 10, -7};
  for (int r = 1; r <= 4; ++r) SWR->REACH(r).IRGNUM = irgnum[r - 1];
  SWR->REACH(3).DLEN = 50.0;
  swr_test::build_groups();
  ASSERT_EQ(SWR->NRCHGRP, 3);
  EXPECT_EQ(SWR->RCHGRP(1).IRGNUM, -7);
  EXPECT_EQ(SWR->RCHGRP(2).IRGNUM, 3);
  EXPECT_EQ(SWR->RCHGRP(3).NRGREACH, 2);
  EXPECT_EQ(SWR->RCHGRP(3).REACH(1), 1);
  EXPECT_EQ(SWR->RCHGRP(3).REACH(2), 3);
  EXPECT_DOUBLE_EQ(SWR->RCHGRP(3).GLENGTH, 150.0);
  EXPECT_EQ(SWR->REACH(4).IRG, 1);
}

// Groups 1, 2 and 3 connected 1-3 and 3-2, with a constant-stage group 4 hanging off group 2.
class SwrJacobian : public ::testing::Test {
 protected:
  void SetUp() override {
    swr_test::make_state(4, 4);
    std::vector<std::vector<int>> c(5);
    connect(c, 1, 3);
    connect(c, 3, 2);
    connect(c, 2, 4);
    set_connections(c);
    swr_test::build_groups();
    // The boundary codes wait for build_groups, which fills RCHGRP. Each reach has its own group
    // here, so group g is reach g.
    for (int g = 1; g <= 3; ++g) SWR->RCHGRP(g).ISWRBND = 1;
    SWR->RCHGRP(4).ISWRBND = -1;
    SWR->ISOLVER = 1;
    SWR->IRDBND = 1;
  }
};

TEST_F(SwrJacobian, CompressedRowsOfTheActiveGroups) {
  SSWR_SET_JACSTRUCT();
  const TJAC& J = SWR->JAC;
  EXPECT_EQ(SWR->NSOLRG, 3);
  // Three diagonals, plus 1-3 and 3-2 stored once in each direction.
  EXPECT_EQ(J.NNZ, 3 + 4);  // the connection to the constant-stage group adds nothing
  EXPECT_EQ(J.IA(1), 1);
  EXPECT_EQ(J.IA(4), J.NNZ + 1);
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(J.JA(J.IA(r)), r);  // diagonal first
    // Starts at the second off-diagonal entry, since the leading diagonal is out of column order.
    for (int p = J.IA(r) + 2; p < J.IA(r + 1); ++p) EXPECT_LE(J.JA(p - 1), J.JA(p));
    int upper = J.IA(r + 1) - 1;  // the first entry right of the diagonal, else the row's last
    // Scanning backwards leaves the leftmost such entry. Row 3 holds columns 3, 1, 2, so nothing
    // lies to the right and its last position, 7, stays.
    for (int p = J.IA(r + 1) - 1; p >= J.IA(r); --p)
      if (J.JA(p) > r) upper = p;
    EXPECT_EQ(J.IAU(r), upper);
  }
  // Rows 1 and 3 are coupled two apart, hence 2 x 2 + 1 = 5 for the full band.
  EXPECT_EQ(J.NHALFB, 2);
  EXPECT_EQ(J.NBW, 5);
  EXPECT_EQ(J.IBAND, 0);
  // The group keeps its connection to constant-stage group 4 although the matrix has no column for
  // it.
  EXPECT_EQ(SWR->RCHGRP(2).NGCONN, 2);
  EXPECT_EQ(SWR->RCHGRP(2).IGCONN(2), 4);
}

TEST_F(SwrJacobian, ReorderingNarrowsTheBand) {
  // The active groups form the path 1-3-2; numbering along it puts coupled rows next to each
  // other, which cuts the half bandwidth from 2 to 1.
  SWR->IRCMORDER = -1;
  test_support::TestFolder folder;
  plat::open_unit(7, folder.file("lst"), plat::output_options());
  karstel_grid_block::ILISTUNIT = 7;
  SSWR_SET_JACSTRUCT();
  const std::string lst = folder.get("lst");
  EXPECT_NE(lst.find(" RAW NODE NUMBERING BANDWIDTH:          5\n RCM REORDERING BANDWIDTH    :          3\n"),
            std::string::npos)
      << lst;
  EXPECT_EQ(SWR->JAC.NBW, 3);
  EXPECT_EQ(SWR->JAC.NHALFB, 1);
  for (int g = 1; g <= 3; ++g) EXPECT_EQ(SWR->JAC.IROWRG(SWR->JAC.IRGROW(g)), g);
}

TEST(SwrSort, DistinctValuesAgreeWithSortAndUnique) {
  std::mt19937 gen(7);
  // Zero checks the empty array; 200 and 5000 draws must contain duplicates, as only 101 values
  // are possible.
  for (int n : {0, 1, 4, 15, 16, 17, 200, 5000}) {
    std::uniform_int_distribution<int> d(-50, 50);
    std::vector<double> v(static_cast<std::size_t>(n));
    // Halves are exact in binary, so the values can be compared for equality below.
    for (double& x : v) x = d(gen) * 0.5;
    plat::Array1<double> a;
    a.allocate(1, n);
    for (int i = 1; i <= n; ++i) a(i) = v[static_cast<std::size_t>(i - 1)];
    SSWR_SORT_DISTINCT(a);
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    ASSERT_EQ(a.size(), static_cast<int>(v.size())) << n;
    for (int i = 1; i <= a.size(); ++i) EXPECT_EQ(a(i), v[static_cast<std::size_t>(i - 1)]);
  }
}

TEST(SwrInput, WideningThroughSevenDigits) {
  // A plain cast of 0.1f gives about 0.1000000015; the result must instead be the double nearest
  // the decimal value, hence exact equality.
  EXPECT_EQ(SSWR_R4_TO_R8(0.1f), 0.1);
  EXPECT_EQ(SSWR_R4_TO_R8(1.1f), 1.1);
  EXPECT_EQ(SSWR_R4_TO_R8(-2.5e-7f), -2.5e-7);
}

TEST(SwrUzfEntry, RunoffReachesTheSlotsUntilTheNextSolve) {
  swr_test::make_state(3, 3);
  // 100003 addresses reach 3 as 100000 plus its number. 100004 would be a fourth reach, which this
  // state of three lacks, and its flow must not end up in reach 3.
  const int numbers[] = {100003, 3, 100004, 100003};
  const float flows[] = {2.5f, 9.0f, 1.0f, 0.5f};
  GWF2SWR7UZFIN(1, 1, 4, numbers, flows);
  EXPECT_DOUBLE_EQ(SWR->REACH(3).QUZFLOW, 3.0);  // two hand-overs before a solve add up
  EXPECT_DOUBLE_EQ(SWR->REACH(1).QUZFLOW, 0.0);  // number 3 belongs to a stream segment
  // With 2 as the second argument the plain reach number counts, and the flow goes to QEXTFLOW.
  const int reach2[] = {2};
  const float q[] = {4.0f};
  GWF2SWR7UZFIN(1, 2, 1, reach2, q);
  EXPECT_DOUBLE_EQ(SWR->REACH(2).QEXTFLOW, 4.0);
  GWF2SWR7SOLVE(1, 1, 1, 1);
  // The slots keep what the solve used, for the budget of the time step ...
  EXPECT_DOUBLE_EQ(SWR->REACH(3).QUZFLOW, 3.0);
  EXPECT_DOUBLE_EQ(SWR->REACH(2).QEXTFLOW, 4.0);
  // ... and the next hand-over starts them again: each solve sees only its own iteration's runoff.
  GWF2SWR7UZFIN(1, 1, 0, numbers, flows);
  EXPECT_DOUBLE_EQ(SWR->REACH(3).QUZFLOW, 0.0);
  // Cleared too, although the call passed 1, the kind that fills QUZFLOW.
  EXPECT_DOUBLE_EQ(SWR->REACH(2).QEXTFLOW, 0.0);
}

TEST(SwrState, RestoreGivesTheGridsStateAndUnsetGridsStop) {
  swr_test::make_state(2, 2);
  // SWRSAVE owns the state, so setting SWR to null drops only the pointer.
  GWFSWRMODULE* own = SWR;
  SWR = nullptr;
  SGWF2SWR7SETPTR(1);
  EXPECT_EQ(SWR, own);
  EXPECT_EQ(SWR->NREACHES, 2);
  // No state was saved for grid 2; -1 would mean that the call returned without a stop.
  EXPECT_NE(test_support::stop_status([] { SGWF2SWR7SETPTR(2); }), -1);
}

TEST(SwrSolutionSpace, GrowthKeepsTheStoredSteps) {
  swr_test::make_state(2, 2);
  swr_test::build_groups();
  SWR->NTMAX = 3;
  SSWR_ALLO_SOLN(3);
  // Uses the last step of the old space, the one a copy ending too early would lose.
  SWR->RCHSTG(2, 3) = 7.5;
  SWR->SWRSTEP(3).ITER = 4;
  test_support::TestFolder folder;
  plat::open_unit(7, folder.file("lst"), plat::output_options());
  karstel_grid_block::ILISTUNIT = 7;
  SSWR_ALLO_SOLN(4);
  EXPECT_EQ(SWR->NTMAX, 4);
  EXPECT_EQ(SWR->RCHSTG.ubound(2), 4);
  EXPECT_DOUBLE_EQ(SWR->RCHSTG(2, 3), 7.5);
  EXPECT_EQ(SWR->SWRSTEP(3).ITER, 4);
  EXPECT_FLOAT_EQ(SWR->SWRSTEP(4).DTFRAC, 1.0f);
  EXPECT_NE(folder.get("lst").find(" REALLOCATING SOLUTION SPACE:          3 TO          4"), std::string::npos);
}
