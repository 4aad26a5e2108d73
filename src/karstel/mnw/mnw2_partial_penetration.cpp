// Extra head loss of a node whose screen covers only part of its cell's saturated thickness. The
// drawdown at a partially penetrating well of finite radius and at a fully penetrating line source
// are both found in the Laplace domain and inverted by the Gaver-Stehfest method; their difference
// settles to a constant at late time, which, scaled by the node rate and the cell's conductivity,
// is the loss.
#include <algorithm>
#include <cmath>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/mnw/gwf2mnw27.h"

namespace gb = karstel_grid_block;
using namespace mnw2_well_data;

namespace {

constexpr double LN2 = 0.6931471805599453;
constexpr double PI = 3.141592653589793;
// The single-precision rounding of 1.0e-14 widened to double, so it is not exactly the double
// literal of the same spelling.
constexpr double TINY = static_cast<double>(1.0e-14f);
constexpr double ARG_CAP = 708.0;  // keeps every exponential of the Bessel functions finite
constexpr int NSTEHFEST = 8;

// Also true for negative values and NaN; callers pass std::abs where the sign must not matter.
bool tiny(double v) { return !(v > TINY); }

double factorial(int n) {
  double f = 1.0;
  for (int i = 2; i <= n; ++i) f *= i;
  return f;
}

}  // namespace

// Two polynomial fits joined at |x| = 3.75: one in (x/3.75)^2, the other in 3.75/|x| behind the
// growing factor exp(|x|)/sqrt(|x|).
double MNW2_BESSEL_I0(double x) {
  const double ax = std::abs(x);
  if (ax < 3.75) {
    const double t = (x / 3.75) * (x / 3.75);
    return 1.0 + t * (3.5156229 + t * (3.0899424 + t * (1.2067492 + t * (0.2659732 + t * (0.0360768 + t * 0.0045813)))));
  }
  const double t = 3.75 / ax;
  return std::exp(ax) / std::sqrt(ax) *
         (0.39894228 + t * (0.01328592 + t * (0.00225319 + t * (-0.00157565 + t * (0.00916281 + t * (-0.02057706 +
          t * (0.02635537 + t * (-0.01647633 + t * 0.00392377))))))));
}

double MNW2_BESSEL_I1(double x) {
  const double ax = std::abs(x);
  if (ax < 3.75) {
    const double t = (x / 3.75) * (x / 3.75);
    return x * (0.5 + t * (0.87890594 + t * (0.51498869 + t * (0.15084934 + t * (0.02658733 + t * (0.00301532 +
                t * 0.00032411))))));
  }
  const double t = 3.75 / ax;
  const double v = std::exp(ax) / std::sqrt(ax) *
                   (0.39894228 + t * (-0.03988024 + t * (-0.00362018 + t * (0.00163801 + t * (-0.01031555 +
                    t * (0.02282967 + t * (-0.02895312 + t * (0.01787654 + t * -0.00420059))))))));
  // I1 is odd. The small-argument branch gets its sign from the factor x, but this one works on
  // |x| and must restore it.
  return x < 0.0 ? -v : v;
}

// Defined for x > 0; 0 elsewhere, where callers never use the value.
double MNW2_BESSEL_K0(double x) {
  if (!(x > 0.0)) return 0.0;
  // Up to 2 the logarithmic singularity is carried by the I0 term, whose argument then stays in
  // I0's small branch. Above 2 the decaying exponential is factored out.
  if (x <= 2.0) {
    const double t = x * x / 4.0;
    return -std::log(x / 2.0) * MNW2_BESSEL_I0(x) +
           (-0.57721566 + t * (0.42278420 + t * (0.23069756 + t * (0.03488590 + t * (0.00262698 + t * (0.00010750 +
            t * 0.00000740))))));
  }
  const double t = 2.0 / x;
  return std::exp(-x) / std::sqrt(x) *
         (1.25331414 + t * (-0.07832358 + t * (0.02189568 + t * (-0.01062446 + t * (0.00587872 + t * (-0.00251540 +
          t * 0.00053208))))));
}

