// Channel relations of the streamflow-routing package for the eight-point cross-section and the
// rating table: flow, top width and wetted perimeter at a level, and depth at a flow. Everything
// is computed in double precision on the single-precision segment data.
#include <atomic>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/sfr/sfr_channel.h"
#include "karstel/sfr/sfr_power.h"
#include "platform/format.h"
#include "platform/units.h"

namespace {

namespace sn = sfr_stream_network;

// A real of the secant messages: 15 columns, exponent form with the letter D (0.123456D+01).
std::string dreal(double v) {
  std::string s = plat::sfmt("(E15.6)", v);
  const auto e = s.rfind('E');
  if (e != std::string::npos) s[e] = 'D';
  return s;
}

// Next depth of the secant search: the midpoint while a bracket is much wider on one side or the
// residuals do not differ, else the secant point.
double next_depth(double d1, double d2, double f1, double f2) {
  if ((f1 * f2 < 0.0 && (d1 > 2.0 * d2 || d2 > 2.0 * d1)) || f2 - f1 == 0.0) return 0.5 * (d1 + d2);
  return d2 - f2 * (d2 - d1) / (f2 - f1);
}

// Log-log interpolation of y at x between points (xa, ya) and (xb, yb).
double loglog(double x, double xa, double xb, double ya, double yb) {
  const double la = std::log10(xa);
  return std::pow(10.0, std::log10(ya) + (std::log10(yb) - std::log10(ya)) / (std::log10(xb) - la) * (std::log10(x) - la));
}

// The power 2/3 (its single-precision value) of a positive double, split as r = m 2^k with m in
// [1, 2): (2^k)^e comes from a table, m^e from a table of m0^e at the middle m0 of m's 1/512th of
// [1, 2) times the binomial series of (1 + t)^e to t^4, t = (m - m0) / m0, |t| < 2^-10. The
// table values come from std::pow (below one unit in the last place each), the series' remainder
// is below 2e-17 and its rounding about one unit, so the result lies within 1e-15 (relative) of the
// exact power; std::pow's lies within one unit of it. Both are well inside kPowBound.
constexpr double kTwoThirds = static_cast<double>(2.0f / 3.0f);
constexpr int kPowKMin = -96, kPowKMax = 95, kPowSteps = 512;
static_assert(2 * kPowKMin / 3 - 1 > FLT_MIN_EXP && 2 * (kPowKMax + 1) / 3 < FLT_MAX_EXP,
              "the powers lie in the float's normal range");
constexpr double kPowBound = 1.0e-14;
// kPowBound of a double y in [2^n, 2^(n+1)) is below 2^(n+1) 1e-14, i.e. below 91 units of y's last
// place; the 29 bits that a float drops hold 0x10000000 exactly at a rounding midpoint.
constexpr std::uint64_t kMidpointGuard = 128;

struct TwoThirdsTables {
  struct Step {
    double mid, inv_mid, mid_pow;  // m0, 1 / m0, m0^e
  };
  double scale[kPowKMax - kPowKMin + 1];  // (2^k)^e
  Step step[kPowSteps];
  double c[5];  // binomial coefficients of (1 + t)^e
  TwoThirdsTables() {
    for (int k = kPowKMin; k <= kPowKMax; ++k) scale[k - kPowKMin] = std::pow(std::ldexp(1.0, k), kTwoThirds);
    for (int j = 0; j < kPowSteps; ++j) {
      const double m0 = 1.0 + (j + 0.5) / kPowSteps;
      step[j] = {m0, 1.0 / m0, std::pow(m0, kTwoThirds)};
    }
    c[0] = 1.0;
    for (int n = 1; n < 5; ++n) c[n] = c[n - 1] * (kTwoThirds - (n - 1)) / n;
  }
};

// The tables are built at their first use; their address, once built, is read without a call.
std::atomic<const TwoThirdsTables*> two_thirds_built{nullptr};

[[gnu::cold, gnu::noinline]] const TwoThirdsTables& build_two_thirds_tables() {
  static const TwoThirdsTables tab;  // constants, built once
  two_thirds_built.store(&tab, std::memory_order_release);
  return tab;
}

inline const TwoThirdsTables& two_thirds_tables() {
  const TwoThirdsTables* p = two_thirds_built.load(std::memory_order_acquire);
  return p ? *p : build_two_thirds_tables();
}

// The power within kPowBound of the exact one, for 0 < r of binary exponent kPowKMin..kPowKMax;
// returns false for any other r.
[[gnu::always_inline]] inline bool approx_two_thirds(const TwoThirdsTables& tab, double r, double& y) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(r);
  // Sign and biased exponent: one unsigned comparison rejects negative, zero, subnormal, huge,
  // infinite and NaN arguments.
  const std::uint64_t top = (bits >> 52) - (1023 + kPowKMin);
  if (top > static_cast<std::uint64_t>(kPowKMax - kPowKMin)) return false;
  const int k = static_cast<int>(top) + kPowKMin;
  const TwoThirdsTables::Step& st = tab.step[(bits >> 43) & 0x1ff];
  const double m = std::bit_cast<double>((bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
  const double t = (m - st.mid) * st.inv_mid;
  const double t2 = t * t;
  const double* c = tab.c;
  const double series = (c[0] + c[1] * t) + t2 * ((c[2] + c[3] * t) + t2 * c[4]);
  y = tab.scale[k - kPowKMin] * st.mid_pow * series;
  return true;
}

// The power where y (when found) is near a rounding midpoint or outside the float's normal range:
// the rounding of both ends of the bound tells, else std::pow.
[[gnu::cold, gnu::noinline]] float two_thirds_power_rare(double r, bool found, double y) {
  if (found) {
    const float f = static_cast<float>(y);
    const double e = y * kPowBound;
    if (static_cast<float>(y - e) == f && static_cast<float>(y + e) == f) return f;
  }
  return static_cast<float>(std::pow(r, kTwoThirds));
}

[[gnu::always_inline]] inline float two_thirds_power(const TwoThirdsTables& tab, double r) {
  double y = 0.0;
  const bool found = approx_two_thirds(tab, r, y);
  // y lies between 2^-64 and 2^64, in the float's normal range: far enough from a rounding
  // midpoint, every value within the bound of y rounds as y does, and so does std::pow's.
  const std::uint64_t near = (std::bit_cast<std::uint64_t>(y) & 0x1fffffff) - (0x10000000 - kMidpointGuard);
  if (__builtin_expect(found && near > 2 * kMidpointGuard, 1)) return static_cast<float>(y);
  return two_thirds_power_rare(r, found, y);
}

}  // namespace

float two_thirds_power(double r) { return two_thirds_power(two_thirds_tables(), r); }

double two_thirds_power_double(double r) {
  double y = 0.0;
  return approx_two_thirds(two_thirds_tables(), r, y) ? y : std::pow(r, kTwoThirds);
}

EightPointSection eight_point_section(int iseg, float rough_ch, float rough_bank) {
  EightPointSection sec{};
  for (int i = 0; i < 8; ++i) {
    sec.x[i] = sn::SEGXSECT(i + 1, iseg);
    sec.z[i] = sn::SEGXSECT(i + 9, iseg);
  }
  for (int i = 0; i < 7; ++i) {
    sec.dx[i] = sec.x[i + 1] - sec.x[i];
    sec.dz[i] = sec.z[i + 1] - sec.z[i];
    sec.abs_dx[i] = std::fabs(sec.dx[i]);
    sec.full_length[i] = static_cast<float>(std::sqrt(sec.dx[i] * sec.dx[i] + sec.dz[i] * sec.dz[i]));
  }
  auto both = [](double v) { return EightPointSection::Lanes{{v, v}}; };
  for (int i = 0; i < 8; ++i) {
    sec.x2[i] = both(sec.x[i]);
    sec.z2[i] = both(sec.z[i]);
  }
  for (int i = 0; i < 7; ++i) {
    sec.dx2[i] = both(sec.dx[i]);
    sec.dz2[i] = both(sec.dz[i]);
    sec.abs_dx2[i] = both(sec.abs_dx[i]);
    sec.length2[i] = both(sec.full_length[i]);
  }
  sec.zmin = sec.z[0];
  for (int i = 1; i < 8; ++i) sec.zmin = std::fmin(sec.zmin, sec.z[i]);
  sec.width_factor = static_cast<float>((sn::SEGXSECT(6, iseg) - sn::SEGXSECT(3, iseg)) * sn::MANNCONST);
  sec.rough_ch = rough_ch;
  sec.conv_bank = static_cast<float>(sn::MANNCONST / rough_bank);
  sec.conv_ch = static_cast<float>(sn::MANNCONST / rough_ch);
  return sec;
}

void set_section_slope(EightPointSection& sec, double slope) {
  sec.root_slope = std::sqrt(slope);
  sec.channel_factor = sec.width_factor * sec.root_slope;
}

EightPointSection eight_point_section(int iseg, float rough_ch, float rough_bank, double slope) {
  EightPointSection sec = eight_point_section(iseg, rough_ch, rough_bank);
  set_section_slope(sec, slope);
  return sec;
}

namespace {

// Adds piece i (from point i to point i + 1, 0-based) at LEVEL to the wetted length P, flow area A
// and top width T of its subsection.
template <bool with_area = true>
[[gnu::always_inline]] inline void add_piece(const EightPointSection& sec, int i, double level, double& P, double& A,
                                             double& T) {
  const double z0 = sec.z[i], z1 = sec.z[i + 1];
  if (level > z0) {
    const double a = level - z0;
    if (level > z1) {
      // The whole piece is wet: its wetted length is the piece's own length.
      const double b = level - z1;
      if (a + b <= 0.0) return;
      P += sec.full_length[i];
      if (with_area) A += static_cast<float>((a + b) * 0.5 * sec.abs_dx[i]);
      T += sec.abs_dx[i];
    } else {
      const double x0 = sec.x[i];
      const double xr = x0 + sec.dx[i] * (level - z0) / sec.dz[i];
      const double dx = xr - x0;
      if (a <= 0.0) return;
      P += static_cast<float>(std::sqrt(dx * dx + a * a));
      if (with_area) A += static_cast<float>(a * 0.5 * std::fabs(dx));
      T += std::fabs(dx);
    }
  } else if (level > z1) {
    const double x1 = sec.x[i + 1];
    const double xl = x1 - sec.dx[i] * (z1 - level) / sec.dz[i];
    const double b = level - z1;
    const double dx = x1 - xl, dz = z1 - level;
    if (b <= 0.0) return;
    P += static_cast<float>(std::sqrt(dx * dx + dz * dz));
    if (with_area) A += static_cast<float>(b * 0.5 * std::fabs(dx));
    T += std::fabs(dx);
  }
}

// Whether piece i (0-based) is the last of its subsection.
constexpr bool ends_subsection(int i) { return i == 1 || i == 4 || i == 6; }

// Wetted length, flow area and top width of the three subsections at each of N levels, in one
// walk over the pieces; each level's sums are formed in the same order as alone. The pieces
// ending at points 2 and 3 are the left bank, at 4, 5 and 6 the channel, at 7 and 8 the right bank.
template <int N, bool with_area = true>
[[gnu::always_inline]] inline void section_parts(const EightPointSection& sec, const double (&level)[N], double (&per)[N][3],
                                                 double (&area)[N][3], double (&top)[N][3]) {
  // Unrolled, so that the sums stay in registers; one subsection's sums at a time, stored as it
  // ends.
  double p[N], a[N], t[N];
  for (int n = 0; n < N; ++n) p[n] = a[n] = t[n] = 0.0;
  int k = 0;
#pragma GCC unroll 7
  for (int i = 0; i < 7; ++i) {
    for (int n = 0; n < N; ++n) add_piece<with_area>(sec, i, level[n], p[n], a[n], t[n]);
    if (ends_subsection(i)) {
      for (int n = 0; n < N; ++n) {
        per[n][k] = p[n];
        area[n][k] = a[n];
        top[n][k] = t[n];
        p[n] = a[n] = t[n] = 0.0;
      }
      ++k;
    }
  }
}

#if defined(__SSE2__)
// Two levels at once, in the two lanes of SSE2 registers: a piece that both levels meet in the
// same way (dry, wholly wet, wet on its left or on its right part) is formed for both with the
// same operations as add_piece, each lane rounded as a single double would be; a piece met
// differently is formed level by level. Piece i adds to the sums P, A and T of its subsection.
// The walks of add_piece one level at a time (below, where SSE2 is not at hand) are the
// reference; the lanes give their values bit for bit. What the lanes buy: the reach solution
// evaluates the levels beside a trial depth at every step, and with the walks of add_piece the
// stream benchmark ran longer: the perimeter and width beside a level (BM_SfrSectionRelation/1)
// 25 -> 69 ns, a level with both sides (/3) 80 -> 110 ns, the formulate pass of the
// eight-point network (BM_SfrFormulate/2) 16.5 -> 21.5 ms.
template <bool with_area>
[[gnu::always_inline]] inline void add_piece_pair(const EightPointSection& sec, int i, __m128d level, double lev0,
                                                  double lev1, __m128d& P, __m128d& A, __m128d& T) {
  const __m128d half = _mm_set1_pd(0.5);
  const __m128d sign = _mm_set1_pd(-0.0);
  const __m128d zero = _mm_setzero_pd();
  auto to_float = [](__m128d v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); };
  const __m128d z0 = _mm_load_pd(sec.z2[i].v), z1 = _mm_load_pd(sec.z2[i + 1].v);
  const int above0 = _mm_movemask_pd(_mm_cmpgt_pd(level, z0));
  const int above1 = _mm_movemask_pd(_mm_cmpgt_pd(level, z1));
  if (above0 == 3 && above1 == 3) {
    const __m128d a = _mm_sub_pd(level, z0), b = _mm_sub_pd(level, z1);
    const __m128d ab = _mm_add_pd(a, b);
    if (_mm_movemask_pd(_mm_cmple_pd(ab, zero)) == 0) {
      const __m128d adx = _mm_load_pd(sec.abs_dx2[i].v);
      P = _mm_add_pd(P, _mm_load_pd(sec.length2[i].v));
      if (with_area) A = _mm_add_pd(A, to_float(_mm_mul_pd(_mm_mul_pd(ab, half), adx)));
      T = _mm_add_pd(T, adx);
      return;
    }
  } else if (above0 == 3 && above1 == 0) {
    const __m128d x0 = _mm_load_pd(sec.x2[i].v);
    const __m128d a = _mm_sub_pd(level, z0);
    const __m128d xr = _mm_add_pd(x0, _mm_div_pd(_mm_mul_pd(_mm_load_pd(sec.dx2[i].v), a), _mm_load_pd(sec.dz2[i].v)));
    const __m128d dx = _mm_sub_pd(xr, x0);
    const __m128d adx = _mm_andnot_pd(sign, dx);
    P = _mm_add_pd(P, to_float(_mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(a, a)))));
    if (with_area) A = _mm_add_pd(A, to_float(_mm_mul_pd(_mm_mul_pd(a, half), adx)));
    T = _mm_add_pd(T, adx);
    return;
  } else if (above0 == 0 && above1 == 3) {
    const __m128d x1 = _mm_load_pd(sec.x2[i + 1].v);
    const __m128d dz = _mm_sub_pd(z1, level);
    const __m128d xl = _mm_sub_pd(x1, _mm_div_pd(_mm_mul_pd(_mm_load_pd(sec.dx2[i].v), dz), _mm_load_pd(sec.dz2[i].v)));
    const __m128d b = _mm_sub_pd(level, z1);
    const __m128d dx = _mm_sub_pd(x1, xl);
    const __m128d adx = _mm_andnot_pd(sign, dx);
    P = _mm_add_pd(P, to_float(_mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dz, dz)))));
    if (with_area) A = _mm_add_pd(A, to_float(_mm_mul_pd(_mm_mul_pd(b, half), adx)));
    T = _mm_add_pd(T, adx);
    return;
  } else if (above0 == 0 && above1 == 0) {
    return;
  }
  // The levels meet the piece differently: each on its own.
  double p[2], a[2], t[2];
  _mm_storeu_pd(p, P);
  _mm_storeu_pd(a, A);
  _mm_storeu_pd(t, T);
  add_piece<with_area>(sec, i, lev0, p[0], a[0], t[0]);
  add_piece<with_area>(sec, i, lev1, p[1], a[1], t[1]);
  P = _mm_loadu_pd(p);
  A = _mm_loadu_pd(a);
  T = _mm_loadu_pd(t);
}

