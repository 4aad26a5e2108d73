// The vk-channel output pass of one day over 10,000 channels, each sending its water down three
// outflow links (read from a generated connection file): the daily morphology and channel lines
// in text and csv form, alone and together with the day's hydrograph-link lines (hydout of every
// link and hydin of every receiving link); and the flow-duration curves of the same channels
// over a whole run of ten years. One iteration is one day of the output pass, or the ten years
// of the curves.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/module_reset.h"
#include "control/sim_clock.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "output/routing/routing_output_files.h"
#include "output/routing/routing_output_writers.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "water_bodies/vk_channel_module.h"

namespace {

constexpr int channels = 10000;

struct BenchDir {
  std::filesystem::path dir, old;
  BenchDir() {
    dir = std::filesystem::temp_directory_path() / ("plov_vk_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
  }
  ~BenchDir() {
    plat::close_all_units();
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
  }
};

// n channels, channel i draining to channels i+1, i+2 and i+3 (as far as they exist).
void build_channels(int n, int years) {
  {
    std::ofstream f("chandeg.con");
    f << "generated channels\nNUMB NAME GISID AREA LAT LONG ELEV CELL WST CONST OVER RULE SRC_TOT\n";
    const char* frac[3] = {"0.5", "0.3", "0.2"};
    for (int i = 1; i <= n; ++i) {
      int links = 0;
      while (links < 3 && i + links + 1 <= n) ++links;
      f << i << " cha" << i << " " << 100000 + i << " 12.5 45 -93 250 1 sta 0 0 null " << links;
      for (int k = 0; k < links; ++k) f << " vkc " << i + k + 1 << " tot " << frac[k];
      f << "\n";
    }
  }
  plat::close_all_units();
  reset_all_modules();
  auto& oc = object_counts_module::object_counts;
  oc.chandeg = n;
  oc.objs = n;
  auto& t = time_module::sim_time;
  t.step = 1;
  t.nbyr = years;
  t.yr = t.yr_start = 2001;
  t.yr_end = 2000 + years;
  t.yr_count = 1;
  t.jday = 1;
  basin_module::basin_parameters.subday_days = 2;
  plat::open_unit(plat::FILES_OUT_UNIT, "files_out.out", plat::output_options());
  plat::open_unit(9001, "diagnostics.out", plat::output_options());
  plat::open_unit(9004, "area_calc.out", plat::output_options());
  hyd_connect();
  vk_channel_module::vk_channel_records_ensure(n);
}

// Day records holding values of every magnitude a line shows.
void fill_day_records(int n) {
  using namespace vk_channel_module;
  for (int i = 1; i <= n; ++i) {
    const float s = static_cast<float>(i % 97 + 1);
    auto* in = &ch_in_d(i).flo;
    auto* out = &ch_outflow_d(i).flo;
    auto* st = &ch_stor(i).flo;
    for (int k = 0; k < 18; ++k) {
      in[k] = s * 0.37f * static_cast<float>(k + 1);
      out[k] = s * 1.0e-3f * static_cast<float>(k + 1);
      st[k] = s * 123.4f * static_cast<float>(k + 1);
    }
    ch_wat_d(i) = {0.75f * s, 6837.4f, 376.4f, 0.0f};
    for (int k = 1; k <= 26; ++k) ch_morph_d(i)(k) = s * static_cast<float>(k) * 0.01f;
    objects_module::spatial_object(i).hd(1).flo = 86400.0f * s;
  }
}

// An ordinary mid-month printed day: the day lines are due, no period ends.
void mid_month_day() {
  auto& t = time_module::sim_time;
  t.jday = 15;
  t.day_start = 1;
  time_module::ndays = month_end_days(t.yr);
  jday_to_mon_day(t.jday, t.mon, t.day);
  t.end_mon = t.end_yr = t.end_sim = 0;
  auto& pc = basin_module::basin_print_codes;
  pc.window_on = "y";
  pc.interval = pc.interval_counter = 1;
}

void BM_VkChannelDailyLines(benchmark::State& state) {
  const bool links = state.range(0) != 0;
  BenchDir d;
  build_channels(channels, 1);
  auto& pc = basin_module::basin_print_codes;
  pc.csv = "y";
  pc.channel_vk = {"y", "y", "y", "y"};
  if (links) pc.hyd = {"y", "y", "y", "y"};
  open_vk_channel_outputs();
  open_hyd_outputs();
  fill_day_records(channels);
  mid_month_day();
  for (auto _ : state) {
    for (int i = 1; i <= channels; ++i) {
      write_vk_chanmorph_outputs(i);
      write_vk_channel_outputs(i);
    }
    if (links) {
      for (int i = 1; i <= channels; ++i) {
        auto& o = objects_module::spatial_object(i);
        for (int k = 1; k <= o.src_tot; ++k) {
          const auto h = hydrograph_module::hyd_mult_const(o.frac_out(k), o.hd(o.ihtyp_out(k)));
          write_hydout_outputs(o, k, h);
        }
      }
      write_hydin_outputs();
    }
  }
  plat::flush_all_units();
  state.counters["channels"] = channels;
  state.counters["links"] = links ? 3.0 * channels : 0.0;
}

// With curve = 0 the pass sets the outflows alone: the part of the time that is not the curves'.
void BM_VkFlowDurationRun(benchmark::State& state) {
  const int years = static_cast<int>(state.range(0));
  const bool curve = state.range(1) != 0;
  BenchDir d;
  build_channels(channels, years);
  basin_module::basin_print_codes.fdc = "y";
  open_basin_routing_outputs();
  fill_day_records(channels);
  auto& t = time_module::sim_time;
  for (auto _ : state) {
    t.day_start = 1;
    for (int y = 1; y <= years; ++y) {
      t.yr_count = y;
      t.yr = 2000 + y;
      const int last = is_leap_year(t.yr) ? 366 : 365;
      for (t.jday = 1; t.jday <= last; ++t.jday) {
        t.end_yr = t.jday == last ? 1 : 0;
        t.end_sim = t.end_yr == 1 && y == years ? 1 : 0;
        for (int i = 1; i <= channels; ++i) {
          auto& o = objects_module::spatial_object(i);
          o.hd(1).flo = static_cast<float>((t.jday * 7919 + i * 104729) % 10007);
          if (curve) write_flow_duration_output(o);
          benchmark::DoNotOptimize(o.hd(1).flo);
        }
      }
    }
  }
  plat::flush_all_units();
  state.counters["channel_years"] = static_cast<double>(channels) * years;
}

}  // namespace

BENCHMARK(BM_VkChannelDailyLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VkFlowDurationRun)->Args({10, 0})->Args({10, 1})->Unit(benchmark::kMillisecond)->Iterations(3);
