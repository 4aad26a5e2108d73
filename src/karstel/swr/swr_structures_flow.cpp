// Surface-water routing structures: the discharge of one structure at given group stages
// (positive out of the reach that owns it) and the control values of operable structures.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/swr/swr_routines.h"

namespace gb = karstel_grid_block;
using namespace gwfswrmodule;

namespace {
// Computes what a routing structure discharges at trial stages, and moves the crests, gates and
// rates that operation rules or time series control. The routines share the TSTRUCT records under
// SWR: SSWR_GET_STRGATE puts time-series values into STRVAL or STRCRIT, SWR_CALC_STRVALS turns
// these and the stages into STRCTRL, and swr_structure_flow reads STRCTRL for the operable gates
// and rates. Stages arrive per reach group in STG, and reach_stage shifts them to a single reach.
// The culvert, weir and gate formulas take the higher and lower stage plus a sign, and direction()
// then removes a barred flow.
constexpr double EPS = 2.220446049250313e-16;

double reach_stage(int IRCH, const plat::Array1<double>& STG) {
  const TREACH& r = SWR->REACH(IRCH);
  return STG(r.IRG) + r.STGOFFSET;
}

// A negative ISTRDIR bars flow out of the owning reach, a positive one bars flow into it, and zero
// lets both pass. The test is on the signed discharge, so callers must apply sigma first.
double direction(const TSTRUCT& st, double q) {
  if (st.ISTRDIR < 0 && q > 0.0) return 0.0;
  if (st.ISTRDIR > 0 && q < 0.0) return 0.0;
  return q;
}

// Submergence factor, kept within [0, 1] whatever the tail water does.
double submergence(double r, double exponent) {
  // The negated comparison sends a NaN ratio here too, with a factor of 1, like a tail water at or
  // below the crest. For r = 0.75 and an exponent of 0.5 the formula below gives 0.5.
  if (!(r > 0.0)) return 1.0;
  if (r >= 1.0) return 0.0;
  return std::clamp(std::pow(1.0 - r, exponent), 0.0, 1.0);
}

// Converts metres per second squared to model units, so CONVLENGTH acts as model lengths per metre
// and CONVTIME as seconds per model time unit.
double gravity() { return 9.80665 * SWR->CONVLENGTH * SWR->CONVTIME * SWR->CONVTIME; }

// Gate or weir over a crest: coefficient by the ratio of opening to head.
double gate_flow(const TSTRUCT& st, double crest, double opening, double hi, double lo, double sigma) {
  const double N = hi - crest;
  // Besides skipping a dry crest or a shut gate, this keeps N away from zero for the two divisions
  // below.
  if (N < EPS || opening < EPS) return 0.0;
  const double r = std::max(lo - crest, 0.0) / N;
  const double ratio = opening / N;
  double C, a;
  if (ratio < 0.8) {
    C = st.STRCD2;
    a = opening;
  } else if (ratio < 1.0) {
    // Between 80 and 100 percent of the head the coefficient runs linearly from STRCD2 to STRCD,
    // so the discharge has no jump at either end. With N = 2 and an opening of 1.8 the weight is
    // 0.2 / 0.4, half way between the two.
    C = st.STRCD2 + (st.STRCD - st.STRCD2) / (0.2 * N) * (opening - 0.8 * N);
    a = opening;
  } else {
    C = st.STRCD;
    a = N;
  }
  const double q = C * st.STRWID * a * std::sqrt(2.0 * gravity() * N) * submergence(r, st.STRCD3);
  return direction(st, sigma * q);
}

double culvert_flow(const TSTRUCT& st, double K, double m) {
  const double hi = std::max(K, m), lo = std::min(K, m);
  double h1, h2, sigma;
  if (K > m) {
    h1 = hi - st.STRINV;
    h2 = lo - st.STRINV2;
    sigma = 1.0;
  } else {
    h1 = hi - st.STRINV2;
    h2 = lo - st.STRINV;
    sigma = -1.0;
  }
  if (h1 < EPS) return 0.0;
  double A, R, H;
  if (st.STRWID2 > 0.0) {
    const double d = std::min(h1, st.STRWID2);
    A = st.STRWID * d;
    double P = st.STRWID + 2.0 * d;
    // A full box also wets its top. The exact comparison works because std::min returns STRWID2
    // itself when the barrel is full.
    if (d == st.STRWID2) P += st.STRWID;
    R = P > 0.0 ? A / P : 0.0;
    H = st.STRWID2;
  } else {
    const double Dc = st.STRWID, r0 = Dc / 2.0;
    const double d = std::min(h1, Dc);
    double theta;
    const double root = std::sqrt(std::max(r0 * r0 - (r0 - d) * (r0 - d), 0.0));
    // theta is the angle of the wetted arc seen from the pipe centre. Above mid-height r0 - d is
    // negative and so is the arctangent, hence the added 2 pi. A full pipe has theta = 2 pi, which
    // gives A = pi Dc^2 / 4 and R = Dc / 4.
    if (d < r0) theta = 2.0 * std::atan(root / (r0 - d));
    else if (d == r0) theta = std::numbers::pi;
    else theta = 2.0 * std::numbers::pi + 2.0 * std::atan(root / (r0 - d));
    A = Dc * Dc / 8.0 * (theta - std::sin(theta));
    R = theta > 0.0 ? Dc / 4.0 * (1.0 - std::sin(theta) / theta) : 0.0;
    H = Dc;
  }
  // A culvert without barrel height or flow area passes nothing.
  if (!(H > 0.0) || !(A > 0.0)) return 0.0;
  const double g2 = 2.0 * gravity();
  double q;
  // The headwater ratio is tested first, the tail water only from 1.2 barrel heights on. For H =
  // 1, h1 = 1.5 and h2 = 0.8 the second formula applies; with h2 = 1 or more, friction and STRCD2
  // losses govern the flow.
  if (h1 / H < 1.2) {
    q = st.STRCD * A * std::sqrt(g2 * h1);
  } else if (h2 < H) {
    q = st.STRCD2 * A * std::sqrt(g2 * std::max(h1 - st.STRCD2 * H, 0.0));
  } else {
    if (!(R > 0.0)) return 0.0;
    const double conv = SWR->CONVTIME * std::cbrt(SWR->CONVLENGTH);
    const double loss = 1.0 + st.STRCD2 + g2 * st.STRLEN * st.STRMAN * st.STRMAN / (conv * conv * std::pow(R, 4.0 / 3.0));
    q = loss > 0.0 ? A * std::sqrt(g2 * (hi - lo)) / std::sqrt(loss) : 0.0;
  }
  if (!std::isfinite(q)) q = 0.0;
  return direction(st, sigma * q);
}
}  // namespace

