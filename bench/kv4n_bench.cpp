// One transport step of the KV4N model on a 100 x 100 x 3 grid of 10 m cells (three confined
// layers of 10 m) with two mobile species: steady flow between fixed heads of 30 m along the
// first column and 20 m along the last, solved once by the groundwater model of a temporary
// folder; advection, dispersion (7-point stencil, cross terms on the right-hand side), sink and
// source mixing, nitrate decay and the budgets, solved by the bi-conjugate gradient form with
// the incomplete factorization. Each benchmark iteration is one flow step carried in one
// transport step (formulation, solves, budgets, reactions). Counters: cells x species x steps
// per second, memory allocations per step, inner iterations per solve (the last species'
// count over its outer iterations). When Eigen is present, its BiCGSTAB with an incomplete LU
// factor solves the same matrix of one species for reference.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/qlnk_karstel.h"
#include "kv4n/kv4n_adv.h"
#include "kv4n/kv4n_clock.h"
#include "kv4n/kv4n_dsp.h"
#include "kv4n/kv4n_gcg.h"
#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_setup.h"
#include "kv4n/kv4n_steps.h"
#include "linkage/qlnk_karstel_day.h"
#include "platform/units.h"
#include "support/allocation_counter.h"

#ifdef PLOV_BENCH_EIGEN
#include <Eigen/IterativeLinearSolvers>
#include <Eigen/Sparse>
#include <vector>
#endif

