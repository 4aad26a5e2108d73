// Whole runs of the groundwater strip with the transport model: a conservative tracer entering
// at a fixed concentration and carried by uniform flow, a closed strip with diffusion only, and
// steady injection at a given concentration.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_steps.h"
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

// A front carried into a fixed-concentration outlet: the inlet cell holds 100 g/m3, the last
// cell 0 g/m3. The mass the outlet takes is the mass the solved equations carry into it (the
// upstream cell's concentration at the end of the step), so every step's budget closes while
// the concentration upstream of the outlet rises.
TEST(TransportRun, FixedConcentrationOutletTakesTheSolvedMass) {
  test_support::TestFolder run({}, true);
  kv4n_test::Strip strip;
  strip.delr.assign(11, 5.0f);
  strip.days = 30;
  kv4n_test::write_strip(run, strip);
  std::vector<int> status(11, 1);
  status.front() = status.back() = -1;
  std::vector<float> c0(11, 0.0f);
  c0[0] = 100.0f;
  kv4n_test::Transport t;
  t.btn = kv4n_test::btn_text("T T T F T F F F F F", status, {c0}, 0.25f);
  t.dsp = DSP_2M;
  kv4n_test::write_transport(run, t);
  std::vector<float> step_discrepancy, run_discrepancy;
  ASSERT_EQ(kv4n_test::run_days(30,
                                [&](int) {
                                  step_discrepancy.push_back(kv::kv4n_budget.DISSTEP(1));
                                  run_discrepancy.push_back(kv::kv4n_budget.DISCUM(1));
                                }),
            -1)
      << run.get("qlnk_out_zt");
  EXPECT_GT(conc(10), 50.0f);  // the front has reached the outlet
  for (std::size_t d = 0; d < step_discrepancy.size(); ++d) {
    EXPECT_LT(std::fabs(step_discrepancy[d]), 0.01) << "day " << d + 1;
    EXPECT_LT(std::fabs(run_discrepancy[d]), 0.01) << "day " << d + 1;
  }
  const auto& b = kv::kv4n_budget;
  const double in = b.MASSCUM(6, 1, 1), out = -b.MASSCUM(6, 2, 1);
  const double stored = b.MASSCUM(19, 1, 1) + b.MASSCUM(19, 2, 1);
  EXPECT_GT(out, 0.1 * in);
  EXPECT_NEAR(in, stored + out, 1e-4 * in);
}

// Equal heads at both ends: no flow. Diffusion alone spreads 100 g/m3 from the first three
// cells of a strip of unequal cells; the dissolved mass stays what it was to float rounding and
// the concentrations tend to the volume-weighted mean.
TEST(TransportRun, ClosedStripWithDiffusionKeepsItsMassAndLevelsOut) {
  test_support::TestFolder run({}, true);
  kv4n_test::Strip strip;
  strip.delr = {5, 10, 20, 5, 10, 20, 5, 10, 20, 5};
  strip.head_first = strip.head_last = 40.0f;
  strip.days = 400;
  kv4n_test::write_strip(run, strip);
  std::vector<float> c0(10, 0.0f);
  c0[0] = c0[1] = c0[2] = 100.0f;
  kv4n_test::Transport t;
  t.btn = kv4n_test::btn_text("F T F F T F F F F F", std::vector<int>(10, 1), {c0}, 0.25f);
  t.dsp = "dispersivity\n0 0.0\nhorizontal\n0 0.1\nvertical\n0 0.1\ndiffusion\n0 50.0\n";
  kv4n_test::write_transport(run, t);
  double m0 = 0.0, vol = 0.0;
  for (int j = 0; j < 10; ++j) {
    m0 += c0[static_cast<std::size_t>(j)] * strip.delr[static_cast<std::size_t>(j)];
    vol += strip.delr[static_cast<std::size_t>(j)];
  }
  const double mean = m0 / vol;
  auto mass = [&] {
    double m = 0.0;
    for (int j = 1; j <= 10; ++j) m += conc(j) * strip.delr[static_cast<std::size_t>(j - 1)];
    return m;
  };
  std::vector<double> masses;
  ASSERT_EQ(kv4n_test::run_days(400, [&](int) { masses.push_back(mass()); }), -1) << run.get("qlnk_out_zt");
  for (double m : masses) EXPECT_NEAR(m, m0, 1e-5 * m0);
  for (int j = 1; j <= 10; ++j) EXPECT_NEAR(conc(j), mean, 0.01 * mean) << j;
  EXPECT_LT(std::fabs(kv::kv4n_budget.DISCUM(1)), 1e-3);
}

// Water enters through the fixed head of the first cell at the point-source concentration of
// 5 g/m3 given on the first day (later days list no source and keep it); after three pore
// volumes the whole strip carries 5 g/m3.
TEST(TransportRun, SteadyInjectionBringsTheAquiferToItsConcentration) {
  test_support::TestFolder run({}, true);
  kv4n_test::Strip strip;
  strip.delr.assign(21, 10.0f);
  strip.days = 300;
  kv4n_test::write_strip(run, strip);
  kv4n_test::Transport t;
  t.btn = kv4n_test::btn_text("T T T F T F F F F F", std::vector<int>(21, 1), {std::vector<float>(21, 0.0f)}, 0.25f);
  t.dsp = DSP_2M;
  std::string ssm = "sources\nT\nday1\n1\n1 1 1 5.0\n";
  for (int d = 2; d <= 300; ++d) ssm += "day\n0\n";
  t.ssm = ssm;
  kv4n_test::write_transport(run, t);
  ASSERT_EQ(kv4n_test::run_days(300), -1) << run.get("qlnk_out_zt");
  for (int j = 1; j <= 21; ++j) EXPECT_NEAR(conc(j), 5.0, 0.05) << j;
  const auto& b = kv::kv4n_budget;
  EXPECT_GT(b.MASSCUM(1, 1, 1), 0.0f);   // in through the inlet's fixed head
  EXPECT_LT(b.MASSCUM(1, 2, 1), 0.0f);   // out through the outlet's
  EXPECT_LT(std::fabs(b.DISCUM(1)), 0.01);
}

