// The unsaturated-zone package on 10,000 columns (a 100 x 100 layer) with 15 trailing waves and
// 20 wave sets: the water table lies 29.5 m below the smoothing elevation and twenty days of
// infiltration leave fronts moving down every column: after pulses (first argument 1) wetting
// fronts with trailing sets behind them, after a steady rate (0) one front each. Timed: one outer
// iteration's formulate (every column's waves routed on working copies), as the first of a step
// (second argument 1: nothing kept from an earlier pass) and as a later one (0: the heads moved a
// little, as outer iterations move them, the routings kept by the pass before), and one time
// step's budget phase (the waves moved for good, the per-layer terms, no budget files) after a
// formulate pass of the step (second argument 1) and without one (0: nothing kept), with the heap
// allocations of each timed pass counted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "platform/units.h"
#include "support/allocation_counter.h"

namespace {

namespace gb = karstel_grid_block;
namespace uz = uzf_column_state;

constexpr int N = 100;
constexpr int UZF_UNIT = 45;

void put(const std::filesystem::path& dir, const std::string& name, const std::string& text) {
  std::FILE* f = std::fopen((dir / name).c_str(), "w");
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

// Sets the model up in a fresh folder, starts the first step and runs twenty days of
// infiltration: pulses (every third day dry, random rates between) or one random rate per
// column (a single front each).
void set_up(bool pulses) {
  const auto dir = std::filesystem::temp_directory_path() / ("plov_uzf_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  put(dir, "karstel.nam", "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nLPF 11 lpf.txt\nPCG 12 pcg.txt\nUZF 45 uzf.txt\n");
  put(dir, "pcg.txt", "50 30 1\n1.0E-6 1.0E-3 1.0 1 0 0 1.0\n");
  put(dir, "dis.txt", "1 100 100 1 4 2\n0\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 40.0\nCONSTANT 0.0\n1000.0 1000 1.0 TR\n");
  put(dir, "bas.txt", "FREE\nCONSTANT 1\n-999.0\nCONSTANT 10.0\n");
  put(dir, "lpf.txt", "0 -1.0E30 0\n0\n0\n1.0\n0\n0\nCONSTANT 1.0\nCONSTANT 1.0\nCONSTANT 1.0E-5\n");
  put(dir, "uzf.txt",
      "SPECIFYTHTR\n1 1 0 0 0 0 15 20 0 1.0\nCONSTANT 1\nCONSTANT 0.5\nCONSTANT 3.5\nCONSTANT 0.35\n"
      "CONSTANT 0.1\nCONSTANT 0.1\n0\nCONSTANT 0.05\n");
  plat::close_all_units();
  reset_karstel_modules();
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  qlnk_karstel_setup();
  GWF2BAS7PERIODSTART(1, 1);
  GWF2BAS7ADVANCE(1, 1, 1);
  GWF2UZF1RP(UZF_UNIT, 1, 0, 1);
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
  gb::ICBCFL = 0;
  gb::IBUDPRT = 0;
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> rate(0.02f, 0.3f);
  for (int day = 1; day <= 20; ++day) {
    for (int i = 1; i <= N; ++i)
      for (int j = 1; j <= N; ++j) uz::UZINFRATE(j, i) =
            pulses ? ((day + i + j) % 3 == 0 ? 0.0f : rate(gen)) : (day == 1 ? rate(gen) : uz::UZINFRATE(j, i));
    GWF2UZF1FM(1, day, 1, 0, 0, 0, 0, 1);
    karstel_budget_table::NBUDNEXT = 1;
    GWF2UZF1BD(day, 1, 0, 0, 1);
  }
}

double mean_waves() {
  double sum = 0.0;
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) sum += uz::NWAVCOL(j, i);
  return sum / (N * N);
}

// Bytes of an array, and the array put back from them.
template <class A>
std::vector<unsigned char> bytes_of(const A& a) {
  const auto* p = reinterpret_cast<const unsigned char*>(a.data());
  return {p, p + a.size() * sizeof(*a.data())};
}
template <class A>
void restore(A& a, const std::vector<unsigned char>& b) {
  std::memcpy(static_cast<void*>(a.data()), b.data(), b.size());
}

// The counters of a benchmark: heap allocations per timed pass, the columns, the mean wave count
// and the share of the columns' routings taken from kept ones (hits: the count before the passes).
void report(benchmark::State& state, long allocations, long hits) {
  const auto passes = static_cast<double>(state.iterations());
  state.counters["allocations_per_pass"] = static_cast<double>(allocations) / passes;
  state.counters["columns"] = N * N;
  state.counters["waves_per_column"] = mean_waves();
  state.counters["kept_share"] = static_cast<double>(uz::WAVEMEMOHITS - hits) / (passes * N * N);
}

// Heads of layer 1 moved by up to 2 cm from 10 m, differently for each pass number.
void nudge_heads(long pass) {
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= N; ++j) gb::HNEW(j, i, 1) = 10.0 + 0.02 * std::sin(0.7 * pass + 0.31 * i + 0.57 * j);
}

// The first pass of a step (second argument 1): nothing kept, and the kept powers as the budget
// phase before left them (each pass, which leaves them at its final places, has them put back).
// A later outer iteration of the step (second argument 0): before each pass the heads move by up
// to 2 cm, and the pass before kept its routings.
void BM_UzfFormulate(benchmark::State& state) {
  set_up(state.range(0) == 1);
  const bool first = state.range(1) == 1;
  const auto kept = bytes_of(uz::WAVERATIOSTORE);
  if (!first) GWF2UZF1FM(1, 21, 1, 0, 0, 0, 0, 1);
  long allocations = 0, pass = 0;
  const long hits = uz::WAVEMEMOHITS;
  for (auto _ : state) {
    state.PauseTiming();
    if (first) {
      uzf_forget_routing();
      restore(uz::WAVERATIOSTORE, kept);
    } else {
      nudge_heads(++pass);
    }
    const long before = bench_support::allocation_count();
    state.ResumeTiming();
    GWF2UZF1FM(1, 21, first ? 1 : 2, 0, 0, 0, 0, 1);
    benchmark::DoNotOptimize(gb::RHSIDE(1, 1, 1));
    state.PauseTiming();
    allocations += bench_support::allocation_count() - before;
    state.ResumeTiming();
  }
  report(state, allocations, hits);
}
BENCHMARK(BM_UzfFormulate)->Args({1, 1})->Args({0, 1})->Args({1, 0})->Args({0, 0})->Unit(benchmark::kMillisecond);

// The column state the budget phase moves on; put back before every timed pass so that each
// pass moves the same fronts. The kept powers are put back too, as the budget phase before left
// them.
void BM_UzfBudget(benchmark::State& state) {
  set_up(state.range(0) == 1);
  const bool after_formulate = state.range(1) == 1;
  const auto depth = bytes_of(uz::WAVEDEPTH), theta = bytes_of(uz::WAVETHETA), flux = bytes_of(uz::WAVEFLUX),
             speed = bytes_of(uz::WAVESPEED), trail = bytes_of(uz::IWAVETRAIL), lead = bytes_of(uz::IWAVELEAD),
             count = bytes_of(uz::NWAVCOL), stored = bytes_of(uz::UZSTORAGE), head = bytes_of(uz::UZHEADOLD),
             surface = bytes_of(uz::UZSURFFLUXOLD), layers = bytes_of(uz::UZSTORLAY),
             kept = bytes_of(uz::WAVERATIOSTORE);
  long allocations = 0, pass = 0;
  const long hits = uz::WAVEMEMOHITS;
  for (auto _ : state) {
    state.PauseTiming();
    restore(uz::WAVEDEPTH, depth);
    restore(uz::WAVETHETA, theta);
    restore(uz::WAVEFLUX, flux);
    restore(uz::WAVESPEED, speed);
    restore(uz::IWAVETRAIL, trail);
    restore(uz::IWAVELEAD, lead);
    restore(uz::NWAVCOL, count);
    restore(uz::UZSTORAGE, stored);
    restore(uz::UZHEADOLD, head);
    restore(uz::UZSURFFLUXOLD, surface);
    restore(uz::UZSTORLAY, layers);
    restore(uz::WAVERATIOSTORE, kept);
    if (after_formulate) {
      nudge_heads(++pass);
      GWF2UZF1FM(1, 21, 1, 0, 0, 0, 0, 1);
      nudge_heads(++pass);
    }
    karstel_budget_table::NBUDNEXT = 1;
    const long before = bench_support::allocation_count();
    state.ResumeTiming();
    GWF2UZF1BD(21, 1, 0, 0, 1);
    benchmark::DoNotOptimize(uz::UZTOTRECH);
    state.PauseTiming();
    allocations += bench_support::allocation_count() - before;
    state.ResumeTiming();
  }
  report(state, allocations, hits);
}
BENCHMARK(BM_UzfBudget)->Args({1, 1})->Args({0, 1})->Args({1, 0})->Args({0, 0})->Unit(benchmark::kMillisecond);

}  // namespace
