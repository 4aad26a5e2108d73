// Digest of the unsaturated-zone package's state, for changes to the wave routines that must
// leave every result bit for bit as it was: run it before and after a change and compare the
// lines. Each model variant runs 28 daily steps of three formulate passes (the heads nudged
// between them, as outer iterations move them) and one budget phase; after every pass the bytes
// of the wave lists, the wave counts, the per-column and per-layer terms, the cell sums, the
// package totals and the grid's right-hand side and diagonal are hashed. One line per variant:
// its name and the hash of all its passes; a line "walks agree" or "walks differ" compares the
// routing by masks with the routing by plain walks on the first variant.
//
// Built with the benchmarks; from the build folder: ./karstel_uzf_digest
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
namespace uz = uzf_column_state;

constexpr int UZF_UNIT = 45;
char summary[160];

struct Variant {
  const char* name;
  int n;             // columns and rows
  int ntrail, nsets;
  bool pulses;       // every third day dry, random rates between; else one rate a column
  bool et;
  double drift;      // head change per formulate pass (m)
  bool some_above;   // every seventh column's head 0.3 m above the smoothing elevation
};

void put(const std::filesystem::path& dir, const std::string& name, const std::string& text) {
  std::FILE* f = std::fopen((dir / name).c_str(), "w");
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

struct Hash {
  std::uint64_t h = 1469598103934665603ULL;
  // Eight bytes at a time (the arrays hold whole words), then the rest byte by byte.
  void bytes(const void* p, std::size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
      std::uint64_t w;
      std::memcpy(&w, c + k, 8);
      h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
      h ^= h >> 29;
    }
    for (; k < n; ++k) h = (h ^ c[k]) * 1099511628211ULL;
  }
  template <class A>
  void array(const A& a) {
    if (a.size() > 0) bytes(a.data(), static_cast<std::size_t>(a.size()) * sizeof(*a.data()));
  }
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
};

void hash_state(Hash& h) {
  for (const auto* a : {&uz::WAVEDEPTH, &uz::WAVETHETA, &uz::WAVEFLUX, &uz::WAVESPEED}) h.array(*a);
  for (const auto* a : {&uz::IWAVETRAIL, &uz::IWAVELEAD, &uz::NWAVCOL}) h.array(*a);
  for (const auto* a : {&uz::UZETLAY, &uz::UZSTORLAY, &uz::UZCELLSUM}) h.array(*a);
  for (const auto* a : {&uz::UZTRSTOR, &uz::UZTRFLUX, &uz::UZTRTHETA, &uz::UZHEADOLD, &uz::UZSURFFLUXOLD,
                        &uz::UZSTORCHG, &uz::UZSTORAGE, &uz::UZRECHVOL})
    h.array(*a);
  for (const auto* a : {&uz::UZRATES, &uz::UZVOLCUM}) h.array(*a);
  for (const auto* a : {&uz::GWETCOL, &uz::UZETCOL, &uz::UZREJECTINF, &uz::UZSURFLEAK, &uz::UZEXCESSINF}) h.array(*a);
  for (const float v : {uz::UZTOTRECH, uz::UZTOTGWET, uz::UZTOTLEAK, uz::UZTOTAPPLIED, uz::UZTOTGWETCOL}) h.value(v);
  h.array(gb::RHSIDE);
  h.array(gb::HCOEF);
}

// The share of the column routings of the formulate passes and budget phases taken from kept
// ones, over the last run.
double kept_share = 0.0;

