// Variable-direction anisotropy: the rotated tensor keeps the trace and determinant of the
// principal transmissivities, the corner weights of every half-face head sum to 1, an isotropic
// field gets the five-point harmonic conductances and no cross terms (and so the heads of the
// run without LVDA), and a rotated anisotropic field runs to a balanced budget.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/huf/gwf2huf7.h"
#include "linkage/qlnk_karstel_day.h"
#include "support/karstel_run.h"

using flow_test::FlowRun;
namespace gb = karstel_grid_block;
namespace hu = huf_unit_properties;

namespace {

// The fixture's units with a HANI for both and an LVDA angle for both layers.
void with_lvda(FlowRun& run, double hani, double angle) {
  run.replace("huf.txt", "ALL 1.0 0.0", "ALL " + std::to_string(hani) + " 0.0");
  run.put("lvda.txt", "# one angle for both layers\n1\nANGLE LVDA " + std::to_string(angle) +
                          " 2\n1 NONE ALL\n2 NONE ALL\n");
  run.replace("karstel.nam", "HUF2  11  huf.txt\n", "HUF2  11  huf.txt\nLVDA  13  lvda.txt\n");
}

std::vector<double> heads() {
  std::vector<double> h;
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) h.push_back(gb::HNEW(j, i, k));
  return h;
}

}  // namespace

TEST(HufLvda, RotatedTensorKeepsTraceAndDeterminant) {
  FlowRun run("huf_block");
  with_lvda(run, 0.25, 30.0);
  ASSERT_EQ(run.setup(), -1) << run.listing();
  for (int j = 1; j <= gb::NCOL; ++j) {
    const double a = hu::HUFHK(j, 2, 1), b = hu::HUFHKCC(j, 2, 1);
    EXPECT_FLOAT_EQ(hu::LVDAANGLE(j, 2, 1), 30.0f);
    EXPECT_NEAR(b, 0.25 * a, 1e-4 * a);
    const double txx = lvda_trans(j, 2, 1, 1) * gb::DELR(j) / gb::DELC(2);
    const double tyy = lvda_trans(j, 2, 1, 3) * gb::DELC(2) / gb::DELR(j);
    const double txy = lvda_trans(j, 2, 1, 2);
    EXPECT_NEAR(txx + tyy, a + b, 1e-5 * a) << j;
    EXPECT_NEAR(txx * tyy - txy * txy, a * b, 1e-4 * a * b) << j;
    EXPECT_GT(std::fabs(txy), 0.1 * b) << j;
  }
}

TEST(HufLvda, CornerWeightsOfEveryHalfFaceSumToOne) {
  FlowRun run("huf_block");
  with_lvda(run, 0.25, 30.0);
  ASSERT_EQ(run.setup(), -1) << run.listing();
  double w[8];
  float t1, t2, t3;
  for (int j : {2, 4}) {
    SGWF2HUF7LVDASE(2, j, 1, 1.0e8f, w, t1, t2, t3);
    for (int half : {0, 4}) EXPECT_NEAR(w[half] + w[half + 1] + w[half + 2] + w[half + 3], 1.0, 1e-9);
    SGWF2HUF7LVDASW(2, j, 1, 1.0e8f, w);
    for (int half : {0, 4}) EXPECT_NEAR(w[half] + w[half + 1] + w[half + 2] + w[half + 3], 1.0, 1e-9);
    SGWF2HUF7LVDANW(2, j, 1, 1.0e8f, w);
    for (int half : {0, 4}) EXPECT_NEAR(w[half] + w[half + 1] + w[half + 2] + w[half + 3], 1.0, 1e-9);
    SGWF2HUF7LVDANE(2, j, 1, 1.0e8f, w);
    for (int half : {0, 4}) EXPECT_NEAR(w[half] + w[half + 1] + w[half + 2] + w[half + 3], 1.0, 1e-9);
  }
}

