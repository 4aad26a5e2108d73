// Streamflow-routing package, formulate step: in every outer iteration the network is walked
// reach by reach, upstream first; each reach takes its inflow, solves its depth together with the
// streambed leakage against the head of its cell, passes its outflow on, and adds the leakage to
// the flow equation of the cell. Leakage is positive from the stream to the aquifer.
#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/lak/gwf2lak7.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/sfr/sfr_channel.h"
#include "karstel/sfr/sfr_power.h"
#include "karstel/sfr/sfr_unsat.h"
#include "platform/format.h"

namespace {

namespace gb = karstel_grid_block;
namespace sn = sfr_stream_network;

constexpr double kTiny = 1.0e-30;

double pow06(double base) { return base > 0.0 ? power_six_tenths(base) : 0.0; }

// One reach's values and working state for the depth and leakage solution.
struct Reach {
  int l = 0, s = 0, r = 0, icalc = 0, ntab = 0, kiter = 0;
  double L = 0, t = 0, b = 0, w0 = 0, K = 0, m = 0, R1 = 0, R2 = 0, E = 0, Pr = 0;
  double slope = 0, c = 0;  // Manning coefficient of an ICALC 1 channel (Q = c d^(5/3))
  float rough = 0, bank = 0;
  double qin = 0, h = 0, C = 0;
  bool noconduct = false;
  // results
  double d = 0, w = 0, P = 0, hs = 0, Qa = 0, Qm = 0, qL = 0;
  // Depth of the first estimate before the iteration (ICALC 1: unclipped) and, for ICALC 2-4, the
  // flow it belongs to when a depth was formed from a flow.
  double first_depth = 0, first_flow = 0;
  bool first_known = false;
  EightPointSection* sec = nullptr;  // ICALC 2: the segment's section, set up for the reach's slope
};

// Flow, top width and wetted perimeter at depth x of an ICALC 2-4 channel.
void flow_at_depth(const Reach& R, double x, double& Q, double& W, double& P) {
  switch (R.icalc) {
    case 2:
      section_relation(*R.sec, x, P, &Q, W);
      break;
    case 3: {
      const double cd = sn::SEGDATA(9, R.s), fd = sn::SEGDATA(10, R.s);
      const double aw = sn::SEGDATA(14, R.s), bw = sn::SEGDATA(15, R.s);
      Q = x > 0.0 ? std::pow(x / cd, 1.0 / fd) : 0.0;
      if (Q <= kTiny) {
        W = 0.0;
        P = 1.0;
      } else {
        W = aw * std::pow(Q, bw);
        P = W;
      }
      break;
    }
    default:
      SGWF2SFR7WARNTAB(Q, x, W, R.ntab, R.r, R.s, R.kiter, 0);
      P = W;
      break;
  }
}

// Top width and wetted perimeter at depth x of an ICALC 2-4 channel; the eight-point section
// forms them without its flow.
void shape_at_depth(const Reach& R, double x, double& W, double& P) {
  if (R.icalc == 2) {
    section_relation(*R.sec, x, P, nullptr, W);
    return;
  }
  double Q = 0.0;
  flow_at_depth(R, x, Q, W, P);
}

// Depth of an ICALC 2-4 channel for flow Q, with its top width and wetted perimeter when W and P
// are given.
double depth_at_flow(Reach& R, double Q, double* W, double* P) {
  double d = 0.0;
  switch (R.icalc) {
    case 2: {
      int itstr = 0;
      sfr_section_depth(*R.sec, Q, R.s, R.r, itstr, 0, d, P, W);
      break;
    }
    case 3: {
      const double cd = sn::SEGDATA(9, R.s), fd = sn::SEGDATA(10, R.s);
      d = cd * std::pow(Q, fd);
      if (W) {
        const double aw = sn::SEGDATA(14, R.s), bw = sn::SEGDATA(15, R.s);
        *W = aw * std::pow(Q, bw);
        *P = *W;
      }
      break;
    }
    default: {
      double Wt = 0.0;
      SGWF2SFR7TABDEPTH(Q, d, Wt, R.ntab, R.s);
      if (W) *W = *P = Wt;
      break;
    }
  }
  return d;
}

// Top width of a channel that holds no water.
double empty_width(const Reach& R) {
  switch (R.icalc) {
    case 2: return static_cast<float>(sn::SEGXSECT(6, R.s) - sn::SEGXSECT(3, R.s));
    case 3: return 10.0;
    case 4: {
      const int n = R.ntab;
      return sn::SEGTABLE(2 * n + 1, R.s) + 0.5 * sn::SEGTABLE(3 * n, R.s);
    }
    default: return R.w0;
  }
}

// Streambed leakage at depth x with conductance Cx; the head form applies above the streambed
// bottom (or at it when HEAD_AT_BOTTOM), else the seepage through the bed to its bottom.
double leakage(const Reach& R, double x, double Cx, bool head_at_bottom = false) {
  if (R.h > R.b || (head_at_bottom && R.h >= R.b)) return Cx * (x + R.t - R.h);
  return Cx * (x + R.t - R.b);
}

// Keeps the reach from giving away more water than it has, by cutting its evapotranspiration
// or its (negative) runoff, given the leakage q.
void balance_limiter(Reach& R, double q) {
  if (R.R1 >= kTiny) {
    const double v = R.qin + R.R1 + R.R2 + R.Pr - q;
    if (R.E >= v) R.E = v;
    else if (v < kTiny) R.E = 0.0;
  } else {
    const double v = R.qin + R.R2 + R.Pr - q;
    if (v < kTiny) {
      R.R1 = 0.0;
      R.E = 0.0;
    } else {
      const double bal = R.qin + R.R2 + R.Pr - R.E - q;
      if (-R.R1 >= bal) R.R1 = -bal;
      else R.E = std::min(R.E, R.qin + R.R1 + R.R2 + R.Pr - q);
    }
  }
}

// Reach solved without iteration: an ICALC 0 or 1 channel that is not connected to water, or an
// empty ICALC 2-4 channel.
void direct_path(Reach& R) {
  const double S0 = (R.Pr - R.E) + R.R1 + R.R2;
  if (R.icalc <= 1) {
    R.Qa = R.qin + S0;
    R.Qm = R.qin + S0 / 2.0;
    if (R.Qm < kTiny) R.Qm = 0.0;
    if (R.icalc == 1 && R.Qm > kTiny) {
      double dS = 0.0;
      const double f = SGWF2SFR7SMOOTH(R.d, dS);
      if (R.c * f > 0.0) R.d = pow06(R.Qm / (R.c * f));
    } else {
      R.d = R.icalc == 1 ? 0.0 : R.d;
    }
    if (R.Qa <= kTiny) balance_limiter(R, 0.0);
  } else {
    R.d = 0.0;
    R.w = empty_width(R);
    R.P = R.w;
    sn::RCHSUM(4, R.l) = static_cast<float>(R.w);
    const double N = R.Pr - R.E;
    const double Rr = R.R1 + R.R2;
    R.Qa = R.qin + Rr + N * R.w;
    R.Qm = R.qin + (Rr + N * R.w) / 2.0;
    if (R.Qa < kTiny) {
      R.Qa = 0.0;
      R.Qm = 0.0;
      // A channel without top width takes nothing from the air.
      if (R.w > 0.0) R.E = R.Pr + (R.qin + Rr) / R.w;
    }
  }
  if (R.noconduct) {
    R.qL = 0.0;
    return;
  }
  const double w = R.icalc <= 1 ? R.w0 : R.w;
  R.C = static_cast<float>(R.K * R.L) * w / R.m;
  if (R.icalc >= 2) {
    R.Pr *= w;
    R.E *= w;
  }
  if (R.Qa < kTiny) {
    if (R.h < R.t) {
      R.qL = 0.0;
    } else {
      R.qL = (R.t - R.h) * R.C;
      balance_limiter(R, R.qL);
    }
    R.Qa = (R.R2 + R.Pr - R.E) + R.R1 + R.qin;
  } else {
    R.qL = R.h < R.b ? R.C * (R.hs - R.b) : R.C * (R.hs - R.h);
    if (R.icalc == 1) {
      double dS = 0.0;
      R.qL *= SGWF2SFR7SMOOTH(R.d, dS);
    }
  }
}

// The safeguard of a Newton step to depth d: a step that leaves the bracket while growing (or
// reaches no depth), or an iteration whose leakage keeps changing sign or whose steps keep
// growing, bisects the bracket instead.
[[gnu::always_inline]] inline void guard_newton_step(double& d, bool& bis, double dnew, double ds, double dlo, double dhi,
                                                     double ql0, double q1, int& nsign, int& ngrow) {
  if ((d >= dhi || d <= dlo) && (std::fabs(dnew) > std::fabs(ds) || d < kTiny)) {
    d = (dlo + dhi) / 2.0;
    bis = true;
  }
  if (ql0 * q1 < kTiny) ++nsign;
  else nsign = 0;
  if (dnew * ds < kTiny || std::fabs(dnew) > std::fabs(ds)) ++ngrow;
  if (nsign > 7 || ngrow > 12) {
    d = (dlo + dhi) / 2.0;
    bis = true;
  }
}

// How far a step of the depth iteration is from closing. A Newton step: its change of depth. A
// bisection step: the mismatch cc = d - D between the depth tried and the depth of its mean flow
// moves the bracket end on its side, and the closure is the smaller of |cc| and the bracket's
// width.
[[gnu::always_inline]] inline double step_closure(bool bis, double dnew, double d, double D, double& cc, double& dlo,
                                                  double& dhi, double& cstore) {
  if (!bis) return dnew;
  cc = d - D;
  if (cstore * cc < 0.0) dhi = d;
  else {
    dlo = d;
    cstore = cc;
  }
  return std::min(std::fabs(cc), std::fabs(dhi - dlo));
}

// Depth and leakage that go together, by a safeguarded Newton iteration with bisection inside a
// bracket, closed on DLEAK: the iteration of an ICALC 2-4 channel, whose width and wetted perimeter
// follow its depth.
void iterate(Reach& R) {
  const double dleak = sn::DLEAK;
  const double delta = static_cast<double>(0.999f) * dleak;
  const double tiny_d = 1.0e-6 * dleak;
  const double N = R.Pr - R.E;

  // Water available and mean flow at depth x of an ICALC 2-4 channel with top width Wt.
  auto gain = [&](double Wt, double Wraw) {
    if (Wraw <= kTiny) return N >= kTiny ? N : 0.0;
    return N * Wt;
  };

  const double dlh = R.t - R.h;
  double dhi = 0.0;
  if (R.d > kTiny) dhi = dlh > kTiny ? 0.9 * R.d : 1.1 * R.d - R.t + R.h;
  else dhi = dlh > kTiny ? 1.0 : 0.99 * (R.h - R.t);
  double dlo = 0.0;
  const double q0 = R.h > R.t ? R.C * dlh : 0.0;
  const double Qz = R.Qm - q0 / 2.0;

  double D0 = 0.0, D1 = 0.0;
  {
    double Wh = 0, Ph = 0;
    shape_at_depth(R, dhi, Wh, Ph);
    const double qhi = leakage(R, dhi, R.K * R.L * Ph / R.m);
    const double Ahi = R.Qa + gain(Wh, Wh);
    const double Qu = qhi < Ahi ? R.Qm : Ahi / 2.0;
    // The depths of flows already turned into depths are not searched again: without leakage at
    // zero depth Qz is the mean flow of the first estimate, and so is Qu while the leakage at the
    // upper end leaves water.
    auto depth_of = [&](double Q) {
      if (Q < kTiny) return 0.0;
      if (R.first_known && std::bit_cast<std::uint64_t>(Q) == std::bit_cast<std::uint64_t>(R.first_flow))
        return R.first_depth;
      R.first_known = true;
      R.first_flow = Q;
      R.first_depth = depth_at_flow(R, Q, nullptr, nullptr);
      return R.first_depth;
    };
    D0 = depth_of(Qz);
    D1 = depth_of(Qu);
  }
  double cstore = D0 <= kTiny ? D0 : -D0;
  if (D1 > kTiny && dhi - D1 < kTiny) dhi = D1;

  double d1 = dhi / 2.0, ds = 1.0e6, dp = delta, ql0 = 0.0;
  int nsign = 0, ngrow = 0;
  double d = d1, ql = 0.0, W = R.w0, P = R.w0, clos = 0.0, prev = 0.0;
  bool converged = false, early_end = false;
  float KL = static_cast<float>(R.K * R.L);

  // The channel relation at the depth last evaluated by eval_wide: the next iteration's first
  // trial depth is that depth, and the solution ends with its width and perimeter. The flow there
  // is formed only when a Newton step asks for it (an eight-point section keeps its subsections
  // for that).
  bool have_last = false, last_flow_known = false;
  std::uint64_t last_bits = 0;
  double last_Q = 0, last_W = 0, last_P = 0;
  SectionLevel last_level{};
  // The levels beside a trial depth x at which the slopes of the perimeter and width are taken.
  auto beside = [delta](double x, double& lo, double& hi) {
    lo = x * (1.0 - delta);
    hi = x * (1.0 + delta);
    if (lo < kTiny) lo = x;
    if (hi < kTiny) hi = delta;
  };
  // An eight-point section gives the perimeter and width beside the depth last evaluated in the
  // same walk: that depth is the next step's first trial depth.
  bool last_sides = false;
  double last_Plo = 0, last_Wlo = 0, last_Phi = 0, last_Whi = 0;
  auto last_flow = [&]() {
    if (!last_flow_known) {
      last_Q = section_level_flow(*R.sec, last_level);
      last_flow_known = true;
    }
    return last_Q;
  };
  // Leakage, width and perimeter at depth x of a wide channel (head form above the bed bottom).
  auto eval_wide = [&](double x, double& Wx, double& Px) {
    if (R.icalc == 2) {
      double lo = 0, hi = 0;
      beside(x, lo, hi);
      last_level = section_level_sides(*R.sec, x, lo, hi, Px, Wx, last_Plo, last_Wlo, last_Phi, last_Whi);
      last_flow_known = false;
      last_sides = true;
    } else {
      flow_at_depth(R, x, last_Q, Wx, Px);
      last_flow_known = true;
    }
    have_last = true;
    last_bits = std::bit_cast<std::uint64_t>(x);
    last_W = Wx;
    last_P = Px;
    return leakage(R, x, R.K * R.L * Px / R.m);
  };
  auto avail = [&](double Wx) { return R.Qa + gain(Wx, Wx); };
  auto meanflow = [&](double Wx, double q) { return R.Qm + (gain(Wx, Wx) - q) / 2.0; };

  int it = 0;
  for (it = 1; it <= 100; ++it) {
    const double d2 = d1 + 2.0 * delta;
    double Q1 = 0, Q2 = 0, q1 = 0, q2 = 0, W1 = 0, W2 = 0, P1 = 0, P2 = 0, Wt1 = 0, Wt2 = 0;
    bool flow1_left = false, flow2_left = false;
    // Leakage, width and perimeter at a trial depth x, carried one step ahead with the slopes
    // taken beside x. At the depth last evaluated the flow is left to the Newton step (Q is then
    // not set).
    auto trial = [&](double x, double& Q, double& Wx, double& Px, double& Wtx, bool& flow_left) {
      const bool known = have_last && std::bit_cast<std::uint64_t>(x) == last_bits;
      flow_left = known;
      double lo = 0, hi = 0;
      beside(x, lo, hi);
      double Wlo = 0, Plo = 0, Whi = 0, Phi = 0;
      if (R.icalc == 2 && known && last_sides) {
        Plo = last_Plo;
        Wlo = last_Wlo;
        Phi = last_Phi;
        Whi = last_Whi;
      } else if (R.icalc == 2) {
        // The eight-point section evaluates both sides together.
        section_relation_sides(*R.sec, x, lo, hi, known ? nullptr : &Q, Px, Wx, Plo, Wlo, Phi, Whi);
      } else {
        if (!known) flow_at_depth(R, x, Q, Wx, Px);
        shape_at_depth(R, lo, Wlo, Plo);
        shape_at_depth(R, hi, Whi, Phi);
      }
      if (known) {
        Wx = last_W;
        Px = last_P;
      }
      const double dPd = lo != hi ? (Plo - Phi) / (lo - hi) : 0.0;
      const double dWd = lo != hi ? (Wlo - Whi) / (lo - hi) : 0.0;
      Wtx = Wx + dWd * dp;
      return leakage(R, x, KL * (Px + dPd * dp) / R.m, true);
    };
    // The leakage at d1 first: when it takes too much water the step bisects, and the flows at d1
    // and d2 are not needed.
    q1 = trial(d1, Q1, W1, P1, Wt1, flow1_left);
    bool bis = false;
    double dnew = 0.0, cc = 0.0, D = 0.0;
    if (q1 > R.Qa + gain(Wt1, W1)) {
      bis = true;
      d = (dlo + dhi) / 2.0;
      const double qn = eval_wide(d, W, P);
      ql = std::min(avail(W), qn);
      const double M = meanflow(W, ql);
      D = M < kTiny ? 0.0 : depth_at_flow(R, M, nullptr, nullptr);
      if (d <= tiny_d) {
        D = d;
        ql = 0.0;
      }
    } else {
      q2 = trial(d2, Q2, W2, P2, Wt2, flow2_left);
      if (flow1_left) Q1 = last_flow();
      if (flow2_left) Q2 = last_flow();
      const double F1 = R.Qm + (N * Wt1 - q1) / 2.0 - Q1;
      const double F2 = R.Qm + (N * Wt2 - q2) / 2.0 - Q2;
      const double Fp = d1 != d2 ? (F1 - F2) / (d1 - d2) : 0.0;
      dnew = std::fabs(Fp) <= kTiny ? 0.0 : -F1 / Fp;
      d = d1 + dnew;
      if (d1 <= tiny_d) {
        ql = 0.0;
        W = W1;
        P = P1;
        early_end = true;
      } else {
        guard_newton_step(d, bis, dnew, ds, dlo, dhi, ql0, q1, nsign, ngrow);
        double qn = eval_wide(d, W, P);
        if (qn > avail(W)) {
          d = (dlo + dhi) / 2.0;
          qn = eval_wide(d, W, P);
          bis = true;
        }
        ql = std::min(avail(W), qn);
        // The depth of the mean flow closes only a bisection step.
        if (bis) {
          const double M = meanflow(W, ql);
          D = M < kTiny ? 0.0 : depth_at_flow(R, M, nullptr, nullptr);
        }
      }
    }
    prev = clos;
    clos = step_closure(bis, dnew, d, D, cc, dlo, dhi, cstore);
    if (std::fabs(clos) < dleak) {
      converged = true;
      break;
    }
    if (early_end) break;
    ds = dp = bis ? cc : dnew;
    ql0 = bis ? ql : q1;
    d1 = d;
  }
  if (!converged && !early_end) {
    plat::wfmt(gb::ILISTUNIT, "(//,5X,'*** WARNING *** SFR FAILED TO ','CONVERGE FOR SEGMENT',I7,' REACH NO.',I7,"
                              "' KARSTEL ITERATION IS',I7,' LAST ITERATION',G21.10,' PREVIOUS ITERATION',G21.10)",
               R.s, R.r, R.kiter, static_cast<float>(clos), static_cast<float>(prev));
  }

  R.d = d;
  R.qL = ql;
  // W and P are those of the final depth: every step that does not end early evaluates the
  // relation at the depth it ends with.
  R.w = W;
  R.P = P;
  R.Qa = R.qin + R.R1 + R.R2 + N * W;
  R.Qm = R.qin + (N * W + R.R1 + R.R2 - R.qL) / 2.0;
  R.C = R.K * P * R.L / R.m;
  sn::RCHSUM(4, R.l) = static_cast<float>(W);
  R.hs = R.t + R.d;
}

// The depth smoothing of an ICALC 1 channel: 0 at depth 0, rising to 1 at depth kSmoothDepth as
// (2 / eps - x / eps^2) x, its two coefficients formed once in double precision.
constexpr double kSmoothDepth = 1.0e-5;
constexpr double kSmoothSlope = 2.0 / kSmoothDepth;
constexpr double kSmoothCurve = 1.0 / (kSmoothDepth * kSmoothDepth);

// Whether depth x lies on the rising part of the smoothing (above 0, below kSmoothDepth by more
// than the single-precision 1E-14).
[[gnu::always_inline]] inline bool smooth_rising(double x) {
  const double diff = x - kSmoothDepth;
  return x > 0.0 && !(diff > 0.0 || diff > static_cast<double>(-1.0e-14f));
}

// The smoothing factor of SGWF2SFR7SMOOTH without its derivative.
[[gnu::always_inline]] inline double smooth_factor(double x) {
  if (x <= 0.0) return 0.0;
  if (!smooth_rising(x)) return 1.0;
  return (kSmoothSlope - x * kSmoothCurve) * x;
}

// The iteration of an ICALC 1 (wide rectangular Manning) channel: the steps of iterate for a channel
// of fixed width, with what a step forms from values already formed taken again. The leakage at the
// depth a step ends with is the leakage at the next step's first trial depth, and a trial depth's
// smoothing factor serves both its leakage and its flow.
void iterate_manning(Reach& R) {
  const double dleak = sn::DLEAK;
  const double delta = static_cast<double>(0.999f) * dleak;
  const double tiny_d = 1.0e-6 * dleak;
  const double S0 = (R.Pr - R.E) + R.R1 + R.R2;
  const double c = R.c, C = R.C, Qa = R.Qa, Qm = R.Qm;
  // The leakage at depth x with conductance Cx: the head form above the streambed bottom, else the
  // seepage through the bed to its bottom.
  const double top = R.t, below = R.h > R.b ? R.h : R.b;
  auto leak = [top, below](double x, double Cx) { return Cx * (x + top - below); };
  auto depth1 = [&](double flow, double x) {
    const double f = c * smooth_factor(x);
    return f > 0.0 ? pow06(flow / f) : 0.0;
  };

  const double dlh = R.t - R.h;
  double dhi = 0.0;
  if (R.d > kTiny) dhi = dlh > kTiny ? 0.9 * R.d : 1.1 * R.d - R.t + R.h;
  else dhi = dlh > kTiny ? 1.0 : 0.99 * (R.h - R.t);
  double dlo = 0.0;
  const double q0 = R.h > R.t ? C * dlh : 0.0;
  const double Qz = Qm - q0 / 2.0;
  const double qhi = leak(dhi, C);
  const double D1 = pow06((Qm - std::min(Qa, qhi) / 2.0) / c);
  // Without leakage at zero depth this is the depth of the first estimate.
  const double D0 = Qz == Qm ? R.first_depth : pow06(Qz / c);
  double cstore = D0 <= kTiny ? D0 : -D0;
  if (D1 > kTiny && dhi - D1 < kTiny) dhi = D1;

  double d1 = dhi / 2.0, ds = 1.0e6, ql0 = 0.0;
  int nsign = 0, ngrow = 0;
  double d = d1, ql = 0.0, clos = 0.0, prev = 0.0;
  bool converged = false;
  // The smoothing factor and leakage at the depth the last step ended with.
  bool have_end = false;
  std::uint64_t end_bits = 0;
  double end_smooth = 0.0, end_q = 0.0;
  // Evaluates the depth a step ends with and keeps it for the next step; returns its leakage.
  auto evaluate_end = [&](double x) {
    end_smooth = smooth_factor(x);
    end_q = leak(x, C * end_smooth);
    end_bits = std::bit_cast<std::uint64_t>(x);
    have_end = true;
    return end_q;
  };

  for (int it = 1; it <= 100; ++it) {
    const double d2 = d1 + 2.0 * delta;
    double s1 = 0.0, q1 = 0.0;
    if (have_end && std::bit_cast<std::uint64_t>(d1) == end_bits) {
      s1 = end_smooth;
      q1 = end_q;
    } else {
      s1 = smooth_factor(d1);
      q1 = leak(d1, C * s1);
    }
    bool bis = false;
    double dnew = 0.0, cc = 0.0, D = 0.0;
    if (q1 >= Qa) {
      // The leakage at d1 takes too much water: bisect, without the flows at d1 and d2.
      bis = true;
      dhi = d1;
      d = (dlo + d1) / 2.0;
      const double qn = evaluate_end(d);
      ql = qn / 2.0 > Qm ? Qa : qn;
      const double f = c * end_smooth;
      D = f > 0.0 ? pow06((Qm - ql / 2.0) / f) : 0.0;
    } else {
      const double Q1 = c * s1 * power_five_thirds(d1);
      const double s2 = smooth_factor(d2);
      const double Q2 = c * s2 * power_five_thirds(d2);
      const double q2 = leak(d2, C * s2);
      const double F1 = Qm - Q1 - q1 / 2.0;
      const double F2 = Qm - Q2 - q2 / 2.0;
      const double Fp = d1 != d2 ? (F1 - F2) / (d1 - d2) : 0.0;
      dnew = std::fabs(Fp) <= kTiny ? 0.0 : -F1 / Fp;
      d = d1 + dnew;
      guard_newton_step(d, bis, dnew, ds, dlo, dhi, ql0, q1, nsign, ngrow);
      const double qn = evaluate_end(d);
      if (qn >= Qa) {
        ql = Qa;
        if (std::fabs(dhi - dlo) <= tiny_d) {
          d = depth1(Qm - Qa / 2.0, d);
          have_end = false;
        }
      } else {
        ql = qn;
      }
      // The depth of the mean flow closes only a bisection step.
      if (bis) D = depth1(Qm - ql / 2.0, d);
    }
    prev = clos;
    clos = step_closure(bis, dnew, d, D, cc, dlo, dhi, cstore);
    if (std::fabs(clos) < dleak) {
      converged = true;
      break;
    }
    ds = bis ? cc : dnew;
    ql0 = bis ? ql : q1;
    d1 = d;
  }
  if (!converged) {
    plat::wfmt(gb::ILISTUNIT, "(//,5X,'*** WARNING *** SFR FAILED TO ','CONVERGE FOR SEGMENT',I7,' REACH NO.',I7,"
                              "' KARSTEL ITERATION IS',I7,' LAST ITERATION',G21.10,' PREVIOUS ITERATION',G21.10)",
               R.s, R.r, R.kiter, static_cast<float>(clos), static_cast<float>(prev));
  }
  R.d = d;
  R.qL = ql;
  R.Qa = R.qin + S0;
  R.Qm = R.qin + (S0 - R.qL) / 2.0;
  R.w = R.P = R.w0;
  sn::RCHSUM(4, R.l) = static_cast<float>(R.w0);
  R.hs = R.t + R.d;
}

// Depth, width, stage, conductance and leakage of one reach. CLOSE_PREVIOUS finishes the reach
// before: it is called once, for a Manning channel as soon as its first depth estimate is under
// way, so that the previous reach's stores are done while that estimate forms.
template <class Close>
[[gnu::always_inline]] inline void solve_reach(Reach& R, Close&& close_previous) {
  const double S0 = (R.Pr - R.E) + R.R1 + R.R2;
  R.hs = R.t + R.d;
  if (R.icalc != 1) close_previous();
  if (R.icalc == 0) {
    R.Qa = R.qin + S0;
    R.Qm = R.qin + S0 / 2.0;
    if (R.Qm < kTiny) R.Qm = 0.0;
    R.w = R.P = R.w0;
    R.C = R.K * R.L * R.w0 / R.m;
    sn::RCHSUM(4, R.l) = static_cast<float>(R.w0);
    direct_path(R);
    return;
  }
  if (R.icalc == 1) {
    R.Qa = R.qin + S0;
    if (R.Qa < kTiny) R.Qa = 0.0;
    R.Qm = R.qin + S0 / 2.0;
    if (R.Qm < kTiny) R.Qm = 0.0;
    R.d = pow06(R.Qm / R.c);
    close_previous();
    R.first_depth = R.d;
    if (R.d < kTiny) R.d = 0.0;
    R.hs = R.t + R.d;
    R.C = R.K * R.L * R.w0 / R.m;
    R.w = R.P = R.w0;
    sn::RCHSUM(4, R.l) = static_cast<float>(R.w0);
    if (!R.noconduct && (R.hs > R.t || R.h > R.t) && (R.h > R.t || R.Qa >= kTiny)) iterate_manning(R);
    else direct_path(R);
    return;
  }
  if (R.icalc == 2) set_section_slope(*R.sec, R.slope);
  const double Rr = R.R1 + R.R2;
  R.Qa = R.qin + Rr;
  if (R.Qa < kTiny) R.Qa = 0.0;
  R.Qm = R.qin + Rr / 2.0;
  if (R.Qm < kTiny) {
    R.Qm = 0.0;
    R.d = 0.0;
    R.w = 0.0;
    R.P = 1.0;
    if (static_cast<float>(R.K) <= 1.0e-15f) {
      R.noconduct = true;
      direct_path(R);
      return;
    }
  }
  double Qe = R.Qm;
  if (R.Qm < kTiny && R.h > R.t) Qe = std::fabs(R.t - R.h) * static_cast<float>(R.L * R.K) / R.m;
  if (Qe < kTiny) {
    R.d = 0.0;
    R.w = 1.0;
    R.P = 1.0;
  } else {
    R.d = depth_at_flow(R, Qe, &R.w, &R.P);
    R.first_known = true;
    R.first_flow = Qe;
    R.first_depth = R.d;
  }
  R.hs = R.t + R.d;
  R.C = R.K * R.P * R.L / R.m;
  if (R.h <= R.t && R.Qa + (R.Pr - R.E) * R.w < kTiny) direct_path(R);
  else iterate(R);
}

}  // namespace

