// Newton solver ZKR on a convertible grid (NCOL x NROW x NLAY, all layers convertible, fixed
// heads in the first and last columns, recharge on the top layer, a water table inside the top
// layer): one whole outer iteration (residual, Jacobian, incomplete LU, GMRES, damped update),
// the level-1 and threshold factorisations, GMRES iterations, the xMD factorisation and solve,
// and, when Eigen is present, its GMRES with an incomplete-LU (threshold) preconditioner on the
// same matrix, for the cost per iteration. The whole outer iteration of a model read from its
// name file (upstream-weighting flow package with five convertible layers, recharge, the Newton
// solver): saturations, formulate of the flow and recharge packages, and the solve.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "karstel/boundary/gwf2rch7.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/solvers/gmres7.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "karstel/solvers/ilu_preconditioners.h"
#include "karstel/solvers/xmd7.h"
#include "karstel/solvers/xmd_library.h"
#include "platform/units.h"
#include "support/bench_folder.h"

#ifdef PLOV_BENCH_EIGEN
#include <Eigen/Sparse>
#include <unsupported/Eigen/IterativeSolvers>
#endif

namespace {

namespace gb = karstel_grid_block;
namespace zb = zkr_solver_block;
namespace upw = upw_property_block;

constexpr int kListUnit = 7;
constexpr int kZkrUnit = 20;

// The folder the benchmarks work in, removed when the program ends (the unit table is gone by
// then: its files are closed by the system).
bench_support::BenchFolder g_folder("plov_zkr_bench");

void enter_bench_dir() {
  std::filesystem::create_directories(g_folder.path);
  std::filesystem::current_path(g_folder.path);
}

double fraction(double h, double top, double bot, double w) {
  const double t = top - bot, v = 1.0 / (1.0 - w);
  double x = (h - bot) / t;
  if (x < 1.0e-9) x = 1.0e-9;
  if (x < w) return v * x * x / (2.0 * w);
  if (x < 1.0 - w) return (1.0 - v) / 2.0 + v * x;
  if (x < 1.0) return 1.0 - v * (1.0 - x) * (1.0 - x) / (2.0 * w);
  return 1.0;
}

// The flow package's part of an outer iteration: cleared rows and saturated fractions.
void saturation_update() {
  zb::AMAT.fill(0.0);
  for (int n = 1; n <= zb::NACT; ++n) {
    const int k = zb::ACTCELL(n, 1), i = zb::ACTCELL(n, 2), j = zb::ACTCELL(n, 3);
    upw::SAT_FRACTION(n) = fraction(gb::HNEW(j, i, k), gb::BOTELEV(j, i, k - 1), gb::BOTELEV(j, i, k), zb::SMOOTHFRAC);
  }
}

std::vector<double> g_start;  // heads to start every timed outer iteration from

// Grid and solver set up from a package file line (and a solver line for SPECIFIED).
void set_up(int nc, int nr, int nl, const std::string& text) {
  reset_karstel_modules();
  plat::close_all_units();
  enter_bench_dir();
  gb::NCOL = nc;
  gb::NROW = nr;
  gb::NLAY = nl;
  gb::IBOUND.allocate(1, nc, 1, nr, 1, nl, 1);
  gb::HNEW.allocate(1, nc, 1, nr, 1, nl, 0.0);
  gb::CONDROW.allocate(1, nc, 1, nr, 1, nl, 1.0f);
  gb::CONDCOL.allocate(1, nc, 1, nr, 1, nl, 1.0f);
  gb::CONDVERT.allocate(1, nc, 1, nr, 1, nl, 0.5f);
  gb::HCOEF.allocate(1, nc, 1, nr, 1, nl, 0.0);
  gb::RHSIDE.allocate(1, nc, 1, nr, 1, nl, 0.0);
  gb::BOTELEV.allocate(1, nc, 1, nr, 0, nl, 0.0f);
  gb::LBOTIDX.allocate(1, nl, 0);
  gb::LAYTRANHD.allocate(1, nl, 1);
  upw::LAYTYP.allocate(1, nl, 1);
  for (int k = 0; k <= nl; ++k) {
    if (k >= 1) gb::LBOTIDX(k) = k;
    for (int i = 1; i <= nr; ++i)
      for (int j = 1; j <= nc; ++j) gb::BOTELEV(j, i, k) = static_cast<float>(50.0 - 10.0 * k);
  }
  for (int k = 1; k <= nl; ++k)
    for (int i = 1; i <= nr; ++i)
      for (int j = 1; j <= nc; ++j) {
        const double x = (j - 1.0) / (nc - 1.0), y = (i - 1.0) / (nr - 1.0);
        gb::HNEW(j, i, k) = 48.0 - 6.0 * x + 0.5 * std::sin(7.0 * x + 3.0 * y);
        if (j == 1 || j == nc) gb::IBOUND(j, i, k) = -1;
        if (k == 1) gb::RHSIDE(j, i, k) = -0.002;
      }
  gb::ILISTUNIT = kListUnit;
  plat::open_unit(kListUnit, "zkr.lst", plat::output_options());
  {
    plat::open_unit(30, "zkr.txt", plat::output_options());
    plat::write_line(30, text);
    plat::close_unit(30);
  }
  plat::open_unit(kZkrUnit, "zkr.txt", plat::input_options());
  int mxiter = 0;
  GWF2ZKR1AR(kZkrUnit, mxiter, 0, 1);
  upw::SAT_FRACTION.allocate(1, zb::NEQN, 0.0);
  g_start.assign(gb::HNEW.begin(), gb::HNEW.end());
}

void restore_start() { std::copy(g_start.begin(), g_start.end(), gb::HNEW.begin()); }

// GMRES settings of the benchmarks: level-1 factors, restart after 10 steps.
const std::string kGmres = "1e-4 1e-3 50 1e-4 1 0 1 SPECIFIED 0.9 0.0001 0.0 0.1 0\n50 2 1 1e-10 10";
const std::string kXmd = "1e-4 1e-3 50 1e-4 2 0 1 COMPLEX";

void grid_args(benchmark::internal::Benchmark* b) {
  b->Args({100, 100, 3})->Args({200, 200, 5})->Unit(benchmark::kMillisecond);
}

// One outer iteration as the solver runs it: residual, assembly, factorisation, GMRES, update.
void BM_OuterIteration(benchmark::State& state, const std::string& text) {
  set_up(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), text);
  long long inner = 0;
  for (auto _ : state) {
    state.PauseTiming();
    restore_start();
    saturation_update();
    state.ResumeTiming();
    int conv = 0;
    zb::NOUTIT = 0;
    GWF2ZKR1SOLVE(1, conv, 1, 1, 50, 0, 1);
    inner += zb::LINITS;
  }
  state.counters["cells"] = zb::NACT;
  state.counters["inner_per_outer"] = static_cast<double>(inner) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_OuterIteration, gmres_iluk1, kGmres)->Apply(grid_args);
