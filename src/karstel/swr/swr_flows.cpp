// Surface-water routing: the flow terms of a reach and of a reach group at given stages (rain,
// evaporation, specified inflows, aquifer exchange, boundary structures, constant-stage closure),
// volumes, the end-of-step update and the tabular series. Flows are volumetric rates, positive
// into the reach; a layer's aquifer flow is positive from the reach into the aquifer.
#include <algorithm>
#include <cmath>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/swr/swr_routines.h"

namespace gb = karstel_grid_block;
using namespace gwfswrmodule;

namespace {
// Works out the water budget of the surface-water network, with the shared SWR state as its
// workspace. Reach routines store their terms in QTERMS, and group routines call them for the
// member reaches, turning a group stage into a reach stage with STGOFFSET. The aquifer exchange
// also depends on ISWRDT, which must name the routing step meant before the call, and on
// INEWTONPASS. Constant-stage closure reads the stored terms, so it has to follow the routines
// that fill them, and the end-of-step update comes after closure because it corrects the closing
// flow for storage.
constexpr double EPS = 2.220446049250313e-16;

double lookup(const TREACH& r, const plat::Array1<double>& col, double stage) {
  if (r.NGTAB < 1) return 0.0;
  // A single row has to be answered here, because the interpolation returns zero for a one-row
  // table at or above its elevation.
  if (r.NGTAB == 1) return col(1);
  return SSWR_TABLE_INTERP8(r.GELEV, col, stage);
}

// The entry just before a layer's own bottom serves as its top; index 0 of BOTELEV is the top of
// the cell column.
float cell_top(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1); }
float cell_bottom(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k)); }

