// The decision-table condition evaluator over many HRUs: one day of the land-use tables of
// 10,000 HRUs, each table with 6 conditions and 4 alternatives (calendar, soil water against
// field capacity, heat units, plant name and stresses, a uniform-day window), as the HRU driver
// evaluates them. The allocations of the day are counted: the evaluator makes none.
#include <benchmark/benchmark.h>

#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "management/decision_table_module.h"
#include "management/decision_tables.h"
#include "management/dtbl_compare.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "support/allocation_counter.h"

namespace {

namespace dt = decision_table_module;

constexpr int kHrus = 10000;
constexpr int kTables = 4;

// Table k: six conditions, four alternatives.
void make_table(dt::DECISION_TABLE& t, int k) {
  t.name = "lum_" + std::to_string(k);
  t.num_conds = 6;
  t.num_alts = 4;
  t.conds.allocate(1, 6);
  // The first index is the condition and the second the alternative, so one column holds
  // everything an alternative asks for.
  t.alt_entries.allocate(1, 6, 1, 4);
  t.alt_hit.allocate(1, 4);
  t.cond_action.allocate(1, 6, 0);
  // One row per condition, with its entries for the four alternatives at the end. Read down the
  // columns, alternative 1 has entries for jday, soil_water and plant_name_gro, and alternative 4
  // only for phu_plant and w_stress.
  struct C {
    const char* var;
    const char* lv;
    const char* op;
    float lim;
    const char* e[4];
  } conds[6] = {
      {"jday", "null", "-", 120.0f + k, {">=", "<", "-", "-"}},
      {"soil_water", "fc", "*", 0.8f, {"<", "-", ">", "-"}},
      {"phu_plant", "null", "-", 0.5f, {"-", ">", "-", "<"}},
      {"plant_name_gro", "corn", "-", 0.0f, {"=", "-", "=", "-"}},
      {"w_stress", "null", "-", 0.7f, {"-", "-", "<", ">="}},
      {"prob_unif", "null", "-", 160.0f, {"-", "=", "-", "-"}},
  };
  // The table counts from 1 and the plain array from 0, hence the ic - 1 and a - 1 below.
  for (int ic = 1; ic <= 6; ++ic) {
    auto& c = t.conds(ic);
    c.var = conds[ic - 1].var;
    c.ob_type = "hru";
    // Only the sixth condition, prob_unif, carries an object number. Its 100 and its constant 160
    // lie on either side of the day 130 set in build.
    c.ob_num = ic == 6 ? 100 : 0;
    c.limit_var = conds[ic - 1].lv;
    c.limit_op = conds[ic - 1].op;
    c.limit_const = conds[ic - 1].lim;
    for (int a = 1; a <= 4; ++a) t.alt_entries(ic, a) = conds[ic - 1].e[a - 1];
  }
  t.unif_prob = 0.5f;
  // Called last, when all texts, limits and entries of the table are filled in.
  dtbl_resolve(t, "lum.dtl");
}

void build() {
  reset_all_modules();
  object_counts_module::object_counts.hru = kHrus;
  auto& tables = dt::lum_dtbls;
  // Slot 0 exists but stays unfilled; the tables in use are 1 to kTables.
  tables.allocate(0, kTables);
  for (int k = 1; k <= kTables; ++k) make_table(tables(k), k);
  dt::lum_dtbl_count = kTables;

  hru_module::hru.allocate(0, kHrus);
  soil_module::soil.allocate(0, kHrus);
  plant_module::pcom.allocate(1, kHrus);
  organic_mineral_mass_module::pl_mass.allocate(1, kHrus);
  for (int j = 1; j <= kHrus; ++j) {
    auto& s = soil_module::soil(j);
    s.nly = 1;
    s.phys.allocate(1, 1);
    s.ly.allocate(1, 1);
    // Soil water runs from 100 to 149 against a field capacity of 150. The factor 0.8 in the
    // tables puts the limit at 120, so HRUs fall on both sides of it.
    s.sw = 100.0f + static_cast<float>(j % 50);
    s.sumfc = 150.0f;
    auto& pc = plant_module::pcom(j);
    pc.npl = 2;
    pc.pl_name.allocate(1, 2);
    // Every third HRU grows soyb instead of corn, so the comparison with corn comes out both ways.
    pc.pl_name(1) = j % 3 == 0 ? "soyb" : "corn";
    pc.pl_name(2) = "past";
    pc.status.allocate(1, 2);
    pc.stress.allocate(1, 2);
    // Heat units spread from 0 to 0.99 around the limit 0.5, and the water stress value below from
    // 0.6 to 0.9 around 0.7. Only the first plant gets these values.
    pc.status(1).phu_plant = static_cast<float>(j % 100) / 100.0f;
    pc.stress(1).strsw = 0.6f + static_cast<float>(j % 7) / 20.0f;
    pc.auto_ops.allocate(1, 1);
    pc.auto_ops(1).days_act.allocate(1, 1);
  }
  // Tables 1 to 4 have jday limits 121 to 124, so day 130 meets the ">=" of alternative 1 and
  // fails the "<" of alternative 2 in each of them.
  time_module::sim_time.jday = 130;
  time_module::sim_time.day_end_yr = 365;
}

void BM_LandUseConditionsOneDay(benchmark::State& state) {
  build();
  auto& tables = dt::lum_dtbls;
  long allocs = 0;
  long held = 0;
  for (auto _ : state) {
    const long before = bench_support::allocation_count();
    for (int j = 1; j <= kHrus; ++j) {
      // The HRUs take the tables in turn: HRU 1 uses table 2, HRU 3 table 4 and HRU 4 table 1,
      // which gives each table 2,500 HRUs.
      dt::DECISION_TABLE& t = tables(1 + j % kTables);
      // Both are set afresh for each HRU, and ob is a copy, so a change made to them by the call
      // cannot reach the loop counter or the next HRU.
      int ob = j, pos = 1;
      dtbl_conditions(t, ob, pos);
      // Counting the hits of alternative 1 makes the result of each evaluation used, so the work
      // cannot be dropped as dead code.
      held += t.alt_hit(1).c[0] == 'y';
    }
    // Overwritten, not summed, so the counter reports the last iteration's day alone.
    allocs = bench_support::allocation_count() - before;
    benchmark::DoNotOptimize(held);
  }
  state.counters["hrus"] = kHrus;
  state.counters["allocations_per_day"] = static_cast<double>(allocs);
}
BENCHMARK(BM_LandUseConditionsOneDay)->Unit(benchmark::kMillisecond);

}  // namespace