BENCHMARK_CAPTURE(BM_OuterIteration, xmd_complex, kXmd)->Apply(grid_args);

// The model of NCOL x NROW x NLAY cells read from its name file in a folder of its own: 100 m
// cells, layers of 10 m below a top at 50 m, every layer convertible (conductivity 10 m/d), fixed
// heads in the first and last columns, recharge of 2 mm/d, heads starting inside the top layer
// (as in the other benchmarks). Set up, with the first stress period and time step begun.
void set_up_from_name_file(int nc, int nr, int nl, const std::string& zkr_text) {
  reset_karstel_modules();
  plat::close_all_units();
  enter_bench_dir();
  const auto dir = std::filesystem::current_path() / ("upw_" + std::to_string(nc) + "_" + std::to_string(nl));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  auto layer = [&](const char* control, auto value) {
    std::string t = std::string(control) + "\n";
    for (int i = 1; i <= nr; ++i)
      for (int j = 1; j <= nc; ++j) t += value(j, i) + (j == nc ? "\n" : " ");
    return t;
  };
  std::string dis = std::to_string(nl) + " " + std::to_string(nr) + " " + std::to_string(nc) + " 1 4 2\n";
  for (int k = 1; k <= nl; ++k) dis += "0 ";
  dis += "\nCONSTANT 100.0\nCONSTANT 100.0\nCONSTANT 50.0\n";
  for (int k = 1; k <= nl; ++k) dis += "CONSTANT " + std::to_string(50.0 - 10.0 * k) + "\n";
  std::ofstream("dis.txt") << dis << "1.0 1 1.0 TR\n";
  const std::string ib = layer("INTERNAL 1 (FREE) -1", [&](int j, int) { return std::string(j == 1 || j == nc ? "-1" : "1"); });
  const std::string h = layer("INTERNAL 1.0 (FREE) -1", [&](int j, int i) {
    const double x = (j - 1.0) / (nc - 1.0), y = (i - 1.0) / (nr - 1.0);
    return std::to_string(48.0 - 6.0 * x + 0.5 * std::sin(7.0 * x + 3.0 * y));
  });
  std::string bas = "FREE\n";
  for (int k = 1; k <= nl; ++k) bas += ib;
  bas += "-999.0\n";
  for (int k = 1; k <= nl; ++k) bas += h;
  std::ofstream("bas.txt") << bas;
  std::string upw = "0 -1.0E30 0 1\n";
  for (const char* v : {"1 ", "0 ", "1.0 ", "0 ", "0 "}) {
    for (int k = 1; k <= nl; ++k) upw += v;
    upw += "\n";
  }
  for (int k = 1; k <= nl; ++k) upw += "CONSTANT 10.0\nCONSTANT 1.0\nCONSTANT 1.0E-5\nCONSTANT 0.2\n";
  std::ofstream("upw.txt") << upw;
  std::ofstream("rch.txt") << "1 0\n0\nCONSTANT 0.002\n";
  std::ofstream("zkr.txt") << zkr_text << "\n";
  std::ofstream("karstel.nam") << "LIST 7 zkr.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nUPW 11 upw.txt\nRCH 12 rch.txt\nZKR 13 zkr.txt\n";
  qlnk_karstel_setup();
  GWF2BAS7PERIODSTART(1, 1);
  GWF2RCH7RPLL(12, 1);
  GWF2BAS7ADVANCE(1, 1, 1);
  GWF2UPW1SATUPD(1, 1);
  GWF2UPW1AD(1);
  g_start.assign(gb::HNEW.begin(), gb::HNEW.end());
}