namespace {

namespace kv = kv4n_module;

constexpr int NC = 100, NR = 100, NL = 3;

void put(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

std::string grid_rows(const std::string& first, const std::string& inner, const std::string& last) {
  std::ostringstream s;
  for (int i = 0; i < NR; ++i) {
    for (int j = 1; j <= NC; ++j) s << (j == 1 ? first : j == NC ? last : inner) << ' ';
    s << '\n';
  }
  return s.str();
}

// Writes both models into a temporary folder, enters it, sets them up and solves the flow of
// the first day, which also carries the transport over it.
std::filesystem::path build_model() {
  const auto dir = std::filesystem::temp_directory_path() / ("plov_kv4n_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  std::ostringstream dis, bas, btn;
  dis << "# grid\n" << NL << ' ' << NR << ' ' << NC << " 1 4 2\n0 0 0\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 30.0\n"
      << "CONSTANT 20.0\nCONSTANT 10.0\nCONSTANT 0.0\n1000.0 1000 1.0 SS\n";
  bas << "# fixed heads\nFREE\n";
  for (int k = 0; k < NL; ++k) bas << "INTERNAL 1 (FREE) -1\n" << grid_rows("-1", "1", "-1");
  bas << "-999.0\n";
  for (int k = 0; k < NL; ++k) bas << "INTERNAL 1.0 (FREE) -1\n" << grid_rows("30.0", "25.0", "20.0");
  put(dir / "dis.txt", dis.str());
  put(dir / "bas.txt", bas.str());
  put(dir / "lpf.txt", "# confined\n0 -1.0E30 0\n0 0 0\n2 2 2\n1.0 1.0 1.0\n0 0 0\n0 0 0\n"
                       "CONSTANT 5.0\nCONSTANT 0.5\nCONSTANT 5.0\nCONSTANT 0.5\nCONSTANT 5.0\nCONSTANT 0.5\n");
  put(dir / "oc.txt", "# nothing\nPERIOD 1 STEP 1\n");
  put(dir / "pcg.txt", "# pcg\n200 100 1\n1.0E-6 1.0E-4 1.0 1 0 0 1.0\n");
  put(dir / "karstel.nam", "# bench\nLIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nOC 10 oc.txt\nLPF 11 lpf.txt\nPCG 12 pcg.txt\n");
  btn << "bench\nT T T T T F F F F F\ntitle\n2 2\noutput\n0\nspecies\nnitrate 1 1\nphosphorus 1 1\nd m g\nporosity\n";
  for (int k = 0; k < NL; ++k) btn << "0 0.25\n";
  btn << "status\n" << grid_rows("-1", "1", "1") << "concentrations\n";
  for (int s = 0; s < 2; ++s) {
    btn << "species\n";
    for (int k = 0; k < NL; ++k) btn << "layer\n" << grid_rows(s == 0 ? "20.0" : "0.5", "2.0", "2.0");
  }
  put(dir / "btn.txt", btn.str());
  put(dir / "adv.txt", "0 100.0 0\n");
  put(dir / "dsp.txt", "d\n0 5.0\n0 5.0\n0 5.0\nh\n0 0.1\nv\n0 0.01\ndf\n0 0.0001\n");
  put(dir / "ssm.txt", "s\nF\n");
  put(dir / "rct.txt", "r\n0 10 2 0 0 0\nk\n0.01\n2.0\n");
  put(dir / "gcg.txt", "100 3 3 0\n1.0 1.0E-5 999\n");
  put(dir / "karstel_zt.nam", "btn.txt\nadv.txt\ndsp.txt\nssm.txt\nrct.txt\ngcg.txt\nkv4n.lst\n");
  reset_karstel_modules();
  qlnk_karstel_setup();
  kv4n_initialize();
  qlnk_karstel_step();
  return dir;
}

void BM_Kv4nTransportStep(benchmark::State& state) {
  const auto dir = build_model();
  long steps = 0, inner = 0;
  long allocations = 0;
  for (auto _ : state) {
    const long before = bench_support::allocation_count();
    KV4N_TRANSPORT_STEP();
    allocations += bench_support::allocation_count() - before;
    ++steps;
    inner += kv::kv4n_gcg.NINNER;
  }
  state.counters["cells_species_steps_per_s"] =
      benchmark::Counter(static_cast<double>(NC * NR * NL * 2), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["allocations_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
  state.counters["inner_iterations_per_solve"] = static_cast<double>(inner) / static_cast<double>(steps);
  plat::close_all_units();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Kv4nTransportStep)->Unit(benchmark::kMillisecond);

#ifdef PLOV_BENCH_EIGEN
// The matrix and right-hand side of nitrate for a step, solved by Eigen's BiCGSTAB with an
// incomplete LU factor (natural ordering) to a relative residual of 1e-6, in double precision.
void BM_EigenBicgstabSameMatrix(benchmark::State& state) {
  const auto dir = build_model();
  auto& g = kv::kv4n_gcg;
  auto& clk = kv::kv4n_clock;
  const int N = kv::kv4n_control.NODES;
  // The storage, advection and dispersion terms of nitrate for a flow step.
  clk.ISPEC = 1;
  clk.NEWLHS = true;
  float* a = &g.X(g.LA);
  float* rhs = &g.X(g.LRHS);
  KV4N_STORAGE_FORMULATE(a, rhs);
  KV4N_ADV_FORMULATE(a);
  KV4N_DSP_FORMULATE(a, rhs);
  std::vector<Eigen::Triplet<double>> t;
  for (int m = 1; m <= g.NBAND; ++m)
    for (int n = 0; n < N; ++n) {
      const int nb = n + g.NBROFF[static_cast<std::size_t>(m)];
      const float v = a[static_cast<std::size_t>(m - 1) * N + n];
      if (nb >= 0 && nb < N && v != 0.0f) t.emplace_back(n, nb, v);
    }
  Eigen::SparseMatrix<double, Eigen::RowMajor> A(N, N);
  A.setFromTriplets(t.begin(), t.end());
  Eigen::VectorXd b(N);
  for (int n = 0; n < N; ++n) b(n) = rhs[n];
  long iters = 0, solves = 0;
  for (auto _ : state) {
    Eigen::BiCGSTAB<Eigen::SparseMatrix<double, Eigen::RowMajor>, Eigen::IncompleteLUT<double>> solver;
    solver.setTolerance(1e-6);
    solver.compute(A);
    Eigen::VectorXd x = solver.solve(b);
    benchmark::DoNotOptimize(x.data());
    iters += solver.iterations();
    ++solves;
  }
  state.counters["iterations_per_solve"] = static_cast<double>(iters) / static_cast<double>(solves);
  plat::close_all_units();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EigenBicgstabSameMatrix)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
