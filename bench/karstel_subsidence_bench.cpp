// One formulate of each interbed package on a grid of 100 x 100 x 3 cells: IBS with two interbed
// layers, SUB with no-delay interbeds in two layers, SWT with two systems, and the re-solve of
// 10,000 delay-bed strings of 10 nodes. The state is filled directly, as the set-ups would leave
// it. The counter allocs_per_call counts the heap allocations of one formulate (it must stay 0).

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/subsidence/gwf2ibs7.h"
#include "karstel/subsidence/gwf2sub7.h"
#include "karstel/subsidence/gwf2swt7.h"
#include "support/allocation_counter.h"

namespace {

namespace gb = karstel_grid_block;
// Fills the global grid and package state in memory and times repeated formulate calls on it.
// Every benchmark first calls grid(), which resets the shared modules, then allocates its own
// package's arrays and saves them, and only then reads the allocation counter and enters the timed
// loop. Set-up work therefore stays out of both the timing and the counter. Array bounds are
// explicit: indices start at 1 unless a lower bound of 0 is given.
constexpr int NC = 100, NR = 100, NL = 3;

// Google Benchmark may enter a benchmark function several times with different iteration counts,
// so the state is rebuilt on each entry. HCOEF and RHSIDE are zeroed here only, not between
// iterations.
void grid() {
  reset_karstel_modules();
  gb::NCOL = NC;
  gb::NROW = NR;
  gb::NLAY = NL;
  gb::NPER = 1;
  gb::ISTEADY.allocate(1, 1, 0);
  gb::NTSTEPS.allocate(1, 1, 1);
  gb::DELT = 1.0f;
  gb::DELR.allocate(1, NC, 100.0f);
  gb::DELC.allocate(1, NR, 100.0f);
  gb::IBOUND.allocate(1, NC, 1, NR, 1, NL, 1);
  gb::HNEW.allocate(1, NC, 1, NR, 1, NL, 0.0);
  gb::HPREV.allocate(1, NC, 1, NR, 1, NL, 0.0f);
  gb::HCOEF.allocate(1, NC, 1, NR, 1, NL, 0.0);
  gb::RHSIDE.allocate(1, NC, 1, NR, 1, NL, 0.0);
  // The third index starts at 0 to hold the top of layer 1. The loop gives 30, 20, 10 and 0, so
  // layer k lies between entries k - 1 and k.
  gb::BOTELEV.allocate(1, NC, 1, NR, 0, NL, 0.0f);
  for (int k = 0; k <= NL; ++k)
    for (int i = 1; i <= NR; ++i)
      for (int j = 1; j <= NC; ++j) gb::BOTELEV(j, i, k) = 30.0f - 10.0f * static_cast<float>(k);
  for (int k = 1; k <= NL; ++k)
    for (int i = 1; i <= NR; ++i)
      for (int j = 1; j <= NC; ++j) {
        // Heads around a critical head of 35: some cells elastic, some inelastic.
        gb::HNEW(j, i, k) = 34.0 + static_cast<double>((i + j) % 3);
        // 35.5 falls between the heads set above: HNEW is below it where (i + j) % 3 is 0 or 1,
        // and above it where it is 2, as in cell (1, 1) with 36.
        gb::HPREV(j, i, k) = 35.5f;
      }
}

// The count is an average, so one allocation in the first of 200 calls shows as 0.005, not 0. The
// divisor falls back to 1 when no iteration ran.
void count_allocations(benchmark::State& state, long before, long after) {
  state.counters["allocs_per_call"] =
      static_cast<double>(after - before) / static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
}

void BM_IbsFormulate(benchmark::State& state) {
  grid();
  namespace ib = ibs_interbed_data;
  ib::NIBLAY = 2;
  ib::LAYIB.allocate(1, NL, 0);
  ib::LAYIB(1) = 1;
  ib::LAYIB(2) = 3;
  for (auto* a : {&ib::HPCIB, &ib::SIBELA, &ib::SIBINL, &ib::COMPIB}) a->allocate(1, NC, 1, NR, 1, 2, 1.0f);
  ib::HPCIB.fill(35.0f);
  // Comes after the arrays are filled and before the counter is read, so its own allocations are
  // not counted.
  SGWF2IBS7SAVEPTRS(1);
  const long before = bench_support::allocation_count();
  for (auto _ : state) GWF2IBS7FORMULATE(1, 1);
  count_allocations(state, before, bench_support::allocation_count());
}
BENCHMARK(BM_IbsFormulate)->Unit(benchmark::kMillisecond);

void BM_SubNoDelayFormulate(benchmark::State& state) {
  grid();
  namespace sb = sub_interbed_data;
  sb::LNDSYS = 1;
  sb::NSYSND = 2;
  sb::LAYND.allocate(1, 2, 0);
  sb::LAYND(1) = 1;
  sb::LAYND(2) = 3;
  for (auto* a : {&sb::HPCND, &sb::SNDELA, &sb::SNDINL, &sb::NDCOMP}) a->allocate(1, NC, 1, NR, 1, 2, 1.0f);
  sb::HPCND.fill(35.0f);
  SGWF2SUB7SAVEPTRS(1);
  const long before = bench_support::allocation_count();
  for (auto _ : state) GWF2SUB7FORMULATE(1, 1, 0, 1);
  count_allocations(state, before, bench_support::allocation_count());
}
BENCHMARK(BM_SubNoDelayFormulate)->Unit(benchmark::kMillisecond);

// 10,000 delay cells (the whole of layer 2) with strings of 10 nodes, re-solved in every call.
void BM_SubDelayStrings(benchmark::State& state) {
  grid();
  namespace sb = sub_interbed_data;
  sb::LDLSYS = 1;
  sb::NSYSDL = 1;
  sb::NN = 10;
  sb::NMATZN = 1;
  // 10,000 cells times 10 nodes gives 100,000. The 10 must agree with NN and with the length of
  // DBDIAG, DBOFFD and DBRHS, which have room for one string only.
  sb::NDBNOD = NC * NR * 10;
  sb::DBRELX = 1.0f;
  sb::LAYDL.allocate(1, 1, 2);
  sb::RNB.allocate(1, NC, 1, NR, 1, 1, 2.0f);
  sb::DZ.allocate(1, NC, 1, NR, 1, 1, 0.1f);
  sb::IDBZON.allocate(1, NC, 1, NR, 1, 1, 1);
  sb::ZONPRP.allocate(1, 1, 1, 3, 0.0f);
  sb::ZONPRP(1, 1) = 1e-4f;
  sb::ZONPRP(1, 2) = 1e-3f;
  sb::ZONPRP(1, 3) = 1e-2f;
  sb::HNODE.allocate(1, sb::NDBNOD, 36.0f);
  sb::HNODEO.allocate(1, sb::NDBNOD, 36.0f);
  sb::HPCNOD.allocate(1, sb::NDBNOD, 35.0f);
  sb::DBDIAG.allocate(1, 10, 0.0f);
  sb::DBOFFD.allocate(1, 10, 0.0f);
  sb::DBRHS.allocate(1, 10, 0.0f);
  SGWF2SUB7SAVEPTRS(1);
  const long before = bench_support::allocation_count();
  for (auto _ : state) GWF2SUB7FORMULATE(1, 1, 0, 1);
  count_allocations(state, before, bench_support::allocation_count());
}
BENCHMARK(BM_SubDelayStrings)->Unit(benchmark::kMillisecond);

void BM_SwtFormulate(benchmark::State& state) {
  grid();
  namespace sw = swt_interbed_data;
  sw::NSWTSYS = 2;
  sw::LAYSYS.allocate(1, 2, 0);
  sw::LAYSYS(1) = 1;
  sw::LAYSYS(2) = 3;
  sw::ITHKVAR = 1;
  for (auto* a : {&sw::THKSYS, &sw::CRTERM, &sw::CCTERM, &sw::COMPSYS, &sw::VOIDR})
    a->allocate(1, NC, 1, NR, 1, 2, 1.0f);
  for (auto* a : {&sw::PCSTRS, &sw::EFFSTR, &sw::EFFOLD, &sw::ZCNTR}) a->allocate(1, NC, 1, NR, 1, NL, 0.0f);
  // Layers start at 0 here too, as in BOTELEV, and the fill covers that entry as well.
  sw::GEOSTR.allocate(1, NC, 1, NR, 0, NL, 0.0f);
  sw::GEOSTR.fill(100.0f);
  sw::EFFOLD.fill(60.0f);
  sw::PCSTRS.fill(62.0f);
  sw::SGMOIST.allocate(1, NC, 1, NR, 1.7f);
  sw::SGSAT.allocate(1, NC, 1, NR, 2.0f);
  SGWF2SWT7SAVEPTRS(1);
  const long before = bench_support::allocation_count();
  for (auto _ : state) GWF2SWT7FORMULATE(1, 1);
  count_allocations(state, before, bench_support::allocation_count());
}
BENCHMARK(BM_SwtFormulate)->Unit(benchmark::kMillisecond);

}  // namespace