// The two lanes of subsection k's sums into the two levels' subsection values.
[[gnu::always_inline]] inline void store_pair(int k, __m128d P, __m128d A, __m128d T, double (&per)[2][3],
                                              double (&area)[2][3], double (&top)[2][3]) {
  double p[2], a[2], t[2];
  _mm_storeu_pd(p, P);
  _mm_storeu_pd(a, A);
  _mm_storeu_pd(t, T);
  per[0][k] = p[0];
  per[1][k] = p[1];
  area[0][k] = a[0];
  area[1][k] = a[1];
  top[0][k] = t[0];
  top[1][k] = t[1];
}

template <bool with_area = true>
[[gnu::always_inline]] inline void section_parts_pair(const EightPointSection& sec, double lev0, double lev1,
                                                      double (&per)[2][3], double (&area)[2][3], double (&top)[2][3]) {
  const __m128d level = _mm_set_pd(lev1, lev0);
  const __m128d zero = _mm_setzero_pd();
  // One subsection's sums at a time, stored as it ends: fewer registers held through the walk.
  __m128d P = zero, A = zero, T = zero;
  int k = 0;
#pragma GCC unroll 7
  for (int i = 0; i < 7; ++i) {
    add_piece_pair<with_area>(sec, i, level, lev0, lev1, P, A, T);
    if (ends_subsection(i)) {
      store_pair(k++, P, A, T, per, area, top);
      P = A = T = zero;
    }
  }
}