double swr_structure_flow(const TSTRUCT& st, int IRCH, const plat::Array1<double>& STG) {
  const TREACH& own = SWR->REACH(IRCH);
  const double K = reach_stage(IRCH, STG);
  double m;
  if (st.ISTRCONN > 0) m = reach_stage(st.ISTRCONN, STG);
  else m = st.ISTRTYPE == 5 ? st.STRINV2 : st.STRINV;
  const double hi = std::max(K, m), lo = std::min(K, m);
  const double sigma = K >= m ? 1.0 : -1.0;
  switch (st.ISTRTYPE) {
    case 1: {
      if (K <= st.STRCRIT) return 0.0;
      const TRCHGRP& g = SWR->RCHGRP(own.IRG);
      const double V1 = swr_group_volume(g, STG(own.IRG));
      const double V0 = swr_group_volume(g, st.STRCRIT);
      const double dt = SWR->DSWRDT > 0.0 ? SWR->DSWRDT : static_cast<double>(SWR->SWRDT);
      if (!(dt > 0.0)) return 0.0;
      return std::min(st.STRMAX, (V1 - V0) / dt);
    }
    case 2: {
      if (st.ISTRCONN > 0) return -swr_dw_flow(IRCH, st.ISTRCONN, 0, 0, K, m, STG);
      if (own.IGEOTYPE == 5) {
        // The neighbouring cell in the structure's direction gives the half-length.
        int dj = 0, di = 0;
        if (st.ISTRDIR == 1) dj = -1;
        else if (st.ISTRDIR == 2) dj = 1;
        else if (st.ISTRDIR == 3) di = 1;
        else if (st.ISTRDIR == 4) di = -1;
        // Packs the row and column step into one negative number, which sets it apart from a reach
        // number. ISTRDIR 1 gives di = 0 and dj = -1, so -2001; ISTRDIR 3 gives -3002.
        return -swr_dw_flow(IRCH, -(1000 * (di + 2) + (dj + 2)), 0, 0, K, st.STRINV, STG);
      }
      if (st.ISTRBND == 3) return -swr_dw_flow(IRCH, 0, 0, 0, K, -999.0, STG);
      return -swr_dw_flow(IRCH, 0, 0, 0, K, K + st.STRINV - swr_reach_bottom(own), STG);
    }
    case 3: return st.STRCTRL[0];
    case 4: {
      if (st.NSTRPTS < 1 || !st.STRELEV.allocated()) return 0.0;
      return SSWR_TABLE_INTERP8(st.STRELEV, st.STRQ, K);
    }
    case 5: return culvert_flow(st, K, m);
    case 6: {
      const double N = hi - st.STRINV;
      if (N < EPS) return 0.0;
      const double r = std::max(lo - st.STRINV, 0.0) / N;
      const double q = st.STRCD * st.STRWID * N * std::sqrt(2.0 * gravity() * N) * submergence(r, st.STRCD3);
      return direction(st, sigma * q);
    }
    case 7: return gate_flow(st, st.STRINV, st.STRVAL, hi, lo, sigma);
    case 8:
    case 9: return gate_flow(st, st.STRCTRL[1], st.STRCTRL[0] - st.STRCTRL[1], hi, lo, sigma);
    case 10: {
      const double bot = st.STRCTRL[1];
      const double h = hi - bot;
      if (h < EPS) return 0.0;
      const double u = std::min(std::max(st.STRCTRL[0] - bot, 0.0), h);
      if (u < EPS) return 0.0;
      const double S = submergence((lo - bot) / h, st.STRCD3);
      // Cubing G and taking the root leaves width times u times sqrt(g h), scaled by the
      // coefficient and S to the power 1.5. The opening u was capped at h above, so a gate lifted
      // clear of the water adds no more flow.
      const double G = (st.STRCD + st.STRCD2 * u / h) * S * std::cbrt(u * u) * std::cbrt(h);
      const double q = st.STRWID * std::sqrt(std::max(gravity() * G * G * G, 0.0));
      return direction(st, sigma * q);
    }
    case 11: {
      namespace sn = sfr_stream_network;
      if (st.ISFRSTRM < 1 || !sn::REACHDATA.allocated() || st.ISFRSTRM > sn::REACHDATA.ubound(2)) return 0.0;
      return -static_cast<double>(sn::REACHDATA(9, st.ISFRSTRM));
    }
    default: return 0.0;  // no structure, or a type without a discharge rule
  }
}

