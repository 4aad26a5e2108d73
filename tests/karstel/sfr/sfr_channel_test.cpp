// Channel relations of the stream package, each both ways: an eight-point section (flow at a level,
// depth for a flow by the secant search) and a rating table (depth for a flow, flow for a depth),
// against values worked by hand. The fast single-precision power 2/3 of the section's flow gives
// exactly the float that std::pow's double rounds to, over millions of random and edge arguments:
// hydraulic radii of every size, powers of two, extreme doubles, and arguments whose power lies
// next to a rounding midpoint between two floats.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/karstel_support.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/sfr/sfr_channel.h"
#include "platform/units.h"

using karstel_test::RunFolder;
namespace sn = sfr_stream_network;

namespace {

// A rectangular channel 10 wide between x = 2 and 12, 2 deep, with sloping banks to height 4.
void set_section() {
  sn::SEGXSECT.allocate(1, 16, 1, 1, 0.0f);
  const float x[8] = {0, 1, 2, 2, 12, 12, 13, 14}, z[8] = {4, 3, 2, 0, 0, 2, 3, 4};
  for (int r = 0; r < 8; ++r) {
    sn::SEGXSECT(r + 1, 1) = x[r];
    sn::SEGXSECT(r + 9, 1) = z[r];
  }
  sn::MANNCONST = 1.0f;
}

// Flows 1, 10, 100; depths 0.1, 0.5, 2; widths 2, 5, 10.
void set_table() {
  sn::SEGTABLE.allocate(1, 150, 1, 1, 0.0f);
  const float v[9] = {1, 10, 100, 0.1f, 0.5f, 2, 2, 5, 10};
  for (int r = 0; r < 9; ++r) sn::SEGTABLE(r + 1, 1) = v[r];
}

}  // namespace

// Level 1 in the channel: perimeter 1 + 10 + 1, area 10, width 10;
// Q = sqrt(1E-4) * 10 * (1 / 0.04) * (10 / 12)^(2/3) = 2.21387.
TEST(SfrChannel, EightPointSectionBothWays) {
  RunFolder run;
  set_section();
  double p = 0.0, q = 0.0, w = 0.0;
  SGWF2SFR7XSECFLOW(1.0, 1, 0.04f, 0.06f, 1.0e-4, p, q, w);
  EXPECT_NEAR(p, 12.0, 1e-6);
  EXPECT_NEAR(w, 10.0, 1e-6);
  EXPECT_NEAR(q, 2.21387, 1e-4);
  // At or below every point: nothing is wet.
  SGWF2SFR7XSECFLOW(0.0, 1, 0.04f, 0.06f, 1.0e-4, p, q, w);
  EXPECT_EQ(p, 0.0);
  EXPECT_EQ(q, 0.0);
  EXPECT_EQ(w, 0.0);

  double depth = 0.0;
  int itstr = 0;
  SGWF2SFR7SECANT(2.21387, 1.0e-4, 1, 1, 0.04f, 0.06f, p, depth, itstr, w, 0);
  EXPECT_NEAR(depth, 1.0, 1e-4);
  EXPECT_NEAR(w, 10.0, 1e-6);
  EXPECT_GT(itstr, 0);
  // No flow: no depth, no search.
  SGWF2SFR7SECANT(0.0, 1.0e-4, 1, 1, 0.04f, 0.06f, p, depth, itstr, w, 0);
  EXPECT_EQ(depth, 0.0);
  EXPECT_EQ(w, 0.0);
  EXPECT_EQ(itstr, 0);
}