double SGWF2SFR7SMOOTH(double x, double& dS) {
  dS = smooth_rising(x) ? kSmoothSlope - 2.0 * x * kSmoothCurve : 0.0;
  return smooth_factor(x);
}

void SGWF2SFR7DIVRULE(int IPRIOR, double available, double& diversion) {
  const double a = available, d = diversion;
  switch (IPRIOR) {
    case 0: diversion = a - d >= 0.0 ? d : a; break;
    case -1: diversion = a - d >= 0.0 ? d : 0.0; break;
    case -2: diversion = a * d; break;
    case -3: diversion = a > d ? a - d : 0.0; break;
    default: break;
  }
}

double sfr_reach_inflow(int l, int s, int r, double QIN, bool LAKE_ACTIVE, bool budget) {
  if (r > 1) return sn::REACHDATA(9, l - 1);
  double qin = budget ? 0.0 : QIN;
  const int cls = sn::SEGFLAGS(3, s);
  // A negative specified inflow of a headwater segment brings no water.
  if (cls == 5) qin = std::max(0.0, static_cast<double>(sn::SEGDATA(2, s)));
  if (s >= 2) {
    const int p = sn::REACHCELL(4, l - 1);
    sn::SEGQOUT(p) = sn::REACHDATA(9, l - 1);
    if (LAKE_ACTIVE) sn::SEGOUTFLOW(p) = sn::REACHDATA(9, l - 1);
  }
  if (LAKE_ACTIVE && sn::SEGDIV(1, s) < 0)
    qin = sfr_lake_outflow_specified(sn::SEGDATA(2, s)) ? sn::LAKESETFLOW(s) : sn::LAKEOUTCALC(s);
  if (s >= 2) {
    const int src = s - 1;
    for (int p = sn::DIVSTART(src); p < sn::DIVSTART(src + 1); ++p) {
      const int n = sn::DIVLIST(p);
      // A negative request takes nothing.
      double div = std::max(0.0, static_cast<double>(sn::SEGDATA(2, n)));
      SGWF2SFR7DIVRULE(sn::SEGDIV(2, n), sn::SEGQOUT(src), div);
      sn::SEGQDIV(n) = static_cast<float>(div);
      sn::SEGQOUT(src) = static_cast<float>(sn::SEGQOUT(src) - div);
    }
    if (cls == 6 && sn::SEGDIV(1, s) > 0) qin = sn::SEGQDIV(s);
  }
  if (cls == 7) {
    double sum = sn::SEGDATA(2, s);
    for (int p = sn::TRIBSTART(s); p < sn::TRIBSTART(s + 1); ++p) sum += sn::SEGQOUT(sn::TRIBLIST(p));
    qin = sum < -kTiny ? 0.0 : sum;
    if (budget) qin = std::max(0.0, qin);
  }
  return qin;
}