double MNW2_BESSEL_K1(double x) {
  if (!(x > 0.0)) return 0.0;
  if (x <= 2.0) {
    const double t = x * x / 4.0;
    return std::log(x / 2.0) * MNW2_BESSEL_I1(x) +
           (1.0 + t * (0.15443144 + t * (-0.67278579 + t * (-0.18156897 + t * (-0.01919402 + t * (-0.00110404 +
            t * -0.00004686)))))) / x;
  }
  const double t = 2.0 / x;
  return std::exp(-x) / std::sqrt(x) *
         (1.25331414 + t * (0.23498619 + t * (-0.03655620 + t * (0.01504268 + t * (-0.00780353 + t * (0.00325614 +
          t * -0.00068245))))));
}

// Weights are stored from index 1 and V[0] stays 0. N must be even, since the formula works with h
// = N / 2. For N = 2, h is 1 and the result is V[1] = 2, V[2] = -2.
std::vector<double> MNW2_STEHFEST_WEIGHTS(int N) {
  std::vector<double> V(static_cast<std::size_t>(N) + 1, 0.0);
  const int h = N / 2;
  for (int i = 1; i <= N; ++i) {
    double s = 0.0;
    // These bounds keep the arguments 2k - i, i - k and h - k of the factorials from going
    // negative.
    for (int k = (i + 1) / 2; k <= std::min(i, h); ++k)
      s += std::pow(k, h) * factorial(2 * k) /
           (factorial(h - k) * factorial(k) * factorial(k - 1) * factorial(i - k) * factorial(2 * k - i));
    V[static_cast<std::size_t>(i)] = ((i + h) % 2 == 0 ? 1.0 : -1.0) * s;
  }
  return V;
}

// Inverts 2 K0(sqrt(p)) / p at the one time tD by sampling it at p = i ln 2 / tD and summing with
// the weights. tD must be positive.
double MNW2_LINE_SOURCE_DRAWDOWN(double tD) {
  const std::vector<double> V = MNW2_STEHFEST_WEIGHTS(NSTEHFEST);
  const double rD = 1.0;
  double sum = 0.0;
  for (int i = 1; i <= NSTEHFEST; ++i) {
    const double p = i * LN2 / tD;
    const double q = std::min(ARG_CAP, rD * std::sqrt(p));
    sum += V[static_cast<std::size_t>(i)] * MNW2_BESSEL_K0(q) / p;
  }
  return 2.0 * LN2 / tD * sum;
}

// Inverts the finite-radius solution at the same p values as the line source, so the two results
// can be subtracted. dD and lD are the depths of the screen's top and bottom as fractions of the
// thickness; an empty screen gives 0.
double MNW2_PP_DRAWDOWN(double tD, const Mnw2PpParams& P) {
  const std::vector<double> V = MNW2_STEHFEST_WEIGHTS(NSTEHFEST);
  const double WD = 0.0, SW = 0.0;
  const double len = P.lD - P.dD;
  if (tiny(std::abs(len * tD))) return 0.0;
  double sum = 0.0;
  for (int i = 1; i <= NSTEHFEST; ++i) {
    const double p = i * LN2 / tD;
    const double q = tiny(p) ? 0.0 : std::sqrt(p);
    const double qc = std::min(ARG_CAP, q);
    const double qk1 = qc * MNW2_BESSEL_K1(qc);
    const double F0 = q == 0.0 || tiny(std::abs(qk1)) ? 0.0 : len * MNW2_BESSEL_K0(qc) / qk1;
    // E sums the vertical-flow series, which vanishes for a full screen (dD = 0, lD = 1) because
    // both sines are then zero at multiples of pi.
    double E = 0.0;
    for (int n = 1; n < 200; ++n) {
      const double en = n * PI;
      const double arg = P.betaw * en * en + p;
      const double x = tiny(arg) ? 0.0 : std::sqrt(arg);
      const double xc = std::min(ARG_CAP, x);
      const double s = std::sin(en * (1.0 - P.dD)) - std::sin(en * (1.0 - P.lD));
      const double a = tiny(std::abs(en * len)) ? 0.0 : s * s * MNW2_BESSEL_K0(xc) / (en * len);
      const double c = 0.5 * en * xc * MNW2_BESSEL_K1(xc);
      const double prev = E;
      if (x != 0.0 && !tiny(std::abs(c))) E += a / c;
      // Single terms can vanish long before the series settles, so the test waits for 25 terms.
      // With dD = 0.25 and lD = 0.75, n = 1 gives s = 0 but n = 2 gives s = -2.
      if (n >= 25 && 1.0e-7 * E > std::abs(prev - E)) break;
    }
    // With SW and WD both 0, A is F0 + E and D is just p.
    const double A = F0 + SW + E;
    const double D = p * (1.0 + WD * p * A);
    sum += V[static_cast<std::size_t>(i)] * (tiny(std::abs(D)) ? 0.0 : A / D);
  }
  return 2.0 * LN2 / (len * tD) * sum;
}