TEST(SfrChannel, RatingTableBothWays) {
  RunFolder run;
  ASSERT_EQ(plat::open_unit(7, "list.txt", plat::output_options()), 0);
  karstel_grid_block::ILISTUNIT = 7;
  set_table();
  struct Case {
    double flow, depth, width;
  };
  // Below the first point: straight lines through the origin; between points and above the last:
  // log-log lines (half-way in log between 10 and 100 gives the geometric means; 1000 extends the
  // top segment: depth 0.5 * 4^2).
  const Case cases[] = {{0.5, 0.05, 1.0}, {1.0, 0.1, 2.0}, {10.0, 0.5, 5.0}, {31.6227766, 1.0, 7.0710678}, {1000.0, 8.0, 20.0}};
  for (const Case& c : cases) {
    double d = 0.0, w = 0.0, q = 0.0;
    SGWF2SFR7TABDEPTH(c.flow, d, w, 3, 1);
    EXPECT_NEAR(d, c.depth, 1e-6 * c.depth) << c.flow;
    EXPECT_NEAR(w, c.width, 1e-6 * c.width) << c.flow;
    SGWF2SFR7WARNTAB(q, c.depth, w, 3, 1, 1, 1, 0);
    EXPECT_NEAR(q, c.flow, 1e-6 * c.flow) << c.depth;
    EXPECT_NEAR(w, c.width, 1e-6 * c.width) << c.depth;
  }
  double q = 0.0, w = 0.0;
  SGWF2SFR7WARNTAB(q, 8.0, w, 3, 4, 1, 5, 1);
  const std::string lst = run.get("list.txt");
  EXPECT_NE(lst.find("FOR KARSTEL ITERATION     5 DEPTH IN SEGMENT     1 REACH     4 IS  8.000E+00 AND IS GREATER THAN HIGHEST DEPTH "
                     "LISTED IN RATING TABLE OF  2.000E+00"),
            std::string::npos)
      << lst;
  EXPECT_NE(lst.find(" ASSUMING SAME RELATION AS BETWEEN TWO HIGHEST DEPTHS IN TABLE"), std::string::npos) << lst;
}

namespace {

constexpr double kSinglePrecisionTwoThirds = static_cast<double>(2.0f / 3.0f);

float reference_power(double r) { return static_cast<float>(std::pow(r, kSinglePrecisionTwoThirds)); }

// Counts, among N arguments drawn by NEXT, those whose fast power differs, bit for bit, from the reference.
template <class Gen>
long long mismatches(long long n, Gen next) {
  long long bad = 0;
  for (long long i = 0; i < n; ++i) {
    const double r = next();
    if (std::bit_cast<std::uint32_t>(two_thirds_power(r)) != std::bit_cast<std::uint32_t>(reference_power(r))) {
      if (bad < 5) ADD_FAILURE() << "argument " << std::hexfloat << r;
      ++bad;
    }
  }
  return bad;
}

}  // namespace

TEST(SfrChannelPower, RandomArgumentsOverTheWholeRange) {
  std::mt19937_64 gen(20261218);
  // Uniform bit patterns of positive doubles: every exponent, subnormals included.
  std::uniform_int_distribution<std::uint64_t> any(1, 0x7fefffffffffffffULL);
  EXPECT_EQ(mismatches(2'000'000, [&] { return std::bit_cast<double>(any(gen)); }), 0);
  // Hydraulic radii of real channels, 1e-9 to 1e4, log-uniform.
  std::uniform_real_distribution<double> lg(-9.0, 4.0);
  EXPECT_EQ(mismatches(4'000'000, [&] { return std::pow(10.0, lg(gen)); }), 0);
  // Ratios of single-precision areas and perimeters, as the section forms them.
  std::uniform_real_distribution<float> a(1.0e-6f, 500.0f);
  EXPECT_EQ(mismatches(2'000'000, [&] { return static_cast<double>(a(gen)) / static_cast<double>(a(gen)); }), 0);
}

TEST(SfrChannelPower, EdgeArguments) {
  const double cases[] = {std::numeric_limits<double>::denorm_min(),
                          DBL_MIN,
                          std::nextafter(DBL_MIN, 0.0),
                          DBL_MAX,
                          1.0,
                          std::nextafter(1.0, 2.0),
                          std::nextafter(1.0, 0.0),
                          2.0,
                          0.5,
                          8.0,
                          27.0,
                          1.0e-300,
                          1.0e300,
                          std::numeric_limits<double>::infinity()};
  for (double r : cases)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(two_thirds_power(r)), std::bit_cast<std::uint32_t>(reference_power(r)))
        << std::hexfloat << r;
  // Every power of two and its neighbours.
  for (int k = -1074; k <= 1023; ++k) {
    const double p = std::ldexp(1.0, k);
    for (double r : {p, std::nextafter(p, 0.0), std::nextafter(p, DBL_MAX)}) {
      if (!(r > 0.0) || !std::isfinite(r)) continue;
      EXPECT_EQ(std::bit_cast<std::uint32_t>(two_thirds_power(r)), std::bit_cast<std::uint32_t>(reference_power(r)))
          << std::hexfloat << r;
    }
  }
}