// One level with its flow area, and two levels beside it without, in one walk over the pieces: the
// single level's sums and the pair's are independent and formed side by side, each with the
// operations of its own walk.
// The pair's wetted perimeters and top widths are summed over the subsections as each ends, in
// subsection order from zero, as section_totals sums them.
[[gnu::always_inline]] inline void section_parts_level_pair(const EightPointSection& sec, double lev, double lev0,
                                                            double lev1, double (&per)[3], double (&area)[3],
                                                            double (&top)[3], double (&wetper2)[2], double (&width2)[2]) {
  const __m128d level = _mm_set_pd(lev1, lev0);
  const __m128d zero = _mm_setzero_pd();
  // One subsection's sums at a time, added to the totals as it ends: fewer registers held through
  // the walk.
  __m128d P = zero, A = zero, T = zero, Ptot = zero, Ttot = zero;
  double p = 0.0, a = 0.0, t = 0.0;
  int k = 0;
#pragma GCC unroll 7
  for (int i = 0; i < 7; ++i) {
    add_piece<true>(sec, i, lev, p, a, t);
    add_piece_pair<false>(sec, i, level, lev0, lev1, P, A, T);
    if (ends_subsection(i)) {
      per[k] = p;
      area[k] = a;
      top[k] = t;
      ++k;
      Ptot = _mm_add_pd(Ptot, P);
      Ttot = _mm_add_pd(Ttot, T);
      p = a = t = 0.0;
      P = A = T = zero;
    }
  }
  _mm_storeu_pd(wetper2, Ptot);
  _mm_storeu_pd(width2, Ttot);
}

