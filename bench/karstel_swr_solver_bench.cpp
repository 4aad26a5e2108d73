// The surface-water routing Krylov kernels on a 100 x 100 sheet of two-dimensional reach groups:
// a five-point, nonsymmetric, diagonally dominant Jacobian (10,000 solved groups, 49,600 stored
// entries) in the compressed-row layout of the Newton solve, right-hand side 1 + sin(1 + i).
//   - BiCGSTAB with ILU(0): the factorisation and one solve to a residual of 1e-10 per equation
//     from a zero guess, as in one Newton iteration; the counters give the time per BiCGSTAB
//     iteration and per stored entry and iteration, and the memory allocations of a solve;
//   - GMRES (restart 30) with ILU(0) on the same system;
//   - the BiCGSTAB solve alone with the factors kept;
//   - when Eigen is present, its BiCGSTAB with IncompleteLUT (default fill and drop tolerance) on
//     the same matrix, to the same residual, with and without its factorisation, for the time per
//     iteration.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "karstel/solvers/swr_ilu.h"
#include "karstel/solvers/swr_krylov.h"
#include "support/allocation_counter.h"

#ifdef PLOV_BENCH_EIGEN
#include <Eigen/IterativeLinearSolvers>
#include <Eigen/Sparse>
#endif

namespace {

// Builds one sparse test system and times iterative solvers on it, either with the incomplete
// factorisation repeated in every pass or with its factors kept. Each benchmark makes its own
// Sheet, so no state passes from one to the next. The project's kernels work directly on the
// Sheet's 1-based arrays, while the Eigen variants first copy the matrix and right-hand side into
// 0-based Eigen objects. Iterations are summed over all passes and turned into averages and times
// per iteration after the loop, and a solve that does not converge marks the run as an error.
constexpr int kSide = 100;
constexpr int kN = kSide * kSide;

// Holds the matrix, the vectors and the work arrays together, so that the kernels find their
// storage already allocated when the timed loop starts.
struct Sheet {
  int n = kN, nnz = 0;
  plat::Array1<int> IA, JA, JU, JLU, JW;
  plat::Array1<double> A, X, X0, RHS, SCLROW, SCLCOL, ALU, W;
  std::array<plat::Array1<double>, 8> BCG, GMR;
  plat::Array2<double> GMH, GMV;

