// The later formulate passes of a time step, and its budget phase, take a column's wave routing
// from an earlier pass when only the water table moved and no wave reaches it: every term they
// form and the state the budget phase leaves must be those of a fresh routing, bit for bit,
// whatever the heads do between the passes. On the flow-package test grid (4 columns, 3 rows,
// land surface 20, heads 15), every column active, after four days of pulsed infiltration
// (fronts and trailing sets down to about 3 m, above the water table 4.75 m down).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "karstel/flow/flow_support.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"

namespace {

namespace gb = karstel_grid_block;
namespace uz = uzf_column_state;

constexpr int KEPT_UZF_UNIT = 45;

// Infiltration of column (j, i) on a day: every third day dry, else 0.02 to 0.08 by column.
float pulse_rate(int day, int i, int j) {
  return (day + i + j) % 3 == 0 ? 0.0f : 0.02f + 0.006f * static_cast<float>((day * 7 + i * 5 + j * 3) % 11);
}

struct PulsedGrid {
  flow_test::FlowRun run{"flow_lpf"};
  // Ks 0.5, epsilon 3.5, THTS 0.35, THTR 0.15 (from the specific yield), a dry start, relief 0.5,
  // 15 trailing waves and 20 sets; with et, evapotranspiration of 0.01 down to 3 m below the
  // smoothing elevation, extinction water content 0.16. The heads of the four days are
  // 15 + history.
  explicit PulsedGrid(bool et, double history = 0.0) {
    run.put("uzf.txt", "# kept routings\n1 1 0 " + std::string(et ? "1" : "0") +
                           " 0 0 15 20 0 0.5\nCONSTANT 1\nCONSTANT 0.5\nCONSTANT 3.5\nCONSTANT 0.35\n"
                           "CONSTANT 0.15\n0\nCONSTANT 0.1\n" +
                           (et ? "0\nCONSTANT 0.01\n0\nCONSTANT 3.0\n0\nCONSTANT 0.16\n" : ""));
    run.replace("karstel.nam", "LPF   11  lpf.txt\n", "LPF   11  lpf.txt\nDATA  45  uzf.txt\n");
    if (run.setup() != -1) throw std::runtime_error("the basic set-up stopped");
    int unit = KEPT_UZF_UNIT;
    GWF2UZF1AR(unit, 0, 11, 0, 0, 1);
    flow_test::start_first_step();
    GWF2UZF1RP(KEPT_UZF_UNIT, 1, 0, 1);
    flow_test::set_layer_heads(1, 15.0 + history);
    for (int day = 1; day <= 4; ++day) {
      infiltrate(day);
      GWF2UZF1FM(1, day, 1, 0, 0, 0, 0, 1);
      karstel_budget_table::NBUDNEXT = 1;
      GWF2UZF1BD(day, 1, 0, 0, 1);
    }
  }
  static void infiltrate(int day) {
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) uz::UZINFRATE(j, i) = pulse_rate(day, i, j);
  }
};

template <class... A>
std::vector<unsigned char> bytes_of(const A&... a) {
  std::vector<unsigned char> b;
  const auto add = [&](const auto& x) {
    const auto* p = reinterpret_cast<const unsigned char*>(x.data());
    b.insert(b.end(), p, p + x.size() * sizeof(*x.data()));
  };
  (add(a), ...);
  return b;
}

// The bytes of every term a formulate pass forms.
std::vector<unsigned char> formed_terms() {
  return bytes_of(gb::RHSIDE, gb::HCOEF, uz::UZREJECTINF, uz::UZSURFLEAK, uz::UZETCOL, uz::EXTWC);
}

// The bytes of the column state a budget phase leaves: the stored waves, the storage, recharge
// and ET terms, the per-layer terms, the cell sums and the package totals.
std::vector<unsigned char> budget_state() {
  return bytes_of(uz::WAVEDEPTH, uz::WAVETHETA, uz::WAVEFLUX, uz::WAVESPEED, uz::IWAVETRAIL, uz::IWAVELEAD,
                  uz::NWAVCOL, uz::UZSTORAGE, uz::UZSTORCHG, uz::UZRECHVOL, uz::UZETLAY, uz::UZSTORLAY,
                  uz::UZTRFLUX, uz::UZTRSTOR, uz::UZTRTHETA, uz::UZRATES, uz::UZVOLCUM, uz::UZCELLSUM,
                  uz::GWETCOL, uz::UZETCOL, uz::UZSURFFLUXOLD, uz::UZHEADOLD);
}