// The wetted perimeter and top width of two levels, in one walk over the pieces.
[[gnu::always_inline]] inline void section_pair_totals(const EightPointSection& sec, double lev0, double lev1,
                                                       double (&wetper2)[2], double (&width2)[2]) {
  const __m128d level = _mm_set_pd(lev1, lev0);
  const __m128d zero = _mm_setzero_pd();
  __m128d P = zero, A = zero, T = zero, Ptot = zero, Ttot = zero;
#pragma GCC unroll 7
  for (int i = 0; i < 7; ++i) {
    add_piece_pair<false>(sec, i, level, lev0, lev1, P, A, T);
    if (ends_subsection(i)) {
      Ptot = _mm_add_pd(Ptot, P);
      Ttot = _mm_add_pd(Ttot, T);
      P = A = T = zero;
    }
  }
  _mm_storeu_pd(wetper2, Ptot);
  _mm_storeu_pd(width2, Ttot);
}

#else
// Two levels, one after the other where SSE2 is not at hand.
template <bool with_area = true>
inline void section_parts_pair(const EightPointSection& sec, double lev0, double lev1, double (&per)[2][3],
                               double (&area)[2][3], double (&top)[2][3]) {
  const double lv[2] = {lev0, lev1};
  section_parts<2, with_area>(sec, lv, per, area, top);
}