// Arguments whose power lies at or within a few units of the last place of a midpoint between two
// consecutive floats: the cases where a careless approximation would round the other way.
TEST(SfrChannelPower, PowersNextToFloatMidpoints) {
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<float> y(1.0e-5f, 1.0e3f);
  std::uniform_int_distribution<int> off(-3, 3);
  const double inverse = 1.0 / kSinglePrecisionTwoThirds;
  long long bad = 0;
  for (int i = 0; i < 1'000'000; ++i) {
    const float f = y(gen);
    const double mid = 0.5 * (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 1.0e30f)));
    double r = std::pow(mid, inverse);
    for (int s = off(gen); s != 0; s += s > 0 ? -1 : 1) r = std::nextafter(r, s > 0 ? DBL_MAX : 0.0);
    if (std::bit_cast<std::uint32_t>(two_thirds_power(r)) != std::bit_cast<std::uint32_t>(reference_power(r))) ++bad;
  }
  EXPECT_EQ(bad, 0);
}

TEST(SfrChannelPower, ApproximationErrorWithinItsBound) {
  // Against the long-double power, the fast double is within 1e-15 (relative): ten times inside
  // the bound that decides whether its float is safe.
  std::mt19937_64 gen(99);
  std::uniform_real_distribution<double> lg(-20.0, 20.0);
  const long double e = kSinglePrecisionTwoThirds;
  double worst = 0.0;
  for (int i = 0; i < 200'000; ++i) {
    const double r = std::pow(10.0, lg(gen));
    const long double exact = std::pow(static_cast<long double>(r), e);
    const double got = two_thirds_power_double(r);
    worst = std::max(worst, static_cast<double>(std::fabs((got - exact) / exact)));
  }
  EXPECT_LT(worst, 1.0e-15);
}

namespace {

// Eight points drawn for segment 1: x ascending with repeated values (vertical pieces), heights in
// any order with ties (flat pieces), on banks or not.
void random_section_points(std::mt19937_64& gen) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  sn::SEGXSECT.allocate(1, 16, 1, 1, 0.0f);
  float x = 0.0f;
  for (int r = 0; r < 8; ++r) {
    if (r > 0 && u(gen) > 0.15) x += static_cast<float>(0.01 + 10.0 * u(gen));
    float z = static_cast<float>(3.0 * u(gen));
    if (u(gen) < 0.3) z = static_cast<float>(static_cast<int>(4.0 * u(gen)) * 0.5);  // shared heights
    sn::SEGXSECT(r + 1, 1) = x;
    sn::SEGXSECT(r + 9, 1) = z;
  }
  sn::MANNCONST = 1.0f;
}

// Levels of a section: at a point's height, a unit of the last place beside it, and anywhere from
// below the lowest point to above the highest.
double random_section_level(std::mt19937_64& gen) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const double pick = u(gen);
  if (pick < 0.4) {
    const double z = sn::SEGXSECT(9 + static_cast<int>(8.0 * u(gen)), 1);
    return pick < 0.15 ? z : std::nextafter(z, pick < 0.3 ? 10.0 : -10.0);
  }
  return -0.5 + 4.0 * u(gen);
}

std::uint64_t section_value_bits(double v) { return std::bit_cast<std::uint64_t>(v); }

}  // namespace

// The relation at a level with the perimeter and width beside it, formed in one walk, is bit for
// bit the relation of the separate walks: at the level alone (its subsections and flow) and at
// the two levels beside it, for random sections and levels at, next to and between their points'
// heights, sides close together or apart (one wet where the other is dry).
TEST(SfrChannel, LevelWithSidesInOneWalkAsApart) {
  RunFolder run;
  std::mt19937_64 gen(4242);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int s = 0; s < 2000; ++s) {
    random_section_points(gen);
    const EightPointSection sec = eight_point_section(1, 0.03f + 0.05f * static_cast<float>(u(gen)), 0.06f, 1.0e-4);
    for (int n = 0; n < 50; ++n) {
      const double level = random_section_level(gen);
      const double spread = u(gen) < 0.5 ? 1.0e-4 : 0.5 * u(gen);
      const double lo = u(gen) < 0.2 ? level : level * (1.0 - spread), hi = level * (1.0 + spread);
      // Apart: the level alone, then the two sides without a flow.
      double P = 0, W = 0, Plo = 0, Wlo = 0, Phi = 0, Whi = 0, Q = 0, Pq = 0, Wq = 0;
      const SectionLevel alone = section_level(sec, level, P, W);
      section_relation(sec, level, Pq, &Q, Wq);
      double x1 = 0, x2 = 0;
      section_relation_sides(sec, level, lo, hi, nullptr, x1, x2, Plo, Wlo, Phi, Whi);
      // Together: the level's subsections with both sides, and the sides with the flow.
      double tP = 0, tW = 0, tPlo = 0, tWlo = 0, tPhi = 0, tWhi = 0;
      const SectionLevel together = section_level_sides(sec, level, lo, hi, tP, tW, tPlo, tWlo, tPhi, tWhi);
      double fQ = 0, fP = 0, fW = 0, fPlo = 0, fWlo = 0, fPhi = 0, fWhi = 0;
      section_relation_sides(sec, level, lo, hi, &fQ, fP, fW, fPlo, fWlo, fPhi, fWhi);
      const double apart[] = {P, W, Plo, Wlo, Phi, Whi, section_level_flow(sec, alone), Q, Pq, Wq, Plo, Wlo, Phi, Whi};
      const double joint[] = {tP, tW, tPlo, tWlo, tPhi, tWhi, section_level_flow(sec, together), fQ, fP, fW, fPlo, fWlo, fPhi, fWhi};
      for (int v = 0; v < 14; ++v)
        ASSERT_EQ(section_value_bits(apart[v]), section_value_bits(joint[v]))
            << "section " << s << " value " << v << " level " << std::hexfloat << level << " " << lo << " " << hi;
      for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(section_value_bits(alone.per[k]), section_value_bits(together.per[k])) << s << " " << k;
        ASSERT_EQ(section_value_bits(alone.area[k]), section_value_bits(together.area[k])) << s << " " << k;
        ASSERT_EQ(section_value_bits(alone.top[k]), section_value_bits(together.top[k])) << s << " " << k;
      }
    }
  }
}