// The terms of the formulate passes of step 5 for the given heads of each pass (layer 1, by
// column and row), the infiltration changed first where given, then the state its budget phase
// leaves (the heads 3 mm above the last pass's); and the routings taken from kept ones.
struct StepPasses {
  std::vector<std::vector<unsigned char>> terms;
  std::vector<unsigned char> budget;
  long kept = 0;
};
StepPasses step_five(const std::vector<std::function<double(int, int)>>& heads,
                  const std::function<void(int)>& change_infiltration, bool fresh) {
  uz::WAVEROUTEFRESH = fresh;
  StepPasses out;
  const long before = uz::WAVEMEMOHITS;
  PulsedGrid::infiltrate(5);
  for (std::size_t p = 0; p < heads.size(); ++p) {
    if (change_infiltration) change_infiltration(static_cast<int>(p));
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j) gb::HNEW(j, i, 1) = heads[p](j, i);
    gb::RHSIDE.fill(0.0);
    gb::HCOEF.fill(0.0);
    GWF2UZF1FM(1, 5, static_cast<int>(p) + 1, 0, 0, 0, 0, 1);
    out.terms.push_back(formed_terms());
  }
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) gb::HNEW(j, i, 1) += 0.003;
  karstel_budget_table::NBUDNEXT = 1;
  GWF2UZF1BD(5, 1, 0, 0, 1);
  out.budget = budget_state();
  out.kept = uz::WAVEMEMOHITS - before;
  uz::WAVEROUTEFRESH = false;
  return out;
}

std::function<double(int, int)> pass_heads(double offset) {
  return [offset](int j, int i) { return 15.0 + offset + 0.01 * ((i * 3 + j) % 4); };
}

// How many columns of the later passes and the budget phase take a kept routing: all of them, not
// all, or either.
enum class KeptTaken { all, not_all, either };

struct KeptCase {
  const char* name;
  std::vector<double> offsets;  // head change of each pass from 15 m
  bool change_infiltration;     // the second pass on sees another rate at column (2, 2)
  KeptTaken taken;
  double history = 0.0;         // head change of the four days before (the stored water table)
};

TEST(UzfKeptRouting, LaterPassesFormTheTermsOfAFreshRouting) {
  const KeptCase cases[] = {
      {"heads still", {0.0, 0.0, 0.0}, false, KeptTaken::all},
      {"heads move by centimetres", {0.0, 0.02, -0.01, 0.005}, false, KeptTaken::all},
      {"water table falls", {0.0, -0.5, -1.5}, false, KeptTaken::all},
      {"water table rises into the fronts", {0.0, 1.0, 2.5, 3.5, 4.4}, false, KeptTaken::either},
      {"water table rises, then falls back", {0.0, 3.5, 0.01}, false, KeptTaken::either},
      {"water table falls, then stands where fronts arrive", {-1.0, 3.0}, false, KeptTaken::not_all, 3.0},
      {"infiltration changes within the step", {0.0, 0.01, 0.02}, true, KeptTaken::not_all},
  };
  for (const bool et : {false, true}) {
    for (const KeptCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (et ? ", ET" : ""));
      std::vector<std::function<double(int, int)>> heads;
      for (const double o : c.offsets) heads.push_back(pass_heads(o));
      const std::function<void(int)> change = [](int pass) {
        if (pass >= 1) uz::UZINFRATE(2, 2) = 0.11f + 0.01f * static_cast<float>(pass);
      };
      // The same model twice: routed afresh at every pass, then with the kept routings.
      const auto passes = [&](bool fresh) {
        PulsedGrid grid(et, c.history);
        return step_five(heads, c.change_infiltration ? change : nullptr, fresh);
      };
      const StepPasses fresh = passes(true);
      EXPECT_EQ(fresh.kept, 0);
      const StepPasses kept = passes(false);
      ASSERT_EQ(kept.terms.size(), fresh.terms.size());
      for (std::size_t p = 0; p < kept.terms.size(); ++p)
        EXPECT_TRUE(kept.terms[p] == fresh.terms[p]) << "pass " << p + 1;
      EXPECT_TRUE(kept.budget == fresh.budget);
      const long later = static_cast<long>(c.offsets.size()) * uz::NUZACTIVE;
      if (c.taken == KeptTaken::all) {
        EXPECT_EQ(kept.kept, later);
      } else if (c.taken == KeptTaken::not_all) {
        EXPECT_LT(kept.kept, later);
      }
    }
  }
}

// The budget phase moves the waves for good: the next step's first pass routes every column
// afresh, and its later passes take the routings it kept.
TEST(UzfKeptRouting, BudgetPhaseStartsTheNextStepAfresh) {
  PulsedGrid grid(false);
  const auto pass = [](int kstp, int kiter) {
    const long before = uz::WAVEMEMOHITS;
    GWF2UZF1FM(1, kstp, kiter, 0, 0, 0, 0, 1);
    return uz::WAVEMEMOHITS - before;
  };
  PulsedGrid::infiltrate(5);
  EXPECT_EQ(pass(5, 1), 0);
  EXPECT_EQ(pass(5, 2), uz::NUZACTIVE);
  karstel_budget_table::NBUDNEXT = 1;
  GWF2UZF1BD(5, 1, 0, 0, 1);
  PulsedGrid::infiltrate(6);
  EXPECT_EQ(pass(6, 1), 0);
  EXPECT_EQ(pass(6, 2), uz::NUZACTIVE);
  // So does anything that calls the package's forgetting after changing stored waves.
  uzf_forget_routing();
  EXPECT_EQ(pass(6, 3), 0);
}

}  // namespace
