// One day of 10,000 HRUs with five soil layers and no constituents, process step by process
// step: the morning reset of all HRUs, the per-HRU reset, the curve number and runoff of the
// day, snow and potential evapotranspiration, its split with the soil temperature, the
// soil-water routing, cover factor, sediment and the runoff lags, nitrate moved with the soil
// water, the lateral and tile lag, and the whole daily driver. One iteration runs the step for every HRU.

#include <benchmark/benchmark.h>

#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_allocate.h"
#include "hru/hru_daily.h"
#include "hru/hru_daily_zero.h"
#include "hru/et_split.h"
#include "hru/hru_lag_practices.h"
#include "hru/hru_module.h"
#include "hru/hru_runoff.h"
#include "hru/no3_soil_water.h"
#include "hru/pet.h"
#include "hru/snow.h"
#include "hru/soil_water_routing.h"
#include "hru/soil_module.h"
#include "hru/soil_temperature.h"
#include "hru/surface_runoff.h"
#include "objects/objects_module.h"

namespace {

// Times single steps of the daily HRU calculation on synthetic soils. build_hrus fills the shared
// hru and soil module arrays once per benchmark run, then over_hrus calls the given step for HRUs
// 1 to nhru in each iteration, handing it a freshly begun day record. A step reads its inputs from
// that record and from the module arrays, so each benchmark first sets the fields its step needs.
// The module arrays are not rebuilt between iterations, so whatever a step changes there is the
// starting point of the next one.
constexpr int nhru = 10000;
constexpr int nly = 5;

// The order matters: the reset comes first because it would wipe later settings, and the HRU count
// is set before the allocation calls, which take no size argument.
void build_hrus() {
  reset_all_modules();
  time_module::sim_time.step = 1;
  object_counts_module::object_counts.hru = nhru;
  hru_allocate();
  hru_module_allocate();
  objects_module::spatial_object.allocate(1, nhru);
  for (int j = 1; j <= nhru; ++j) {
    auto& h = hru_module::hru(j);
    h.obj_no = j;
    h.area_ha = 10.0f;
    h.slope = 0.03f;
    h.lat_len = 50.0f;
    h.lat_ttime = 0.4f;
    h.perco_lim = 0.3f;
    hru_module::tconc(j) = 1.5f;
    hru_module::cn_retention(j) = 150.0f;
    hru_module::cn_shape(1, j) = 5.0f;
    hru_module::cn_shape(2, j) = 0.02f;
    auto& s = soil_module::soil(j);
    s.nly = nly;
    s.phys.allocate(1, nly);
    s.ly.allocate(1, nly);
    for (int k = 1; k <= nly; ++k) {
      auto& p = s.phys(k);
      p.z = 200.0f * static_cast<float>(k);
      p.thick = 200.0f;
      p.fc = 60.0f;
      p.ul = 90.0f;
      // The remainder spreads the storage from 70 to 89, above fc (60) and below ul (90) in every
      // layer. For HRU 1 the layers hold 72, 73, 74, 75 and 76, so s.sw grows by 370, while sumfc
      // grows by 300 and sumul by 450.
      p.st = 70.0f + static_cast<float>((j + k) % 20);
      p.k = 12.0f;
      p.tmp = 8.0f;
      s.sumfc += p.fc;
      s.sumul += p.ul;
      s.sw += p.st;
    }
    s.zmx = s.phys(nly).z;
  }
}

template <class F>
void over_hrus(benchmark::State& state, F step) {
  build_hrus();
  hru_module::HRU_DAY day;  // the HRU's day record, as hru_daily holds it
  for (auto _ : state) {
    for (int j = 1; j <= nhru; ++j) {
      // This runs inside the timed loop, so its cost is part of every result obtained through
      // over_hrus.
      hru_module::hru_day_begin(day, j, 0.0f);
      step(day);
    }
    // Makes the compiler treat the module arrays as read here, so that the stores of the steps are
    // not dropped.
    benchmark::ClobberMemory();
  }
  // A plain count, not a rate: an iteration of 1 ms means 100 ns per HRU.
  state.counters["hrus"] = nhru;
}

// Does not use over_hrus, because one call takes no HRU number and covers them all; no day record
// is begun in the timing.
void BM_hru_daily_zero(benchmark::State& state) {
  build_hrus();
  for (auto _ : state) {
    hru_daily_zero();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_hru_daily_zero)->Unit(benchmark::kMillisecond);

void BM_hru_day_reset(benchmark::State& state) {
  over_hrus(state, [](hru_module::HRU_DAY& day) { hru_day_reset(day); });
}
BENCHMARK(BM_hru_day_reset)->Unit(benchmark::kMillisecond);

void BM_cn_runoff(benchmark::State& state) {
  over_hrus(state, [](hru_module::HRU_DAY& day) {
    hru_cn_of_day(day);
    day.precip_net = 35.0f;
    hru_cn_runoff(day);
    // Hands the generated runoff from the module array to the day record before the peak rate is
    // computed.
    day.surq_out = hru_module::surq_gen(day.ihru);
    hru_peak_rate(day);
  });
}
BENCHMARK(BM_cn_runoff)->Unit(benchmark::kMillisecond);

void BM_soil_water_route(benchmark::State& state) {
  over_hrus(state, [](hru_module::HRU_DAY& day) {
    day.infiltration = 20.0f;
    soil_water_route(day);
  });
}
BENCHMARK(BM_soil_water_route)->Unit(benchmark::kMillisecond);

void BM_snow_and_pet(benchmark::State& state) {
  over_hrus(state, [](hru_module::HRU_DAY& day) {
    // The mean lies below zero and the maximum above it.
    day.w.tave = -2.0f;
    day.w.tmax = 3.0f;
    day.w.solar = 12.0f;
    day.w.solar_max = 20.0f;
    day.w.rhum = 0.7f;
    day.precip_net = 5.0f;
    snow_step(day);
    pet_step(day);
  });
}
BENCHMARK(BM_snow_and_pet)->Unit(benchmark::kMillisecond);

void BM_lat_tile_lag(benchmark::State& state) {
  over_hrus(state, [](hru_module::HRU_DAY& day) { hru_lat_tile_lag(day); });
}
BENCHMARK(BM_lat_tile_lag)->Unit(benchmark::kMillisecond);

void BM_et_split_and_soil_temperature(benchmark::State& state) {
  over_hrus(state, [](hru_module::HRU_DAY& day) {
    day.pet = 4.0f;
    day.w.tave = 12.0f;
    // Maximum and minimum average to the mean set above: (18 + 6) / 2 = 12.
    day.w.tmax = 18.0f;
    day.w.tmin = 6.0f;
    day.w.solar = 15.0f;
    soil_temperature(day, 0);  // no weather generator
    et_split(day);
  });
}
BENCHMARK(BM_et_split_and_soil_temperature)->Unit(benchmark::kMillisecond);

void BM_erosion_and_lags(benchmark::State& state) {
  over_hrus(state, [](hru_module::HRU_DAY& day) {
    const int j = day.ihru;
    hru_module::surq_gen(j) = 5.0f;
    day.peak_r = 0.5f;
    hru_module::surlag_coef(j) = 0.8f;
    cover_factor(day);
    musle_sediment(day);
    sed_nutrient_lag(day);
    surq_lag(day);
  });
}
BENCHMARK(BM_erosion_and_lags)->Unit(benchmark::kMillisecond);

void BM_no3_with_soil_water(benchmark::State& state) {
  // One array with bounds 1 to nly, matching the soil layers, is shared by all HRUs through the
  // reference capture; m is made anew for each call.
  plat::Array1<float> no3(1, nly, 20.0f);
  over_hrus(state, [&no3](hru_module::HRU_DAY& day) {
    const int j = day.ihru;
    NO3_WATER_MOVE m;
    m.surq = 5.0f;
    m.nperco = 0.2f;
    no3_move_layers(soil_module::soil(j), no3, m);
  });
}
BENCHMARK(BM_no3_with_soil_water)->Unit(benchmark::kMillisecond);

void BM_hru_daily(benchmark::State& state) {
  // Only the HRU number is taken from the shared record.
  over_hrus(state, [](hru_module::HRU_DAY& day) { hru_daily(day.ihru); });
}
BENCHMARK(BM_hru_daily)->Unit(benchmark::kMillisecond);

}  // namespace
