// The budget report at the end of every flow step in a whole run: the layer-1 grid of the first
// species appended to "zt_output_no3grid", the run discrepancy of every species on unit 8499 and
// the budget listing in the transport output, whose totals are the run's budget sums; and the
// saturated and unsaturated mass of variably-saturated transport.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "kv4n/kv4n_budget.h"
#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_support.h"
#include "platform/format.h"
#include "platform/units.h"

namespace kv = kv4n_module;
namespace gb = karstel_grid_block;

namespace {

// Counts the occurrences of `key` in `text`.
int btnbudget_count(const std::string& text, const std::string& key) {
  int n = 0;
  for (auto p = text.find(key); p != std::string::npos; p = text.find(key, p + 1)) ++n;
  return n;
}

}  // namespace

TEST(BtnBudgetReport, EveryFlowStepReportsEachSpecies) {
  // The tracer strip of 6 cells of 5 m: the first holds 100 g/m3 of species 1 and 40 of species 2.
  test_support::TestFolder run({}, true);
  kv4n_test::Strip strip;
  strip.delr.assign(6, 5.0f);
  strip.days = 3;
  kv4n_test::write_strip(run, strip);
  std::vector<int> status(6, 1);
  status[0] = -1;
  std::vector<float> c1(6, 0.0f), c2(6, 0.0f);
  c1[0] = 100.0f;
  c2[0] = 40.0f;
  kv4n_test::Transport t;
  t.btn = kv4n_test::btn_text("T T T F T F F F F F", status, {c1, c2}, 0.25f);
  t.dsp = "dispersivity\n0 2.0\nhorizontal\n0 0.1\nvertical\n0 0.1\ndiffusion\n0 0.0\n";
  kv4n_test::write_transport(run, t);
  ASSERT_EQ(kv4n_test::run_days(3), -1) << run.get("qlnk_out_zt");
  // Grid file: per day and species one grid of species 1 (one row of 6 values) and an empty
  // record; the last is the final field.
  const auto grid = test_support::lines_of(run.get("zt_output_no3grid"));
  ASSERT_EQ(grid.size(), 3u * 2u * 2u);
  std::string last;
  for (int j = 1; j <= 6; ++j) last += plat::sfmt("(F15.8)", kv::kv4n_arrays.CONC(j, 1));
  EXPECT_EQ(grid[10], last);
  EXPECT_EQ(grid[11], "");
  EXPECT_EQ(grid[8], last);  // the second species' call writes species 1 again
  // Run discrepancies: a time record, both species and an empty record each day.
  const auto disc = test_support::lines_of(run.get("fort.8499"));
  ASSERT_EQ(disc.size(), 3u * 4u);
  EXPECT_NE(disc[8].find("Current Time is:"), std::string::npos) << disc[8];
  char want[64];
  std::snprintf(want, sizeof want, "species 2      %14.5f", kv::kv4n_budget.DISCUM(2));
  EXPECT_EQ(disc[10], want);
  EXPECT_EQ(disc[11], "");
  // Listing: each day both species, with the fixed-concentration inflow and the discrepancy.
  const std::string out = run.get("qlnk_out_zt");
  EXPECT_EQ(btnbudget_count(out, "FOR SPECIES NO.:    1  species 1"), 3);
  EXPECT_EQ(btnbudget_count(out, "FOR SPECIES NO.:    2  species 2"), 3);
  EXPECT_EQ(btnbudget_count(out, "TOTAL CHANGE IN MASS USING SOURCES/SINKS (DMASS2)"), 6);
  const auto& b = kv::kv4n_budget;
  const std::string cc = plat::sfmt("(30X,A29,G15.7,5X,G15.7)", "CONSTANT CONCENTRATION: ", b.MASSCUM(6, 1, 2),
                                      b.MASSCUM(6, 2, 2));
  EXPECT_NE(out.rfind(cc), std::string::npos) << cc << "\n" << out;
  EXPECT_GT(b.MASSCUM(6, 1, 2), 0.0f);
  const std::string pct = plat::sfmt("(30X,'% DISCREPANCY (DMASS2 TO DMASS1) = ',F8.4)", b.DISCUM(2));
  EXPECT_EQ(out.substr(out.rfind("% DISCREPANCY") - 30, pct.size()), pct);
  EXPECT_LT(std::fabs(b.DISCUM(1)), 0.01);
  // Each species lists its own totals: the first species' block shows the sums of its terms.
  float in1 = 0.0f, out1 = 0.0f;
  for (int term = 1; term <= 18; ++term) {
    in1 += b.MASSCUM(term, 1, 1);
    out1 += b.MASSCUM(term, 2, 1);
  }
  const std::string total1 = plat::sfmt("(30X,A29,G15.7,5X,G15.7)", "TOTAL: ", in1, out1);
  const auto block1 = out.rfind("FOR SPECIES NO.:    1"), block2 = out.rfind("FOR SPECIES NO.:    2");
  EXPECT_NE(out.substr(block1, block2 - block1).find(total1), std::string::npos) << total1 << "\n" << out;
  EXPECT_GT(in1, 2.0f * b.MASSCUM(6, 1, 2));
}

