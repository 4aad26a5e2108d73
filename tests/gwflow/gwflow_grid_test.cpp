// The grid of "gwflow.input": numbering, neighbours, geometry, cell values, boundary links, and
// the same grid written as a structured and as an unstructured grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gwflow/gwflow_module.h"
#include "gwflow_support.h"

using namespace gwflow_module;
using gwflow_test::GwProject;

namespace {

// Returns the neighbours in their stored order, so the tests that use it fix the order of the
// links and not only the set of them.
std::vector<int> neighbours(int cell) {
  std::vector<int> ids;
  for (int k = 1; k <= gw_nbr.ncon(cell); ++k) ids.push_back(gw_nbr(cell, k).nbr_id);
  return ids;
}

}  // namespace

TEST(GwflowGrid, StructuredGridIsNumberedRowByRowWithEdgeNeighbours) {
  GwProject p;
  p.run();
  const auto& c = gw_control;
  EXPECT_EQ(c.grid_type, "structured");
  EXPECT_EQ(c.nrow, 3);
  EXPECT_EQ(c.ncol, 4);
  ASSERT_EQ(c.ncell, 7);
  // Cells are numbered over the nonzero positions only, so 12 positions give 7 cells.
  EXPECT_EQ(c.nactive, 7);  // the boundary cell counts
  // Status grid 0 1 1 0 / 1 2 1 1 / 0 1 0 0.
  const int expected_cell[3][4] = {{0, 1, 2, 0}, {3, 4, 5, 6}, {0, 7, 0, 0}};
  for (int r = 1; r <= 3; ++r) {
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(grid_cell(r, k), expected_cell[r - 1][k - 1]) << r << "," << k;
      // The flat position counts along the rows: cell 5 at row 2, column 3 is (2 - 1) x 4 + 3 = 7.
      // Both lookups must agree, with 0 for a position that holds no cell.
      EXPECT_EQ(grid_to_cell((r - 1) * 4 + k), expected_cell[r - 1][k - 1]);
    }
  }
  // Neighbours are listed clockwise from the one above: above, right, below, left, with empty
  // positions left out. Cell 4 has all four, 1, 5, 7 and 3; cell 2 in the top row has only 5 below
  // and 1 to its left.
  const std::vector<std::vector<int>> nbrs = {{2, 4}, {5, 1}, {4}, {1, 5, 7, 3}, {2, 6, 4}, {5}, {4}};
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(neighbours(i), nbrs[static_cast<std::size_t>(i - 1)]) << "cell " << i;
    EXPECT_EQ(gw_cell(i).nnbr, static_cast<int>(nbrs[static_cast<std::size_t>(i - 1)].size()));
  }
  EXPECT_EQ(gw_cell(4).status, 2);
  EXPECT_EQ(gw_cell(5).status, 1);
}

TEST(GwflowGrid, StructuredCellsTakeTheirPositionsValues) {
  GwProject p;
  p.run();
  // Centres from row 1 at the top: cell 1 at (1,2), cell 6 at (2,4), cell 7 at (3,2).
  EXPECT_FLOAT_EQ(gw_cell(1).x, 150.0f);
  // Rows count downwards but y grows upwards, so row 1 of 3 has its centre at (3 - 0.5) x 100 =
  // 250 and row 3 at 50. x follows the column: column 4 gives (4 - 0.5) x 100 = 350.
  EXPECT_FLOAT_EQ(gw_cell(1).y, 250.0f);
  EXPECT_FLOAT_EQ(gw_cell(6).x, 350.0f);
  EXPECT_FLOAT_EQ(gw_cell(6).y, 150.0f);
  EXPECT_FLOAT_EQ(gw_cell(7).y, 50.0f);
  EXPECT_FLOAT_EQ(gw_cell(7).area, 10000.0f);
  struct Expect {
    int cell;
    float elev, bottom, k, sy, delay, exdp, head_ini;
  };
  const Expect cases[] = {
      {1, 101.0f, 81.0f, 20.0f, 0.20f, 10.0f, 2.0f, 95.0f},
      {2, 102.0f, 81.0f, 10.0f, 0.25f, 30.0f, 2.0f, 96.0f},  // conductivity zone 0 stands for zone 1
      {4, 105.0f, 82.0f, 10.0f, 0.20f, 0.0f, 2.0f, 98.0f},
      {6, 107.0f, 82.0f, 10.0f, 0.25f, 40.0f, 2.0f, 100.0f},
      {7, 109.0f, 83.0f, 20.0f, 0.25f, 15.0f, 3.0f, 90.0f},
  };
  for (const Expect& e : cases) {
    const GWFLOW_CELL& g = gw_cell(e.cell);
    EXPECT_FLOAT_EQ(g.elev, e.elev) << e.cell;
    EXPECT_FLOAT_EQ(g.bottom, e.bottom) << e.cell;
    EXPECT_FLOAT_EQ(g.thick, 0.0f) << e.cell;  // a structured grid keeps no thickness
    EXPECT_FLOAT_EQ(g.k, e.k) << e.cell;
    EXPECT_FLOAT_EQ(g.sy, e.sy) << e.cell;
    EXPECT_FLOAT_EQ(cell_delay(e.cell), e.delay) << e.cell;
    EXPECT_FLOAT_EQ(g.exdp, e.exdp) << e.cell;
    EXPECT_FLOAT_EQ(g.head_ini, e.head_ini) << e.cell;
    EXPECT_FLOAT_EQ(g.head, e.head_ini) << e.cell;  // the set-up ends with the initial heads
  }
  EXPECT_FLOAT_EQ(gw_control.stream_bed, 1.5f);
  ASSERT_EQ(gw_control.nout_times, 2);
  EXPECT_EQ(out_year(2), 2022);
  EXPECT_EQ(out_day(2), 200);
}

