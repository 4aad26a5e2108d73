// Stream networks drawn at random (Manning channels of every width, wide and narrow eight-point
// sections with flat, sloping and vertical pieces, constant-width reaches; sealed beds, runoff,
// evaporation and rain; heads above, between and below the beds, cells made inactive) solved
// over several formulate passes with moving heads. Every reach value, flow sum, leakage and term of
// the flow equation, and every failure line of the listing, is folded into a digest bit by bit:
// a faster form of the solution must leave the digests as they are, so any change of a single
// bit in any value shows; only a deliberate change of the arithmetic renews them (last: the
// single-precision Manning coefficient and the smoothing coefficient 1/eps^2 formed once).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <random>
#include <utility>
#include <sstream>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/karstel_support.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"

namespace {

namespace gb = karstel_grid_block;
namespace sn = sfr_stream_network;
namespace ut = karstel_unit_table;

constexpr int kDigestSegments = 60, kDigestReaches = 5, kDigestSide = 20;

// Uniform draws in [a, b) from the raw 64-bit engine, the same on every standard library.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : rng_(seed) {}
  double operator()(double a, double b) { return a + (b - a) * static_cast<double>(rng_() >> 11) * 0x1.0p-53; }

 private:
  std::mt19937_64 rng_;
};

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.6g", v);
  return b;
}

// The stream input of a chain of segments, each of the depth method drawn for it.
std::string random_network(Draw& u) {
  const int nseg = kDigestSegments, nr = kDigestReaches;
  const double dleak = u(0, 1) < 0.3 ? 1.0e-6 : 1.0e-4;
  std::string s = "# random network\n" + std::to_string(nseg * nr) + " " + std::to_string(nseg) + " 0 0 86400.0 " +
                  num(dleak) + " 0 0\n";
  for (int n = 0; n < nseg * nr; ++n)
    s += "1 " + std::to_string(n / kDigestSide + 1) + " " + std::to_string(n % kDigestSide + 1) + " " +
         std::to_string(n / nr + 1) + " " + std::to_string(n % nr + 1) + " " + num(u(5.0, 200.0)) + "\n";
  s += std::to_string(nseg) + " 1 1\n";
  for (int g = 1; g <= nseg; ++g) {
    const double up = 28.0 - 0.01 * g, down = up - u(0.0001, 0.05);
    const std::string head = std::to_string(g) + " ";
    const std::string out = " " + std::to_string(g < nseg ? g + 1 : 0) + " 0 ";
    const std::string inflow = g == 1 || u(0, 1) < 0.2 ? num(u(0, 1) < 0.1 ? 0.0 : std::exp(u(-3.0, 12.0))) : "0.0";
    // Each value is drawn in a statement of its own, so the network is the same whatever order a
    // compiler gives the operands of one expression (the last value of a line is drawn first).
    const std::string flow3 = num(u(0, 1) < 0.3 ? u(0.0, 0.01) : 0.0);
    const std::string flow2 = num(u(0, 1) < 0.3 ? u(0.0, 0.01) : 0.0);
    const std::string flow1 = num(u(0, 1) < 0.3 ? u(-50.0, 500.0) : 0.0);
    const std::string flows = inflow + " " + flow1 + " " + flow2 + " " + flow3;
    const double pick = u(0, 1);
    const int icalc = pick < 0.1 ? 0 : pick < 0.4 ? 1 : 2;
    const double k = u(0, 1) < 0.1 ? 0.0 : std::exp(u(-5.0, 1.0));
    auto bed = [&](double elev) { return num(k) + " " + num(u(0.2, 2.0)) + " " + num(elev); };
    // A bed line and the n values after it on the same line, drawn last value first.
    auto bed_line = [&](double elev, std::initializer_list<std::pair<double, double>> ranges) {
      std::string tail;
      for (auto r = std::rbegin(ranges); r != std::rend(ranges); ++r) tail = " " + num(u(r->first, r->second)) + tail;
      return bed(elev) + tail + "\n";
    };
    if (icalc == 0) {
      s += head + "0" + out + flows + "\n";
      s += bed_line(up, {{1.0, 20.0}, {0.1, 2.0}});
      s += bed_line(down, {{1.0, 20.0}, {0.1, 2.0}});
    } else if (icalc == 1) {
      s += head + "1" + out + flows + " " + num(u(0.01, 0.1)) + "\n";
      s += bed_line(up, {{0.5, 30.0}});
      s += bed_line(down, {{0.5, 30.0}});
    } else {
      const std::string width2 = num(u(0.02, 0.2));
      const std::string width1 = num(u(0.01, 0.1));
      s += head + "2" + out + flows + " " + width1 + " " + width2 + "\n";
      const std::string bed_down = bed(down);
      const std::string bed_up = bed(up);
      s += bed_up + "\n" + bed_down + "\n";
      // Points left to right (repeated x give vertical pieces), banks above a channel bottom that
      // is flat or not, with dips and points out of order in height.
      std::string xs, zs;
      double x = 0.0;
      const double bottom = u(0, 1) < 0.5 ? 0.0 : u(0.0, 0.3);
      for (int i = 0; i < 8; ++i) {
        if (i > 0) x += u(0, 1) < 0.1 ? 0.0 : u(0.1, 10.0);
        double z = 0.0;
        if (i == 3 || i == 4) z = u(0, 1) < 0.5 ? 0.0 : bottom + u(0.0, 0.2);
        else {
          const double rise = u(0.3, 3.0) * (i < 3 ? 3 - i : i - 4);
          z = rise + (u(0, 1) < 0.2 ? -0.2 : 0.0);
        }
        if (u(0, 1) < 0.1) z = u(0.0, 2.0);
        xs += num(x) + " ";
        zs += num(std::max(z, 0.0)) + " ";
      }
      s += xs + "\n" + zs + "\n";
    }
  }
  return s;
}