TEST(BtnBudgetReport, VariablySaturatedMassBelowAndAboveTheWaterTable) {
  // A column of three 10 m cells of 10 x 10 m holding 2 g/m3 at water content 0.25: 500 g each.
  // The first is saturated, the second saturated over 2 of its 10 m, the third holds the
  // confined marker and no saturation indicator: shares 1, 0.2 and 0 below the water table.
  test_support::TestFolder dir({}, true);
  reset_karstel_modules();
  gb::NCOL = gb::NROW = 1;
  gb::NLAY = 3;
  gb::DELR.allocate(1, 1, 10.0f);
  gb::DELC.allocate(1, 1, 10.0f);
  auto& c = kv::kv4n_control;
  c.NODES = 3;
  c.NSPEC = 1;
  c.PKGON[kv::VST] = -1;
  auto& a = kv::kv4n_arrays;
  a.CONC.allocate(1, 3, 1, 1, 2.0f);
  a.DZ.allocate(1, 1, 1, 1, 1, 3, 10.0f);
  auto& f = kv::kv4n_flow;
  f.THKSAT.allocate(1, 1, 1, 1, 1, 3, 10.0f);
  f.THKSAT(1, 1, 2) = 2.0f;
  f.THKSAT(1, 1, 3) = -111.0f;
  auto& v = kv::kv4n_vst;
  v.WCONT.allocate(1, 1, 1, 1, 1, 3, 0.25f);
  v.SATIND.allocate(1, 1, 1, 1, 1, 3, 0.0f);
  v.SATIND(1, 1, 1) = 1.0f;
  auto& clk = kv::kv4n_clock;
  clk.ISPEC = 1;
  clk.TREND = 3.0f;
  KV4N_BTN_BUDGET();
  clk.TREND = 3.5f;  // not a whole time: no mass record
  KV4N_BTN_BUDGET();
  plat::close_all_units();
  const auto rec = test_support::lines_of(dir.get("fort.3301"));
  ASSERT_EQ(rec.size(), 1u);
  std::istringstream in(rec[0]);
  double t = 0.0, below = 0.0, above = 0.0;
  in >> t >> below >> above;
  EXPECT_DOUBLE_EQ(t, 3.0);
  EXPECT_NEAR(below, 0.6, 1e-6);
  EXPECT_NEAR(above, 0.9, 1e-6);
  // No budget listing without the print flag; the grid file has both calls' grids.
  EXPECT_FALSE(std::filesystem::exists(dir.file("fort.8499")));
  EXPECT_EQ(dir.get("zt_output_no3grid"), "     2.00000000\n\n     2.00000000\n\n");
}
