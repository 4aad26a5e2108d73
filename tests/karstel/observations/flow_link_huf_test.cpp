// The flow link of the hydrogeologic-unit package: the face, storage and fixed-head flows handed
// to KV4N close every cell's balance as the solver left it, on the steady two-layer block and on
// a transient convertible strip whose water table falls through the boundary of two units.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/observations/lmt7.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_karstel_day.h"
#include "support/test_folder.h"

using flow_test::FlowRun;
namespace gb = karstel_grid_block;
namespace kv = kv4n_module;

namespace {

// Net flow into cell (j, i, k) across its six faces plus what storage releases.
double cell_balance(int j, int i, int k, bool with_storage) {
  const auto& f = kv::kv4n_flow;
  double q = 0.0;
  if (j > 1) q += f.QXX(j - 1, i, k);
  if (j < gb::NCOL) q -= f.QXX(j, i, k);
  if (gb::NROW > 1) {
    if (i > 1) q += f.QYY(j, i - 1, k);
    if (i < gb::NROW) q -= f.QYY(j, i, k);
  }
  if (gb::NLAY > 1) {
    if (k > 1) q += f.QZZ(j, i, k - 1);
    if (k < gb::NLAY) q -= f.QZZ(j, i, k);
  }
  if (with_storage) q += f.STO(j, i, k);
  return q;
}

void link_on() {
  kv::kv4n_control.active = 1;
  kv::kv4n_ssm.lists_active = true;
}

}  // namespace

// The steady block: every variable-head cell balances, and the fixed-head cells give out what
// the others pass on (their net flows sum to zero).
TEST(FlowLinkHuf, SteadyBlockBalancesEveryCell) {
  FlowRun run("huf_block");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  link_on();
  qlnk_karstel_step();
  LMT_WRITE_HUF(7, 1, 0, 1, 1, 0, 1);
  double scale = 0.0, fixed = 0.0;
  for (int l = 1; l <= kv::kv4n_flow.NCNH; ++l) {
    scale += std::fabs(kv::kv4n_ssm.CNHLST(4, l));
    fixed += kv::kv4n_ssm.CNHLST(4, l);
  }
  ASSERT_GT(kv::kv4n_flow.NCNH, 0);
  ASSERT_GT(scale, 0.0);
  EXPECT_NEAR(fixed, 0.0, 1.0e-4 * scale);
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j)
        if (gb::IBOUND(j, i, k) > 0) {
          EXPECT_NEAR(cell_balance(j, i, k, false), 0.0, 1.0e-4 * scale) << j << i << k;
        }
  // Both layers are confined: their cells carry the marker thickness.
  EXPECT_EQ(kv::kv4n_flow.THKSAT(2, 2, 1), -111.0f);
}

TEST(FlowLinkHuf, TransientStripBalancesThroughUnitBoundaries) {
  FlowRun run("huf_block");
  run.put("dis.txt", "# strip of 8 cells, one convertible layer from 20 to 0, transient\n1 1 8 1 4 2\n0\n"
                     "CONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 20.0\nCONSTANT 0.0\n4.0 4 1.0 TR\n");
  run.put("bas.txt", "# fixed head at the east end\nFREE\nINTERNAL 1 (FREE) -1\n1 1 1 1 1 1 1 -1\n-999.0\n"
                     "INTERNAL 1.0 (FREE) -1\n15 15 15 15 15 15 15 4\n");
  run.put("huf.txt", "# two units cut at 12\n40 -1.0E30 2 5 0 0\n1\n0\nUPPER\nCONSTANT 20.0\nCONSTANT 8.0\n"
                     "LOWER\nCONSTANT 12.0\nCONSTANT 12.0\nALL 1.0 0.0\nHK HK 20.0 2\nUPPER NONE ALL\nLOWER NONE ALL\n"
                     "SS SS 1.0E-5 2\nUPPER NONE ALL\nLOWER NONE ALL\nSYU SY 0.1 1\nUPPER NONE ALL\n"
                     "SYL SY 0.3 1\nLOWER NONE ALL\nVK VK 1.0 2\nUPPER NONE ALL\nLOWER NONE ALL\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  link_on();
  for (int day = 1; day <= 4; ++day) {
    qlnk_karstel_step();
    LMT_WRITE_HUF(7, 0, 0, day, 1, 0, 1);
    const auto& f = kv::kv4n_flow;
    const double scale = std::fabs(f.QXX(7, 1, 1));
    ASSERT_GT(scale, 0.0);
    for (int j = 1; j <= 7; ++j) {
      EXPECT_NEAR(f.THKSAT(j, 1, 1), static_cast<float>(gb::HNEW(j, 1, 1)), 1.0e-5f) << j;
      EXPECT_GT(f.STO(j, 1, 1), 0.0f) << j << " day " << day;  // the water table falls everywhere
      EXPECT_NEAR(cell_balance(j, 1, 1, true), 0.0, 1.0e-3 * scale) << j << " day " << day;
    }
    // The fixed head takes in all that the strip passes on.
    EXPECT_EQ(f.NCNH, 1);
    EXPECT_FLOAT_EQ(kv::kv4n_ssm.CNHLST(4, 1), -f.QXX(7, 1, 1));
  }
}

// The saturated thickness of a convertible cell lies between 0 and the cell's thickness (20 m,
// bottom at 0): a head under the bottom leaves none, one over the top the whole cell.
TEST(FlowLinkHuf, SaturatedThicknessStaysWithinTheCell) {
  FlowRun run("huf_block");
  run.put("dis.txt", "# strip of 3 cells, one convertible layer from 20 to 0, transient\n1 1 3 1 4 2\n0\n"
                     "CONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 20.0\nCONSTANT 0.0\n1.0 1 1.0 TR\n");
  run.put("bas.txt", "# fixed head at the east end\nFREE\nINTERNAL 1 (FREE) -1\n1 1 -1\n-999.0\n"
                     "INTERNAL 1.0 (FREE) -1\n15 15 4\n");
  run.put("huf.txt", "# one unit\n40 -1.0E30 1 4 0 0\n1\n0\nAQ\nCONSTANT 20.0\nCONSTANT 20.0\n"
                     "ALL 1.0 0.0\nHK HK 20.0 1\nAQ NONE ALL\nSS SS 1.0E-5 1\nAQ NONE ALL\n"
                     "SY SY 0.1 1\nAQ NONE ALL\nVK VK 1.0 1\nAQ NONE ALL\n");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  link_on();
  qlnk_karstel_step();
  const struct {
    double head;
    float thickness;
  } cases[] = {{-2.0, 0.0f}, {0.0, 0.0f}, {12.5, 12.5f}, {25.0, 20.0f}};
  for (const auto& c : cases) {
    gb::HNEW(1, 1, 1) = c.head;
    LMT_WRITE_HUF(7, 0, 0, 1, 1, 0, 1);
    EXPECT_EQ(kv::kv4n_flow.THKSAT(1, 1, 1), c.thickness) << c.head;
  }
}