// One outer iteration as the daily driver makes it, from the same heads each time.
void BM_UpwModelOuterIteration(benchmark::State& state, const std::string& text) {
  set_up_from_name_file(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                        static_cast<int>(state.range(2)), text);
  long long inner = 0;
  for (auto _ : state) {
    state.PauseTiming();
    restore_start();
    state.ResumeTiming();
    GWF2UPW1SATUPD(2, 1);
    GWF2BAS7FORMULATE(1);
    GWF2UPW1FORMULATE(1, 1, 1, 1);
    GWF2RCH7FORMULATE(1);
    int conv = 0;
    zb::NOUTIT = 0;
    GWF2ZKR1SOLVE(1, conv, 1, 1, gb::MXITER, 0, 1);
    inner += zb::LINITS;
  }
  state.counters["cells"] = zb::NACT;
  state.counters["inner_per_outer"] = static_cast<double>(inner) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_UpwModelOuterIteration, gmres_iluk1, kGmres)->Args({200, 200, 5})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UpwModelOuterIteration, xmd_complex, kXmd)->Args({200, 200, 5})->Unit(benchmark::kMillisecond);

// The Newton system of the starting heads, assembled once.
void assemble_once() {
  restore_start();
  saturation_update();
  GWF2ZKR1ASSEMBLE();
}

