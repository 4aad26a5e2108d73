// Observations, hydrographs and the flow link on a 100 x 100 x 3 grid: one time step's head
// observations (10,000, about 200 of them due in the step) and hydrograph stores (1,000
// interpolated points), without writing; and one time step's link writers (layer-property terms,
// well, drain, river and general-head lists of 10,000 rows each, and recharge) handing their terms
// to KV4N without a link file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "support/bench_folder.h"
#include "karstel/boundary/gwf2drn7.h"
#include "karstel/boundary/gwf2ghb7.h"
#include "karstel/boundary/gwf2rch7.h"
#include "karstel/boundary/gwf2riv7.h"
#include "karstel/boundary/gwf2wel7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/observations/hydmod.h"
#include "karstel/observations/lmt7.h"
#include "karstel/observations/obs2bas7.h"
#include "karstel/observations/obs_module.h"
#include "kv4n/kv4n_module.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;

// NLIST equals NROW times NCOL, which lets a list package put exactly one row in every cell of a
// layer; a larger value would run past the last grid row.
constexpr int NLAY = 3, NROW = 100, NCOL = 100, NLIST = 10000, NHOB = 10000, NHYD = 1000;

// First used inside the Model constructor, so this static is complete before the model is and is
// destroyed after it, when the units have been closed.
bench_support::BenchFolder& folder() {
  static bench_support::BenchFolder f("plov_obs_bench");
  return f;
}

void put(const std::string& name, const std::string& text) {
  std::FILE* f = std::fopen((folder().path / name).c_str(), "w");
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

// 10,000 rows of a list package, one in each cell of the given layer.
std::string list_file(int layer, const char* values) {
  // The cells are filled row by row: n = 250 gives row 250 / 100 + 1 = 3 and column 50 + 1 = 51.
  std::string s = std::to_string(NLIST) + " 0\n" + std::to_string(NLIST) + "\n";
  for (int n = 0; n < NLIST; ++n)
    s += std::to_string(layer) + " " + std::to_string(n / NCOL + 1) + " " + std::to_string(n % NCOL + 1) + " " + values + "\n";
  return s;
}

// The model folder: layer-property flow on three layers (the upper convertible), one transient
// period of 100 daily steps, the list packages, recharge, head observations and hydrograph points.
struct Model {
  Model() {
    std::filesystem::create_directories(folder().path);
    put("karstel.nam",
        "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nLPF 11 lpf.txt\nPCG 12 pcg.txt\nWEL 21 wel.txt\n"
        "DRN 22 drn.txt\nRIV 23 riv.txt\nGHB 24 ghb.txt\nRCH 25 rch.txt\nHOB 26 hob.txt\nHYD 27 hyd.txt\n"
        "DATA(BINARY) 35 hyd.bin REPLACE\n");
    put("dis.txt", "3 100 100 1 4 2\n0 0 0\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 30.0\nCONSTANT 20.0\n"
                   "CONSTANT 10.0\nCONSTANT 0.0\n100.0 100 1.0 TR\n");
    put("bas.txt", "FREE\nCONSTANT 1\nCONSTANT 1\nCONSTANT 1\n-999.0\nCONSTANT 25.0\nCONSTANT 25.0\nCONSTANT 25.0\n");
    // Layer 1 is the one flagged 1 in the second line, and so it has a fourth array, the 0.2,
    // which the other two layers go without.
    put("lpf.txt", "0 -1.0E30 0\n1 0 0\n0 0 0\n1.0 1.0 1.0\n0 0 0\n0 0 0\n"
                   "CONSTANT 1.0\nCONSTANT 1.0\nCONSTANT 1.0E-5\nCONSTANT 0.2\n"
                   "CONSTANT 1.0\nCONSTANT 1.0\nCONSTANT 1.0E-5\nCONSTANT 1.0\nCONSTANT 1.0\nCONSTANT 1.0E-5\n");
    put("pcg.txt", "50 30 1\n1.0E-6 1.0E-3 1.0 1 0 0 1.0\n");
    put("wel.txt", list_file(3, "-1.0"));
    put("drn.txt", list_file(2, "12.0 10.0"));
    put("riv.txt", list_file(1, "24.0 10.0 20.0"));
    put("ghb.txt", list_file(3, "20.0 5.0"));
    put("rch.txt", "1 0\n0\nCONSTANT 0.0005\n");
    // The fixed seed makes repeated runs of one build work on the same points.
    std::mt19937 gen(11);
    std::uniform_int_distribution<int> row(1, NROW), col(1, NCOL), lay(1, NLAY);
    // Offsets are fractions of a cell from its centre; staying within 0.45 keeps a point inside
    // its own cell.
    std::uniform_real_distribution<float> off(-0.45f, 0.45f);
    std::string hob = std::to_string(NHOB) + " 0 0 0 -999.0\n1.0\n";
    char b[200];
    // Times run from 0.5 to 99.5, with 100 observations at each. Step 50 covers 49 to 50, so it
    // concerns those at 49.5 and, as the earlier end of their interval, those at 50.5: 200 in all.
    for (int n = 0; n < NHOB; ++n) {
      std::snprintf(b, sizeof b, "H%d %d %d %d 1 %.2f %.3f %.3f 20.0\n", n, lay(gen), row(gen), col(gen), n % 100 + 0.5,
                    off(gen), off(gen));
      hob += b;
    }
    put("hob.txt", hob);
    // Unit 35 is the binary file opened by the DATA line of the name file; the two numbers must
    // agree.
    std::string hyd = "0 35 -999.0\n";
    // Serves both coordinates. The grid is 1,000 m wide each way, so points keep at least 60 m,
    // six cells, from the edges and have neighbours on all sides for interpolation.
    std::uniform_real_distribution<float> x(60.0f, 940.0f);
    for (int n = 0; n < NHYD; ++n) {
      std::snprintf(b, sizeof b, "BAS HD I %d %.1f %.1f P%d\n", lay(gen), x(gen), x(gen), n);
      hyd += b;
    }
    put("hyd.txt", hyd);
    plat::close_all_units();
    reset_karstel_modules();
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder().path);
    qlnk_karstel_setup();
    std::filesystem::current_path(previous);
    // The period's lists are read here by hand, as this model runs setup without a step. The unit
    // numbers are those of the name file, and the files are already open, so the working folder no
    // longer matters.
    GWF2WEL7RP(21, 1);
    GWF2DRN7RP(22, 1);
    GWF2RIV7RP(23, 1);
    GWF2GHB7RP(24, 1);
    GWF2RCH7RPLL(25, 1);
    for (int k = 1; k <= NLAY; ++k)
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) {
          // Layer 1 heads range from about 19.9 to 27.9, on both sides of the river stage of 24,
          // so rivers both gain and lose. Layer 2 stays well above the drain level of 12, so all
          // drains flow.
          gb::HNEW(j, i, k) = 24.0 + 4.0 * std::sin(2.0 * M_PI * j / 50.0) * std::cos(2.0 * M_PI * i / 50.0) - 0.1 * k;
          // The previous heads lie 0.01 higher, which gives the storage terms a head change to
          // work on.
          gb::HPREV(j, i, k) = static_cast<float>(gb::HNEW(j, i, k)) + 0.01f;
        }
    gb::DELT = 1.0f;
  }
  ~Model() { plat::close_all_units(); }
};