// Exchange of one reach with the aquifer at a reach stage. With the groundwater heads the layer
// head is HNEW, else the head the routing steps see (plus the perturbation of a first Newton pass).
double reach_exchange(int IRCH, double s, bool groundwater_side) {
  TREACH& r = SWR->REACH(IRCH);
  if (r.ISWRBND == 0) return 0.0;
  const int nlay = gb::NLAY;
  const int j = r.JRCHCOL, i = r.IRCHROW;
  // LAYACT becomes the uppermost layer with a nonzero IBOUND, or NLAY + 1 when the column has
  // none. Callers compare it with NLAY to detect a column without an active cell.
  r.LAYACT = nlay + 1;
  for (int k = 1; k <= nlay; ++k)
    if (gb::IBOUND(j, i, k) != 0) {
      r.LAYACT = k;
      break;
    }
  double q = 0.0;
  const double b = swr_reach_bottom(r);
  // A stage below the bottom counts as a dry reach at bottom level, so the depth D is never
  // negative.
  const double S = std::max(s, b);
  const double D = S - b;
  const int step = SWR->ISWRDT;
  // DTFRAC places the head between the old and new groundwater heads. An ISWRDT outside the step
  // table gives 1, which is the new head alone.
  const double theta =
      (step >= 1 && step <= SWR->SWRSTEP.ubound()) ? static_cast<double>(SWR->SWRSTEP(step).DTFRAC) : 1.0;
  for (int k = r.LAYSTR; k <= r.LAYEND; ++k) {
    TQAQTERMS& t = r.QAQTERMS(k);
    // Cleared ahead of the skips below, so that a layer without exchange does not keep the flow of
    // an earlier call.
    t.CONDUCT = t.HEADDIFF = t.QAQFLOW = 0.0;
    if (r.IAQCONN <= 0 || r.LAYACT > nlay) continue;
    double T = std::min(static_cast<double>(cell_top(j, i, k)), r.GTOPELEV);
    const double B = std::max(static_cast<double>(cell_bottom(j, i, k)), r.GBELEV);
    // A reach layer above the uppermost active one exchanges with the head of LAYACT; its terms
    // are still stored under k.
    const int m = std::max(k, r.LAYACT);
    const double hold = gb::HPREV(j, i, m);
    double h, H;
    if (groundwater_side) {
      h = H = (1.0 - theta) * hold + theta * gb::HNEW(j, i, m);
    } else {
      h = (1.0 - theta) * hold + theta * r.QAQTERMS(m).HEAD;
      // The first Newton pass raises the head by CONDTOL. swr_coupling_terms later divides the
      // difference between the two passes by that same amount.
      H = SWR->INEWTONPASS == 1 ? h + SWR->CONDTOL : h;
    }
    // With a dry reach and the head beneath its bottom there is nothing to exchange, and the terms
    // stay at the zeros set above.
    if (S == b && H < b) continue;
    // In the top layer, water standing above the cell or the geometry top still wets the banks, so
    // the interval reaches up to the higher of head and stage.
    if (k == 1) T = std::max({T, H, S});
    // The wetted perimeter of the layer's interval; never negative.
    double P = r.IGEOTYPE == 5 ? swr_reach_wetper(r, T) : swr_reach_wetper(r, T) - swr_reach_wetper(r, B);
    // The type 5 perimeter was taken whole because its table holds the same width at all
    // elevations, and a difference between two of them would be zero.
    P = std::max(P, 0.0);
    t.WETPERM = P;
    const double K = SWR->CELLHK != nullptr ? static_cast<double>((*SWR->CELLHK)(j, i, k)) : 0.0;
    double C = 0.0;
    switch (r.IGCNDOP) {
      case 0: {
        const double span = r.GTOPELEV - r.GBELEV;
        // A reach over several layers shares GCND by height: with geometry from 0 to 10 and a
        // layer interval from 4 to 10, the layer gets 0.6 of GCND.
        if (r.LAYSTR < r.LAYEND) C = span > 0.0 ? r.GCND * (T - B) / span : 0.0;
        else C = r.GCND;
        break;
      }
      case 1: C = r.GLK * r.DLEN * P; break;
      case 2: C = r.GCNDLN > 0.0 ? K * r.DLEN * P / r.GCNDLN : 0.0; break;
      case 3: {
        // Aquifer and bed in series; a part without conductance stops the exchange.
        const double ca = K * r.DLEN * P, cb = r.GLK * r.DLEN * P;
        // Resistances add: with GCNDLN = 4, ca = 20 and cb = 5 the sum is 4/20 + 1/5 = 0.4, so C =
        // 2.5.
        C = (ca > 0.0 && cb > 0.0 && r.GCNDLN > 0.0) ? 1.0 / (r.GCNDLN / ca + 1.0 / cb) : 0.0;
        break;
      }
      default: C = 0.0; break;
    }
    if (!std::isfinite(C) || C < 0.0) C = 0.0;
    double N = S - H;
    // Shallow water reduces losses to the aquifer, not gains from it, and constant-stage reaches
    // (ISWRBND < 0) are left unscaled.
    if (r.ISWRBND > 0 && N > 0.0 && D < SWR->DSCALEDPTH) C *= swr_depth_factor(std::abs(D));
    // Once the head is at or below the bottom, the loss is driven by the water depth and no longer
    // depends on the head. With S = 12, b = 10 and H = 7 the difference is 2, not 5.
    if (H <= b) N = D;
    t.CONDUCT = C;
    t.HEADDIFF = N;
    t.QAQFLOW = C * N;
    // The layer flow is positive into the aquifer and the returned total is positive into the
    // reach, hence the minus.
    q -= C * N;
    // Both passes are kept as a line F - C·h in the unperturbed head, the form swr_coupling_terms
    // evaluates. With S = 12, C = 3 and h = 11 that is 36 - 33 = 3, or C·(S - h). Below the bottom
    // the slope is zero and F is the flow itself. The groundwater-side call must not overwrite
    // these values.
    if (!groundwater_side && SWR->INEWTONCORR != 0 && r.QAQZKR.allocated() && step >= 1 &&
        step <= r.QAQZKR.ubound(1)) {
      TQAQZKR& z = r.QAQZKR(step, k);
      const double F = b > h ? C * N : S * C;
      const double Cp = b > h ? 0.0 : C;
      if (SWR->INEWTONPASS == 1) {
        z.F1 = F;
        z.C1 = Cp;
      } else {
        z.F2 = F;
        z.C2 = Cp;
      }
    }
  }
  return q;
}
}  // namespace

