// One day of the HRUs' decision tables and schedules: 10,000 HRUs, each running a table of
// 6 conditions, 4 alternatives and 6 actions (fertilizer, tillage, curve-number change,
// pesticide, harvest and planting with their limits) beside a schedule of dated operations.
// The executor must not allocate; the counter reports allocations per day.
#include <benchmark/benchmark.h>

#include "support/allocation_counter.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_allocate.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "hru/soil_profile.h"
#include "input/basin_module.h"
#include "input/chem_db.h"
#include "input/mgt_db.h"
#include "input/mgt_sched_db.h"
#include "input/plant_db.h"
#include "input/soil_db.h"
#include "management/decision_table_module.h"
#include "management/dtbl_counters.h"
#include "management/mgt_schedule.h"
#include "objects/objects_module.h"
#include "plant/plant_init.h"
#include "plant/plant_module.h"

namespace {

// Builds a complete in-memory watershed without input files, then times one pass of decision
// tables followed by schedules over its HRUs. The databases hold one usable entry each, at index
// 1, and all HRUs refer to the same soil, plant community, schedule and table. The order matters:
// counts come before the allocations, the soil and plant databases before the set-up routines that
// work from them, and the table and schedule before hru_dtbl_alloc. The timed loop does not
// rebuild anything, so the state of the HRUs carries over from one iteration to the next.
void build(int n) {
  reset_all_modules();
  time_module::ndays = time_module::ndays_noleap;
  object_counts_module::object_counts.hru = n;
  hru_allocate();
  hru_module_allocate();
  auto& sdb = db_module::soildb;
  sdb.allocate(0, 1);
  sdb(1).nly = 3;
  sdb(1).zmx = 1500.f;
  sdb(1).ly.allocate(1, 3);
  // Depths are cumulative from the surface, so they must increase; the last one equals zmx.
  const float z[3] = {200.f, 600.f, 1500.f};
  for (int i = 1; i <= 3; ++i) {
    auto& l = sdb(1).ly(i);
    l.z = z[i - 1];
    l.bd = 1.4f;
    l.awc = 0.15f;
    l.clay = 20.f;
    l.sand = 40.f;
    l.silt = 40.f;
    l.cbn = 1.5f;
  }
  objects_module::spatial_object.allocate(1, n);
  for (int j = 1; j <= n; ++j) {
    auto& h = hru_module::hru(j);
    h.db.soil = 1;
    // HRU j is tied to spatial object j, which works because the object table is allocated from 1
    // to n, with HRUs only.
    h.obj_no = j;
    h.area_ha = 10.f;
    h.slope = 0.05f;
    h.slope_len = 50.f;
    h.mgt_ops = 1;
  }
  // Needs the soil database and each HRU's soil index, both filled above; the nutrient
  // initialization of each HRU follows it.
  soil_profile_setup();
  plant_hru_arrays_allocate();
  for (int j = 1; j <= n; ++j) {
    soil_nutrient_init(j, 1);
  }
  db_module::plant_db.allocate(0, 1);
  db_module::plant_db(1).name = "corn";
  auto& coms = db_module::plant_communities;
  coms.allocate(0, 1);
  coms(1).name = "corn";
  coms(1).plant_count = 1;
  coms(1).plants.allocate(1, 1);
  coms(1).plants(1).name = "corn";
  coms(1).plants(1).db_index = 1;
  for (int j = 1; j <= n; ++j) {
    // Selects community 1, whose single plant points to plant_db(1) through db_index, so both must
    // be filled before plant_community_init runs.
    hru_module::hru(j).plant_cov = 1;
    int zero = 0, jj = j;
    plant_community_init(zero, jj);
  }
  db_module::fertdb.allocate(0, 1);
  db_module::fertdb(1).name = "urea";
  db_module::fertdb(1).fminn = 0.46f;
  db_module::tillage_db.allocate(0, 1);
  db_module::tillage_db(1).name = "disk";
  db_module::tillage_db(1).mix_eff = 0.5f;
  db_module::tillage_db(1).mix_depth = 100.f;
  db_module::harvest_db.allocate(0, 1);
  db_module::harvest_db(1).harv_type = "biomass";
  db_module::harvest_db(1).biomass_frac = 0.5f;
  db_module::harvest_db(1).harv_eff = 0.9f;
  db_module::chem_app_db.allocate(0, 1);
  db_module::chem_app_db(1).surf_frac = 0.7f;

  using decision_table_module::lum_dtbls;
  lum_dtbls.allocate(0, 1);
  auto& d = lum_dtbls(1);
  d.name = "auto_mgt";
  d.num_conds = 6;
  d.num_alts = 4;
  d.num_acts = 6;
  d.conds.allocate(1, 6);
  // Every entry starts as "-" and none is changed here; the conditions themselves also keep their
  // default contents.
  d.alt_entries.allocate(1, 6, 1, 4, plat::Chr<25>("-"));
  d.acts.allocate(1, 6);
  d.act_outcomes.allocate(1, 6, 1, 4, plat::Chr<1>("n"));
  d.alt_hit.allocate(1, 4, plat::Chr<1>("n"));
  // Alternatives 2 and 4 start as hits, 1 and 3 as misses.
  d.alt_hit(2) = "y";
  d.alt_hit(4) = "y";
  d.act_index.allocate(1, 6, 1);
  d.act_index2.allocate(1, 6, 1);
  const char* types[6] = {"fertilize", "till", "cn_update", "pest_apply", "harvest", "plant"};
  for (int ia = 1; ia <= 6; ++ia) {
    d.acts(ia).act_type = types[ia - 1];
    // Action 3, the curve-number update, takes "pctchg" with a constant of 1; the others name
    // "corn" and use 50.
    d.acts(ia).option = ia == 3 ? "pctchg" : "corn";
    d.acts(ia).const1 = ia == 3 ? 1.f : 50.f;
    d.acts(ia).const2 = 2.f;
    // The outcomes form a checkerboard: alternatives 2 and 4 select the even actions (till,
    // pest_apply, plant), alternatives 1 and 3 the odd ones (fertilize, cn_update, harvest).
    for (int ial = 1; ial <= 4; ++ial) d.act_outcomes(ia, ial) = (ia + ial) % 2 == 0 ? "y" : "n";
  }
  auto& sc = db_module::sched;
  sc.allocate(0, 1);
  auto& s = sc(1);
  s.op_count = 4;
  s.ops.allocate(1, 4);
  const char* codes[4] = {"fert", "till", "plnt", "harv"};
  for (int k = 1; k <= 4; ++k) {
    s.ops(k).op_code = codes[k - 1];
    // Operations fall on the 15th of April, May, June and July, in the order of the codes.
    s.ops(k).month = 3 + k;
    s.ops(k).day = 15;
    s.ops(k).option_name = "corn";
    s.ops(k).option_index = 1;
    s.ops(k).value = 50.f;
  }
  s.auto_count = 1;
  s.auto_names.allocate(1, 1);
  // This is the name given to lum_dtbls(1) above; keep the two spellings equal. The table index
  // beside it starts at 0.
  s.auto_names(1) = "auto_mgt";
  s.auto_tables.allocate(1, 1, 0);
  hru_dtbl_alloc();
  auto& t = time_module::sim_time;
  t.yr = 2001;
  t.mon = 4;
  t.day = 15;
  // Day 105 is April 15 of a 365-day year (31 + 28 + 31 + 15), the date of the "fert" operation.
  // The loop never advances the date, so each iteration repeats this day.
  t.jday = 105;
}

void BM_DecisionTablesAndScheduleDay(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  build(n);
  long alloc = 0;
  long days = 0;
  for (auto _ : state) {
    // The count is taken around the HRU loop alone, which keeps the allocations made by build out
    // of the result.
    const long a0 = bench_support::allocation_count();
    for (int j = 1; j <= n; ++j) {
      hru_dtbl_day(j);
      mgt_schedule_step(j);
    }
    alloc += bench_support::allocation_count() - a0;
    ++days;
  }
  // The guard avoids a division by zero if no day was run.
  state.counters["allocations_per_day"] = static_cast<double>(alloc) / static_cast<double>(days > 0 ? days : 1);
}
BENCHMARK(BM_DecisionTablesAndScheduleDay)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