Model& model() {
  static Model m;
  return m;
}

void BM_HeadObservationsAndHydrographStores(benchmark::State& state) {
  model();
  for (auto _ : state) {
    // Step 50: the observations of steps 50 and 51 are due.
    obs_module::OBS_STEP_COUNTER = 49;
    // The step counter is put back on every pass, so that each one handles the same step instead
    // of moving on through the period.
    OBS2BAS7SE(26, 1);
    HYD_STORE_BAS(1, 1);
    benchmark::DoNotOptimize(obs_module::hob.H.data());
  }
}
BENCHMARK(BM_HeadObservationsAndHydrographStores)->Unit(benchmark::kMicrosecond);

void BM_LinkWritersOfOneStep(benchmark::State& state) {
  model();
  namespace kv = kv4n_module;
  kv::kv4n_control.active = 1;
  kv::kv4n_ssm.lists_active = true;
  // Each list gets four values for up to 10,000 rows, allocated ahead of the loop so that the time
  // covers only the writers.
  for (auto* l : {&kv::kv4n_ssm.RIVLST, &kv::kv4n_ssm.DRNLST, &kv::kv4n_ssm.GHBLST, &kv::kv4n_ssm.WELLST})
    l->allocate(1, 4, 1, NLIST, 0.0f);
  for (auto _ : state) {
    LMT_WRITE_LPF(7, 0, 0, 1, 1, 1);
    LMT_WRITE_WEL(0, 7, 0, 1, 1, 1);
    LMT_WRITE_DRN(7, 0, 1, 1, 1);
    LMT_WRITE_RCH(7, 0, 1, 1, 1);
    LMT_WRITE_RIV(7, 0, 1, 1, 1);
    LMT_WRITE_GHB(7, 0, 1, 1, 1);
    benchmark::DoNotOptimize(kv::kv4n_flow.STO.data());
  }
  // Switched off again, because the flag is global and would stay set for whatever runs later in
  // the process.
  kv::kv4n_control.active = 0;
}
BENCHMARK(BM_LinkWritersOfOneStep)->Unit(benchmark::kMicrosecond);

}  // namespace