double swr_depth_factor(double d) {
  if (SWR->IDEPTHSCL == 0) return 1.0;
  const double lo = SWR->DMINDPTH, hi = SWR->DSCALEDPTH;
  if (!(d > lo && d <= hi) || hi <= lo) return 1.0;
  const double r = (d - lo) / (hi - lo);
  // An S-curve over the window from DMINDPTH to DSCALEDPTH: about 0.0025 near the lower end, 0.5
  // halfway and 0.9975 at the upper end. Option 2 is a straight line over the same window.
  if (SWR->IDEPTHSCL == 1) return 1.0 / (std::exp((1.0 - r) * 12.0 - 6.0) + 1.0);
  if (SWR->IDEPTHSCL == 2) return r;
  return 1.0;
}

double swr_reach_area(const TREACH& r, double stage) { return lookup(r, r.GSAREA, stage); }
double swr_reach_xarea(const TREACH& r, double stage) { return lookup(r, r.GXAREA, stage); }
double swr_reach_wetper(const TREACH& r, double stage) { return lookup(r, r.GWETPER, stage); }
// Taken from the first table row, which is the bottom as long as the table ascends; GBELEV stands
// in when there is no table.
double swr_reach_bottom(const TREACH& r) { return r.NGTAB >= 1 ? r.GELEV(1) : r.GBELEV; }

void swr_reach_rain(int IRCH) {
  TREACH& r = SWR->REACH(IRCH);
  if (r.ISWRBND == 0) return;
  // Rain falls on the largest surface area of the reach, capped at the cell area when the geometry
  // is set, so it does not vary with stage.
  r.QTERMS.RAIN = r.RAIN < EPS ? 0.0 : r.GSAREAMAX * r.RAIN;
}

double swr_reach_evap(int IRCH, double stage) {
  TREACH& r = SWR->REACH(IRCH);
  if (r.ISWRBND == 0) return 0.0;
  r.QTERMS.EVAP = 0.0;
  // The early returns leave EVAPDEF as it was, which is why swr_coupling_terms tests EVAP and
  // ISWRBND before it uses the shortfall.
  if (r.EVAP < EPS) return 0.0;
  // A stage below the table's bottom holds no water to evaporate: the depth is floored at zero,
  // so evaporation never adds water.
  const double d = std::max(stage - swr_reach_bottom(r), 0.0);
  double e = std::min(d, r.EVAP);
  if (SWR->DSCALEDPTH > d) e *= swr_depth_factor(std::abs(d));
  const double A = swr_reach_area(r, stage);
  r.QTERMS.EVAP = -e * A;
  // The unmet demand, zero or negative. With a depth of 0.002, EVAP = 0.005, an area of 100 and no
  // depth scaling, the reach loses 0.2 and EVAPDEF is -0.3; type 5 reaches pass this on to the
  // groundwater.
  r.EVAPDEF = std::min(0.0, e * A - r.EVAP * A);
  return r.QTERMS.EVAP;
}

double swr_reach_inflows(int IRCH) {
  TREACH& r = SWR->REACH(IRCH);
  if (r.ISWRBND == 0) return 0.0;
  // The specified rates are copied into QTERMS because the constant-stage closure reads its terms
  // there.
  r.QTERMS.QLATFLOW = r.QLATFLOW;
  r.QTERMS.QUZFLOW = r.QUZFLOW;
  r.QTERMS.QEXTFLOW = r.QEXTFLOW;
  return r.QLATFLOW + r.QUZFLOW + r.QEXTFLOW;
}

// Uses the heads held in QAQTERMS rather than HNEW. Besides the total, it leaves the layer
// conductances and flows that swr_coupling_terms puts into the groundwater equations.
double swr_reach_qaq(int IRCH, double stage) {
  TREACH& r = SWR->REACH(IRCH);
  if (r.ISWRBND == 0) return 0.0;
  r.QTERMS.QAQFLOW = reach_exchange(IRCH, stage, false);
  return r.QTERMS.QAQFLOW;
}

