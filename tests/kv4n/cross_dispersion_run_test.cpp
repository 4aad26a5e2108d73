// A whole run with the cross terms of dispersion in the solver's matrix: uniform flow at 45
// degrees across a 5 x 5 grid whose outer ring holds fixed concentrations. With a uniform
// dispersion tensor the steady field satisfies Dxx Cxx + 2 Dxy Cxy + Dyy Cyy = 0, which the
// quadratic C = 2000 + x y - (Dxy / Dxx) x^2 does exactly; the scheme is exact for it, so the
// interior reaches it to single-precision rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_support.h"

namespace kv = kv4n_module;

namespace {

constexpr int kCrossN = 5;
constexpr double kCrossDx = 10.0;

// Cell centre of column or row index m (1-based).
double cross_centre(int m) { return (m - 0.5) * kCrossDx; }

// The steady field: x along columns, y along rows.
double cross_field(int j, int i, double r) {
  const double x = cross_centre(j), y = cross_centre(i);
  return 2000.0 + x * y - r * x * x;
}

bool cross_ring(int j, int i) { return i == 1 || j == 1 || i == kCrossN || j == kCrossN; }

// A confined layer 100 m thick with conductivity 100 m/d; heads fixed on the ring at
// 100 - 0.01 x - 0.01 y, so the flow is uniform, 1 m/d along both axes.
void cross_write_flow(const test_support::TestFolder& f) {
  std::ostringstream bas;
  bas << "# fixed heads on the ring\nFREE\nINTERNAL 1 (FREE) -1\n";
  for (int i = 1; i <= kCrossN; ++i) {
    for (int j = 1; j <= kCrossN; ++j) bas << (cross_ring(j, i) ? -1 : 1) << " ";
    bas << "\n";
  }
  bas << "-999.0\nINTERNAL 1.0 (FREE) -1\n";
  bas.precision(10);
  for (int i = 1; i <= kCrossN; ++i) {
    for (int j = 1; j <= kCrossN; ++j) bas << 100.0 - 0.01 * cross_centre(j) - 0.01 * cross_centre(i) << " ";
    bas << "\n";
  }
  f.put("bas.txt", bas.str());
  f.put("dis.txt", "# square\n1 5 5 1 4 2\n0\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 100.0\nCONSTANT 0.0\n"
                   "60.0 60 1.0 SS\n");
  f.put("lpf.txt", "# confined\n0 -1.0E30 0\n0\n2\n1.0\n0\n0\nCONSTANT 100.0\nCONSTANT 1.0\n");
  f.put("oc.txt", "# nothing printed\nPERIOD 1 STEP 1\n");
  f.put("pcg.txt", "# pcg\n100 50 1\n1.0E-9 1.0E-7 1.0 1 0 0 1.0\n");
  f.put("karstel.nam",
        "# square\nLIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nOC 10 oc.txt\nLPF 11 lpf.txt\nPCG 12 pcg.txt\n");
}

// The transport inputs of the square: the ring fixed at the steady field, the interior at 0,
// and the solver line with the given cross-term switch.
void cross_write_transport(const test_support::TestFolder& f, double r, int icross) {
  std::ostringstream btn;
  btn << "basic transport\nF T F F T F F F F F\ntitle\n1 1\noutput\n0\nspecies\n'tracer' 1 1\nd m g\n"
         "porosity\n0 0.1\nstatus\n";
  for (int i = 1; i <= kCrossN; ++i) {
    for (int j = 1; j <= kCrossN; ++j) btn << (cross_ring(j, i) ? -1 : 1) << " ";
    btn << "\n";
  }
  btn << "concentrations\nspecies1\nlayer1\n";
  btn.precision(10);
  for (int i = 1; i <= kCrossN; ++i)
    for (int j = 1; j <= kCrossN; ++j) btn << (cross_ring(j, i) ? cross_field(j, i, r) : 0.0) << " ";
  btn << "\n";
  kv4n_test::Transport t;
  t.btn = btn.str();
  t.dsp = "dispersivity\n0 10.0\nhorizontal\n0 0.1\nvertical\n0 0.1\ndiffusion\n0 0.0\n";
  t.gcg = "200 5 3 " + std::to_string(icross) + "\n1.0 1.0E-7 1\n";
  kv4n_test::write_transport(f, t);
}

}  // namespace

// While the interior fills from the ring, the ring's dispersive exchange is the mass the solved
// equations carry, the explicit cross terms (cross-term switch 0) at the start-of-step
// concentrations they were formed with: every step's budget closes, with the cross terms in the
// matrix or outside it.
TEST(CrossDispersionRun, RingExchangeClosesEveryStepBudget) {
  for (int icross : {0, 1}) {
    test_support::TestFolder run({}, true);
    cross_write_flow(run);
    cross_write_transport(run, 9.0 / 11.0, icross);
    std::vector<float> step;
    ASSERT_EQ(kv4n_test::run_days(20, [&](int) { step.push_back(kv::kv4n_budget.DISSTEP(1)); }), -1)
        << run.get("qlnk_out_zt");
    ASSERT_EQ(kv::kv4n_gcg.ICROSS, icross);
    for (std::size_t d = 0; d < step.size(); ++d)
      EXPECT_LT(std::fabs(step[d]), 0.01) << "cross-term switch " << icross << ", day " << d + 1;
    EXPECT_LT(std::fabs(kv::kv4n_budget.DISCUM(1)), 0.01) << "cross-term switch " << icross;
  }
}

TEST(CrossDispersionRun, SteadyFieldOfAnObliqueFlowMatchesTheQuadratic) {
  test_support::TestFolder run({}, true);
  cross_write_flow(run);
  // Porosity 0.1: seepage velocity 10 m/d along each axis, |v| = 10 sqrt 2. Longitudinal
  // dispersivity 10 m, transverse 1 m: Dxx = Dyy = 110 / sqrt 2, Dxy = 90 / sqrt 2 (m2/d);
  // 60 daily steps bring the interior to its steady state.
  const double r = 9.0 / 11.0;
  cross_write_transport(run, r, 1);
  ASSERT_EQ(kv4n_test::run_days(60), -1) << run.get("qlnk_out_zt") << run.get("karstel.lst");
  ASSERT_EQ(kv::kv4n_gcg.ICROSS, 1);
  ASSERT_EQ(kv::kv4n_gcg.NBAND, 19);
  const auto& a = kv::kv4n_arrays;
  for (int i = 2; i < kCrossN; ++i)
    for (int j = 2; j < kCrossN; ++j) {
      const int n = (i - 1) * kCrossN + j;
      EXPECT_NEAR(a.CONC(n, 1), cross_field(j, i, r), 0.05) << "row " << i << " column " << j;
    }
  // With Dxx = Dyy and no cross terms every interior cell would settle at the mean of its four
  // neighbours; the cross terms lift the centre above that mean by (Dxy / Dxx) dx^2 / 2.
  const auto c = [&](int j, int i) { return static_cast<double>(a.CONC((i - 1) * kCrossN + j, 1)); };
  const double mean4 = 0.25 * (c(2, 3) + c(4, 3) + c(3, 2) + c(3, 4));
  EXPECT_NEAR(c(3, 3) - mean4, r * kCrossDx * kCrossDx / 2.0, 0.05);
  // The fixed ring's dispersive exchange balances the stored mass.
  EXPECT_LT(std::fabs(kv::kv4n_budget.DISCUM(1)), 0.01);
}