void BM_Factorisation(benchmark::State& state) {
  set_up(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), kGmres);
  assemble_once();
  namespace gm = gmres_solver_block;
  const bool threshold = state.range(3) == 1;
  int ierr = 0;
  for (auto _ : state) {
    if (threshold) ilut(zb::NACT, zb::AMAT, zb::JCOLNUM, zb::IROWST, 10, gm::ILUDROP, gm::PCVAL, gm::PCIDX, gm::PCUST, ierr);
    else iluk(zb::NACT, zb::AMAT, zb::JCOLNUM, zb::IROWST, 1, gm::PCVAL, gm::PCIDX, gm::PCUST, ierr);
  }
  state.counters["factor_entries"] = gm::PCIDX(zb::NACT + 1) - gm::PCIDX(1) + zb::NACT;
  state.counters["error"] = ierr;
}
BENCHMARK(BM_Factorisation)
    ->Args({100, 100, 3, 2})
    ->Args({100, 100, 3, 1})
    ->Args({200, 200, 5, 2})
    ->Args({200, 200, 5, 1})
    ->Unit(benchmark::kMillisecond);

// GMRES iterations on the assembled system with level-1 factors. Closure: to the solver's own
// stopping test. Fixed count: 30 iterations (right side scaled so that the test is not met),
// for the cost of one iteration.
void BM_Gmres(benchmark::State& state) {
  set_up(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), kGmres);
  assemble_once();
  namespace gm = gmres_solver_block;
  int ierr = 0;
  iluk(zb::NACT, zb::AMAT, zb::JCOLNUM, zb::IROWST, 1, gm::PCVAL, gm::PCIDX, gm::PCUST, ierr);
  const bool fixed = state.range(3) == 1;
  const double scale = fixed ? 1.0e12 : 1.0;
  const std::vector<double> b(zb::BRHS.begin(), zb::BRHS.end()), x0(zb::XSOLN.begin(), zb::XSOLN.end());
  plat::Array1<double> rhs(1, zb::NACT), sol(1, zb::NACT);
  long long its_total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int n = 1; n <= zb::NACT; ++n) {
      rhs(n) = scale * b[static_cast<std::size_t>(n - 1)];
      sol(n) = scale * x0[static_cast<std::size_t>(n - 1)];
    }
    state.ResumeTiming();
    int its = 0;
    double res = 0.0;
    gmres(zb::NACT, 10, rhs, sol, 1e-10, fixed ? 30 : 1000, zb::AMAT, zb::JCOLNUM, zb::IROWST, gm::PCVAL, gm::PCIDX,
          gm::PCUST, ierr, its, res);
    its_total += its;
  }
  state.counters["iterations"] = static_cast<double>(its_total) / static_cast<double>(state.iterations());
  state.counters["per_iteration"] =
      benchmark::Counter(static_cast<double>(its_total), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Gmres)
    ->Args({100, 100, 3, 0})
    ->Args({100, 100, 3, 1})
    ->Args({200, 200, 5, 0})
    ->Args({200, 200, 5, 1})
    ->Unit(benchmark::kMillisecond);