// Overwrites the same layer terms with values from HNEW but leaves QTERMS.QAQFLOW and the Newton
// terms alone. Code that needs the routing-side layer terms afterwards must call swr_reach_qaq
// again.
double SSWR_CALC_QAQ_GW(int IRCH, double stage) { return reach_exchange(IRCH, stage, true); }

// Gives the exchange as the groundwater heads see it, averaged over the routing steps and positive
// into the aquifer, so that swr_convergence_check can compare it with the routing side. ISWRDT is
// left changed.
double SSWR_GW_QAQFLOW(int IRCH) {
  TREACH& r = SWR->REACH(IRCH);
  double G = 0.0;
  if (r.ISWRBND == 0 || r.IAQCONN <= 0 || SWR->NUMTIME < 1) return 0.0;
  const int j = r.JRCHCOL, i = r.IRCHROW;
  for (int n = 1; n <= SWR->NUMTIME; ++n) {
    if (r.LAYACT > gb::NLAY) continue;
    // Step flows count by duration: flows of 8 and 4 over a quarter and three quarters of DELT
    // give 2 + 3 = 5.
    const double w = static_cast<double>(SWR->SWRSTEP(n).SWRDT) / static_cast<double>(gb::DELT);
    SWR->ISWRDT = n;
    const double s = SWR->RCHSTG(IRCH, n);
    SSWR_CALC_QAQ_GW(IRCH, s);
    const double theta = SWR->SWRSTEP(n).DTFRAC;
    for (int k = r.LAYSTR; k <= r.LAYEND; ++k) {
      const int kk = std::max(k, r.LAYACT);
      if (kk > gb::NLAY || gb::IBOUND(j, i, kk) < 0) continue;
      const double h = (1.0 - theta) * gb::HPREV(j, i, kk) + theta * gb::HNEW(j, i, kk);
      // Beneath the bed the stored flow applies, since it does not depend on the head; otherwise
      // the flow is rebuilt from the conductance and the head.
      const double q = r.GBELEV > h ? r.QAQTERMS(k).QAQFLOW : (s - h) * r.QAQTERMS(k).CONDUCT;
      G += q * w;
    }
  }
  return G;
}

void swr_reach_boundary_structures(int IRCH, const plat::Array1<double>& STG) {
  TREACH& r = SWR->REACH(IRCH);
  if (r.ISWRBND == 0) {
    r.QTERMS.QBCFLOW = 0.0;
    return;
  }
  double total = 0.0, sfr = 0.0;
  int seg = 0;
  for (int k = 1; k <= r.NSTRUCT; ++k) {
    TSTRUCT& st = r.STRUCT(k);
    if (st.ISTRCONN != 0) continue;
    const double q = swr_structure_flow(st, IRCH, STG);
    if (SWR->ISWRPSTR != 0) st.STRFLOW = q;
    total += q;
    if (st.ISFRRCH > 0 && st.ISTRTYPE != 11) {
      sfr += q;
      seg = st.ISFRSEG;
    }
  }
  namespace sn = sfr_stream_network;
  if (seg > 0 && sn::SEGDATA.allocated() && seg <= sn::SEGDATA.ubound(2)) sn::SEGDATA(2, seg) = static_cast<float>(sfr);
  // Structure flow counts as leaving the reach, so discharges of 3 and 2 are stored as -5.
  r.QTERMS.QBCFLOW = -total;
}

// Sets the flow that brings a constant-stage reach into balance: an inflow of 5, rain of 1 and
// evaporation of -2 need -4. The other terms must already belong to the same stage. Storage change
// is not included here; swr_group_end_of_step takes it off.
void swr_reach_constant_closure(int IRCH) {
  TREACH& r = SWR->REACH(IRCH);
  const TQTERMS& t = r.QTERMS;
  r.QTERMS.QCRFLOW = r.ISWRBND < 0 ? -(t.QLATFLOW + t.QUZFLOW + t.QEXTFLOW + t.RAIN + t.EVAP + t.QAQFLOW + t.QPFLOW +
                                       t.QNFLOW + t.QBCFLOW)
                                   : 0.0;
}

