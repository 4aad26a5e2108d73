// Flows through the cell faces of the hydrogeologic-unit package beside a no-flow cell: the
// two-unit block of huf_block with the middle cell of the lower layer's third column made no-flow
// and a no-flow head of 1.0E30. The conductances toward that cell are 0, so no face flow reaches
// it: the face records hold a plain 0 at its faces and at those of its active neighbours (not the
// product of a zero conductance with the no-flow head, whose sign would follow that head), under
// the conjugate-gradient and the strongly implicit solvers alike, and the budget balances.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "linkage/qlnk_karstel_day.h"
#include "support/karstel_run.h"

using flow_test::FlowRun;
namespace gb = karstel_grid_block;

TEST(HufFaceFlow, NoFlowCellGetsNoFaceFlow) {
  for (const std::string solver : {"PCG", "SIP"}) {
    FlowRun run("huf_block");
    run.replace("bas.txt", "1 1 1 1 1 -1\n1 1 1 1 1 -1\n-999.0\n", "1 1 0 1 1 -1\n1 1 1 1 1 -1\n1.0E30\n");
    if (solver == "SIP") {
      run.replace("karstel.nam", "PCG   12  pcg.txt", "SIP   12  sip.txt");
      run.put("sip.txt", "500 5\n1.0 1.0E-8 1 0 999\n");
    }
    ASSERT_EQ(run.setup(), -1) << run.listing();
    ASSERT_EQ(gb::IBOUND(3, 2, 2), 0);
    qlnk_karstel_step();
    const std::vector<double> d = test_support::percent_discrepancies(run.listing());
    ASSERT_EQ(d.size(), 2u) << run.listing();
    for (double v : d) EXPECT_LE(std::fabs(v), 0.01) << solver;
    const auto recs = flow_test::read_budget_records(run.get("cbc.bin"));
    auto at = [](int j, int i, int k) { return static_cast<std::size_t>((k - 1) * 18 + (i - 1) * 6 + j - 1); };
    int seen = 0;
    for (const auto& r : recs) {
      std::vector<std::size_t> cells;  // faces that join the no-flow cell (3, 2, 2)
      if (r.name == "FLOW RIGHT FACE ") cells = {at(2, 2, 2), at(3, 2, 2)};
      if (r.name == "FLOW FRONT FACE ") cells = {at(3, 1, 2), at(3, 2, 2)};
      if (r.name == "FLOW LOWER FACE ") cells = {at(3, 2, 1)};
      if (cells.empty()) continue;
      ++seen;
      ASSERT_EQ(r.values.size(), 36u);
      for (std::size_t c : cells) {
        EXPECT_EQ(r.values[c], 0.0f) << solver << " " << r.name << " " << c;
        EXPECT_FALSE(std::signbit(r.values[c])) << solver << " " << r.name << " " << c;
      }
      // The faces of the active cells around it carry flow.
      if (r.name == "FLOW RIGHT FACE ") {
        EXPECT_NE(r.values[at(2, 2, 1)], 0.0f) << solver;
      }
    }
    EXPECT_EQ(seen, 3) << solver;
  }
}
