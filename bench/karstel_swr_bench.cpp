// The surface-water routing package on a sheet of 10,000 two-dimensional reaches over a 100 x 100
// grid, each reach its own group and connected to its four neighbours: the read of a first stress
// period (boundary types, geometry, default stages, stage tables, Newton-system structure with the
// reverse Cuthill-McKee reordering, group volumes, stage adjustment), and the stage that holds a
// given volume for every group.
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

}  // namespace
