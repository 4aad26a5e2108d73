// Unsaturated-zone package over two stress periods and with columns that drop out: a column
// switched off by the second period leaves the other columns' waves where they were, a steady
// period after a transient one changes no storage, and a column that is not computed in a step
// writes zero cell-by-cell values; on the flow-package test grid (4 columns, 3 rows, 2 layers;
// top 20, bottoms 10 and 0; heads 15; THTS 0.35, THTR 0.15 from the specific yield).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "platform/format.h"
#include "platform/units.h"
#include "support/test_folder.h"

namespace {

namespace gb = karstel_grid_block;
namespace uz = uzf_column_state;

constexpr int PERIODS_UZF_UNIT = 45;

// Columns (2,2), (3,2), (4,2) and (2,3) take part, each with its own infiltration rate.
const char* const PERIODS_EXTENT = "INTERNAL 1 (FREE) -1\n0 0 0 0\n0 1 1 1\n0 1 0 0\n";
const char* const PERIODS_RATES = "INTERNAL 1 (FREE) -1\n0 0 0 0\n0 0.05 0.02 0.08\n0 0.03 0 0\n";
struct PeriodCell {
  int j, i;
};
const PeriodCell PERIODS_COLUMNS[] = {{2, 2}, {3, 2}, {4, 2}, {2, 3}};

// A run folder with two stress periods (the second transient or steady), a UZF file written by
// the test and layer-1 heads at head; set-up, then the first period's input.
struct TwoPeriods {
  flow_test::FlowRun run{"flow_lpf"};
  TwoPeriods(const std::string& uzf_text, bool second_steady, double head = 15.0) {
    run.replace("dis.txt", "2 3 4 1 4 2", "2 3 4 2 4 2");
    run.replace("dis.txt", "1.0 1 1.0 TR\n",
                std::string("1.0 1 1.0 TR\n1.0 1 1.0 ") + (second_steady ? "SS" : "TR") + "\n");
    run.put("uzf.txt", uzf_text);
    run.replace("karstel.nam", "LPF   11  lpf.txt\n",
                "LPF   11  lpf.txt\nDATA  45  uzf.txt\nDATA(BINARY)  41  uzcbc.bin  REPLACE\n");
    if (run.setup() != -1) throw std::runtime_error("the basic set-up stopped");
    int unit = PERIODS_UZF_UNIT;
    GWF2UZF1AR(unit, 0, 11, 0, 0, 1);
    flow_test::set_layer_heads(1, head);
    flow_test::start_first_step();
    GWF2UZF1RP(PERIODS_UZF_UNIT, 1, 0, 1);
  }
  // One converged step of one day in period kper: formulation, then the budget phase.
  static void step(int kper, int kstp) {
    gb::DELT = 1.0f;
    GWF2UZF1FM(kper, kstp, 1, 0, 0, 0, 0, 1);
    GWF2UZF1BD(kstp, kper, 0, 0, 1);
  }
};

double column_area(int j, int i) { return static_cast<double>(gb::DELR(j)) * gb::DELC(i); }

// The step's water balance of a routed column: change of storage + recharge + unsaturated ET
// = infiltration x step.
void expect_column_closes(int j, int i, const std::string& where) {
  const double in = uz::UZSURFFLUXOLD(j, i) * column_area(j, i) * gb::DELT;
  EXPECT_NEAR(uz::UZSTORCHG(j, i) + uz::UZRECHVOL(j, i) + uz::UZETCOL(j, i), in, 1e-6 * (1.0 + in))
      << where << " column " << j << " row " << i;
}

// The first column in list order goes dry before the second period (NUZTOP 1): it is switched
// off, and every later column goes on routing its own waves, step after step.
TEST(UzfPeriods, ColumnSwitchedOffLeavesTheOthersTheirWaves) {
  const std::string text = std::string("# four columns\n1 1 0 0 0 0 15 20 0 0.5\n") + PERIODS_EXTENT +
                           "CONSTANT 0.5\nCONSTANT 3.5\nCONSTANT 0.35\nCONSTANT 0.15\n0\n" + PERIODS_RATES + "-1\n";
  TwoPeriods r(text, false);
  for (int s = 1; s <= 3; ++s) {
    TwoPeriods::step(1, s);
    for (const auto& c : PERIODS_COLUMNS) expect_column_closes(c.j, c.i, "period 1 step " + std::to_string(s));
  }
  std::vector<double> stored;
  for (const auto& c : PERIODS_COLUMNS) stored.push_back(uz::UZSTORAGE(c.j, c.i));
  gb::IBOUND(2, 2, 1) = 0;
  GWF2UZF1RP(PERIODS_UZF_UNIT, 2, 0, 1);
  ASSERT_EQ(uz::IUZEXTENT(2, 2), 0);
  for (int s = 1; s <= 3; ++s) {
    TwoPeriods::step(2, s);
    for (int k = 1; k < 4; ++k) {
      const auto& c = PERIODS_COLUMNS[k];
      expect_column_closes(c.j, c.i, "period 2 step " + std::to_string(s));
      // No front has reached the water table yet: the column only gains its infiltration.
      EXPECT_NEAR(uz::UZSTORAGE(c.j, c.i) - stored[k], uz::UZINFRATE(c.j, c.i) * column_area(c.j, c.i) * s,
                  1e-6 * (1.0 + stored[k]))
          << "column " << c.j << " row " << c.i;
    }
  }
  EXPECT_NEAR(uz::UZVOLCUM(1), uz::UZVOLCUM(3) + uz::UZVOLCUM(4), 1e-6 * uz::UZVOLCUM(1));
}

// After a transient period whose fronts are still on their way, a steady period routes nothing:
// no storage change in any column, in the package totals or in the table, and the cumulative
// volumes stay balanced.
TEST(UzfPeriods, SteadyPeriodAfterATransientOneChangesNoStorage) {
  const std::string text = std::string("# four columns\n1 1 0 0 0 0 15 20 0 0.5\n") + PERIODS_EXTENT +
                           "CONSTANT 0.5\nCONSTANT 3.5\nCONSTANT 0.35\nCONSTANT 0.15\n0\n" + PERIODS_RATES + "-1\n";
  TwoPeriods r(text, true);
  for (int s = 1; s <= 2; ++s) TwoPeriods::step(1, s);
  ASSERT_GT(uz::UZSTORCHG(2, 2), 0.0);
  const double stored_change = uz::UZVOLCUM(4);
  GWF2UZF1RP(PERIODS_UZF_UNIT, 2, 0, 1);
  gb::IBUDPRT = 1;
  for (int s = 1; s <= 2; ++s) {
    TwoPeriods::step(2, s);
    for (const auto& c : PERIODS_COLUMNS) {
      EXPECT_EQ(uz::UZSTORCHG(c.j, c.i), 0.0) << "column " << c.j << " row " << c.i;
      EXPECT_NEAR(uz::UZCELLSUM(c.j, c.i, 1), uz::UZCELLSUM(c.j, c.i, 2) + uz::UZCELLSUM(c.j, c.i, 3),
                  1e-6 * (1.0 + uz::UZCELLSUM(c.j, c.i, 1)));
    }
    EXPECT_EQ(uz::UZRATES(4), 0.0);
    EXPECT_EQ(uz::UZVOLCUM(4), stored_change);
    EXPECT_NEAR(uz::UZVOLCUM(1), uz::UZVOLCUM(3) + uz::UZVOLCUM(4), 1e-6 * uz::UZVOLCUM(1));
  }
  plat::close_all_units();
  const std::string listing = r.run.listing();
  const std::size_t table = listing.rfind("STRESS PERIOD    2");
  ASSERT_NE(table, std::string::npos);
  const std::size_t line = listing.find("      STORAGE CHANGE =", table);
  ASSERT_NE(line, std::string::npos);
  const std::string text_line = listing.substr(line, listing.find('\n', line) - line);
  EXPECT_EQ(text_line.substr(text_line.size() - 17), "           0.0000") << text_line;
}

float cell_value(const flow_test::BudgetRecord& rec, int j, int i, int k) {
  return rec.values[static_cast<std::size_t>(((k - 1) * rec.nrow + (i - 1)) * rec.ncol + (j - 1))];
}

// A column whose every layer became inactive (NUZTOP 3) is not computed: its recharge, ground-
// water ET and infiltration records are 0 for the step, the cell-by-cell recharge adds up to the
// package's budget term, and its per-layer terms are cleared.
TEST(UzfPeriods, ColumnNotComputedWritesZeroRecords) {
  // Water table 0.25 below the smoothing elevation: the fronts arrive within the first day; ET
  // of 0.01 down to 3 m; both cell-by-cell units, the full-array one asking for the extra records.
  const std::string text = std::string("# four columns\n3 1 0 1 -41 0 15 20 0 0.5\n") + PERIODS_EXTENT +
                           "CONSTANT 0.5\nCONSTANT 3.5\nCONSTANT 0.35\nCONSTANT 0.15\n0\n" + PERIODS_RATES +
                           "0\nCONSTANT 0.01\n0\nCONSTANT 3.0\n0\nCONSTANT 0.16\n";
  TwoPeriods r(text, false, 19.5);
  gb::ICBCFL = 1;
  TwoPeriods::step(1, 1);
  ASSERT_GT(uz::UZRECHVOL(2, 2), 0.0);
  ASSERT_GT(uz::UZSTORLAY(2, 2, 1), 0.0);
  gb::IBOUND(2, 2, 1) = gb::IBOUND(2, 2, 2) = 0;
  TwoPeriods::step(1, 2);
  const int l = 6;  // column 2, row 2
  for (int k = 1; k <= gb::NLAY; ++k) {
    EXPECT_EQ(uz::UZTRTHETA(k, l), 0.0) << k;
    EXPECT_EQ(uz::UZSTORLAY(2, 2, k), 0.0) << k;
  }
  const float recharge = uz::UZTOTRECH, gwet = uz::UZTOTGWET;
  ASSERT_GT(recharge, 0.0f);
  plat::close_unit(41);
  const auto recs = flow_test::read_budget_records(r.run.get("uzcbc.bin"));
  int checked = 0;
  for (const auto& rec : recs) {
    if (rec.kstp != 2) continue;
    const bool zeroed =
        rec.name == "    UZF RECHARGE" || rec.name == "           GW ET" || rec.name == "    UZF INFILTR.";
    if (!zeroed) continue;
    ++checked;
    EXPECT_EQ(cell_value(rec, 2, 2, 1), 0.0f) << rec.name;
    double sum = 0.0;
    for (float v : rec.values) sum += v;
    if (rec.name == "    UZF RECHARGE") {
      EXPECT_NEAR(sum, recharge, 1e-5 * recharge);
    } else if (rec.name == "           GW ET") {
      EXPECT_NEAR(-sum, gwet, 1e-5 * (1.0 + gwet));
    }
  }
  EXPECT_EQ(checked, 3);
}

}  // namespace

