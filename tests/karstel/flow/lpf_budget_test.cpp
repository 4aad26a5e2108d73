// Layer-property formulate and budget: storage terms of confined and convertible cells (also
// when the head crosses the cell top) and the storage budget that equals them, the vertical flow
// correction, the constant-head term with its listing, face flows that balance every cell, and
// the cell-by-cell records with their exact layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "support/test_folder.h"

using flow_test::FlowRun;
using test_support::has_lines;
namespace gb = karstel_grid_block;
namespace bt = karstel_budget_table;
namespace lp = lpf_property_block;

namespace {

// The storage flow that the formulate step put into a cell's equation, HCOEF x h - RHS, when
// nothing else has been added to the cell.
double formulated_release(int j, int i, int k) { return gb::HCOEF(j, i, k) * gb::HNEW(j, i, k) - gb::RHSIDE(j, i, k); }

void budgets(int kstp = 1, int kper = 1) {
  bt::NBUDNEXT = 1;
  GWF2LPF7BUDGETSTOR(kstp, kper, 1);
  GWF2LPF7BUDGETCH(kstp, kper, 1);
  for (int f = 1; f <= 3; ++f) GWF2LPF7BUDGETFLOW(kstp, kper, f, 0, 1, gb::NCOL, 1, gb::NROW, 1, gb::NLAY, 1);
}

}  // namespace

// Cell (1,1,1) of the convertible layer 1 (top 20, bottom 10, area 10000): primary capacity
// 1.0E-5 x 10000 x 10 = 1, secondary 0.2 x 10000 = 2000; DELT 1. The budget's storage flow
// equals the formulated one; the head at the top counts as below it.
TEST(LpfBudget, StorageOfAConvertibleCellAndItsBudget) {
  struct Case {
    float hold, h;
    double hcoef, rhs, release;
  };
  const std::vector<Case> cases = {
      {25, 22, -1, -25, 3},                            // above the top throughout: confined
      {15, 12, -2000, -2000 * 15.0, 3 * 2000.0},       // below the top throughout
      {25, 15, -2000, -1 * 5.0 - 2000 * 20.0, 10005},  // crossing the top downwards
      {15, 25, -1, -2000 * -5.0 - 1 * 20.0, -10005},   // crossing it upwards
      {20, 20, -2000, -2000 * 20.0, 0},                // at the top: the secondary capacity
  };
  for (const Case& c : cases) {
    FlowRun run;
    ASSERT_EQ(run.setup(), -1);
    flow_test::start_first_step();
    gb::HPREV(1, 1, 1) = c.hold;
    gb::HNEW(1, 1, 1) = c.h;
    GWF2BAS7FORMULATE(1);
    GWF2LPF7FORMULATE(1, 1, 1, 1);
    EXPECT_DOUBLE_EQ(gb::HCOEF(1, 1, 1), c.hcoef) << c.hold << " " << c.h;
    EXPECT_DOUBLE_EQ(gb::RHSIDE(1, 1, 1), c.rhs) << c.hold << " " << c.h;
    gb::ICBCFL = 1;
    budgets();
    GWF2LPF7BUDGETSTOR(1, 1, 1);  // again, to see its cell values in BUFF
    EXPECT_NEAR(gb::BUFF(1, 1, 1), c.release, 1e-3) << c.hold << " " << c.h;
    EXPECT_NEAR(gb::BUFF(1, 1, 1), formulated_release(1, 1, 1), 1e-3);
    // Confined cells of layer 2 with unchanged heads: 0, counted as in.
    EXPECT_EQ(gb::BUFF(2, 2, 2), 0.0f);
    const double in = c.release > 0 ? c.release : 0, out = c.release < 0 ? -c.release : 0;
    EXPECT_NEAR(bt::BUDVAL(3, 1), in, 1e-3);
    EXPECT_NEAR(bt::BUDVAL(4, 1), out, 1e-3);
    EXPECT_EQ(bt::BUDNAM(1), "         STORAGE");
  }
}