inline void section_totals(const double (&per)[3], const double (&top)[3], double& wetper, double& width);

inline void section_pair_totals(const EightPointSection& sec, double lev0, double lev1, double (&wetper2)[2],
                                double (&width2)[2]) {
  double per2[2][3], area2[2][3], top2[2][3];
  section_parts_pair<false>(sec, lev0, lev1, per2, area2, top2);
  for (int n = 0; n < 2; ++n) section_totals(per2[n], top2[n], wetper2[n], width2[n]);
}

inline void section_parts_level_pair(const EightPointSection& sec, double lev, double lev0, double lev1,
                                     double (&per)[3], double (&area)[3], double (&top)[3], double (&wetper2)[2],
                                     double (&width2)[2]) {
  const double lv[1] = {lev};
  double per1[1][3], area1[1][3], top1[1][3];
  section_parts<1>(sec, lv, per1, area1, top1);
  section_pair_totals(sec, lev0, lev1, wetper2, width2);
  for (int k = 0; k < 3; ++k) {
    per[k] = per1[0][k];
    area[k] = area1[0][k];
    top[k] = top1[0][k];
  }
}
#endif

inline void section_totals(const double (&per)[3], const double (&top)[3], double& wetper, double& width) {
  wetper = width = 0.0;
  for (int k = 0; k < 3; ++k) {
    wetper += per[k];
    width += top[k];
  }
}