namespace {

// The layer of a reach in layer k, row i, column j: the first active one from k down (k when none is).
[[gnu::always_inline]] inline int cell_layer(int k, int i, int j) {
  for (int kk = k; kk <= gb::NLAY; ++kk)
    if (gb::IBOUND(j, i, kk) != 0) return kk;
  return k;
}

}  // namespace

int sfr_reach_layer(int l) { return cell_layer(sn::REACHCELL(1, l), sn::REACHCELL(2, l), sn::REACHCELL(3, l)); }

void GWF2SFR7FORM(int KITER, int KPER, int KSTP, int ILAK, int, int, int, int IGRID) {
  SGWF2SFR7SETPTR(IGRID);
  const bool steady = gb::ISTEADY(KPER) != 0;
  if (sn::NSTRM < 1) return;
  assert(sn::REACHDATA.lbound(1) == 1 && sn::REACHDATA.ubound(1) >= 28 && sn::RCHSUM.lbound(1) == 1 &&
         sn::RCHSUM.ubound(1) >= 5 && sn::REACHCELL.lbound(1) == 1 && sn::REACHCELL.ubound(1) >= 5);
  const bool lake = ILAK > 0;
  if (lake)
    for (int s = 1; s <= sn::NSS; ++s) sn::SEGOUTFLOW(s) = 0.0f;
  if (lake && KPER == 1 && KSTP == 1 && KITER == 1) sfr_first_pass_lake_outflows(steady, KITER);
  const float delt = gb::DELT;
  const bool routing = sn::IROUTE > 0 && !steady;
  const int nsub = routing ? sn::NROUTESTEP : 1;
  const float dt = routing ? delt / static_cast<float>(sn::NROUTESTEP) : delt;
  const bool first_step = std::fabs(gb::TOTIM - gb::DELT) < 1.0e-10f;
  int itstr = 0;
  // The eight-point section of the segment being walked, set up at its first reach.
  EightPointSection section{};
  int section_seg = 0;
  Reach R;

  // What a reach leaves for the end of its pass once its outflow is stored: its remaining reach
  // values and flow sums and its terms of the flow equation of its cell. Nothing the next reach
  // reads before its solution depends on them; they are done inside the next reach's solution
  // (or at the end of the sub-step), in reach order.
  struct Closing {
    bool due = false;
    int l = 0, icalc = 0, i = 0, j = 0, kk = 0;
    float* values = nullptr;
    float* sums = nullptr;
    // qL_stream: the leakage from the stream; qL: the same after the unsaturated zone took its share.
    double qin = 0, qL_stream = 0, qL = 0, qout = 0, d = 0, Qm = 0, Qa = 0, hs = 0, C = 0, w = 0, P = 0, h = 0, h0 = 0;
  } closing;
  auto close_reach = [&closing, steady, nsub](int t, bool last) {
    if (!closing.due) return;
    closing.due = false;
    const Closing& c = closing;
    const int l = c.l;
    float* const reach_values = c.values;
    float* const reach_sums = c.sums;
    auto RD = [reach_values](int q) -> float& { return reach_values[q - 1]; };
    auto RS = [reach_sums](int q) -> float& { return reach_sums[q - 1]; };
    RD(10) = static_cast<float>(c.qin);
    RD(11) = static_cast<float>(c.qL_stream);
    RD(15) = static_cast<float>(c.hs);
    RD(16) = static_cast<float>(c.C);
    if (c.icalc >= 1) RD(7) = static_cast<float>(c.d);
    if (c.icalc >= 2) {
      RD(5) = static_cast<float>(c.w);
      RD(20) = static_cast<float>(c.P);
    }
    sn::RTSTAGE(l, t) = c.hs;
    sn::RTWIDTH(l, t) = static_cast<float>(c.w);
    sn::RTWPER(l, t) = static_cast<float>(c.P);
    if (sn::IROUTE > 0) {
      RS(1) = RS(2) = static_cast<float>((c.Qa + c.qout) / 2.0);
      RS(3) = static_cast<float>(c.qL);
      RS(5) = static_cast<float>(c.Qa);
    } else {
      RS(1) = static_cast<float>(c.Qm);
      RS(2) = static_cast<float>(c.Qa);
      RS(3) = static_cast<float>(c.qL);
      RS(5) = static_cast<float>(c.qin);
    }

    if (!last) return;
    double hbar = 0.0;
    for (int tt = 1; tt <= nsub; ++tt) hbar += sn::RTSTAGE(l, tt);
    hbar /= nsub;
    double C = c.C;
    if (c.icalc == 1) C *= smooth_factor(hbar - RD(3));
    const double qA = sn::RCHLKAV(l), b = RD(4), U = sn::RCHUZRHS(l);
    double& rhs = gb::RHSIDE(c.j, c.i, c.kk);
    double& hcof = gb::HCOEF(c.j, c.i, c.kk);
    if (qA != 0.0) {
      if (c.h < b) {
        rhs -= U;
      } else if (qA - c.Qa >= static_cast<double>(-1.0e-15f)) {
        rhs -= steady ? qA : U + qA;
      } else {
        rhs -= steady ? C * hbar : U + C * hbar;
        hcof -= C;
      }
    } else if (c.h < b || c.h0 < b) {
      rhs -= U;
    }
  };

  for (int t = 1; t <= nsub; ++t) {
    const bool last = t == nsub;
    for (int l = 1; l <= sn::NSTRM; ++l) {
      // The reach's columns of the reach values (rows 1 to 30) and flow sums (rows 1 to 5),
      // contiguous: their places are found once per reach.
      float* const reach_values = &sn::REACHDATA(1, l);
      // Layer, row, column, segment and reach number of the reach, contiguous as well.
      const int* const reach_cell = &sn::REACHCELL(1, l);
      float* const reach_sums = &sn::RCHSUM(1, l);
      auto RD = [reach_values](int q) -> float& { return reach_values[q - 1]; };
      double qin = RD(10);
      if (t == 1) {
        sn::RCHLKAV(l) = 0.0;
        sn::RCHUZRHS(l) = 0.0;
        if (!steady) {
          RD(27) = RD(25);
          RD(28) = RD(26);
        } else {
          RD(25) = RD(9);
          RD(26) = RD(10);
        }
      }
      // The reach record is reused from reach to reach: the fields the set-up below does not
      // assign start afresh (clearing the whole record each time costs more than the reach's
      // bookkeeping).
      R.c = 0.0;
      R.noconduct = false;
      R.w = R.P = R.Qa = R.Qm = R.qL = 0.0;
      R.first_depth = R.first_flow = 0.0;
      R.first_known = false;
      R.sec = nullptr;
      R.l = l;
      R.s = reach_cell[3];
      R.r = reach_cell[4];
      R.kiter = KITER;
      R.icalc = sn::SEGFLAGS(1, R.s);
      R.ntab = sn::SEGFLAGS(2, R.s);
      R.rough = sn::SEGDATA(16, R.s);
      R.bank = sn::SEGDATA(17, R.s);
      qin = sfr_reach_inflow(l, R.s, R.r, qin, lake, false);

      const int i = reach_cell[1], j = reach_cell[2];
      const int kk = cell_layer(reach_cell[0], i, j);
      double h = gb::HNEW(j, i, kk);
      double h0 = sn::RCHHEAD0(l);
      if (std::fabs(static_cast<float>(h0) - gb::HDRYVAL) < 1.0e-15f) h0 = h;

      R.L = RD(1);
      R.slope = RD(2);
      R.t = RD(3);
      R.b = RD(4);
      R.w0 = RD(5);
      R.K = RD(6);
      R.d = RD(7);
      if (R.d < kTiny) R.d = 0.0;
      R.m = RD(8);
      R.R1 = RD(12);
      R.E = RD(13);
      R.Pr = RD(14);
      R.R2 = RD(24);
      R.C = RD(16);
      R.qin = qin;
      R.hs = R.t + R.d;
      if (gb::IBOUND(j, i, kk) < 1) {
        R.K = 0.0;
        h = R.hs;
        if (R.icalc <= 1) R.noconduct = true;
      }
      // A reach under a lake whose stage stands above the lake cell's bottom exchanges nothing
      // with the aquifer: it passes its water on.
      if (lake && kk > 1 && lak_lake_over_cell_bottom(j, i, kk - 1) > 0) {
        R.K = 0.0;
        R.C = 0.0;
      }
      R.h = h;
      if (R.icalc == 1) R.c = sfr_manning_coefficient(static_cast<float>(R.slope), static_cast<float>(R.w0), R.rough);
      if (R.icalc == 2) {
        if (section_seg != R.s) {
          section = eight_point_section(R.s, R.rough, R.bank);
          section_seg = R.s;
        }
        R.sec = &section;
      }

      solve_reach(R, [&close_reach, t, last] { close_reach(t, last); });
      if (sn::IUNSATZ == 1 && R.Qa > kTiny && h < R.b) {
        // Seepage into the unsaturated zone beneath the reach, through the bed wetted at the
        // reach's depth (where the zone is simulated).
        bool full = false;
        const double wetted = smooth_factor(R.d) * (R.icalc <= 1 ? R.w0 : R.P);
        const double tol = std::max(5.0e-8, 1.0e-12 / static_cast<double>(dt));
        R.qL = sfr_uz_seepage(l, R.icalc, R.qL, wetted, tol, full);
      }

      double qL = std::min(R.qL, R.Qa);
      double qout = R.Qa - qL;
      double d = R.d, Qm = R.Qm;
      if (!routing) {
        if (qout < kTiny) {
          qout = 0.0;
          d = 0.0;
          Qm = R.Qa / 2.0;
          qL = R.Qa;
        }
      } else {
        const float q = static_cast<float>((static_cast<double>(RD(24)) + RD(14) -
                                            RD(13) + RD(12)) /
                                           R.L);
        double Qi0 = RD(28), Qo0 = RD(27);
        if (first_step) Qi0 = Qo0 = 0.0;
        double lateral = static_cast<double>(q) * R.L;
        if (qL < 0.0) lateral -= qL;
        qout = 0.0;
        if (static_cast<float>(lateral + Qi0 + Qo0 + qin) > 1.0e-30f) {
          const double cd = sn::SEGDATA(9, R.s), fd = sn::SEGDATA(10, R.s);
          const double aw = sn::SEGDATA(14, R.s), bw = sn::SEGDATA(15, R.s);
          double width = R.w, depth = 0.0;
          float balance = 0.0f;
          ROUTE_CHAN(Qi0, Qo0, qin, qout, static_cast<float>(R.c), cd, aw, fd, bw, dt, R.icalc, static_cast<float>(R.L),
                     R.slope, R.s, R.r, itstr, q, qL, width, l, balance, depth);
        }
        RD(27) = static_cast<float>(qout);
        RD(28) = static_cast<float>(qin);
        R.Qa = qin;
      }
      if (!steady) {
        sn::RCHLKAV(l) += dt * qL;
        if (last) sn::RCHLKAV(l) /= delt;
      } else {
        sn::RCHLKAV(l) = qL;
      }
      RD(9) = static_cast<float>(qout);
      if (l == sn::NSTRM) {
        sn::SEGQOUT(R.s) = static_cast<float>(qout);
        if (lake) sn::SEGOUTFLOW(R.s) = static_cast<float>(qout);
      }
      const double qL_stream = qL;
      if (last) {
        // The seepage reaches the water table through the unsaturated zone beneath the reach;
        // without the zone, directly.
        if (sn::IUNSATZ == 1) sfr_uz_formulate(l, R.icalc, h, h0, d, R.Qa, steady, qL);
        else if (h < static_cast<double>(RD(4))) sn::RCHUZRHS(l) += qL;
      }
      closing = Closing{true,  l,    R.icalc, i,    j,    kk,  reach_values, reach_sums, qin, qL_stream, qL, qout,
                        d,     Qm,   R.Qa,    R.hs, R.C,  R.w, R.P,          h,          h0};
    }
    close_reach(t, last);
  }
}