TEST(GwflowGrid, BoundaryCellLinksToTheLowestNumberedOfItsNearestActiveCells) {
  {
    GwProject p;
    p.run();
    // Cell 4 at (2,2) has the active cells 1, 3, 5 and 7 at 100 m.
    EXPECT_EQ(bnd_near_cell(4), 1);
    // Only a boundary cell gets a link; for an active cell the entry stays 0.
    for (int i : {1, 2, 3, 5, 6, 7}) EXPECT_EQ(bnd_near_cell(i), 0);
  }
  {
    // Boundary cells only: none has an active cell to link to.
    GwProject p;
    // Each 1 becomes a 2 while the zeros stay in place, so there are still seven cells with the
    // same numbers, but none of them is active.
    p.edit("gwflow.input", "0 1 1 0\n1 2 1 1\n0 1 0 0", "0 2 2 0\n2 2 2 2\n0 2 0 0");
    p.run();
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(bnd_near_cell(i), 0);
  }
}

TEST(GwflowGrid, StructuredAndUnstructuredFormsOfOneGridGiveTheSameCellsNeighboursAndLinks) {
  // The gwflow tables are shared by all projects, so the second run replaces what the first one
  // left. Copies are needed to compare the two runs.
  struct Snapshot {
    std::vector<GWFLOW_CELL> cells;
    std::vector<std::vector<int>> nbrs;
    std::vector<int> bnd, chan_cell_of, hru_cell_of;
    std::vector<float> delay, nearest, hru_frac, cell_frac, delay_fac;
  };
  // Reads whatever the tables hold at the time of the call, so it must be called after run() and
  // before the next project is set up.
  auto take = [] {
    Snapshot s;
    for (int i = 1; i <= gw_control.ncell; ++i) {
      GWFLOW_CELL g = gw_cell(i);
      g.thick = 0.0f;  // kept by an unstructured grid only
      s.cells.push_back(g);
      s.nbrs.push_back(neighbours(i));
      s.bnd.push_back(bnd_near_cell(i));
      s.delay.push_back(cell_delay(i));
      s.nearest.push_back(cell_nearest_chan(i));
    }
    for (int k = 1; k <= gw_control.nchancell; ++k) s.chan_cell_of.push_back(chan_cell(k));
    // The links of all HRUs go into flat lists, HRU by HRU, so the order of the links within an
    // HRU is compared too.
    for (int h = 1; h <= hru_cells.groups(); ++h) {
      for (int k = 1; k <= hru_cells.ncon(h); ++k) {
        s.hru_cell_of.push_back(hru_cells(h, k).cell);
        s.hru_frac.push_back(hru_cells(h, k).hru_cell_frac);
        s.cell_frac.push_back(hru_cells(h, k).cell_hru_frac);
      }
      s.delay_fac.push_back(hru_delay_fac(h));
    }
    return s;
  };
  Snapshot a, b;
  {
    GwProject p(gwflow_test::kStructured);
    p.run();
    a = take();
  }
  {
    GwProject p(gwflow_test::kUnstructured);
    p.run();
    EXPECT_EQ(gw_control.grid_type, "unstructured");
    // The 20 m are the surface of 101 m less the bottom of 81 m, the same two values that cell 1
    // has in the structured form.
    EXPECT_FLOAT_EQ(gw_cell(1).thick, 20.0f);
    b = take();
  }
  // This has to be an ASSERT: the loop below runs over the cells of a and uses the same index in
  // b.
  ASSERT_EQ(a.cells.size(), b.cells.size());
  for (std::size_t i = 0; i < a.cells.size(); ++i) {
    const GWFLOW_CELL &x = a.cells[i], &y = b.cells[i];
    EXPECT_EQ(x.status, y.status) << i + 1;
    EXPECT_EQ(x.nnbr, y.nnbr) << i + 1;
    // Goes through the float fields by pointer to member, so a new field of the cell is compared
    // only once it is added here. The comparison is exact, without the tolerance of
    // EXPECT_FLOAT_EQ, so both forms of the grid must arrive at the very same float.
    for (float GWFLOW_CELL::*f : {&GWFLOW_CELL::elev, &GWFLOW_CELL::bottom, &GWFLOW_CELL::x, &GWFLOW_CELL::y,
                                  &GWFLOW_CELL::area, &GWFLOW_CELL::head_ini, &GWFLOW_CELL::head, &GWFLOW_CELL::k,
                                  &GWFLOW_CELL::sy, &GWFLOW_CELL::exdp}) {
      EXPECT_EQ(x.*f, y.*f) << "cell " << i + 1;
    }
  }
  EXPECT_EQ(a.nbrs, b.nbrs);
  EXPECT_EQ(a.bnd, b.bnd);
  EXPECT_EQ(a.delay, b.delay);
  EXPECT_EQ(a.nearest, b.nearest);
  EXPECT_EQ(a.chan_cell_of, b.chan_cell_of);
  EXPECT_EQ(a.hru_cell_of, b.hru_cell_of);
  EXPECT_EQ(a.hru_frac, b.hru_frac);
  EXPECT_EQ(a.cell_frac, b.cell_frac);
  EXPECT_EQ(a.delay_fac, b.delay_fac);
}