// Must run before SWR_CALC_STRVALS for a step, which reads the STRVAL and STRCRIT set here. t0 and
// t1 bound the step, and interpolated series are taken at its end, t1.
void SSWR_GET_STRGATE(float t0, float t1) {
  for (int ig = 1; ig <= SWR->NRCHGRP; ++ig) {
    const TRCHGRP& g = SWR->RCHGRP(ig);
    if (g.INACTIVE || g.NGSTRUCT < 1) continue;
    for (int k = 1; k <= g.NRGREACH; ++k) {
      TREACH& r = SWR->REACH(g.REACH(k));
      if (r.ISWRBND == 0 || r.NSTRUCT < 1) continue;
      for (int s = 1; s <= r.NSTRUCT; ++s) {
        TSTRUCT& st = r.STRUCT(s);
        if (st.ISTRTSTYPE <= 0) continue;
        if (st.ISTRTSTYPE > 2) USTOPMSG("PROGRAMMING ERROR: UNKNOWN ISTRTSTYPE IN SSWR_GET_STRGATE");
        TTSDATA& ts = SWR->TABITEM(st.ISTRTABNUM).TSERIES;
        double v = ts.TSCURRENT[1];
        if (ts.INTERPCODE == 3) {
          v = SSWR_TS_INTERP(ts.TSTIMES, ts.TSVALUES, t1);
          ts.TSCURRENT[1] = static_cast<float>(v);
        } else if (ts.INTERPCODE == 1 || ts.INTERPCODE == 2) {
          const int c = std::clamp(ts.ISEARCH, 1, std::max(ts.TSTIMES.ubound(), 1));
          // A stepwise series whose current entry starts after t1 leaves the structure's value as
          // it was.
          if (ts.TSTIMES.ubound() >= 1 && ts.TSTIMES(c) > t1) continue;
          v = SSWR_TS_STEPVALUE(t0, t1, ts);
        }
        st.STRVAL = v;
        if (st.ISTRTSTYPE == 1) st.STRCRIT = v;
      }
    }
  }
}