// Where the processor has SSE2 the two levels beside a level are formed together, in the two
// lanes of its registers; each must be bit for bit the relation of its own walk one level at a
// time (section_relation without a flow): for random sections and pairs of levels at, next to and
// between the points' heights, the pair close together, apart, equal, or one level wet where the
// other is dry.
TEST(SfrChannel, PairOfLevelsAsEachLevelAlone) {
  RunFolder run;
  std::mt19937_64 gen(5151);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  long split = 0;  // pairs with one level above a point and the other below it
  for (int s = 0; s < 2000; ++s) {
    random_section_points(gen);
    const EightPointSection sec = eight_point_section(1, 0.03f + 0.05f * static_cast<float>(u(gen)), 0.06f, 1.0e-4);
    for (int n = 0; n < 50; ++n) {
      const double level = random_section_level(gen);
      const double pick = u(gen);
      const double lo = pick < 0.1 ? level : (pick < 0.55 ? level * (1.0 - 1.0e-4) : random_section_level(gen));
      const double hi = pick < 0.1 ? level : (pick < 0.55 ? level * (1.0 + 1.0e-4) : random_section_level(gen));
      double Plo = 0, Wlo = 0, Phi = 0, Whi = 0, x1 = 0, x2 = 0;
      section_relation_sides(sec, level, lo, hi, nullptr, x1, x2, Plo, Wlo, Phi, Whi);
      double Ploq = 0, Wloq = 0, Phiq = 0, Whiq = 0, Q = 0, P = 0, W = 0;
      section_relation_sides(sec, level, lo, hi, &Q, P, W, Ploq, Wloq, Phiq, Whiq);
      double aPlo = 0, aWlo = 0, aPhi = 0, aWhi = 0;
      section_relation(sec, lo, aPlo, nullptr, aWlo);
      section_relation(sec, hi, aPhi, nullptr, aWhi);
      const double pair[] = {Plo, Wlo, Phi, Whi, Ploq, Wloq, Phiq, Whiq};
      const double alone[] = {aPlo, aWlo, aPhi, aWhi, aPlo, aWlo, aPhi, aWhi};
      for (int v = 0; v < 8; ++v)
        ASSERT_EQ(section_value_bits(pair[v]), section_value_bits(alone[v]))
            << "section " << s << " value " << v << " levels " << std::hexfloat << lo << " " << hi;
      for (int i = 0; i < 8; ++i) {
        const double z = sn::SEGXSECT(9 + i, 1);
        if ((lo > z) != (hi > z)) {
          ++split;
          break;
        }
      }
    }
  }
  EXPECT_GT(split, 1000);  // the levels met pieces differently, as well as alike
}