// A steady-state period: no storage terms, a zero storage term in the budget, no record and
// BUFF left as it was.
TEST(LpfBudget, SteadyStatePeriodHasNoStorage) {
  FlowRun run;
  run.replace("dis.txt", "1.0 1 1.0 TR", "1.0 1 1.0 SS");
  ASSERT_EQ(run.setup(), -1);
  flow_test::start_first_step();
  gb::HNEW(1, 1, 1) = 12.0;
  GWF2BAS7FORMULATE(1);
  GWF2LPF7FORMULATE(1, 1, 1, 1);
  EXPECT_EQ(gb::HCOEF(1, 1, 1), 0.0);
  gb::ICBCFL = 1;
  gb::BUFF.fill(7.0f);
  bt::NBUDNEXT = 1;
  GWF2LPF7BUDGETSTOR(1, 1, 1);
  EXPECT_EQ(gb::BUFF(3, 2, 1), 7.0f);
  EXPECT_EQ(bt::BUDVAL(3, 1), 0.0f);
  EXPECT_EQ(bt::BUDVAL(1, 1), 0.0f);
  EXPECT_EQ(bt::NBUDNEXT, 2);
  EXPECT_EQ(run.get("cbc.bin").size(), 0u);
}

// The vertical flow correction: a convertible lower cell whose head is below its top makes the
// flow from the cell above depend on that top.
TEST(LpfBudget, VerticalFlowCorrection) {
  for (const char* option : {"", " NOVFC"}) {
    FlowRun run;
    run.put("lpf.txt", std::string("40 -1.0E30 0") + option +
                           "\n0 1\n0 0\n1.0 1.0\n0 0\n0 0\n"
                           "CONSTANT 10.0\nCONSTANT 1.0\nCONSTANT 5.0\nCONSTANT 0.5\n");
    run.replace("dis.txt", "1.0 1 1.0 TR", "1.0 1 1.0 SS");
    ASSERT_EQ(run.setup(), -1);
    flow_test::start_first_step();
    flow_test::set_layer_heads(1, 15.0);
    flow_test::set_layer_heads(2, 6.0);
    gb::HNEW(2, 1, 2) = 10.0;  // at its top: no correction
    gb::IBOUND(3, 1, 2) = -1;  // a fixed-head lower cell still corrects the cell above
    GWF2BAS7FORMULATE(1);
    GWF2LPF7FORMULATE(1, 1, 1, 1);
    const float cv = gb::CONDVERT(1, 1, 1);
    if (option[0] == '\0') {
      EXPECT_FLOAT_EQ(cv, 10000.0f / 5.0f);  // the lower half drops out (correction of the conductance)
      EXPECT_DOUBLE_EQ(gb::RHSIDE(1, 1, 1), -4.0 * cv);
      EXPECT_DOUBLE_EQ(gb::RHSIDE(1, 1, 2), 4.0 * cv);
      EXPECT_EQ(gb::RHSIDE(2, 1, 1), 0.0);
      EXPECT_DOUBLE_EQ(gb::RHSIDE(3, 1, 1), -4.0 * gb::CONDVERT(3, 1, 1));
      EXPECT_EQ(gb::RHSIDE(3, 1, 2), 0.0);
    } else {
      EXPECT_FLOAT_EQ(cv, 10000.0f / 15.0f);
      EXPECT_EQ(gb::RHSIDE(1, 1, 1), 0.0);
      EXPECT_EQ(gb::RHSIDE(1, 1, 2), 0.0);
    }
  }
}