// xMD: factor pattern and values by drop tolerance, refactorisation on the pattern, and the
// BiCGSTAB solve of the COMPLEX option set.
void BM_Xmd(benchmark::State& state) {
  set_up(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), kXmd);
  assemble_once();
  namespace xc = xmd_control_values;
  const std::vector<double> b(zb::BRHS.begin(), zb::BRHS.end()), x0(zb::XSOLN.begin(), zb::XSOLN.end());
  const int part = static_cast<int>(state.range(3));
  xmdprecd(zb::AMAT, zb::BRHS, xc::EPSRN, zb::IROWST, zb::JCOLNUM, zb::NNZ, zb::NACT, xc::LEVEL, xc::IERRXMD);
  long long its_total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(b.begin(), b.end(), zb::BRHS.begin());
    std::copy(x0.begin(), x0.end(), zb::XSOLN.begin());
    state.ResumeTiming();
    if (part == 0) {
      xmdprecd(zb::AMAT, zb::BRHS, xc::EPSRN, zb::IROWST, zb::JCOLNUM, zb::NNZ, zb::NACT, xc::LEVEL, xc::IERRXMD);
    } else if (part == 1) {
      xmdnfctr(zb::AMAT, zb::BRHS, zb::IROWST, zb::JCOLNUM, zb::NNZ, zb::NACT, xc::IERRXMD);
    } else {
      xmdnfctr(zb::AMAT, zb::BRHS, zb::IROWST, zb::JCOLNUM, zb::NNZ, zb::NACT, xc::IERRXMD);
      int iter = xc::MXITERXMD;
      xmditsolve(zb::AMAT, zb::BRHS, zb::XSOLN, xc::HCLOSEXMD, xc::RRCTOL, zb::IROWST, zb::JCOLNUM, zb::NNZ, zb::NACT,
                 xc::NORTH, iter, xc::IACL, xc::IERRXMD);
      its_total += iter;
    }
  }
  state.counters["factor_entries"] = xmd_library_storage::nlu;
  state.counters["black_nodes"] = xmd_library_storage::n_black;
  if (part == 2) state.counters["iterations"] = static_cast<double>(its_total) / static_cast<double>(state.iterations());
}
// Third argument: 0 pattern and values by drop tolerance, 1 values on the pattern, 2 values and solve.
BENCHMARK(BM_Xmd)
    ->Args({100, 100, 3, 0})
    ->Args({100, 100, 3, 1})
    ->Args({100, 100, 3, 2})
    ->Args({200, 200, 5, 0})
    ->Args({200, 200, 5, 1})
    ->Args({200, 200, 5, 2})
    ->Unit(benchmark::kMillisecond);

#ifdef PLOV_BENCH_EIGEN
using SpMat = Eigen::SparseMatrix<double, Eigen::RowMajor>;

SpMat eigen_matrix() {
  std::vector<Eigen::Triplet<double>> t;
  for (int n = 1; n <= zb::NACT; ++n)
    for (int p = zb::IROWST(n); p < zb::IROWST(n + 1); ++p) t.emplace_back(n - 1, zb::JCOLNUM(p) - 1, zb::AMAT(p));
  SpMat a(zb::NACT, zb::NACT);
  a.setFromTriplets(t.begin(), t.end());
  return a;
}

// Eigen's restarted GMRES (restart 10) with its threshold incomplete LU, 30 iterations, for the
// cost of one iteration; and its factorisation.
void BM_EigenGmres(benchmark::State& state) {
  set_up(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), kGmres);
  assemble_once();
  const SpMat a = eigen_matrix();
  Eigen::VectorXd b(zb::NACT), x0(zb::NACT);
  for (int n = 1; n <= zb::NACT; ++n) {
    b(n - 1) = zb::BRHS(n);
    x0(n - 1) = zb::XSOLN(n);
  }
  Eigen::GMRES<SpMat, Eigen::IncompleteLUT<double>> solver;
  solver.preconditioner().setDroptol(1e-3);
  solver.preconditioner().setFillfactor(static_cast<int>(state.range(3)));
  solver.set_restart(10);
  solver.setMaxIterations(30);
  solver.setTolerance(1e-30);
  solver.compute(a);
  long long its_total = 0;
  for (auto _ : state) {
    Eigen::VectorXd x = solver.solveWithGuess(b, x0);
    benchmark::DoNotOptimize(x.data());
    its_total += solver.iterations();
  }
  state.counters["iterations"] = static_cast<double>(its_total) / static_cast<double>(state.iterations());
  state.counters["per_iteration"] =
      benchmark::Counter(static_cast<double>(its_total), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EigenGmres)->Args({100, 100, 3, 2})->Args({200, 200, 5, 2})->Unit(benchmark::kMillisecond);

void BM_EigenIlut(benchmark::State& state) {
  set_up(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), kGmres);
  assemble_once();
  const SpMat a = eigen_matrix();
  for (auto _ : state) {
    Eigen::IncompleteLUT<double> ilu;
    ilu.setDroptol(1e-3);
    ilu.setFillfactor(static_cast<int>(state.range(3)));
    ilu.compute(a);
    benchmark::DoNotOptimize(&ilu);
  }
}
BENCHMARK(BM_EigenIlut)->Args({100, 100, 3, 2})->Args({200, 200, 5, 2})->Unit(benchmark::kMillisecond);
#endif

}  // namespace