// A residual content given (SPECIFYTHTR) at or above the saturated content leaves a column no
// pore space: that column is switched off with the listing's message, the others take part.
TEST(UzfPeriods, GivenResidualContentAtSaturationSwitchesTheColumnOff) {
  const std::string text = std::string("# four columns\nSPECIFYTHTR\n1 1 0 0 0 0 15 20 0 0.5\n") + PERIODS_EXTENT +
                           "CONSTANT 0.5\nCONSTANT 3.5\nCONSTANT 0.35\n"
                           "INTERNAL 1 (FREE) -1\n0.1 0.1 0.1 0.1\n0.1 0.1 0.35 0.1\n0.1 0.1 0.1 0.1\n"
                           "CONSTANT 0.15\n0\n" +
                           PERIODS_RATES + "-1\n";
  TwoPeriods r(text, false);
  EXPECT_EQ(uz::IUZEXTENT(3, 2), 0);
  for (const PeriodCell& c : {PeriodCell{2, 2}, PeriodCell{4, 2}, PeriodCell{2, 3}}) {
    EXPECT_GT(uz::IUZEXTENT(c.j, c.i), 0) << c.j << " " << c.i;
  }
  EXPECT_NE(r.run.listing().find("SATURATED WATER CONTENT FOR UPPERMOST ACTIVE CELL AT ROW     2, COL.     3 IS LESS THAN "
                                 "OR EQUAL TO RESIDUAL WATER CONTENT-- SETTING UNSATURATED FLOW IN CELL TO INACTIVE"),
            std::string::npos)
      << r.run.listing();
  for (int s = 1; s <= 2; ++s) {
    TwoPeriods::step(1, s);
    for (const PeriodCell& c : {PeriodCell{2, 2}, PeriodCell{4, 2}, PeriodCell{2, 3}})
      expect_column_closes(c.j, c.i, "step " + std::to_string(s));
  }
}