// Manning flow of the three subsections: sqrt(S) A (CMANN / n) (A / P)^(2/3), summed over those
// with a wetted length.
[[gnu::always_inline]] inline double section_flow(const EightPointSection& sec, const double (&per)[3],
                                                  const double (&area)[3]) {
  const TwoThirdsTables& tab = two_thirds_tables();
  // The three powers are independent; formed side by side, then summed in subsection order.
  double power[3];
#pragma GCC unroll 3
  for (int k = 0; k < 3; ++k) power[k] = per[k] <= 0.0 ? 0.0 : two_thirds_power(tab, area[k] / per[k]);
  double q = 0.0;
#pragma GCC unroll 3
  for (int k = 0; k < 3; ++k) {
    if (per[k] <= 0.0) continue;
    const double conv = k == 1 ? sec.conv_ch : sec.conv_bank;
    q += sec.root_slope * area[k] * conv * power[k];
  }
  return q;
}

}  // namespace

void section_relation(const EightPointSection& sec, double level, double& wetper, double* flow, double& width) {
  const double lv[1] = {level};
  double per[1][3], area[1][3], top[1][3];
  if (flow) {
    section_parts<1>(sec, lv, per, area, top);
    *flow = section_flow(sec, per[0], area[0]);
  } else {
    section_parts<1, false>(sec, lv, per, area, top);
  }
  section_totals(per[0], top[0], wetper, width);
}

SectionLevel section_level(const EightPointSection& sec, double level, double& wetper, double& width) {
  const double lv[1] = {level};
  double per[1][3], area[1][3], top[1][3];
  section_parts<1>(sec, lv, per, area, top);
  section_totals(per[0], top[0], wetper, width);
  SectionLevel at;
  for (int k = 0; k < 3; ++k) {
    at.per[k] = per[0][k];
    at.area[k] = area[0][k];
    at.top[k] = top[0][k];
  }
  return at;
}

