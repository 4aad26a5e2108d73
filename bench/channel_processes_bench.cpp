// One day of many chandeg channels through the processes of the channel steps: the sub-daily
// Muskingum routing with its flood plain and the sub-daily erosion at 24 time steps a day,
// and the in-stream water quality with one pesticide of the default step. One iteration runs
// every channel once. The counter allocs_per_day counts the heap allocations of the day's
// steps (it must stay 0).

#include <benchmark/benchmark.h>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "control/module_reset.h"
#include "control/time_module.h"
#include "input/channel_db.h"
#include "input/chem_db.h"
#include "objects/objects_module.h"
#include "water_bodies/ch_pesticide_module.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/channel_rating.h"
#include "water_bodies/channel_subdaily_erosion.h"
#include "water_bodies/channel_subdaily_routing.h"
#include "water_bodies/vk_channel_module.h"
#include "support/allocation_counter.h"

namespace vkm = vk_channel_module;

namespace {

// The channels' day record, as the day's pass of the command loop holds it.
vk_channel_module::CHANNEL_DAY channel_day;

// n channels of 3 to 12 m width, one object each, with a station of summer weather; the
// day's inflow varies from channel to channel and arrives as a storm in the morning.
void set_up(int n, int steps, int npest) {
  reset_all_modules();
  auto& t = time_module::sim_time;
  t.step = steps;
  t.dtm = 1440.0f / static_cast<float>(steps);
  auto& cat = constituent_mass_module::constituent_catalog;
  cat.pest_list.num = npest;
  cat.total = npest;
  if (npest > 0) {
    cat.pest_list.names.allocate(1, npest);
    cat.pest_list.db_index.allocate(1, npest, 1);
    db_module::pestdb.allocate(0, 1);
    db_module::pestcp.allocate(0, 1);
    auto& p = db_module::pestdb(1);
    p.koc = 300.0f;
    p.solub = 50.0f;
    p.mol_wt = 200.0f;
    p.aq_volat = 0.05f;
    p.aq_settle = 0.3f;
    p.aq_resus = 0.01f;
    p.ben_act_dep = 0.05f;
    p.ben_bury = 0.002f;
    db_module::pestcp(1).aq = 0.9f;
    db_module::pestcp(1).ben = 0.99f;
  }
  constituent_mass_module::cs_work_records_allocate();
  vkm::vk_channel_records_ensure(n);
  channel_day.cs_in_work = constituent_mass_module::cs_mass_zero_record();
  channel_day.cs_out_work = constituent_mass_module::cs_mass_zero_record();
  db_module::ch_nut.allocate(0, 1);
  climate_module::wst.allocate(0, 1);
  auto& w = climate_module::wst(1).weather;
  w.tave = 22.0f;
  w.solar = 25.0f;
  w.day_length = 14.0f;
  w.pet = 5.0f;
  w.precip = 2.0f;
  auto& so = objects_module::spatial_object;
  so.allocate(1, n);
  for (int i = 1; i <= n; ++i) {
    auto& ch = vkm::vk_ch(i);
    ch.chw = 3.0f + static_cast<float>(i % 10);
    ch.chd = 0.5f + 0.1f * static_cast<float>(i % 7);
    ch.chs = 0.0005f + 0.0001f * static_cast<float>(i % 5);
    ch.chl = 0.5f + 0.2f * static_cast<float>(i % 11);
    ch.chn = 0.04f;
    ch.chk = 2.0f;
    ch.chss = 2.0f;
    ch.fps = 0.001f;
    ch.fpn = 0.1f;
    ch.cov = 0.2f;
    ch.d50 = 3.0f;
    ch.ch_clay = 20.0f;
    ch.ch_bd = 1.4f;
    ch.cherod = 0.001f;
    ch.carbon = 0.04f;
    rating_table_build(i);
    vk_channel_muskingum_init(i);
    auto& o = so(i);
    o.num = i;
    o.wst = 1;
    o.area_ha = 500.0f;
    o.hin.flo = 2.0e4f + 5.0e3f * static_cast<float>(i % 13);
    o.hin.sed = 1.0f;
    o.hin.no3 = 20.0f;
    o.hin.orgn = 10.0f;
    o.hin.solp = 2.0f;
    o.hin.cbod = 30.0f;
    o.hin.dox = 50.0f;
    o.hin.chla = 0.5f;
    o.hin_sub.allocate(1, steps, 0.0f);
    for (int s = 1; s <= steps; ++s) o.hin_sub(s) = o.hin.flo * (s >= 6 && s <= 11 ? 0.1f : 0.4f / (steps - 6));
    o.hyd_flo.allocate(1, 2, 1, steps, 0.0f);
    if (npest > 0) vkm::ch_water(i).pest(1) = 0.01f;
  }
}

void BM_ChannelSubdailyDay(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int steps = static_cast<int>(state.range(1));
  set_up(n, steps, 0);
  auto run_day = [&] {
    for (int i = 1; i <= n; ++i) {
      channel_day.ich = i;
      channel_day.iob = i;
      channel_day.ht_in = objects_module::spatial_object(i).hin;
      vk_channel_route_subday(channel_day);
      vk_channel_erosion_subday(channel_day, steps);
    }
  };
  run_day();
  long allocated = 0;
  long days = 0;
  for (auto _ : state) {
    const long before = bench_support::allocation_count();
    run_day();
    allocated += bench_support::allocation_count() - before;
    ++days;
    benchmark::DoNotOptimize(vkm::tot_stor(n).flo);
  }
  state.counters["channels"] = n;
  state.counters["allocs_per_day"] = days > 0 ? static_cast<double>(allocated) / static_cast<double>(days) : 0.0;
  if (allocated > 0) state.SkipWithError("the sub-daily channel step allocated memory");
  reset_all_modules();
}

void BM_ChannelQualityDay(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int npest = static_cast<int>(state.range(1));
  set_up(n, 1, npest);
  auto run_day = [&] {
    for (int i = 1; i <= n; ++i) {
      const auto& o = objects_module::spatial_object(i);
      channel_day.ich = i;
      channel_day.iwst_ch = 1;
      channel_day.inut = 1;
      channel_day.ht_in = o.hin;
      channel_day.ht_in_conc = o.hin;
      hydrograph_module::hyd_mass_to_conc(channel_day.ht_in_conc);
      channel_day.ht_out = hydrograph_module::hyd_zero;
      channel_day.ht_out.flo = o.hin.flo;
      channel_day.rttime = 4.0f + static_cast<float>(i % 20);
      channel_day.rchdep = 0.3f + 0.05f * static_cast<float>(i % 9);
      channel_day.sfc_area = vkm::vk_ch(i).chw * vkm::vk_ch(i).chl;
      channel_water_quality(channel_day);
      if (npest > 0) {
        channel_day.cs_in_work.pest(1) = 0.02f;
        channel_pesticide_step(channel_day);
        if (auto& pest_d = ch_pesticide_module::ch_pest_d; pest_d.in_bounds(channel_day.ich))
          channel_pesticide_balance(channel_day, pest_d(channel_day.ich));
      }
    }
  };
  run_day();
  long allocated = 0;
  long days = 0;
  for (auto _ : state) {
    const long before = bench_support::allocation_count();
    run_day();
    allocated += bench_support::allocation_count() - before;
    ++days;
    benchmark::DoNotOptimize(channel_day.ht_out.no3);
  }
  state.counters["channels"] = n;
  state.counters["allocs_per_day"] = days > 0 ? static_cast<double>(allocated) / static_cast<double>(days) : 0.0;
  if (allocated > 0) state.SkipWithError("the channel water-quality and pesticide steps allocated memory");
  reset_all_modules();
}

}  // namespace

// 10,000 channels at 24 time steps a day and at one; 1,000 channels at 24.
BENCHMARK(BM_ChannelSubdailyDay)->Args({10000, 24})->Args({10000, 1})->Args({1000, 24})->Unit(benchmark::kMillisecond);
// 10,000 channels with water quality and one pesticide, and with water quality alone.
BENCHMARK(BM_ChannelQualityDay)->Args({10000, 1})->Args({10000, 0})->Unit(benchmark::kMillisecond);