namespace {

// Two confined layers with fixed heads 20 in column 1 and 10 in column 4 and the steady heads
// between them: in each row the same flow crosses every face.
void steady_strip(FlowRun& run, const std::string& ibound_row = "-1 1 1 -1", const std::string& options = "FREE",
                  const std::string& cbc_unit = "40") {
  const std::string ib = "INTERNAL 1 (FREE) -1\n" + ibound_row + "\n" + ibound_row + "\n" + ibound_row + "\n";
  run.replace("bas.txt", "FREE\nCONSTANT 1\nCONSTANT 1\n", options + "\n" + ib + ib);
  run.put("lpf.txt",
          cbc_unit + " -1.0E30 0\n0 0\n0 0\n1.0 1.0\n0 0\n0 0\n"
          "CONSTANT 10.0\nCONSTANT 1.0\nCONSTANT 1.0E-5\nCONSTANT 10.0\nCONSTANT 1.0\nCONSTANT 1.0E-5\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  flow_test::start_first_step();
  // Row conductances in every row are proportional to DELC, so the heads are the same in each:
  // resistances along a row 1/C(1,2) + 1/C(2,3) + 1/C(3,4) split the drop of 10.
  const double r1 = 1.0 / gb::CONDROW(1, 1, 1), r2 = 1.0 / gb::CONDROW(2, 1, 1), r3 = 1.0 / gb::CONDROW(3, 1, 1);
  const double h2 = 20.0 - 10.0 * r1 / (r1 + r2 + r3), h3 = h2 - 10.0 * r2 / (r1 + r2 + r3);
  for (int k = 1; k <= 2; ++k)
    for (int i = 1; i <= 3; ++i) {
      gb::HNEW(1, i, k) = 20.0;
      gb::HNEW(2, i, k) = h2;
      gb::HNEW(3, i, k) = h3;
      gb::HNEW(4, i, k) = 10.0;
    }
}

}  // namespace

// Face flows cancel pairwise: every active cell of a steady solution takes in across its faces
// what it gives off; the constant-head term books the flow at the fixed-head cells.
TEST(LpfBudget, FaceFlowsBalanceAndTheConstantHeadTerm) {
  FlowRun run;
  steady_strip(run);
  gb::ICBCFL = 1;
  std::vector<float> right, front, lower, ch;
  bt::NBUDNEXT = 1;
  GWF2LPF7BUDGETSTOR(1, 1, 1);
  GWF2LPF7BUDGETCH(1, 1, 1);
  ch.assign(gb::BUFF.data(), gb::BUFF.data() + gb::BUFF.size());
  for (int f = 1; f <= 3; ++f) {
    GWF2LPF7BUDGETFLOW(1, 1, f, 0, 1, 4, 1, 3, 1, 2, 1);
    (f == 1 ? right : f == 2 ? front : lower).assign(gb::BUFF.data(), gb::BUFF.data() + gb::BUFF.size());
  }
  auto at = [](const std::vector<float>& v, int j, int i, int k) {
    if (j < 1 || i < 1 || k < 1) return 0.0;
    return static_cast<double>(v[static_cast<std::size_t>(((k - 1) * 3 + (i - 1)) * 4 + (j - 1))]);
  };
  double total = 0.0;
  for (int k = 1; k <= 2; ++k)
    for (int i = 1; i <= 3; ++i) {
      const double q = at(right, 1, i, k);
      EXPECT_GT(q, 0.0);
      for (int j = 2; j <= 3; ++j) {
        const double net = at(right, j - 1, i, k) - at(right, j, i, k) + at(front, j, i - 1, k) - at(front, j, i, k) +
                           at(lower, j, i, k - 1) - at(lower, j, i, k);
        EXPECT_NEAR(net, 0.0, 2e-5 * q) << j << " " << i << " " << k;
      }
      EXPECT_NEAR(at(ch, 1, i, k), q, 1e-5 * q);   // into the aquifer at column 1
      EXPECT_NEAR(at(ch, 4, i, k), -q, 1e-5 * q);  // out of it at column 4
      total += q;
    }
  EXPECT_EQ(bt::BUDNAM(2), "   CONSTANT HEAD");
  EXPECT_NEAR(bt::BUDVAL(3, 2), total, 1e-5 * total);
  EXPECT_NEAR(bt::BUDVAL(4, 2), total, 1e-5 * total);
  EXPECT_EQ(bt::NBUDNEXT, 3);
}

// Flows between two adjacent constant-head cells count only with CHTOCH, and never in the totals.
TEST(LpfBudget, FlowBetweenConstantHeadCells) {
  for (bool chtoch : {false, true}) {
    FlowRun run;
    steady_strip(run, "-1 -1 1 -1", chtoch ? "FREE CHTOCH" : "FREE");
    // Column 2 fixed at 19 beside column 1 at 20: no flow between the cells of column 2.
    for (int k = 1; k <= 2; ++k)
      for (int i = 1; i <= 3; ++i) gb::HNEW(2, i, k) = 19.0;
    gb::ICBCFL = 1;
    bt::NBUDNEXT = 1;
    GWF2LPF7BUDGETSTOR(1, 1, 1);
    GWF2LPF7BUDGETCH(1, 1, 1);
    const float q12 = 1.0f * gb::CONDROW(1, 1, 1);  // from (1,1,1) into (2,1,1)
    const float into_3 = static_cast<float>(gb::HNEW(2, 1, 1) - gb::HNEW(3, 1, 1)) * gb::CONDROW(2, 1, 1);
    EXPECT_FLOAT_EQ(gb::BUFF(1, 1, 1), chtoch ? q12 : 0.0f);
    EXPECT_FLOAT_EQ(gb::BUFF(2, 1, 1), chtoch ? -q12 + into_3 : into_3);
    const float in = bt::BUDVAL(3, 2);
    GWF2LPF7BUDGETFLOW(1, 1, 1, 0, 1, 4, 1, 3, 1, 2, 1);
    EXPECT_FLOAT_EQ(gb::BUFF(1, 1, 1), chtoch ? q12 : 0.0f);
    // The totals hold only flows into active cells, whatever CHTOCH says.
    float want_in = 0.0f;
    for (int k = 1; k <= 2; ++k)
      for (int i = 1; i <= 3; ++i)
        want_in += static_cast<float>(gb::HNEW(2, i, k) - gb::HNEW(3, i, k)) * gb::CONDROW(2, i, k);
    EXPECT_NEAR(in, want_in, 1e-4 * want_in) << chtoch;
  }
}

// CBC_UNIT below 0: the constant-head rates are listed in steps that save budgets, one line per
// fixed-head cell in the general layout, and nothing goes to a budget file.
TEST(LpfBudget, ConstantHeadRatesListed) {
  FlowRun run;
  run.replace("lpf.txt", "40 -1.0E30 0", "-1 -1.0E30 0");
  run.replace("bas.txt", "FREE\nCONSTANT 1\n", "FREE\nINTERNAL 1 (FREE) -1\n-1 1 1 1\n1 1 1 1\n1 1 1 -1\n");
  ASSERT_EQ(run.setup(), -1);
  flow_test::start_first_step();
  // (1,1,1): 0.01 down the row (T 50 and 49.9: conductance 66.622) and 1 down to layer 2
  // (conductance 10000 / (2.5 + 10) = 800); (4,3,1) far above its neighbours.
  gb::HNEW(1, 1, 1) = 15.0;
  gb::HNEW(2, 1, 1) = 14.99;
  gb::HNEW(1, 1, 2) = 14.0;
  gb::HNEW(4, 3, 1) = 1.0e7;
  GWF2LPF7FORMULATE(1, 1, 1, 1);
  gb::ICBCFL = 0;
  bt::NBUDNEXT = 1;
  GWF2LPF7BUDGETSTOR(3, 1, 1);
  GWF2LPF7BUDGETCH(3, 1, 1);
  EXPECT_EQ(run.listing().find("   CONSTANT HEAD   PERIOD"), std::string::npos);
  EXPECT_EQ(bt::NBUDNEXT, 3);  // the term is entered all the same
  gb::ICBCFL = 1;
  bt::NBUDNEXT = 1;
  GWF2LPF7BUDGETSTOR(3, 1, 1);
  GWF2LPF7BUDGETCH(3, 1, 1);
  for (int f = 1; f <= 3; ++f) GWF2LPF7BUDGETFLOW(3, 1, f, 0, 1, 4, 1, 3, 1, 2, 1);
  EXPECT_TRUE(test_support::has_exact_lines(run.listing(), {" ", "    CONSTANT HEAD   PERIOD    1   STEP   3",
                                                            " LAYER   1   ROW     1   COL     1   RATE     800.666    ",
                                                            " LAYER   1   ROW     3   COL     4   RATE    8.435885E+09"}))
      << run.listing();
  EXPECT_EQ(run.get("cbc.bin").size(), 0u);
}

// The records on the cell-by-cell file: full arrays (ICBCFL 1) and the compact forms (ICBCFL 2),
// storage, constant head, then the right, front and lower faces, with the writers' notices.
TEST(LpfBudget, CellByCellRecordsAndTheirLayouts) {
  for (int form : {1, 2}) {
    FlowRun run;
    steady_strip(run);
    gb::ICBCFL = form;
    budgets(1, 1);
    std::vector<float> lower(gb::BUFF.data(), gb::BUFF.data() + gb::BUFF.size());
    const std::string bytes = run.get("cbc.bin");
    EXPECT_EQ(bytes.size(), form == 1 ? 5u * (36 + 4 * 24) : 3u * (36 + 16 + 4 * 24) + 36 + 16 + 4 + 12 * 8 + 148u);
    const auto recs = flow_test::read_budget_records(bytes);
    ASSERT_EQ(recs.size(), 5u);
    const char* names[5] = {"         STORAGE", "   CONSTANT HEAD", "FLOW RIGHT FACE ", "FLOW FRONT FACE ",
                            "FLOW LOWER FACE "};
    for (int r = 0; r < 5; ++r) {
      EXPECT_EQ(recs[static_cast<std::size_t>(r)].name, names[r]);
      EXPECT_EQ(recs[static_cast<std::size_t>(r)].kstp, 1);
      EXPECT_EQ(recs[static_cast<std::size_t>(r)].ncol, 4);
      EXPECT_EQ(recs[static_cast<std::size_t>(r)].nlay, form == 1 ? 2 : -2);
    }
    EXPECT_EQ(recs[4].values, lower);
    const float q = recs[2].values[0];  // right face of (1,1,1)
    EXPECT_GT(q, 0.0f);
    if (form == 1) {
      EXPECT_EQ(recs[1].values[0], q);  // the fixed-head cell (1,1,1) feeds its row
      EXPECT_TRUE(has_lines(run.listing(),
                            {" UBUDSV SAVING \"         STORAGE\" ON UNIT 40 AT TIME STEP    1, STRESS PERIOD    1",
                             " UBUDSV SAVING \"   CONSTANT HEAD\" ON UNIT 40 AT TIME STEP    1, STRESS PERIOD    1"}));
    } else {
      EXPECT_EQ(recs[0].method, 1);
      EXPECT_EQ(recs[0].delt, 1.0f);
      EXPECT_EQ(recs[0].totim, 1.0f);
      EXPECT_EQ(recs[1].method, 2);
      ASSERT_EQ(recs[1].cells.size(), 12u);  // the fixed-head cells in grid order
      EXPECT_EQ(recs[1].cells[0], 1);
      EXPECT_EQ(recs[1].cells[1], 4);
      EXPECT_EQ(recs[1].cells[11], 24);
      EXPECT_EQ(recs[1].values[0], q);
      EXPECT_EQ(recs[2].method, 1);
      EXPECT_TRUE(has_lines(run.listing(),
                            {" UBDSV2 SAVING \"   CONSTANT HEAD\" ON UNIT  40 AT TIME STEP    1, STRESS PERIOD   1"}));
    }
  }
}