SectionLevel section_level_sides(const EightPointSection& sec, double level, double lo, double hi, double& wetper,
                                 double& width, double& wetper_lo, double& width_lo, double& wetper_hi, double& width_hi) {
  SectionLevel at;
  double wet2[2], wid2[2];
  section_parts_level_pair(sec, level, lo, hi, at.per, at.area, at.top, wet2, wid2);
  section_totals(at.per, at.top, wetper, width);
  wetper_lo = wet2[0];
  width_lo = wid2[0];
  wetper_hi = wet2[1];
  width_hi = wid2[1];
  return at;
}

double section_level_flow(const EightPointSection& sec, const SectionLevel& at) {
  return section_flow(sec, at.per, at.area);
}

void section_relation_sides(const EightPointSection& sec, double level, double lo, double hi, double* flow, double& wetper,
                            double& width, double& wetper_lo, double& width_lo, double& wetper_hi, double& width_hi) {
  double wet2[2], wid2[2];
  if (flow) {
    double per1[3], area1[3], top1[3];
    section_parts_level_pair(sec, level, lo, hi, per1, area1, top1, wet2, wid2);
    *flow = section_flow(sec, per1, area1);
    section_totals(per1, top1, wetper, width);
  } else {
    section_pair_totals(sec, lo, hi, wet2, wid2);
  }
  wetper_lo = wet2[0];
  width_lo = wid2[0];
  wetper_hi = wet2[1];
  width_hi = wid2[1];
}

void SGWF2SFR7XSECFLOW(double level, int iseg, float rough_ch, float rough_bank, double slope, double& wetper, double& flow,
                       double& width) {
  section_relation(eight_point_section(iseg, rough_ch, rough_bank, slope), level, wetper, &flow, width);
}

void SGWF2SFR7SECANT(double flow, double slope, int iseg, int ireach, float rough_ch, float rough_bank, double& wetper,
                     double& depth, int& ITSTR, double& width, int iprint) {
  sfr_section_depth(eight_point_section(iseg, rough_ch, rough_bank, slope), flow, iseg, ireach, ITSTR, iprint, depth,
                    &wetper, &width);
}

bool sfr_section_depth(const EightPointSection& sec, double flow, int iseg, int ireach, int& ITSTR, int iprint,
                       double& depth, double* wetper, double* width) {
  const int IOUT = karstel_grid_block::ILISTUNIT;
  bool failed = false;
  const double zmin = sec.zmin;
  const double d0 = sec.channel_factor > 0.0 ? power_six_tenths(sec.rough_ch * flow / sec.channel_factor) : 0.0;
  if (!(d0 > 0.0)) {
    depth = 0.0;
    if (wetper) *wetper = 0.0;
    if (width) *width = 0.0;
    ITSTR = 0;
    return false;
  }
  const double tol6 = static_cast<double>(1.0e-6f), tol4 = static_cast<double>(1.0e-4f);
  double d1 = d0, d2 = 1.1 * d0;
  double f1 = 0.0, f2 = 0.0;
  {
    double per[2][3], area[2][3], top[2][3];
    section_parts_pair(sec, zmin + d1, zmin + d2, per, area, top);
    f1 = flow - section_flow(sec, per[0], area[0]);
    f2 = flow - section_flow(sec, per[1], area[1]);
  }
  // Wetted perimeter and top width of the last depth evaluated in the search.
  bool have_last = false;
  double last_per = 0.0, last_width = 0.0;
  double d3 = next_depth(d1, d2, f1, f2);
  if (std::fabs(d3 - d1) < tol6 && std::fabs(d3 - d2) < tol6) {
    d3 = 0.5 * (d1 + d2);
  } else {
    ITSTR = 1;
    int iflg = 1;
    while (iflg >= 1) {
      d3 = next_depth(d1, d2, f1, f2);
      if (std::fabs(f2 - f1) < tol4 && ITSTR >= 3)
        iflg = 0;
      else if ((std::fabs(d3 - d1) < tol6 || std::fabs(d3 - d2) < tol6) && ITSTR >= 3)
        iflg = 0;
      if (iflg == 0 && iprint != 1) {
        // The search ends at d3, and its flow there would only move the bracket: only the
        // perimeter and width at d3 are used, when asked for.
        if (wetper && width) {
          section_relation(sec, zmin + d3, last_per, nullptr, last_width);
          have_last = true;
        }
        ++ITSTR;
        break;
      }
      double q3 = 0.0;
      section_relation(sec, zmin + d3, last_per, &q3, last_width);
      have_last = true;
      const double f3 = flow - q3;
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
      ++ITSTR;
      if (iprint == 1)
        plat::wfmt(IOUT, "(1X,/,A,2I5,7A)", "ITSTR,IFLG,FLOW,DEPTH1,DEPTH2,DEPTH3,F1,F2,,F3 ", ITSTR, iflg, "  " + dreal(flow),
                   "  " + dreal(d1), "  " + dreal(d2), "  " + dreal(d3), "  " + dreal(f1), "  " + dreal(f2), "  " + dreal(f3));
      if (ITSTR > 100) {
        failed = iflg != 0;
        if (failed)
          plat::wfmt(IOUT, "(1X,/,A,I5,A,I5,A,A,A,A,A)", "SECANT METHOD FAILED TO FIND SOLUTION FOR STREAM SEGMENT ", iseg,
                     " REACH ", ireach, "ESTIMATED DEPTH IS ", dreal(d3), "AND BOUNDS ARE ", "  " + dreal(d1), "  " + dreal(d2));
        break;
      }
    }
  }
  depth = d3;
  if (wetper && width) {
    // A search that took steps ends at the depth it evaluated last.
    if (have_last) {
      *wetper = last_per;
      *width = last_width;
    } else {
      section_relation(sec, zmin + depth, *wetper, nullptr, *width);
    }
  }
  return failed;
}

