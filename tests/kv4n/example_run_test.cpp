// The KARSTEL example with its transport inputs: ten days of nitrate and phosphorus carried
// through the two-layer aquifer, entering with the water of the upstream fixed heads, decaying,
// and leaving through the river and the field drains; every species' budget closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_support.h"

namespace kv = kv4n_module;

TEST(Kv4nExample, TenDaysOfNitrateThroughTheAquifer) {
  test_support::TestFolder run("tests/fixtures/karstel/model_lpf", true);
  ASSERT_EQ(kv4n_test::run_days(10), -1) << run.get("qlnk_out_zt");
  const auto& a = kv::kv4n_arrays;
  const auto& b = kv::kv4n_budget;
  const auto& ss = kv::kv4n_ssm;
  // Nitrate enters at 25 g/m3 with the water of the upstream fixed heads.
  EXPECT_GT(b.MASSCUM(1, 1, 1), 0.0f);
  EXPECT_GT(a.CONC(1, 1), 0.0f);
  // The river and the drains gain water, and nitrate and phosphorus with it.
  for (int s = 1; s <= 2; ++s) {
    double river = 0.0, drains = 0.0;
    for (int r = 1; r <= kv::kv4n_flow.NRIV; ++r) river += ss.RIVMASS(r, s);
    for (int d = 1; d <= kv::kv4n_flow.NDRN; ++d) drains += ss.DRNMASS(d, s);
    EXPECT_LT(river, 0.0) << s;
    EXPECT_LT(drains, 0.0) << s;
    EXPECT_LT(b.MASSCUM(4, 2, s), 0.0f) << s;
    EXPECT_LT(std::fabs(b.DISCUM(s)), 0.05) << s;
    EXPECT_LT(std::fabs(b.DISSTEP(s)), 0.05) << s;
  }
  // Nitrate decays; phosphorus does not.
  EXPECT_LT(b.MASSCUM(9, 2, 1), 0.0f);
  EXPECT_EQ(b.MASSCUM(9, 2, 2), 0.0f);
  double denitrified = 0.0;
  const auto& den = kv::kv4n_exchange.qlnk_cell_denitrification;
  for (std::size_t m = 0; m < den.size(); ++m) denitrified += den.data()[m];
  EXPECT_NEAR(denitrified * 1000.0, -b.MASSCUM(9, 2, 1), 1e-3 * -b.MASSCUM(9, 2, 1));
  // One budget line per transport step and species, ten days of them.
  const std::string lines = run.get("fort.8451");
  EXPECT_GE(std::count(lines.begin(), lines.end(), '\n'), 10);
  EXPECT_NE(run.get("qlnk_out_zt").find("STRESS PERIOD NO."), std::string::npos);
}