namespace {

// The secant search for the depth of a flow as first written: every depth it steps to is
// evaluated with its flow, the last one too.
double reference_secant_depth(const EightPointSection& sec, double flow, int& itstr, double& wetper, double& width,
                              bool& failed) {
  failed = false;
  auto next = [](double d1, double d2, double f1, double f2) {
    if ((f1 * f2 < 0.0 && (d1 > 2.0 * d2 || d2 > 2.0 * d1)) || f2 - f1 == 0.0) return 0.5 * (d1 + d2);
    return d2 - f2 * (d2 - d1) / (f2 - f1);
  };
  const double d0 = sec.channel_factor > 0.0 ? std::pow(sec.rough_ch * flow / sec.channel_factor, 0.6) : 0.0;
  if (!(d0 > 0.0)) {
    wetper = width = 0.0;
    itstr = 0;
    return 0.0;
  }
  const double tol6 = static_cast<double>(1.0e-6f), tol4 = static_cast<double>(1.0e-4f);
  double d1 = d0, d2 = 1.1 * d0, q = 0.0, p = 0.0, w = 0.0;
  section_relation(sec, sec.zmin + d1, p, &q, w);
  double f1 = flow - q;
  section_relation(sec, sec.zmin + d2, p, &q, w);
  double f2 = flow - q;
  double d3 = next(d1, d2, f1, f2);
  bool have_last = false;
  if (std::fabs(d3 - d1) < tol6 && std::fabs(d3 - d2) < tol6) {
    d3 = 0.5 * (d1 + d2);
  } else {
    itstr = 1;
    int iflg = 1;
    while (iflg >= 1) {
      d3 = next(d1, d2, f1, f2);
      if (std::fabs(f2 - f1) < tol4 && itstr >= 3) iflg = 0;
      else if ((std::fabs(d3 - d1) < tol6 || std::fabs(d3 - d2) < tol6) && itstr >= 3) iflg = 0;
      section_relation(sec, sec.zmin + d3, wetper, &q, width);
      have_last = true;
      const double f3 = flow - q;
      if (f1 * f2 < 0.0) {
        if (f2 * f3 < 0.0) {
          d1 = d3;
          f1 = f3;
        } else {
          d2 = d3;
          f2 = f3;
        }
      } else {
        if (std::fabs(f1) > std::fabs(f2)) {
          d1 = d2;
          f1 = f2;
        }
        d2 = d3;
        f2 = f3;
      }
      ++itstr;
      if (itstr > 100) {
        failed = iflg != 0;
        break;
      }
    }
  }
  if (!have_last) section_relation(sec, sec.zmin + d3, wetper, nullptr, width);
  return d3;
}

}  // namespace

// The depth search ends as first written, bit for bit (depth, steps, perimeter and width at the
// depth, asked for or not), though its last depth's flow is no longer formed: random sections and
// flows from a trickle to floods over the banks, searches that end in a few steps and ones that
// run out of steps.
TEST(SfrChannel, SectionDepthSearchAsFirstWritten) {
  RunFolder run;
  ASSERT_EQ(plat::open_unit(7, "list.txt", plat::output_options()), 0);
  karstel_grid_block::ILISTUNIT = 7;
  std::mt19937_64 gen(777);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  int long_searches = 0;
  for (int s = 0; s < 1500; ++s) {
    random_section_points(gen);
    const EightPointSection sec =
        eight_point_section(1, 0.02f + 0.08f * static_cast<float>(u(gen)), 0.05f, std::pow(10.0, -5.0 + 3.0 * u(gen)));
    for (int n = 0; n < 20; ++n) {
      const double flow = n == 0 ? 0.0 : std::pow(10.0, -4.0 + 8.0 * u(gen));
      int ref_it = -7, it = -7, bare_it = -7;
      double ref_p = -1, ref_w = -1, p = -1, w = -1, depth = -1, bare_depth = -1;
      bool ref_failed = false;
      const double ref = reference_secant_depth(sec, flow, ref_it, ref_p, ref_w, ref_failed);
      const bool failed = sfr_section_depth(sec, flow, 1, 1, it, 0, depth, &p, &w);
      sfr_section_depth(sec, flow, 1, 1, bare_it, 0, bare_depth, nullptr, nullptr);
      const double want[] = {ref, ref, ref_p, ref_w};
      const double got[] = {depth, bare_depth, p, w};
      for (int v = 0; v < 4; ++v)
        ASSERT_EQ(section_value_bits(want[v]), section_value_bits(got[v]))
            << "section " << s << " flow " << std::hexfloat << flow << " value " << v;
      ASSERT_EQ(it, ref_it) << s << " " << flow;
      ASSERT_EQ(bare_it, ref_it) << s << " " << flow;
      EXPECT_EQ(failed, ref_failed) << s << " " << flow;
      if (ref_failed) ++long_searches;
    }
  }
  EXPECT_GT(long_searches, 0);  // searches that ran out of steps were among them
}