void SGWF2SFR7TABDEPTH(double flow, double& depth, double& width, int n, int iseg) {
  auto q = [&](int k) { return static_cast<double>(sn::SEGTABLE(k, iseg)); };
  auto d = [&](int k) { return static_cast<double>(sn::SEGTABLE(n + k, iseg)); };
  auto w = [&](int k) { return static_cast<double>(sn::SEGTABLE(2 * n + k, iseg)); };
  if (flow <= q(1)) {
    depth = d(1) / q(1) * flow;
    width = w(1) / q(1) * flow;
    return;
  }
  int b = n;
  for (int k = 2; k <= n; ++k)
    if (q(k) >= flow) {
      b = k;
      break;
    }
  const int a = b - 1;
  depth = loglog(flow, q(a), q(b), d(a), d(b));
  width = loglog(flow, q(a), q(b), w(a), w(b));
}

void SGWF2SFR7WARNTAB(double& flow, double depth, double& width, int n, int ireach, int iseg, int kiter, int iprint) {
  auto q = [&](int k) { return static_cast<double>(sn::SEGTABLE(k, iseg)); };
  auto d = [&](int k) { return static_cast<double>(sn::SEGTABLE(n + k, iseg)); };
  auto w = [&](int k) { return static_cast<double>(sn::SEGTABLE(2 * n + k, iseg)); };
  if (depth <= d(1)) {
    flow = q(1) / d(1) * depth;
    width = w(1) / q(1) * flow;
    return;
  }
  int b = 0;
  for (int k = 2; k <= n; ++k)
    if (d(k) >= depth) {
      b = k;
      break;
    }
  if (b == 0) {
    b = n;
    if (iprint == 1)
      plat::wfmt(karstel_grid_block::ILISTUNIT,
                 "(1X,/,'FOR KARSTEL ITERATION ',I5,' DEPTH IN SEGMENT ',I5,' REACH ',I5,' IS ',1PE10.3,' AND IS GREATER THAN ',"
                 "'HIGHEST DEPTH LISTED IN RATING TABLE OF ',1PE10.3,//,1X,'ASSUMING SAME RELATION AS ',"
                 "'BETWEEN TWO HIGHEST DEPTHS IN TABLE',/)",
                 kiter, iseg, ireach, depth, d(n));
  }
  const int a = b - 1;
  flow = loglog(depth, d(a), d(b), q(a), q(b));
  width = loglog(depth, d(a), d(b), w(a), w(b));
}
