// The surface-water routing package on a sheet of 10,000 two-dimensional reaches over a 100 x 100
// grid, each reach its own group and connected to its four neighbours: the read of a first stress
// period (boundary types, geometry, default stages, stage tables, Newton-system structure with the
// reverse Cuthill-McKee reordering, group volumes, stage adjustment), and the stage that holds a
// given volume for every group. Then the solution: one day of hourly routing steps of a chain of
// 1,000 diffusive-wave reaches solved by banded LU, surface water only, with the heap allocations
// of the routing steps counted.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/swr/gwf2swr7.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_state.h"
#include "platform/units.h"
#include "support/allocation_counter.h"
#include "support/bench_folder.h"

namespace {

namespace ut = karstel_unit_table;
using namespace gwfswrmodule;

constexpr int kSide = 100, kReaches = kSide * kSide, kPeriods = 50;

void put(const std::filesystem::path& dir, const std::string& name, const std::string& text) {
  std::FILE* f = std::fopen((dir / name).c_str(), "w");
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

// Line of the SWR input at which the period blocks begin.
long first_period_line = 0;

void set_up() {
  static bench_support::BenchFolder base("plov_swr_bench");
  std::filesystem::create_directories(base.path);
  const auto& dir = base.path;
  put(dir, "karstel.nam",
      "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nLPF 11 lpf.txt\nPCG 12 pcg.txt\nSWR 13 swr.txt\n");
  put(dir, "pcg.txt", "100 50 1\n1.0E-7 1.0E-7 1.0 1 0 1 1.0\n");
  put(dir, "bas.txt", "# bench grid\nFREE\nCONSTANT 1\n-999.0\nCONSTANT 5.0\n");
  put(dir, "dis.txt", "1 100 100 1 4 2\n0\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 0.0\n1.0 1 1.0 SS\n");
  put(dir, "lpf.txt", "0 -1.0E30 0\n0\n2\n1.0\n0\n0\nCONSTANT 5.0\nCONSTANT 1.0\n");
  std::string swr = "# bench sheet\n" + std::to_string(kReaches) +
                    " 0 0 0 0 0 0 0 0 SWROPTIONS\nUSE_RCMREORDERING\nEND\n"
                    "1.0 86400.0 0.1 0.1 0.1 0.0 1.0 1 1.0E-12 0.01\n"
                    "2 30 10 1 1.0E-6 1.0E-6 0.0 1.0 1.0 0 2 1\n";
  for (int n = 1; n <= kReaches; ++n)
    swr += std::to_string(n) + " 1 " + std::to_string(n) + " 1 " + std::to_string((n - 1) / kSide + 1) + " " +
           std::to_string((n - 1) % kSide + 1) + " 10.0\n";
  std::string bnd, geo;
  for (int n = 1; n <= kReaches; ++n) {
    const int i = (n - 1) / kSide, j = (n - 1) % kSide;
    std::string nb;
    int c = 0;
    if (i > 0) nb += " " + std::to_string(n - kSide), ++c;
    if (j > 0) nb += " " + std::to_string(n - 1), ++c;
    if (j < kSide - 1) nb += " " + std::to_string(n + 1), ++c;
    if (i < kSide - 1) nb += " " + std::to_string(n + kSide), ++c;
    swr += std::to_string(n) + " " + std::to_string(c) + nb + "\n";
    bnd += std::to_string(n) + " 1\n";
    geo += std::to_string(n) + " 1 0.0\n";
  }
  put(dir, "bnd.txt", bnd);
  put(dir, "geo.txt", geo);
  const std::string counts = std::to_string(kReaches);
  for (int p = 0; p < kPeriods; ++p)
    swr += "1 " + counts + " 0 0 0 " + counts + " 0 0 0\nOPEN/CLOSE bnd.txt\nOPEN/CLOSE geo.txt\nINTERNAL\n1 5 0 0.03 0.1 0.5\n";
  put(dir, "swr.txt", swr);
  std::filesystem::current_path(dir);
  plat::close_all_units();
  reset_karstel_modules();
  qlnk_karstel_setup();
  first_period_line = plat::unit_line_number(ut::unit(ut::Slot::SWR));
}

// Puts the SWR input back at the first period block.
void rewind_periods() {
  const int in = ut::unit(ut::Slot::SWR);
  plat::rewind_unit(in);
  std::string line;
  for (long l = 0; l < first_period_line; ++l) plat::read_line(in, line);
}

void BM_SwrPeriodRead(benchmark::State& state) {
  set_up();
  const int in = ut::unit(ut::Slot::SWR);
  int read = 0;
  for (auto _ : state) {
    if (read == kPeriods) {
      state.PauseTiming();
      rewind_periods();
      read = 0;
      state.ResumeTiming();
    }
    GWF2SWR7READPERIOD(in, 1, 1);
    ++read;
  }
  state.SetItemsProcessed(state.iterations() * kReaches);
}
BENCHMARK(BM_SwrPeriodRead)->Unit(benchmark::kMillisecond);

void BM_SwrStageForVolume(benchmark::State& state) {
  set_up();
  GWF2SWR7READPERIOD(ut::unit(ut::Slot::SWR), 1, 1);
  for (auto _ : state) {
    double sum = 0.0;
    for (int g = 1; g <= SWR->NRCHGRP; ++g) {
      const TRCHGRP& grp = SWR->RCHGRP(g);
      sum += SSWR_RCHGRP_STAGEBOUNDS(grp, grp.VOLUME * 1.5 + 10.0);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kReaches);
}
BENCHMARK(BM_SwrStageForVolume)->Unit(benchmark::kMillisecond);

constexpr int kChain = 1000;

// A chain of kChain reaches along one row of 100 m cells, each its own diffusive-wave group, the
// bed falling 0.01 m a reach, 1 m3/s entering the first and the last held at a constant stage.
void set_up_chain() {
  static bench_support::BenchFolder base("plov_swr_chain_bench");
  std::filesystem::create_directories(base.path);
  const auto& dir = base.path;
  const std::string n = std::to_string(kChain);
  put(dir, "karstel.nam",
      "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nLPF 11 lpf.txt\nPCG 12 pcg.txt\nSWR 13 swr.txt\n");
  put(dir, "pcg.txt", "100 50 1\n1.0E-7 1.0E-7 1.0 1 0 1 1.0\n");
  put(dir, "bas.txt", "# bench chain\nFREE\nCONSTANT 1\n-999.0\nCONSTANT 5.0\n");
  put(dir, "dis.txt", "1 1 " + n + " 1 4 2\n0\nCONSTANT 100.0\nCONSTANT 100.0\nCONSTANT 10.0\nCONSTANT -20.0\n1.0 1 1.0 TR\n");
  put(dir, "lpf.txt", "0 -1.0E30 0\n0\n2\n1.0\n0\n0\nCONSTANT 5.0\nCONSTANT 1.0\nCONSTANT 1.0E-5\n");
  std::string swr = "# bench chain\n" + n + " 1 0 0 0 0 0 0 0\n"
                    "1.0 86400.0 0.0416666 0.0416666 0.0416666 0.0 1.0 1 1.0E-12 0.01\n"
                    "1 30 10 1 1.0E-6 1.0E-3 0.0 1.0 1.0 0 2\n";
  for (int r = 1; r <= kChain; ++r)
    swr += std::to_string(r) + " 3 " + std::to_string(r) + " 1 1 " + std::to_string(r) + " 100.0\n";
  for (int r = 1; r <= kChain; ++r) {
    if (r == 1) swr += "1 1 2\n";
    else if (r == kChain) swr += std::to_string(r) + " 1 " + std::to_string(r - 1) + "\n";
    else swr += std::to_string(r) + " 2 " + std::to_string(r - 1) + " " + std::to_string(r + 1) + "\n";
  }
  swr += "1 " + n + " 0 0 1 " + n + " 0 " + n + " 0\n";
  for (int r = 1; r <= kChain; ++r) swr += std::to_string(r) + (r == kChain ? " -1\n" : " 1\n");
  swr += "1 86400.0\n";
  for (int r = 1; r <= kChain; ++r) swr += std::to_string(r) + " 1 " + std::to_string(-0.01 * (r - 1)) + "\n";
  swr += "1 1 0 0.03 5.0 9.0 0.0\n";
  for (int r = 1; r <= kChain; ++r) swr += std::to_string(r) + " " + std::to_string(9.4 - 0.01 * (r - 1)) + "\n";
  put(dir, "swr.txt", swr);
  std::filesystem::current_path(dir);
  plat::close_all_units();
  reset_karstel_modules();
  qlnk_karstel_setup();
  GWF2SWR7READPERIOD(ut::unit(ut::Slot::SWR), 1, 1);
}

// One day of routing steps per iteration, each day starting where the one before ended.
void BM_SwrChainDay(benchmark::State& state) {
  set_up_chain();
  GWF2SWR7ADVANCE(1, 1, 0);
  GWF2SWR7SOLVE(1, 1, 1, 1);  // sizes the work space of the solve once
  long newton = 0, days = 0;
  const long before = bench_support::allocation_count();
  for (auto _ : state) {
    GWF2SWR7ADVANCE(1, 1, 0);
    GWF2SWR7SOLVE(1, 1, 1, 1);
    ++days;
    for (int j = 1; j <= SWR->NUMTIME; ++j) newton += SWR->SWRSTEP(j).ITER;  // one LU solve a Newton iteration
  }
  state.counters["allocations_per_day"] =
      static_cast<double>(bench_support::allocation_count() - before) / static_cast<double>(std::max(days, 1L));
  state.counters["steps_per_day"] = SWR->NUMTIME;
  state.counters["jacobian_entries"] = SWR->JAC.NNZ;
  state.counters["banded"] = SWR->JAC.IBAND;
  state.counters["newton_iterations_per_day"] = static_cast<double>(newton) / static_cast<double>(std::max(days, 1L));
}
BENCHMARK(BM_SwrChainDay)->Unit(benchmark::kMillisecond);

}  // namespace