double swr_group_rain(int IRG) {
  const TRCHGRP& g = SWR->RCHGRP(IRG);
  if (g.INACTIVE) return 0.0;
  double sum = 0.0;
  for (int k = 1; k <= g.NRGREACH; ++k) {
    const int ir = g.REACH(k);
    // swr_reach_rain leaves QTERMS untouched for such a reach, so without this test an old rain
    // value would enter the sum.
    if (SWR->REACH(ir).ISWRBND == 0) continue;
    swr_reach_rain(ir);
    sum += SWR->REACH(ir).QTERMS.RAIN;
  }
  return sum;
}

double swr_group_evap(int IRG, double stage) {
  const TRCHGRP& g = SWR->RCHGRP(IRG);
  if (g.INACTIVE) return 0.0;
  double sum = 0.0;
  for (int k = 1; k <= g.NRGREACH; ++k) {
    const int ir = g.REACH(k);
    sum += swr_reach_evap(ir, stage + SWR->REACH(ir).STGOFFSET);
  }
  return sum;
}

double swr_group_qaq(int IRG, double stage) {
  const TRCHGRP& g = SWR->RCHGRP(IRG);
  if (g.INACTIVE) return 0.0;
  double sum = 0.0;
  for (int k = 1; k <= g.NRGREACH; ++k) {
    const int ir = g.REACH(k);
    sum += swr_reach_qaq(ir, stage + SWR->REACH(ir).STGOFFSET);
  }
  return sum;
}

double swr_group_connections(int IRG, const plat::Array1<double>& STG) {
  TRCHGRP& g = SWR->RCHGRP(IRG);
  if (g.INACTIVE || g.NGCONN < 1) return 0.0;
  double qp = 0.0, qn = 0.0;
  for (int k = 1; k <= g.NRGREACH; ++k) {
    const int ir = g.REACH(k);
    // Has to run before the two reads below, which pick up the flows it stores for this reach.
    swr_reach_connections(ir, STG);
    qp += SWR->REACH(ir).QTERMS.QPFLOW;
    qn += SWR->REACH(ir).QTERMS.QNFLOW;
  }
  g.QPFLOW = qp;
  g.QNFLOW = qn;
  return qp + qn;
}

double swr_group_inflows(int IRG) {
  const TRCHGRP& g = SWR->RCHGRP(IRG);
  double sum = 0.0;
  for (int k = 1; k <= g.NRGREACH; ++k) sum += swr_reach_inflows(g.REACH(k));
  return sum;
}

double swr_group_boundary_structures(int IRG, const plat::Array1<double>& STG) {
  const TRCHGRP& g = SWR->RCHGRP(IRG);
  if (g.INACTIVE || g.NGSTRUCT < 1) return 0.0;
  double sum = 0.0;
  for (int k = 1; k <= g.NRGREACH; ++k) {
    const int ir = g.REACH(k);
    swr_reach_boundary_structures(ir, STG);
    sum += SWR->REACH(ir).QTERMS.QBCFLOW;
  }
  return sum;
}

// Closes the member reaches one by one from their stored terms, but the group value comes from the
// totals passed in. Both agree only if those totals were summed from the same evaluation.
double swr_group_constant_closure(int IRG, double inflow, double rain, double evap, double qaq, double qconn,
                                  double qbc) {
  const TRCHGRP& g = SWR->RCHGRP(IRG);
  if (!g.CONSTANT || g.INACTIVE) return 0.0;
  for (int k = 1; k <= g.NRGREACH; ++k) swr_reach_constant_closure(g.REACH(k));
  return -(inflow + rain + evap + qaq + qconn + qbc);
}

double swr_group_volume_at(int IRG, double stage) { return swr_group_volume(SWR->RCHGRP(IRG), stage); }