// Nitrate decays in a closed strip at k1 = 0.2 per day and Ks = 1 g/m3, one explicit step a
// day: from 3 g/m3 the first day gives 2.55 (0.2 x 9 / 4 = 0.45). The concentration follows the
// daily sequence by hand, and the budget's reaction loss is the denitrified mass handed to the
// watershed (kg).
TEST(TransportRun, NitrateDecayFollowsTheDailySequenceAndIsHandedOver) {
  test_support::TestFolder run({}, true);
  kv4n_test::Strip strip;
  strip.delr.assign(5, 10.0f);
  strip.head_first = strip.head_last = 40.0f;
  strip.days = 10;
  kv4n_test::write_strip(run, strip);
  kv4n_test::Transport t;
  t.btn = kv4n_test::btn_text("F F F T T F F F F F", std::vector<int>(5, 1),
                              {std::vector<float>(5, 3.0f), std::vector<float>(5, 3.0f)}, 0.25f);
  t.rct = "reactions\n0 10 2 0 0 0\nrates\n0.2\n1.0\n";
  kv4n_test::write_transport(run, t);
  std::vector<double> daily;
  ASSERT_EQ(kv4n_test::run_days(10, [&](int) { daily.push_back(conc(3)); }), -1) << run.get("qlnk_out_zt");
  double c = 3.0;
  for (int d = 0; d < 10; ++d) {
    c = c - 0.2 * c * c / (1.0 + c);
    EXPECT_NEAR(daily[static_cast<std::size_t>(d)], c, 1e-5 * c) << "day " << d + 1;
  }
  EXPECT_NEAR(daily[0], 2.55, 1e-6);
  EXPECT_FLOAT_EQ(conc(3, 2), 3.0f);  // phosphorus does not decay
  double handed = 0.0;
  const auto& den = kv::kv4n_exchange.qlnk_cell_denitrification;
  for (int j = 1; j <= 5; ++j) handed += den(j, 1, 1);
  const double lost = -kv::kv4n_budget.MASSCUM(9, 2, 1);
  EXPECT_NEAR(lost, (3.0 - c) * 5 * 10 * 10 * 100 * 0.25, 1e-4 * lost);
  EXPECT_NEAR(handed * 1000.0, lost, 1e-4 * lost);
  EXPECT_LT(std::fabs(kv::kv4n_budget.DISCUM(1)), 0.01);
}

// A species that misses closure stops the run with the solver's message and a failure status.
TEST(TransportRun, SolverFailureStopsTheRun) {
  test_support::TestFolder run({}, true);
  kv4n_test::Strip strip;
  strip.delr.assign(11, 10.0f);
  strip.days = 2;
  kv4n_test::write_strip(run, strip);
  std::vector<float> c0(11, 0.0f);
  c0[0] = 100.0f;
  std::vector<int> status(11, 1);
  status[0] = -1;
  kv4n_test::Transport t;
  t.btn = kv4n_test::btn_text("T T T F T F F F F F", status, {c0}, 0.25f);
  t.dsp = DSP_2M;
  t.gcg = "1 2 1 0\n1.0 1.0E-12 1\n";
  kv4n_test::write_transport(run, t);
  testing::internal::CaptureStdout();
  const int status_code = kv4n_test::run_days(2);
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_GT(status_code, 0);
  EXPECT_NE(console.find(" STOP. GCG SOLVER FAILED TO CONVERGE."), std::string::npos) << console;
}

// The end of a run that the groundwater model gives up on: the final concentrations in the
// listing, the end banner, and a failure status without any word of success.
TEST(TransportRun, EndOfAFailedRun) {
  test_support::TestFolder run({}, true);
  kv4n_test::Strip strip;
  strip.delr.assign(3, 10.0f);
  kv4n_test::write_strip(run, strip);
  kv4n_test::Transport t;
  t.btn = kv4n_test::btn_text("F F F F T F F F F F", {1, 1, 1}, {{1.5f, 2.5f, 12345.0f}}, 0.25f);
  kv4n_test::write_transport(run, t);
  ASSERT_EQ(kv4n_test::set_up(), -1);
  testing::internal::CaptureStdout();
  const int status = test_support::stop_status([] { KV4N_END_RUN(); });
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_GT(status, 0);
  EXPECT_TRUE(test_support::has_exact_lines(console, {"  ----- ", " | K V |", " | 4 N | END OF MODEL OUTPUT"})) << console;
  EXPECT_EQ(console.find("SUCCESSFULLY"), std::string::npos) << console;
  const std::string out = run.get("qlnk_out_zt");
  EXPECT_TRUE(out.ends_with("  ----- \n | K V |\n | 4 N | END OF MODEL OUTPUT\n  ----- \n")) << out;
  EXPECT_EQ(run.get("kv4n.lst"), "     2         0.0000   species 1      \n #LAYER 1\n         1.5000         2.5000     12345.0000\n");
}
