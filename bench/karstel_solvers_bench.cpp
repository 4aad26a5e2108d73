// The classic KARSTEL solvers on confined grids assembled directly in the grid block: conductances
// that vary from cell to cell (row and column conductances 0.5 to 1.5, vertical 0.1), fixed heads
// of 100 along the first column and 50 along the last, and wells taking 2 from every 97th cell.
//   - PCG on 500 x 500 x 2 cells, both preconditioners: one solve to closure (head change 1e-4,
//     residual 1e-2) from heads of 75, and one call of exactly 50 inner iterations (a closure no
//     iteration meets), whose time per inner iteration is reported;
//   - SIP on 100 x 100 x 2: one iteration (one outer iteration of the daily driver);
//   - DE4 on 100 x 100 x 2: the ordering, elimination and band factorisation with one solution,
//     and the solution alone with the factors kept.
// Every solve is counted for memory allocations (the counters "allocations"); the listing is
// written to a file of a temporary folder. When Eigen is present, its conjugate gradients with an
// incomplete Cholesky preconditioner (natural ordering) solve the same equations of the PCG grid
// (negated, so that the matrix is positive definite) for the cost per iteration, to closure and of
// the factorisation.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/solvers/de47.h"
#include "karstel/solvers/pcg7.h"
#include "karstel/solvers/sip7.h"
#include "platform/units.h"
#include "support/allocation_counter.h"

#ifdef PLOV_BENCH_EIGEN
#include <Eigen/IterativeLinearSolvers>
#include <Eigen/Sparse>
#include <vector>
#endif