  // ninner sizes the GMRES arrays only; the matrix, the vectors and the BiCGSTAB work do not
  // depend on it.
  explicit Sheet(int ninner) {
    IA.allocate(1, kN + 1, 0);
    JU.allocate(1, kN, 0);
    std::vector<int> ja;
    std::vector<double> a;
    // Each row stores its diagonal first, then the lower neighbours, then the upper ones. Row 5050
    // holds columns 5050, 4950, 5049, 5051 and 5150.
    for (int i = 1; i <= kN; ++i) {
      const int r = (i - 1) / kSide, c = (i - 1) % kSide;
      IA(i) = static_cast<int>(ja.size()) + 1;
      ja.push_back(i);
      // The diagonal is 4.5, 4.6 or 4.7, while the off-diagonal magnitudes add up to at most 1.1 +
      // 1.2 + 0.8 + 0.9 = 4.0, so every row is dominant by at least 0.5.
      a.push_back(4.5 + 0.1 * (i % 3));
      // The comma operator keeps both pushes under the one condition, so ja and a stay the same
      // length.
      if (r > 0) ja.push_back(i - kSide), a.push_back(-1.1);
      if (c > 0) ja.push_back(i - 1), a.push_back(-1.2);
      // Position of the first upper entry: row 1 starts at 1 and has JU 2, row 2 starts at 4 and
      // has JU 6. The last row has no upper entry, so its JU equals IA(kN + 1).
      JU(i) = static_cast<int>(ja.size()) + 1;
      if (c < kSide - 1) ja.push_back(i + 1), a.push_back(-0.8);
      if (r < kSide - 1) ja.push_back(i + kSide), a.push_back(-0.9);
    }
    // Five entries a row less the 4 x 100 neighbours missing along the edges: 50,000 - 400 =
    // 49,600.
    nnz = static_cast<int>(ja.size());
    IA(kN + 1) = nnz + 1;
    JA.allocate(1, nnz, 0);
    A.allocate(1, nnz, 0.0);
    for (int k = 1; k <= nnz; ++k) {
      JA(k) = ja[static_cast<std::size_t>(k - 1)];
      A(k) = a[static_cast<std::size_t>(k - 1)];
    }
    for (auto* v : {&X, &X0, &RHS}) v->allocate(1, kN, 0.0);
    for (int i = 1; i <= kN; ++i) RHS(i) = 1.0 + std::sin(1.0 + i);
    // Unit scale factors leave the system unscaled.
    SCLROW.allocate(1, kN, 1.0);
    SCLCOL.allocate(1, kN, 1.0);
    for (auto& v : BCG) v.allocate(1, kN, 0.0);
    for (int i = 0; i < 4; ++i) GMR[static_cast<std::size_t>(i)].allocate(1, kN, 0.0);
    GMR[4].allocate(1, ninner, 0.0);
    GMR[5].allocate(1, ninner, 0.0);
    GMR[6].allocate(1, ninner + 1, 0.0);
    GMR[7].allocate(1, ninner + 1, 0.0);
    GMH.allocate(1, ninner + 1, 1, ninner, 0.0);
    // One basis vector more than ninner: with 30, 31 columns of 10,000 values.
    GMV.allocate(1, kN, 1, ninner + 1, 0.0);
    // ILU(0) adds no fill, so the factors need exactly as many entries as the matrix.
    ALU.allocate(1, nnz, 0.0);
    JLU.allocate(1, 1, 0);
    JW.allocate(1, 1, 0);
    W.allocate(1, 1, 0.0);
  }
};

constexpr double kTolr = 1.0e-10;

void BM_SwrBicgstabIlu0(benchmark::State& state) {
  Sheet s(1000);
  long iterations = 0, allocations = 0;
  // The first factorisation sizes the kept work map.
  ilupc_ilut_factor(2, s.n, s.nnz, s.IA, s.JA, s.A, s.nnz, s.JLU, s.JU, s.JW, s.W, s.ALU, 0, 0.0);
  for (auto _ : state) {
    // X goes into the solver again in each pass; without the reset a later pass would start from
    // the solution of the one before.
    for (int i = 1; i <= s.n; ++i) s.X(i) = 0.0;
    // Read after X is cleared, so the difference covers one factorisation and one solve.
    const long before = bench_support::allocation_count();
    ilupc_ilut_factor(2, s.n, s.nnz, s.IA, s.JA, s.A, s.nnz, s.JLU, s.JU, s.JW, s.W, s.ALU, 0, 0.0);
    int flag = 0, counter = 0;
    double eta = 0.0;
    SSWR_BICGSTAB(2, flag, counter, 1, 1000, 1.0e30, kTolr, eta, s.n, s.nnz, 1.0, s.IA, s.JA, s.A, s.JLU, s.JU, s.ALU,
                  s.X, s.RHS, s.X0, s.SCLROW, s.SCLCOL, s.BCG);
    allocations += bench_support::allocation_count() - before;
    iterations += counter;
    if (flag != 1) state.SkipWithError("BiCGSTAB did not converge");
    benchmark::DoNotOptimize(s.X(1));
  }
  const double per_solve = static_cast<double>(iterations) / static_cast<double>(state.iterations());
  state.counters["bicgstab_iterations"] = per_solve;
  state.counters["stored_entries"] = s.nnz;
  state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  // Rate and invert together give elapsed seconds per iteration: 500 iterations in 2 s become
  // 0.004 s. The time of the factorisations in the loop is included.
  state.counters["time_per_iteration"] =
      benchmark::Counter(static_cast<double>(iterations), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The cast comes first, so the product is formed in double and cannot overflow an integer.
  state.counters["time_per_entry_iteration"] = benchmark::Counter(
      static_cast<double>(iterations) * s.nnz, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SwrBicgstabIlu0)->Unit(benchmark::kMillisecond);

// The solve alone, with the factors of one factorisation kept.
void BM_SwrBicgstabIlu0SolveOnly(benchmark::State& state) {
  Sheet s(1000);
  // Every pass below relies on the factors this one call leaves in ALU.
  ilupc_ilut_factor(2, s.n, s.nnz, s.IA, s.JA, s.A, s.nnz, s.JLU, s.JU, s.JW, s.W, s.ALU, 0, 0.0);
  long iterations = 0;
  for (auto _ : state) {
    for (int i = 1; i <= s.n; ++i) s.X(i) = 0.0;
    int flag = 0, counter = 0;
    double eta = 0.0;
    SSWR_BICGSTAB(2, flag, counter, 1, 1000, 1.0e30, kTolr, eta, s.n, s.nnz, 1.0, s.IA, s.JA, s.A, s.JLU, s.JU, s.ALU,
                  s.X, s.RHS, s.X0, s.SCLROW, s.SCLCOL, s.BCG);
    iterations += counter;
    if (flag != 1) state.SkipWithError("BiCGSTAB did not converge");
    benchmark::DoNotOptimize(s.X(1));
  }
  state.counters["bicgstab_iterations"] = static_cast<double>(iterations) / static_cast<double>(state.iterations());
  state.counters["time_per_iteration"] =
      benchmark::Counter(static_cast<double>(iterations), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["time_per_entry_iteration"] = benchmark::Counter(
      static_cast<double>(iterations) * s.nnz, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SwrBicgstabIlu0SolveOnly)->Unit(benchmark::kMillisecond);

void BM_SwrGmresIlu0(benchmark::State& state) {
  // Must match the 30 passed to SSWR_GMRES, since it sizes the basis and the Hessenberg arrays.
  Sheet s(30);
  long iterations = 0, allocations = 0;
  ilupc_ilut_factor(2, s.n, s.nnz, s.IA, s.JA, s.A, s.nnz, s.JLU, s.JU, s.JW, s.W, s.ALU, 0, 0.0);
  for (auto _ : state) {
    for (int i = 1; i <= s.n; ++i) s.X(i) = 0.0;
    const long before = bench_support::allocation_count();
    ilupc_ilut_factor(2, s.n, s.nnz, s.IA, s.JA, s.A, s.nnz, s.JLU, s.JU, s.JW, s.W, s.ALU, 0, 0.0);
    int flag = 0, counter = 0;
    double eta = 0.0;
    SSWR_GMRES(2, flag, counter, 1, 30, kTolr, eta, s.n, s.nnz, 1.0, s.IA, s.JA, s.A, s.JLU, s.JU, s.ALU, s.X, s.RHS,
               s.X0, s.SCLROW, s.GMR, s.GMH, s.GMV);
    allocations += bench_support::allocation_count() - before;
    iterations += counter;
    if (flag != 1) state.SkipWithError("GMRES did not converge");
    benchmark::DoNotOptimize(s.X(1));
  }
  state.counters["gmres_iterations"] = static_cast<double>(iterations) / static_cast<double>(state.iterations());
  state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["time_per_iteration"] =
      benchmark::Counter(static_cast<double>(iterations), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SwrGmresIlu0)->Unit(benchmark::kMillisecond);

#ifdef PLOV_BENCH_EIGEN
void BM_EigenBicgstabIncompleteLUT(benchmark::State& state) {
  // Only the matrix and right-hand side are used here, so the GMRES storage is kept minimal.
  Sheet s(1);
  std::vector<Eigen::Triplet<double>> t;
  // Subtracting 1 moves rows and columns to Eigen's 0-based indices. The diagonal-first order is
  // not kept, as Eigen sorts each row by column.
  for (int i = 1; i <= s.n; ++i)
    for (int k = s.IA(i); k < s.IA(i + 1); ++k) t.emplace_back(i - 1, s.JA(k) - 1, s.A(k));
  Eigen::SparseMatrix<double, Eigen::RowMajor> m(s.n, s.n);
  m.setFromTriplets(t.begin(), t.end());
  Eigen::VectorXd b(s.n);
  for (int i = 1; i <= s.n; ++i) b(i - 1) = s.RHS(i);
  // The same absolute closure as the kernel's: TOLR on every equation.
  const double tol = kTolr * std::sqrt(static_cast<double>(s.n)) / b.norm();
  long iterations = 0;
  for (auto _ : state) {
    // Constructed inside the loop, so every pass pays for the factorisation in compute().
    Eigen::BiCGSTAB<Eigen::SparseMatrix<double, Eigen::RowMajor>, Eigen::IncompleteLUT<double>> solver;
    solver.setTolerance(tol);
    solver.setMaxIterations(1000);
    solver.compute(m);
    // The solve runs when its result is assigned to a VectorXd. With auto it would stay an
    // unevaluated expression, and iterations() and info() would not describe this solve.
    Eigen::VectorXd x = solver.solve(b);
    iterations += solver.iterations();
    if (solver.info() != Eigen::Success) state.SkipWithError("Eigen BiCGSTAB did not converge");
    benchmark::DoNotOptimize(x.data());
  }
  state.counters["bicgstab_iterations"] = static_cast<double>(iterations) / static_cast<double>(state.iterations());
  state.counters["time_per_iteration"] =
      benchmark::Counter(static_cast<double>(iterations), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EigenBicgstabIncompleteLUT)->Unit(benchmark::kMillisecond);

// Eigen's solve alone, with its incomplete factorisation kept.
void BM_EigenBicgstabIncompleteLUTSolveOnly(benchmark::State& state) {
  Sheet s(1);
  std::vector<Eigen::Triplet<double>> t;
  for (int i = 1; i <= s.n; ++i)
    for (int k = s.IA(i); k < s.IA(i + 1); ++k) t.emplace_back(i - 1, s.JA(k) - 1, s.A(k));
  Eigen::SparseMatrix<double, Eigen::RowMajor> m(s.n, s.n);
  m.setFromTriplets(t.begin(), t.end());
  Eigen::VectorXd b(s.n);
  for (int i = 1; i <= s.n; ++i) b(i - 1) = s.RHS(i);
  Eigen::BiCGSTAB<Eigen::SparseMatrix<double, Eigen::RowMajor>, Eigen::IncompleteLUT<double>> solver;
  // Eigen's tolerance is relative to the norm of b, so dividing by it gives an absolute residual
  // norm of 1e-10 x 100 = 1e-8.
  solver.setTolerance(kTolr * std::sqrt(static_cast<double>(s.n)) / b.norm());
  solver.setMaxIterations(1000);
  // The solver refers to m rather than copying it, so m must stay alive and unchanged through the
  // loop.
  solver.compute(m);
  long iterations = 0;
  for (auto _ : state) {
    // solve() starts from a zero guess, so passes are independent although the solver is reused.
    Eigen::VectorXd x = solver.solve(b);
    iterations += solver.iterations();
    if (solver.info() != Eigen::Success) state.SkipWithError("Eigen BiCGSTAB did not converge");
    benchmark::DoNotOptimize(x.data());
  }
  state.counters["bicgstab_iterations"] = static_cast<double>(iterations) / static_cast<double>(state.iterations());
  state.counters["time_per_iteration"] =
      benchmark::Counter(static_cast<double>(iterations), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EigenBicgstabIncompleteLUTSolveOnly)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