// With no anisotropy the stencil is the five-point one: harmonic conductances, no diagonal
// couplings, a diagonal that is minus their sum, and face flows of conductance times head
// difference; the run's heads are those of the run without LVDA.
TEST(HufLvda, IsotropicFieldGivesTheFivePointStencilAndHeads) {
  std::vector<double> plain;
  {
    FlowRun run("huf_block");
    ASSERT_EQ(run.setup(), -1) << run.listing();
    qlnk_karstel_step();
    plain = heads();
  }
  FlowRun run("huf_block");
  with_lvda(run, 1.0, 0.0);
  ASSERT_EQ(run.setup(), -1) << run.listing();
  const int i = 2, k = 1;
  for (int j = 2; j <= 4; ++j) {
    const double t1c = lvda_trans(j, i, k, 1), t1e = lvda_trans(j + 1, i, k, 1);
    const double t3c = lvda_trans(j, i, k, 3), t3s = lvda_trans(j, i + 1, k, 3);
    const double cr = 2 * t1c * t1e / (t1c + t1e), cc = 2 * t3c * t3s / (t3c + t3s);
    EXPECT_NEAR(lvda_coef(j, i, k, 2), cr, 1e-5 * cr) << j;
    EXPECT_NEAR(lvda_coef(j, i, k, 4), cc, 1e-5 * cc) << j;
    EXPECT_NEAR(lvda_coef(j, i, k, 3), 0.0, 1e-6 * cr) << j;
    EXPECT_NEAR(lvda_coef(j, i, k, 5), 0.0, 1e-6 * cr) << j;
    const double cw = 2 * t1c * lvda_trans(j - 1, i, k, 1) / (t1c + lvda_trans(j - 1, i, k, 1));
    const double cn = 2 * t3c * lvda_trans(j, i - 1, k, 3) / (t3c + lvda_trans(j, i - 1, k, 3));
    EXPECT_NEAR(lvda_coef(j, i, k, 1), -(cr + cc + cw + cn), 1e-5 * cr) << j;
  }
  qlnk_karstel_step();
  const std::vector<double> h = heads();
  ASSERT_EQ(h.size(), plain.size());
  for (std::size_t n = 0; n < h.size(); ++n) EXPECT_NEAR(h[n], plain[n], 1.0e-5) << n;
  double ql, qr, qb, qf;
  SGWF2HUF7LVDAFLOW(2, 3, 1, ql, qr, qb, qf);
  EXPECT_NEAR(qr, gb::CONDROW(3, 2, 1) * (gb::HNEW(3, 2, 1) - gb::HNEW(4, 2, 1)), 1e-6 * std::fabs(qr) + 1e-9);
  EXPECT_NEAR(ql, gb::CONDROW(2, 2, 1) * (gb::HNEW(2, 2, 1) - gb::HNEW(3, 2, 1)), 1e-6 * std::fabs(ql) + 1e-9);
  EXPECT_NEAR(qf, gb::CONDCOL(3, 2, 1) * (gb::HNEW(3, 2, 1) - gb::HNEW(3, 3, 1)), 1e-6 * std::fabs(qf) + 1e-9);
}

// Rotated anisotropy: the cross terms move the heads off the five-point solution, and the
// budget of the face flows and constant-head rates still balances; the right-face flow of a
// cell is the left-face flow of its east neighbour.
TEST(HufLvda, RotatedAnisotropyRunBalances) {
  FlowRun run("huf_block");
  with_lvda(run, 0.2, 40.0);
  run.replace("pcg.txt", "100 50 1", "200 50 1");
  ASSERT_EQ(run.setup(), -1) << run.listing();
  qlnk_karstel_step();
  const std::vector<double> d = test_support::percent_discrepancies(run.listing());
  ASSERT_FALSE(d.empty()) << run.listing();
  for (double v : d) EXPECT_LE(std::fabs(v), 0.01) << run.listing();
  EXPECT_GT(std::fabs(gb::HNEW(3, 1, 1) - gb::HNEW(3, 3, 1)), 1.0e-3);  // rows differ under the rotation
  for (int j = 2; j <= 4; ++j) {
    double ql, qr, qb, qf, ql2, qr2, qb2, qf2;
    SGWF2HUF7LVDAFLOW(2, j, 1, ql, qr, qb, qf);
    SGWF2HUF7LVDAFLOW(2, j + 1, 1, ql2, qr2, qb2, qf2);
    EXPECT_NEAR(qr, ql2, 1e-6 * (std::fabs(qr) + 1.0)) << j;
    SGWF2HUF7LVDAFLOW(3, j, 1, ql2, qr2, qb2, qf2);
    EXPECT_NEAR(qf, qb2, 1e-6 * (std::fabs(qf) + 1.0)) << j;
  }
}