void swr_group_end_of_step(int IRG, double volume, double rain, double evap, double qaq, double qbc, double qcr) {
  TRCHGRP& g = SWR->RCHGRP(IRG);
  const int n = SWR->ISWRDT;
  const double dt = SWR->DSWRDT;
  g.VOLUME = volume;
  g.DV = 0.0;
  // Positive when storage gives up water: a fall from 100 to 80 over a step of 10 gives 2. It
  // needs ISWRDT to be at least 1, as the stage of the step before is read; steady state has no
  // storage term.
  if (SWR->ISWRSS == 0 && dt > 0.0) g.DV = (swr_group_volume(g, SWR->RCHGRPSTG(IRG, n - 1)) - volume) / dt;
  g.QLATFLOW = g.QUZFLOW = g.QEXTFLOW = g.QPFLOW = g.QNFLOW = 0.0;
  for (int k = 1; k <= g.NRGREACH; ++k) {
    const TREACH& r = SWR->REACH(g.REACH(k));
    g.QLATFLOW += r.QLATFLOW;
    g.QUZFLOW += r.QUZFLOW;
    g.QEXTFLOW += r.QEXTFLOW;
    g.QPFLOW += r.QTERMS.QPFLOW;
    g.QNFLOW += r.QTERMS.QNFLOW;
  }
  g.RAIN = rain;
  g.EVAP = evap;
  g.QAQFLOW = qaq;
  g.QBCFLOW = qbc;
  // Water released from storage already supplies part of the balance, so the closing flow shrinks
  // by it: a qcr of -4 with a DV of 2 becomes -6.
  g.QCRFLOW = g.CONSTANT ? qcr - g.DV : qcr;
  g.STAGE = SSWR_RCHGRP_STAGEBOUNDS(g, volume);
  for (int k = 1; k <= g.NRGREACH; ++k) {
    const int ir = g.REACH(k);
    TREACH& r = SWR->REACH(ir);
    const double s = g.STAGE + r.STGOFFSET;
    // Reaches of a constant group keep their prescribed stage; the one found from the volume
    // serves only for their volume below.
    if (!g.CONSTANT) r.STAGE = s;
    r.VOLUME = swr_reach_volume(r, s);
    r.DV = 0.0;
    if (SWR->ISWRSS == 0 && dt > 0.0) {
      r.DV = (swr_reach_volume(r, SWR->RCHSTG(ir, n - 1)) - r.VOLUME) / dt;
      // This changes the value left by the closure in place, so a second call for the same step
      // without a new closure would subtract the storage change twice.
      if (g.CONSTANT) r.QTERMS.QCRFLOW -= r.DV;
    }
  }
}

// Linear between rows, held at the first value before the series and extended along the last slope
// after it. With times 0 and 10 and values 2 and 4, time 5 gives 3 and time 15 gives 5.
double SSWR_TS_INTERP(const plat::Array1<float>& times, const plat::Array1<float>& values, float x) {
  if (!times.allocated() || times.ubound() < 1) return 0.0;
  const int n = times.ubound();
  // The single-row case must leave here, because the extrapolation below reads row n - 1.
  if (x < times(1) || n == 1) return values(1);
  if (x > times(n)) {
    const float dx = times(n) - times(n - 1);
    const float m = dx != 0.0f ? (values(n) - values(n - 1)) / dx : 0.0f;
    return values(n) + (x - times(n)) * m;
  }
  for (int k = 2; k <= n; ++k)
    if (x >= times(k - 1) && x <= times(k)) {
      const float dx = times(k) - times(k - 1);
      const float m = dx != 0.0f ? (values(k) - values(k - 1)) / dx : 0.0f;
      return values(k - 1) + (x - times(k - 1)) * m;
    }
  // Reached when no pair of rows brackets x, as with a NaN time.
  return 0.0;
}