std::uint64_t run(const Variant& v, bool plain, bool fresh = false) {
  const auto dir = std::filesystem::temp_directory_path() / ("plov_uzf_digest_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string n = std::to_string(v.n);
  put(dir, "karstel.nam", "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nLPF 11 lpf.txt\nPCG 12 pcg.txt\nUZF 45 uzf.txt\n");
  put(dir, "pcg.txt", "50 30 1\n1.0E-6 1.0E-3 1.0 1 0 0 1.0\n");
  put(dir, "dis.txt", "1 " + n + " " + n +
                          " 1 4 2\n0\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 40.0\nCONSTANT 0.0\n1.0 1 1.0 TR\n");
  put(dir, "bas.txt", "FREE\nCONSTANT 1\n-999.0\nCONSTANT 10.0\n");
  put(dir, "lpf.txt", "0 -1.0E30 0\n0\n0\n1.0\n0\n0\nCONSTANT 1.0\nCONSTANT 1.0\nCONSTANT 1.0E-5\n");
  std::string uzf = "SPECIFYTHTR\n1 1 0 " + std::string(v.et ? "1" : "0") + " 0 0 " + std::to_string(v.ntrail) + " " +
                    std::to_string(v.nsets) +
                    " 0 1.0\nCONSTANT 1\nCONSTANT 0.5\nCONSTANT 3.5\nCONSTANT 0.35\nCONSTANT 0.1\nCONSTANT 0.1\n"
                    "0\nCONSTANT 0.05\n";
  if (v.et) uzf += "0\nCONSTANT 0.004\n0\nCONSTANT 3.0\n0\nCONSTANT 0.15\n";
  put(dir, "uzf.txt", uzf);
  plat::close_all_units();
  reset_karstel_modules();
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  qlnk_karstel_setup();
  GWF2BAS7PERIODSTART(1, 1);
  GWF2BAS7ADVANCE(1, 1, 1);
  GWF2UZF1RP(UZF_UNIT, 1, 0, 1);
  std::filesystem::current_path(previous);
  uz::WAVEWALKPLAIN = plain;
  uz::WAVEROUTEFRESH = fresh;
  gb::ICBCFL = 0;
  gb::IBUDPRT = 0;
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> rate(0.02f, 0.3f);
  Hash h;
  long routed = 0;
  const long hits = uz::WAVEMEMOHITS;
  for (int day = 1; day <= 28; ++day) {
    for (int i = 1; i <= v.n; ++i)
      for (int j = 1; j <= v.n; ++j) {
        uz::UZINFRATE(j, i) = v.pulses ? ((day + i + j) % 3 == 0 ? 0.0f : rate(gen))
                                       : (day == 1 ? rate(gen) : uz::UZINFRATE(j, i));
        if (v.some_above && (i * v.n + j) % 7 == 0) gb::HNEW(j, i, 1) = 39.8;
      }
    for (int pass = 1; pass <= 3; ++pass) {
      gb::RHSIDE.fill(0.0);
      gb::HCOEF.fill(0.0);
      GWF2UZF1FM(1, day, pass, 0, 0, 0, 0, 1);
      routed += uz::NUZACTIVE;
      hash_state(h);
      for (int i = 1; i <= v.n; ++i)
        for (int j = 1; j <= v.n; ++j) gb::HNEW(j, i, 1) += v.drift * (1.0 + 0.1 * ((i + 2 * j) % 5));
    }
    karstel_budget_table::NBUDNEXT = 1;
    GWF2UZF1BD(day, 1, 0, 0, 1);
    routed += uz::NUZACTIVE;
    hash_state(h);
  }
  std::filesystem::remove_all(dir);
  double waves = 0.0;
  for (int i = 1; i <= v.n; ++i)
    for (int j = 1; j <= v.n; ++j) waves += uz::NWAVCOL(j, i);
  std::snprintf(summary, sizeof summary, "waves a column %.1f, last step's recharge %.4g, groundwater ET %.4g, leakage %.4g",
                waves / (v.n * v.n), uz::UZTOTRECH, uz::UZTOTGWET, uz::UZTOTLEAK);
  kept_share = static_cast<double>(uz::WAVEMEMOHITS - hits) / static_cast<double>(routed);
  return h.h;
}

}  // namespace

int main() {
  const Variant variants[] = {
      {"pulses, heads still", 100, 15, 20, true, false, 0.0, false},
      {"steady rates, heads still", 100, 15, 20, false, false, 0.0, false},
      {"pulses, heads rising", 100, 15, 20, true, false, 0.05, false},
      {"pulses, ET, heads rising to land", 40, 15, 20, true, true, 0.35, false},
      {"pulses, ET, NTRAIL 7, NSETS2 30, heads falling", 30, 7, 30, true, true, -0.02, false},
      {"pulses, NTRAIL 4, NSETS2 40, some heads above land", 30, 4, 40, true, false, 0.01, true},
      {"pulses, ET, some heads above land", 30, 15, 20, true, true, 0.0, true},
      {"steady rates, ET, heads rising to land", 40, 15, 20, false, true, 0.35, false},
  };
  bool agree = true;
  std::string shares;
  for (const auto& v : variants) {
    const std::uint64_t h = run(v, false);
    std::printf("%016" PRIx64 "  %s (%s)\n", h, v.name, summary);
    char share[16];
    std::snprintf(share, sizeof share, " %.0f%%", 100.0 * kept_share);
    shares += share;
    agree = agree && run(v, false, true) == h;
  }
  std::printf("walks %s\n", run(variants[0], false) == run(variants[0], true) ? "agree" : "differ");
  std::printf("kept routings %s (taken:%s)\n", agree ? "agree" : "differ", shares.c_str());
  return 0;
}