namespace {

namespace gb = karstel_grid_block;

constexpr int kListUnit = 7;
constexpr int kInUnit = 13;

std::filesystem::path bench_dir() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("plov_solvers_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// The listing unit, open once for the whole program; the folder goes at its end.
struct Listing {
  Listing() {
    plat::open_unit(kListUnit, (bench_dir() / "solvers.lst").string(), plat::output_options());
    gb::ILISTUNIT = kListUnit;
  }
  ~Listing() {
    plat::close_all_units();
    std::error_code ec;
    std::filesystem::remove_all(bench_dir(), ec);
  }
};

void open_listing() { static Listing listing; }

// The confined grid described above, with heads of 75 at every active cell.
void make_grid(int ncol, int nrow, int nlay) {
  open_listing();
  gb::NCOL = ncol;
  gb::NROW = nrow;
  gb::NLAY = nlay;
  gb::NCELLS = ncol * nrow * nlay;
  gb::HNEW.allocate(1, ncol, 1, nrow, 1, nlay, 75.0);
  gb::IBOUND.allocate(1, ncol, 1, nrow, 1, nlay, 1);
  gb::CONDROW.allocate(1, ncol, 1, nrow, 1, nlay, 0.0f);
  gb::CONDCOL.allocate(1, ncol, 1, nrow, 1, nlay, 0.0f);
  gb::CONDVERT.allocate(1, ncol, 1, nrow, 1, nlay, 0.0f);
  gb::HCOEF.allocate(1, ncol, 1, nrow, 1, nlay, 0.0);
  gb::RHSIDE.allocate(1, ncol, 1, nrow, 1, nlay, 0.0);
  gb::BUFF.allocate(1, ncol, 1, nrow, 1, nlay, 0.0f);
  gb::NTSTEPS.allocate(1, 1, 1);
  gb::ISTEADY.allocate(1, 1, 1);
  gb::DELT = 1.0f;
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> k(0.5f, 1.5f);
  int n = 0;
  for (int l = 1; l <= nlay; ++l)
    for (int i = 1; i <= nrow; ++i)
      for (int j = 1; j <= ncol; ++j, ++n) {
        gb::CONDROW(j, i, l) = j < ncol ? k(gen) : 0.0f;
        gb::CONDCOL(j, i, l) = i < nrow ? k(gen) : 0.0f;
        gb::CONDVERT(j, i, l) = l < nlay ? 0.1f : 0.0f;
        if (j == 1 || j == ncol) {
          gb::IBOUND(j, i, l) = -1;
          gb::HNEW(j, i, l) = j == 1 ? 100.0 : 50.0;
        } else if (n % 97 == 0) {
          gb::RHSIDE(j, i, l) = 2.0;
        }
      }
}

void restart_heads() {
  for (int l = 1; l <= gb::NLAY; ++l)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 2; j < gb::NCOL; ++j) gb::HNEW(j, i, l) = 75.0;
}

template <class F>
void set_up(const std::string& text, F&& ar) {
  const std::string path = (bench_dir() / "solver.txt").string();
  std::ofstream(path) << text;
  if (plat::unit_is_open(kInUnit)) plat::close_unit(kInUnit);
  plat::open_unit(kInUnit, path, plat::input_options());
  ar(kInUnit, gb::MXITER, 1);
  plat::close_unit(kInUnit);
}

// Inner iterations of the last PCG call: its records are cleared before it, and every record it
// makes names a cell.
int pcg_records() {
  int n = 0;
  for (int r = 1; r <= pcg_solver_data::FIRST_INNER_FLAG.size(); ++r)
    if (pcg_solver_data::MAX_HEAD_CHANGE_CELL(1, r) != 0) ++n;
  return n;
}
void clear_pcg_records() { pcg_solver_data::MAX_HEAD_CHANGE_CELL.fill(0); }

// PCG to closure; argument: preconditioner type (1 modified incomplete Cholesky, 2 polynomial).
void BM_PcgToClosure(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  make_grid(500, 500, 2);
  set_up("1 5000 " + std::to_string(type) + "\n1e-4 1e-2 0.97 1 1 2 1.0\n", PCG7AR);
  long inner = 0, allocations = 0;
  int converged = 1;
  for (auto _ : state) {
    state.PauseTiming();
    restart_heads();
    clear_pcg_records();
    state.ResumeTiming();
    int conv = 0, err = 0;
    const long before = bench_support::allocation_count();
    PCG7AP(1, conv, 1, 1, err, 1);
    allocations += bench_support::allocation_count() - before;
    converged &= conv;
    inner += pcg_records();
  }
  state.counters["inner_iterations"] = benchmark::Counter(static_cast<double>(inner), benchmark::Counter::kAvgIterations);
  state.counters["s_per_inner"] =
      benchmark::Counter(static_cast<double>(inner), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["converged"] = converged;
  state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_PcgToClosure)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// One call of exactly 50 inner iterations.
void BM_PcgInnerIterations(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  make_grid(500, 500, 2);
  set_up("1 50 " + std::to_string(type) + "\n-1.0 -1.0 0.97 1 1 2 1.0\n", PCG7AR);
  long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    restart_heads();
    state.ResumeTiming();
    int conv = 0, err = 0;
    const long before = bench_support::allocation_count();
    PCG7AP(1, conv, 1, 1, err, 1);
    allocations += bench_support::allocation_count() - before;
  }
  state.counters["s_per_inner"] = benchmark::Counter(50.0 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_PcgInnerIterations)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SipIteration(benchmark::State& state) {
  make_grid(100, 100, 2);
  set_up("1000000 5\n1.0 -1.0 0 0.01 999\n", SIP7AR);
  int kiter = 0;
  long allocations = 0;
  for (auto _ : state) {
    int conv = 0, err = 0;
    const long before = bench_support::allocation_count();
    SIP7SOLVE(++kiter, conv, 1, 1, err, 1);
    allocations += bench_support::allocation_count() - before;
  }
  state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_SipIteration)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Argument 3: every call orders, eliminates and factorises; 1: the factors of the first call
// are kept and a call is the residual and the substitution.
void BM_De4Solve(benchmark::State& state) {
  const int ifreq = static_cast<int>(state.range(0));
  make_grid(100, 100, 2);
  set_up("1\n" + std::to_string(ifreq) + " 2 1.0 1e-4 999\n", DE47AR);
  int conv = 0, err = 0;
  DE47SOLVE(1, conv, 1, 1, err, 1);
  long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    restart_heads();
    state.ResumeTiming();
    const long before = bench_support::allocation_count();
    DE47SOLVE(1, conv, 2, 1, err, 1);
    allocations += bench_support::allocation_count() - before;
  }
  state.counters["band"] = de4_solver_data::D4BAND;
  state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_De4Solve)->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef PLOV_BENCH_EIGEN
using SpMat = Eigen::SparseMatrix<double>;
using EigenCg =
    Eigen::ConjugateGradient<SpMat, Eigen::Lower | Eigen::Upper, Eigen::IncompleteCholesky<double, Eigen::Lower, Eigen::NaturalOrdering<int>>>;

// The equations of the active cells of the grid for the head change, negated: -A x = -r, r the
// residual of the current heads, as PCG forms them.
struct EigenSystem {
  SpMat a;
  Eigen::VectorXd b;
};

EigenSystem eigen_system() {
  const int nc = gb::NCOL, nr = gb::NROW, nl = gb::NLAY;
  std::vector<int> number(static_cast<std::size_t>(nc) * nr * nl, -1);
  int neq = 0;
  for (int l = 1; l <= nl; ++l)
    for (int i = 1; i <= nr; ++i)
      for (int j = 1; j <= nc; ++j)
        if (gb::IBOUND(j, i, l) > 0) number[static_cast<std::size_t>(((l - 1) * nr + i - 1) * nc + j - 1)] = neq++;
  std::vector<Eigen::Triplet<double>> t;
  Eigen::VectorXd b(neq);
  for (int l = 1; l <= nl; ++l)
    for (int i = 1; i <= nr; ++i)
      for (int j = 1; j <= nc; ++j) {
        const int e = number[static_cast<std::size_t>(((l - 1) * nr + i - 1) * nc + j - 1)];
        if (e < 0) continue;
        const double h = gb::HNEW(j, i, l);
        double diag = -gb::HCOEF(j, i, l), flow = 0.0;
        auto join = [&](int jj, int ii, int ll, float c) {
          if (c == 0.0f) return;
          diag += c;
          flow += c * (gb::HNEW(jj, ii, ll) - h);
          const int m = number[static_cast<std::size_t>(((ll - 1) * nr + ii - 1) * nc + jj - 1)];
          if (m >= 0) t.emplace_back(e, m, -static_cast<double>(c));
        };
        if (j > 1) join(j - 1, i, l, gb::CONDROW(j - 1, i, l));
        if (j < nc) join(j + 1, i, l, gb::CONDROW(j, i, l));
        if (i > 1) join(j, i - 1, l, gb::CONDCOL(j, i - 1, l));
        if (i < nr) join(j, i + 1, l, gb::CONDCOL(j, i, l));
        if (l > 1) join(j, i, l - 1, gb::CONDVERT(j, i, l - 1));
        if (l < nl) join(j, i, l + 1, gb::CONDVERT(j, i, l));
        t.emplace_back(e, e, diag);
        b(e) = -(gb::RHSIDE(j, i, l) - flow - h * gb::HCOEF(j, i, l));
      }
  EigenSystem s;
  s.a.resize(neq, neq);
  s.a.setFromTriplets(t.begin(), t.end());
  s.b = b;
  return s;
}

// Argument 0: exactly 50 iterations (a tolerance no iteration meets), for the cost of one;
// 1: to a relative residual of 1e-6; the counter "iterations" gives the count.
void BM_EigenConjugateGradient(benchmark::State& state) {
  make_grid(500, 500, 2);
  const EigenSystem s = eigen_system();
  EigenCg cg;
  const bool fixed = state.range(0) == 0;
  cg.setMaxIterations(fixed ? 50 : 5000);
  cg.setTolerance(fixed ? 1e-300 : 1e-6);
  cg.compute(s.a);
  long long its = 0;
  for (auto _ : state) {
    Eigen::VectorXd x = cg.solve(s.b);
    benchmark::DoNotOptimize(x.data());
    its += cg.iterations();
  }
  state.counters["iterations"] = static_cast<double>(its) / static_cast<double>(state.iterations());
  state.counters["s_per_iteration"] =
      benchmark::Counter(static_cast<double>(its), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EigenConjugateGradient)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EigenIncompleteCholesky(benchmark::State& state) {
  make_grid(500, 500, 2);
  const EigenSystem s = eigen_system();
  for (auto _ : state) {
    Eigen::IncompleteCholesky<double, Eigen::Lower, Eigen::NaturalOrdering<int>> ic;
    ic.compute(s.a);
    benchmark::DoNotOptimize(&ic);
  }
}
BENCHMARK(BM_EigenIncompleteCholesky)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
