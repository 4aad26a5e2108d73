// Whole runs of the groundwater strip with the transport model: a conservative tracer entering
// at a fixed concentration and carried by uniform flow, a closed strip with diffusion only, and
// steady injection at a given concentration.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_support.h"

namespace kv = kv4n_module;

namespace {

const char* DSP_2M = "dispersivity\n0 2.0\nhorizontal\n0 0.1\nvertical\n0 0.1\ndiffusion\n0 0.0\n";

float conc(int j, int s = 1) { return kv::kv4n_arrays.CONC(j, s); }

}  // namespace

// Uniform flow of 0.5 m/d through porosity 0.25 (2 m/d) along 41 cells of 5 m; the first cell
// holds 100 g/m3. After 50 days the profile follows the advection-dispersion solution with the
// dispersion of the medium (2 m x 2 m/d) plus that of the upstream implicit scheme (v dx / 2 +
// v^2 dt / 2 = 7 m2/d) within 3 g/m3; the inlet's mass is the stored mass plus the outflow.
TEST(TransportRun, TracerColumnFollowsTheAnalyticalProfileAndKeepsItsMass) {
  test_support::TestFolder run({}, true);
  kv4n_test::Strip strip;
  strip.delr.assign(41, 5.0f);
  strip.days = 50;
  kv4n_test::write_strip(run, strip);
  std::vector<int> status(41, 1);
  status[0] = -1;
  std::vector<float> c0(41, 0.0f);
  c0[0] = 100.0f;
  kv4n_test::Transport t;
  t.btn = kv4n_test::btn_text("T T T F T F F F F F", status, {c0}, 0.25f);
  t.dsp = DSP_2M;
  kv4n_test::write_transport(run, t);
  ASSERT_EQ(kv4n_test::run_days(50), -1) << run.get("qlnk_out_zt") << run.get("karstel.lst");
  const double v = 2.0, D = 2.0 * v + v * 5.0 / 2.0 + v * v * 1.0 / 2.0, time = 50.0;
  double worst = 0.0;
  for (int j = 1; j <= 41; ++j) {
    const double x = (j - 1) * 5.0;
    const double a = 0.5 * std::erfc((x - v * time) / (2.0 * std::sqrt(D * time))) +
                     0.5 * std::exp(v * x / D) * std::erfc((x + v * time) / (2.0 * std::sqrt(D * time)));
    worst = std::max(worst, std::fabs(conc(j) - 100.0 * a));
  }
  EXPECT_LT(worst, 3.0);
  const auto& b = kv::kv4n_budget;
  const double in = b.MASSCUM(6, 1, 1), stored = b.MASSCUM(19, 1, 1) + b.MASSCUM(19, 2, 1);
  const double out = -(b.MASSCUM(1, 2, 1));
  EXPECT_GT(in, 0.0);
  EXPECT_NEAR(in, stored + out, 1e-4 * in);
  EXPECT_LT(std::fabs(b.DISCUM(1)), 0.01);
  EXPECT_LT(std::fabs(b.DISSTEP(1)), 0.01);
}