double MNW2_PP_HEADLOSS(int n, double top, double bot, double f, double Rw, bool by_intervals, double L, double zt,
                        double zb, bool several_intervals, int laytranhd, double& screen_top, double& screen_bot,
                        int& status) {
  const double b = top - bot;
  // 1.0e30 marks a screen not placed yet. Once placed, the elevations are kept in NODEVAR 20 and
  // 21, and later calls ignore f, L, zt and zb.
  if (NODEVAR(20, n) == 1.0e30) {
    if (!by_intervals) {
      L = f * b;
      // With top 100, bottom 80 and f = 0.5, L is 10: the screen is centred at 95 to 85 when
      // laytranhd is 0, otherwise it sits on the bottom at 90 to 80.
      if (laytranhd == 0) {
        screen_top = top - (b - L) / 2.0;
        screen_bot = screen_top - L;
      } else {
        screen_bot = bot;
        screen_top = bot + L;
      }
    } else if (!several_intervals) {
      screen_top = zt;
      screen_bot = zt - L;
    } else if (laytranhd == 0) {
      screen_top = top - (b - L) / 2.0;
      screen_bot = screen_top - L;
    } else {
      screen_bot = zb;
      screen_top = zb + L;
    }
    NODEVAR(20, n) = screen_top;
    NODEVAR(21, n) = screen_bot;
  } else {
    screen_top = NODEVAR(20, n);
    screen_bot = NODEVAR(21, n);
  }
  const double Tx = NODEVAR(16, n), Ty = NODEVAR(17, n), Kz = NODEVAR(33, n), Qn = NODEVAR(4, n);
  const double Kh = std::sqrt(Tx * Ty) / b;
  Mnw2PpParams P;
  const double KD = tiny(std::abs(Kh)) ? 0.0 : Kz / Kh;
  const bool thin = tiny(std::abs(b));
  P.betaw = thin ? 0.0 : KD * (Rw / b) * (Rw / b);
  // The stored screen may reach above the top passed now, so its upper end is clipped. A screen
  // from 95 to 85 with top 90 and bottom 80 gives dD = 0 and lD = 0.5.
  P.dD = thin ? 0.0 : std::max(0.0, top - screen_top) / b;
  P.lD = thin ? 0.0 : (top - screen_bot) / b;
  const double scale = tiny(std::abs(Kh * b)) ? 0.0 : -Qn / (12.566370614359172 * Kh * b);
  double tD = 1.0e4, prev = 0.0, dpp = 0.0;
  status = 0;
  bool significant = false;
  // Tries tD from 1e5 to 1e14, a decade apart, until two successive losses agree to 1e-5 relative.
  for (int trial = 1; trial <= 10; ++trial) {
    tD *= 10.0;
    double hp = MNW2_PP_DRAWDOWN(tD, P);
    if (hp < 0.01) hp = 0.0;
    double hf = MNW2_LINE_SOURCE_DRAWDOWN(tD);
    if (hf < 0.01) hf = 0.0;
    dpp = (hp - hf) * scale;
    if (std::abs(dpp) < 0.001) {
      // Clearing prev makes the next significant loss differ from it by 100 percent, so
      // convergence always takes two significant values in a row.
      prev = 0.0;
      continue;
    }
    significant = true;
    const double rel = tiny(std::abs(dpp)) ? 0.0 : std::abs(dpp - prev) / std::abs(dpp);
    if (rel < 1.0e-5) {
      status = 1;
      return dpp;
    }
    prev = dpp;
  }
  // Status is 1 when settled, -1 when some loss reached 0.001 but none settled, and 0 when none
  // did; the last two return the final trial's value.
  status = significant ? -1 : 0;
  return dpp;
}