// FNV-1a over the bits of the values given.
struct Digest {
  std::uint64_t h = 14695981039346656037ULL;
  void add(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
  }
  void add(double v) { add(&v, sizeof v); }
  void add(float v) { add(&v, sizeof v); }
};

// Sets the network of SEED up on a 20 x 20 grid and digests six formulate passes.
std::uint64_t network_digest(std::uint64_t seed) {
  Draw u(seed);
  karstel_test::RunFolder run;
  run.put("karstel.nam", "LIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nPCG 12 pcg.txt\nSFR 13 sfr.txt\n");
  run.put("pcg.txt", "100 50 1\n1.0E-7 1.0E-7 1.0 1 0 1 1.0\n");
  run.put("bas.txt", "# grid\nFREE\nCONSTANT 1\n-999.0\nCONSTANT 25.0\n");
  run.put("dis.txt", "1 20 20 1 4 2\n0\nCONSTANT 10.0\nCONSTANT 10.0\nCONSTANT 30.0\nCONSTANT 0.0\n1.0 1 1.0 SS\n");
  run.put("sfr.txt", random_network(u));
  qlnk_karstel_setup();
  gb::DELT = gb::TOTIM = 1.0f;
  GWF2SFR7RP(ut::unit(ut::Slot::SFR), 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1);
  Digest d;
  const int nstrm = kDigestSegments * kDigestReaches;
  for (int pass = 1; pass <= 6; ++pass) {
    for (int i = 1; i <= kDigestSide; ++i)
      for (int j = 1; j <= kDigestSide; ++j) {
        const double top = 28.0 - 0.01 * (((i - 1) * kDigestSide + j - 1) / kDigestReaches + 1);
        gb::HNEW(j, i, 1) = pass == 1 ? top + u(-4.0, 1.5) : gb::HNEW(j, i, 1) + u(-0.05, 0.05);
        gb::HCOEF(j, i, 1) = gb::RHSIDE(j, i, 1) = 0.0;
        if (pass == 3 && u(0, 1) < 0.05) gb::IBOUND(j, i, 1) = 0;
      }
    GWF2SFR7FORM(pass, 1, 1, 0, 0, 0, 0, 1);
    for (int l = 1; l <= nstrm; ++l) {
      for (int q = 1; q <= 28; ++q) d.add(sn::REACHDATA(q, l));
      for (int q = 1; q <= 5; ++q) d.add(sn::RCHSUM(q, l));
      d.add(sn::RCHLKAV(l));
    }
    for (int i = 1; i <= kDigestSide; ++i)
      for (int j = 1; j <= kDigestSide; ++j) {
        d.add(gb::HCOEF(j, i, 1));
        d.add(gb::RHSIDE(j, i, 1));
      }
  }
  std::istringstream lst(run.get("karstel.lst"));
  for (std::string line; std::getline(lst, line);)
    if (line.find("FAILED") != std::string::npos) d.add(line.data(), line.size());
  return d.h;
}

}  // namespace

TEST(SfrNetworkDigest, RandomNetworksSolveToTheSameBits) {
  struct Case {
    std::uint64_t seed, digest;
  };
  const Case cases[] = {
      {1, 0xaefd8346355a2f1eULL},
      {2, 0xf1502dfd398b0118ULL},
      {3, 0x72ee127385e296e1ULL},
      {4, 0x83dbb68bfab23095ULL},
      {5, 0xfb9eba25a1d87f11ULL},
      {6, 0xb37659016fed5c15ULL},
  };
  for (const Case& c : cases) {
    const std::uint64_t h = network_digest(c.seed);
    char got[32];
    std::snprintf(got, sizeof got, "0x%016llxULL", static_cast<unsigned long long>(h));
    EXPECT_EQ(h, c.digest) << "seed " << c.seed << " digest " << got;
  }
}