TEST(GwflowGrid, InitialHeadBelowTheBottomRisesToItOnlyOnAnUnstructuredGrid) {
  {
    GwProject p(gwflow_test::kStructured);
    // The second value in the third row of initial heads belongs to cell 7. The head of 70 m is 13
    // m below the cell's bottom of 83 m.
    p.edit("gwflow.input", "0.0 90.0 0.0 0.0", "0.0 70.0 0.0 0.0");
    p.run();
    EXPECT_FLOAT_EQ(gw_cell(7).head_ini, 70.0f);  // bottom 83, kept as read
  }
  {
    GwProject p(gwflow_test::kUnstructured);
    // In this form the values of a cell stand together on its own line: delay 15, extinction depth
    // 3, then the initial head of cell 7.
    p.edit("gwflow.input", "15.0 3.0 90.0", "15.0 3.0 70.0");
    p.run();
    EXPECT_FLOAT_EQ(gw_cell(7).head_ini, 83.0f);
    // The working head starts from the raised value, not from the 70 m in the file.
    EXPECT_FLOAT_EQ(gw_cell(7).head, 83.0f);
  }
}

TEST(GwflowGrid, UnstructuredCellWithoutNeighboursReadsOnlyItsThirteenValues) {
  GwProject p(gwflow_test::kUnstructured);
  // Cell 6 loses its neighbour (and cell 5 loses cell 6); the next record follows on the next line.
  p.edit("gwflow.input", "350.0 150.0 10000.0 1 5", "350.0 150.0 10000.0 0");
  // A neighbour count is followed by that many cell numbers, so the count must drop from 3 to 2
  // along with the removed 6. Both ends of the link are edited to keep the grid consistent.
  p.edit("gwflow.input", "250.0 150.0 10000.0 3 2 6 4", "250.0 150.0 10000.0 2 2 4");
  p.run();
  EXPECT_EQ(gw_cell(6).nnbr, 0);
  EXPECT_EQ(gw_nbr.ncon(6), 0);
  // Cell 7 is the record right after cell 6. If the reader looked for a neighbour number that
  // isn't there, it would run into this record and the link to cell 4 would come out wrong.
  EXPECT_EQ(neighbours(7), std::vector<int>{4});
}

TEST(GwflowGrid, GridWithoutActivePositionsHasNoCells) {
  GwProject p;
  p.edit("gwflow.input", "0 1 1 0\n1 2 1 1\n0 1 0 0", "0 0 0 0\n0 0 0 0\n0 0 0 0");
  // With no cells left, the files that link cells to channels and HRUs must be empty as well;
  // their headings stay and their counts become 0.
  p.put("gwflow.chancells", "title\nheading\nheading\n");
  p.put("gwflow.hrucell", "title\nheading\nheading\n0\nlinks\nlinks\n");
  p.put("gwflow.cellhru", "title\nheading\n0\nheading\n");
  // The counted list of two entries, 6 and 8, becomes a list of none, so that nothing in the input
  // refers to a cell that no longer exists.
  p.edit("gwflow.input", "2\n6\n8\n", "0\n");
  p.run();
  EXPECT_EQ(gw_control.ncell, 0);
  EXPECT_EQ(gw_terms_day.size(), 0);
  // No cells: the recharge of every HRU reaches the (absent) grid the same day.
  EXPECT_FLOAT_EQ(hru_delay_fac(1), 0.0f);
}