double SSWR_TS_STEPVALUE(float t0, float t1, TTSDATA& ts) {
  const int n = ts.NDATA > 0 ? std::min(ts.NDATA, ts.TSTIMES.ubound()) : ts.TSTIMES.ubound();
  if (n < 1) return 0.0;
  // The search resumes at the row of the last call and steps back if that row starts after t0, so
  // repeated or earlier intervals still work.
  int c = std::clamp(ts.ISEARCH, 1, n);
  while (c > 1 && ts.TSTIMES(c) > t0) --c;
  double v = 0.0;
  if (ts.INTERPCODE == 2) {
    // Each value holds from its row's time to the next row's time; the last one holds on.
    double sum = 0.0;
    const double span = static_cast<double>(t1) - t0;
    for (;; ++c) {
      const double a = std::max(static_cast<double>(ts.TSTIMES(c)), static_cast<double>(t0));
      const double e = c < n ? std::min(static_cast<double>(ts.TSTIMES(c + 1)), static_cast<double>(t1)) : t1;
      // Builds a time-weighted mean: rows at times 0 and 4 with values 10 and 20, over the
      // interval 2 to 6, give (2·10 + 2·20)/4 = 15. A row that ends before t0 adds nothing.
      if (e > a) sum += (e - a) * ts.TSVALUES(c);
      if (c == n || ts.TSTIMES(c + 1) >= t1) break;
    }
    // An interval of no length takes the current row's value instead of dividing by zero.
    v = span > 0.0 ? sum / span : ts.TSVALUES(c);
  } else {
    while (c < n && ts.TSTIMES(c) < t1) ++c;
    // The row that reaches the end of the interval supplies the value, or the last row if none
    // does: with rows at 1, 2 and 3, a step from 1 to 2 uses row 2.
    v = ts.TSVALUES(c);
  }
  ts.ISEARCH = c;
  ts.TSCURRENT[0] = ts.TSTIMES(c);
  ts.TSCURRENT[1] = static_cast<float>(v);
  return v;
}

void swr_update_tabular(float t0, float t1) {
  for (int it = 1; it <= SWR->NTABFILES; ++it) {
    TTABS& tab = SWR->TABITEM(it);
    if (tab.ITABTYPE <= 0) continue;
    auto rch = [&](int k) { return tab.ITABRCH(k); };
    const int nlist = tab.NTABRCH;
    if (tab.ISWRSTAGEFILE != 0) {
      for (int k = 1; k <= nlist; ++k) {
        TREACH& r = SWR->REACH(rch(k));
        // A stage file carries a separate series, with its own search position, for each listed
        // reach.
        TTSDATA& ts = tab.RCHSERIES(k);
        double v = ts.INTERPCODE == 3 ? SSWR_TS_INTERP(ts.TSTIMES, ts.TSVALUES, t1)
                                      : SSWR_TS_STEPVALUE(t0, t1, ts);
        ts.TSCURRENT[1] = static_cast<float>(v);
        // Prescribed stages go to constant-stage reaches alone and are kept from falling below the
        // bed.
        if (r.ISWRBND < 0) r.STAGE = std::max(r.GBELEV, v);
      }
      continue;
    }
    TTSDATA& ts = tab.TSERIES;
    // Starts from the current value, which stands when INTERPCODE is none of the three handled
    // below.
    double v = ts.TSCURRENT[1];
    if (ts.INTERPCODE == 3) {
      v = SSWR_TS_INTERP(ts.TSTIMES, ts.TSVALUES, t1);
      ts.TSCURRENT[1] = static_cast<float>(v);
    } else if (ts.INTERPCODE == 1 || ts.INTERPCODE == 2) {
      v = SSWR_TS_STEPVALUE(t0, t1, ts);
    }
    // Type 5 values stay in TSCURRENT; no reach field receives them here.
    if (tab.ITABTYPE == 5) continue;
    for (int k = 1; k <= nlist; ++k) {
      TREACH& r = SWR->REACH(rch(k));
      switch (tab.ITABTYPE) {
        case 1: r.RAIN = v; break;
        case 2: r.EVAP = v; break;
        case 3: r.QLATFLOW = v; break;
        case 4:
          if (r.ISWRBND < 0) r.STAGE = std::max(r.GBELEV, v);
          break;
        default: break;
      }
    }
  }
}