void SWR_CALC_STRVALS(const plat::Array1<double>& STG) {
  const int step = SWR->ISWRDT;
  for (int ig = 1; ig <= SWR->NRCHGRP; ++ig) {
    const TRCHGRP& g = SWR->RCHGRP(ig);
    if (g.INACTIVE || g.NGSTRUCT < 1) continue;
    for (int k = 1; k <= g.NRGREACH; ++k) {
      const int ir = g.REACH(k);
      TREACH& r = SWR->REACH(ir);
      if (r.ISWRBND == 0 || r.NSTROPR < 1) continue;
      for (int s = 1; s <= r.NSTRUCT; ++s) {
        TSTRUCT& st = r.STRUCT(s);
        const int t = st.ISTRTYPE;
        if (t != 3 && t != 8 && t != 9 && t != 10) continue;
        const double K = st.ISTRCRITRCH > 0 ? reach_stage(st.ISTRCRITRCH, STG) : st.STRCRIT;
        // K starts the opening move and L the closing one, and the control holds between them.
        // With LOPR = 2, K = 5 and STRCRITC = -0.5 it opens above 5, closes at 4.5 or below and
        // stays put between.
        const double L = K + st.STRCRITC;
        double a = 0.0;
        const int orch = st.ISTRORCH > 0 ? st.ISTRORCH : ir;
        if (st.CSTROTYP == 2) {
          const int og = SWR->REACH(orch).IRG;
          TRCHGRP& opg = SWR->RCHGRP(og);
          if (!opg.INACTIVE && opg.NGCONN > 0) {
            if (SWR->ILAGGEDOPR != 0 && step >= 1) {
              plat::Array1<double>& lag = SWR->WORK.LSSTG;
              for (int q = 1; q <= SWR->NRCHGRP; ++q) lag(q) = SWR->RCHGRPSTG(q, step - 1);
              swr_group_connections(og, lag);
              if (st.ISTRORCHCPOS >= 1) a = opg.CONNFLOW(st.ISTRORCHCPOS).VALUES[0];
              // The lagged call above filled the group's connection flows from the previous step's
              // stages. This second call puts back the flows for the current STG, which other
              // users of CONNFLOW would otherwise find stale.
              swr_group_connections(og, STG);
            } else {
              swr_group_connections(og, STG);
              if (st.ISTRORCHCPOS >= 1) a = opg.CONNFLOW(st.ISTRORCHCPOS).VALUES[0];
            }
          } else if (st.ISTRORCHCPOS >= 1 && opg.CONNFLOW.allocated()) {
            a = opg.CONNFLOW(st.ISTRORCHCPOS).VALUES[0];
          }
        } else {
          a = (SWR->ILAGGEDOPR != 0 && step >= 1) ? SWR->RCHSTG(orch, step - 1) : reach_stage(orch, STG);
        }
        // Every attempt of a routing step starts from the controls accepted at the end of the
        // previous step (the start-of-step values on the first step), so retries and Newton
        // passes never move a control twice.
        const std::array<double, 2> start = step <= 1 ? st.STRCTRL0 : st.STRCTRLPREV;
        const double Up = start[0], Lp = start[1];
        const double own = reach_stage(ir, STG);
        double upper = Up, lower = Lp;
        // A STRVAL time series sets the control outright, without the STRRT rate limit or the
        // criterion.
        if (st.ISTRTSTYPE == 2) {
          if (t == 3) upper = lower = st.STRVAL;
          else if (t == 8) {
            lower = st.STRINV + st.STRVAL;
            upper = std::max(own, Lp) + 100.0;
          } else {
            upper = st.STRINV + st.STRVAL;
            lower = st.STRINV;
          }
        } else {
          const double delta = static_cast<double>(SWR->SWRDT) * st.STRRT;
          const bool lt = st.LOPR == 1;
          const bool opening = lt ? a < K : a > K;
          const bool closing = !opening && (lt ? a >= L : a <= L);
          if (t == 3) {
            double rate = Up;
            if (opening) rate = std::min(Up + delta, st.STRMAX);
            else if (closing) rate = std::max(Up - delta, 0.0);
            upper = lower = rate;
          } else if (t == 8) {
            // The upper edge is put 100 length units above the water or crest, so gate_flow sees a
            // wide opening and a type 8 structure acts as a weir. Opening therefore means lowering
            // the crest.
            upper = std::max(own, Lp) + 100.0;
            lower = Lp;
            if (opening) lower = std::max(Lp - delta, st.STRINV);
            else if (closing) lower = std::min(Lp + delta, st.STRINV + st.STRMAX);
          } else {
            lower = st.STRINV;
            const double top = st.STRINV + st.STRMAX;
            upper = Up;
            // An edge already beyond its limit is left there and not pulled back. With top = 3 and
            // delta = 0.5, Up = 2.8 rises to 3 and Up = 3.4 stays at 3.4.
            if (opening) upper = Up < top ? std::min(Up + delta, top) : Up;
            else if (closing) upper = st.STRINV < Up ? std::max(Up - delta, st.STRINV) : Up;
          }
        }
        st.STRCTRL = {upper, lower};
        const bool hist = st.STRSTEPVAL.allocated() && step >= 1 && step <= st.STRSTEPVAL.ubound();
        if (t == 3) {
          st.STROUT[0] = upper;
          if (hist) st.STRSTEPVAL(step) = upper;
        } else if (t == 8) {
          st.STROUT[1] = lower;
          if (hist) st.STRSTEPVAL(step) = lower;
        } else {
          st.STROUT = {upper, lower, upper - lower};
          if (hist) st.STRSTEPVAL(step) = upper;
        }
      }
    }
  }
}
