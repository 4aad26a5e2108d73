// The streamflow-routing package on a network of 10,000 reaches in 1,000 segments of ten reaches
// over a 100 x 100 grid, every segment flowing into the next: one formulate pass with wide
// rectangular (Manning) channels and with eight-point cross-sections, and one budget pass; and the
// single relations of the eight-point section that a reach solve is made of (flow at a level,
// width and perimeter beside a level, depth for a flow, a level with both sides); and the latency
// of the Manning relations' two powers against std::pow's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/sfr/sfr_channel.h"
#include "karstel/sfr/sfr_power.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
namespace ut = karstel_unit_table;

constexpr int kSegments = 1000, kReachesPerSegment = 10, kSide = 100;

void put(const std::filesystem::path& dir, const std::string& name, const std::string& text) {
  std::FILE* f = std::fopen((dir / name).c_str(), "w");
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

// Writes the model with channels of depth method ICALC into a fresh folder, sets it up and reads
// the first stress period's stream input.
void set_up(int icalc) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("plov_sfr_bench_" + std::to_string(::getpid()) + "_" + std::to_string(icalc));
  std::filesystem::create_directories(dir);
  put(dir, "karstel.nam", "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nPCG 12 pcg.txt\nSFR 13 sfr.txt\n");
  put(dir, "pcg.txt", "100 50 1\n1.0E-7 1.0E-7 1.0 1 0 1 1.0\n");
  put(dir, "bas.txt", "# bench grid\nFREE\nCONSTANT 1\n-999.0\nCONSTANT 25.0\n");
  put(dir, "dis.txt", "1 100 100 1 4 2\n0\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 30.0\nCONSTANT 0.0\n1.0 1 1.0 SS\n");
  std::string sfr = "# bench network\n" + std::to_string(kSegments * kReachesPerSegment) + " " + std::to_string(kSegments) +
                    " 0 0 86400.0 0.0001 0 0\n";
  for (int n = 0; n < kSegments * kReachesPerSegment; ++n)
    sfr += "1 " + std::to_string(n / kSide + 1) + " " + std::to_string(n % kSide + 1) + " " +
           std::to_string(n / kReachesPerSegment + 1) + " " + std::to_string(n % kReachesPerSegment + 1) + " 10.0\n";
  sfr += std::to_string(kSegments) + " 1 1\n";
  for (int s = 1; s <= kSegments; ++s) {
    const double up = 28.0 - 0.002 * s, down = up - 0.001;
    const std::string out = std::to_string(s < kSegments ? s + 1 : 0);
    const std::string inflow = s == 1 ? "86400.0" : "0.0";
    if (icalc == 1) {
      sfr += std::to_string(s) + " 1 " + out + " 0 " + inflow + " 100.0 0.0 0.0 0.035\n";
      sfr += "0.1 1.0 " + std::to_string(up) + " 5.0\n0.1 1.0 " + std::to_string(down) + " 5.0\n";
    } else {
      sfr += std::to_string(s) + " 2 " + out + " 0 " + inflow + " 100.0 0.0 0.0 0.035 0.05\n";
      sfr += "0.1 1.0 " + std::to_string(up) + "\n0.1 1.0 " + std::to_string(down) + "\n";
      sfr += "0.0 1.0 2.0 3.0 5.0 6.0 7.0 8.0\n2.0 1.5 0.5 0.0 0.0 0.5 1.5 2.0\n";
    }
  }
  put(dir, "sfr.txt", sfr);
  std::filesystem::current_path(dir);
  plat::close_all_units();
  reset_karstel_modules();
  qlnk_karstel_setup();
  gb::DELT = gb::TOTIM = 1.0f;
  GWF2SFR7RP(ut::unit(ut::Slot::SFR), 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1);
  GWF2SFR7FORM(1, 1, 1, 0, 0, 0, 0, 1);
}

void BM_SfrFormulate(benchmark::State& state) {
  set_up(static_cast<int>(state.range(0)));
  int it = 2;
  for (auto _ : state) GWF2SFR7FORM(it++, 1, 1, 0, 0, 0, 0, 1);
  state.SetItemsProcessed(state.iterations() * kSegments * kReachesPerSegment);
}
BENCHMARK(BM_SfrFormulate)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SfrBudget(benchmark::State& state) {
  set_up(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    karstel_budget_table::NBUDNEXT = 1;
    GWF2SFR7BUDGET(1, 1, 0, 0, 0, 0, 0, 0, 1);
  }
  state.SetItemsProcessed(state.iterations() * kSegments * kReachesPerSegment);
}
BENCHMARK(BM_SfrBudget)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The benchmark network's section (a channel 2 wide between banks rising to 2) at levels across
// the channel and both banks: 0 flow, width and perimeter at a level; 1 width and perimeter on both
// sides of a level; 2 depth for a flow; 3 a level's subsections with width and perimeter on both
// sides, in one walk, as the reach solution evaluates the depth a step ends with.
void BM_SfrSectionRelation(benchmark::State& state) {
  set_up(2);
  EightPointSection sec = eight_point_section(1, 0.035f, 0.05f, 1.0e-4);
  const int kind = static_cast<int>(state.range(0));
  double level = 0.3, sum = 0.0;
  for (auto _ : state) {
    double P = 0, W = 0, Q = 0, Plo = 0, Wlo = 0, Phi = 0, Whi = 0;
    int itstr = 0;
    if (kind == 0) {
      section_relation(sec, level, P, &Q, W);  // flow, width and perimeter at a level
    } else if (kind == 1) {
      // width and perimeter on both sides of a level, as a trial depth takes their slopes
      section_relation_sides(sec, level, level * 0.9999, level * 1.0001, nullptr, P, W, Plo, Wlo, Phi, Whi);
    } else if (kind == 2) {
      sfr_section_depth(sec, 1000.0 * level, 1, 1, itstr, 0, Q, &P, &W);  // depth for a flow
    } else {
      const SectionLevel at = section_level_sides(sec, level, level * 0.9999, level * 1.0001, P, W, Plo, Wlo, Phi, Whi);
      Q = at.area[1];
    }
    sum += Q + P + W + Plo + Phi;
    level = level < 1.9 ? level + 0.0137 : 0.3;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SfrSectionRelation)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kNanosecond);

// The two fixed powers of the Manning relations in a dependent chain, as a reach's solution meets
// them: each argument waits for the previous power (a draw from a table of arguments spread over
// 1e-3 .. 1e4, plus the previous power times 1e-300). 0: the chain without a power; 1 and 2:
// std::pow with 0.6 and 5.0 / 3.0; 3 and 4: power_six_tenths and power_five_thirds.
void BM_SfrPowerChain(benchmark::State& state) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(std::log(1.0e-3), std::log(1.0e4));
  std::vector<double> arg(4096);
  for (double& a : arg) a = std::exp(u(rng));
  const int kind = static_cast<int>(state.range(0));
  double y = 0.0;
  std::size_t i = 0;
  for (auto _ : state) {
    for (int n = 0; n < 1000; ++n) {
      const double x = arg[i++ & 4095] + y * 1.0e-300;
      switch (kind) {
        case 0: y = x; break;
        case 1: y = std::pow(x, 0.6); break;
        case 2: y = std::pow(x, 5.0 / 3.0); break;
        case 3: y = power_six_tenths(x); break;
        default: y = power_five_thirds(x); break;
      }
    }
  }
  benchmark::DoNotOptimize(y);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SfrPowerChain)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
