// Numbering of the active cells, thin and isolated cells and the compressed-row structure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/karstel_support.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "karstel/zkr/zkr_support.h"
#include "support/test_folder.h"

namespace {

namespace gb = karstel_grid_block;
namespace zb = zkr_solver_block;
using karstel_test::RunFolder;
using test_support::stop_status;

const char* kSimpleStructure = "1e-3 1e-2 30 1e-4 1 0 1 SIMPLE\n";

std::vector<int> structure_values(const plat::Array1<int>& a) { return {a.begin(), a.end()}; }

TEST(ZkrStructure, TwoByTwoLayerGivesDiagonalFirstRows) {
  RunFolder run;
  zkr_test::make_grid(2, 2, 1, 10.0, 10.0, 5.0, 1.0f, false);
  zkr_test::setup_solver(kSimpleStructure);
  EXPECT_EQ(zb::NACT, 4);
  // Four diagonals plus two neighbours for each of the four corner cells: 4 + 4 * 2 = 12.
  EXPECT_EQ(zb::NNZ, 12);
  // Numbers run along the columns of a row first, then on to the next row, so cell 2 touches cells
  // 1 and 4. Its entries read 2, 1, 4: the diagonal leads and the neighbours follow in ascending
  // order.
  EXPECT_EQ(structure_values(zb::JCOLNUM), (std::vector<int>{1, 2, 3, 2, 1, 4, 3, 1, 4, 4, 2, 3}));
  // Row starts count from 1 and the extra last entry is NNZ + 1 = 13, so row n has IROWST(n + 1) -
  // IROWST(n) entries, here 3.
  EXPECT_EQ(structure_values(zb::IROWST), (std::vector<int>{1, 4, 7, 10, 13}));
  // ACTCELL stores layer, row, column in that order, whereas IACTNUM is indexed by column, row,
  // layer.
  EXPECT_EQ(zb::ACTCELL(3, 1), 1);
  EXPECT_EQ(zb::ACTCELL(3, 2), 2);
  EXPECT_EQ(zb::ACTCELL(3, 3), 1);
  EXPECT_EQ(zb::IACTNUM(2, 2, 1), 4);
}

TEST(ZkrStructure, StructureOfALayeredGridIsSymmetric) {
  RunFolder run;
  zkr_test::make_grid(4, 3, 3, 30.0, 10.0, 5.0, 1.0f, false);
  gb::IBOUND(2, 2, 2) = 0;
  gb::IBOUND(1, 1, 1) = -1;
  zkr_test::setup_solver(kSimpleStructure);
  // 4 * 3 * 3 = 36 cells less the no-flow one; the fixed head keeps its number.
  EXPECT_EQ(zb::NACT, 35);
  for (int n = 1; n <= zb::NACT; ++n) {
    EXPECT_EQ(zb::JCOLNUM(zb::IROWST(n)), n);
    for (int p = zb::IROWST(n) + 1; p < zb::IROWST(n + 1); ++p) {
      const int m = zb::JCOLNUM(p);
      // The first off-diagonal entry is not compared, because the entry before it is the diagonal,
      // which may be the larger number.
      if (p > zb::IROWST(n) + 1) {
        EXPECT_LT(zb::JCOLNUM(p - 1), m);  // off-diagonal columns ascend
      }
      bool mirrored = false;
      for (int q = zb::IROWST(m); q < zb::IROWST(m + 1); ++q) mirrored = mirrored || zb::JCOLNUM(q) == n;
      EXPECT_TRUE(mirrored) << n << " " << m;
    }
  }
  EXPECT_EQ(zb::IACTNUM(2, 2, 2), 0);
}

TEST(ZkrStructure, ThinAndIsolatedCellsLeaveTheSystem) {
  RunFolder run;
  // One row of five cells: cell 2 is 0.005 thick (thin), so cell 1 is left alone (isolated);
  // cell 5 is a fixed head of no thickness and stays, with a warning.
  zkr_test::make_grid(5, 1, 1, 10.0, 10.0, 5.0, 1.0f, false);
  gb::HDRYVAL = -999.0f;
  gb::BOTELEV(2, 1, 1) = 9.995f;
  gb::BOTELEV(5, 1, 1) = 10.0f;
  gb::IBOUND(5, 1, 1) = -1;
  gb::HNEW(1, 1, 1) = 7.0;
  zkr_test::setup_solver(kSimpleStructure);
  EXPECT_EQ(gb::IBOUND(2, 1, 1), 0);
  EXPECT_EQ(gb::IBOUND(1, 1, 1), 0);
  // The isolated cell takes the dry head and its former head goes to HSAVED, while the thin cell 2
  // keeps its starting head.
  EXPECT_EQ(gb::HNEW(1, 1, 1), -999.0);
  EXPECT_EQ(zb::HSAVED(1, 1, 1), 7.0);
  EXPECT_EQ(gb::HNEW(2, 1, 1), 5.0);
  EXPECT_EQ(zb::NACT, 3);
  // Cells 3, 4 and 5 become numbers 1 to 3. The middle one has two neighbours and the others one,
  // so the rows hold 2, 3 and 2 entries.
  EXPECT_EQ(structure_values(zb::IROWST), (std::vector<int>{1, 3, 6, 8}));
  const std::string lst = zkr_test::listing();
  EXPECT_NE(lst.find(" Extremely thin cell for Column =  2  and Row =  1  and Layer =  1  Check input, Setting IBOUND = 0"),
            std::string::npos)
      << lst;
  EXPECT_TRUE(test_support::has_exact_lines(
      lst, {"", " **Active cell surrounded by inactive cells**", " **Resetting cell to inactive**",
            " ROW= 1 COL= 1 LAY= 1", ""}))
      << lst;
  EXPECT_NE(lst.find("Cell of zero or negative thickness"), std::string::npos) << lst;
}

TEST(ZkrStructure, FewerThanTwoCellsStop) {
  // The first pass leaves both end cells active but without an active neighbour; the second leaves
  // cell 1 alone.
  for (int cells : {1, 0}) {
    RunFolder run;
    zkr_test::make_grid(3, 1, 1, 10.0, 10.0, 5.0, 1.0f, false);
    gb::IBOUND(2, 1, 1) = 0;  // cells 1 and 3 touch only through cell 2
    if (cells == 0) gb::IBOUND(3, 1, 1) = 0;
    EXPECT_EQ(stop_status([] { zkr_test::setup_solver(kSimpleStructure); }), 1);
    EXPECT_NE(zkr_test::listing().find(" Model Stopping."), std::string::npos);
  }
}

}  // namespace
