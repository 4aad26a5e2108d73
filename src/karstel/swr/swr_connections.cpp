// Surface-water routing connections: the flow of every connection of a reach (structure
// controlled, or diffusive wave driven by the water-surface gradient), the face geometry kept
// for the lateral-flow output, and the slopes between cell-geometry reaches.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/swr/swr_routines.h"

namespace gb = karstel_grid_block;
using namespace gwfswrmodule;

namespace {
// Computes the flow over each connection of a reach from a column of group stages, with flow into
// the reach positive. swr_reach_connections sends a connection either to the structures that
// control it or to swr_dw_flow, adds the result to the reach's inflow or outflow sum and stores
// the face values in its group. swr_dw_flow blends the sections of both sides by their
// half-lengths and, between cell-geometry reaches, can use a slope that includes the gradient
// across the flow. When IQM2D is 1 that slope is read from SLOPE2D, so swr_explicit_slopes must
// have filled it beforehand.
constexpr double EPS = 2.220446049250313e-16;

// Flow area, wetted perimeter, Manning roughness and depth of one side of a connection. The zero
// defaults let a side without a reach add nothing to the weighted means.
struct Side {
  double A = 0, P = 0, n = 0, D = 0;
};

// Length-weighted means of a group at a group stage.
Side group_means(int IRG, double G) {
  const TRCHGRP& g = SWR->RCHGRP(IRG);
  Side s;
  // A group without length returns an empty side, which leads to no gradient flow.
  if (!(g.GLENGTH > 0.0)) return s;
  for (int k = 1; k <= g.NRGREACH; ++k) {
    const TREACH& r = SWR->REACH(g.REACH(k));
    // Reaches of length 100 and 300 in one group weigh 0.25 and 0.75.
    const double w = r.DLEN / g.GLENGTH;
    const double st = G + r.STGOFFSET;
    s.A += w * swr_reach_xarea(r, st);
    // A reach whose bed is above the stage counts with depth 0, so it cannot lower the mean below
    // zero.
    s.D += w * std::max(0.0, st - r.GBELEV);
    s.P += w * swr_reach_wetper(r, st);
    s.n += w * r.GMANNING;
  }
  return s;
}

// Unlike in the group means, the depth here can be negative when the stage is below the bottom.
Side reach_side(int IRCH, double st) {
  const TREACH& r = SWR->REACH(IRCH);
  return {swr_reach_xarea(r, st), swr_reach_wetper(r, st), r.GMANNING, st - swr_reach_bottom(r)};
}

// Half the width of cell (row, col) across a connection to cell (row2, col2).
double cell_half(int row, int col, int row2, int col2) {
  // Columns are compared first, so a diagonal neighbour is treated as lying across a column face.
  if (col != col2) return col >= 1 && col <= gb::NCOL ? 0.5 * gb::DELR(col) : 0.0;
  if (row != row2) return row >= 1 && row <= gb::NROW ? 0.5 * gb::DELC(row) : 0.0;
  return 0.0;
}

// Half-lengths of the two sides of a connection. A negative c stands for the grid cell beside n
// (1000·(row offset + 2) + column offset + 2) without a reach: it only tells across which face of
// n's cell the flow leaves.
void half_lengths(int n, int c, int gn, int gc, double& hn, double& hc) {
  const TREACH& rn = SWR->REACH(n);
  int crow = 0, ccol = 0;
  if (c > 0) {
    crow = SWR->REACH(c).IRCHROW;
    ccol = SWR->REACH(c).JRCHCOL;
  } else if (c < 0) {
    // Example: -3002 gives row offset 3002 / 1000 - 2 = 1 and column offset 2 - 2 = 0, the cell in
    // the next row.
    crow = rn.IRCHROW + (-c) / 1000 - 2;
    ccol = rn.JRCHCOL + (-c) % 1000 - 2;
  }
  // Cell geometry takes precedence over the group, because its flow crosses a cell face and not
  // the end of a channel.
  if (rn.IGEOTYPE == 5) hn = cell_half(rn.IRCHROW, rn.JRCHCOL, crow, ccol);
  else if (gn >= 1) hn = 0.5 * SWR->RCHGRP(gn).GLENGTH;
  else hn = 0.5 * rn.DLEN;
  // Without a connected reach the other side has no length: a cell outlet's stage holds at the
  // face of n's own cell, whatever lies beyond it.
  hc = 0.0;
  if (c > 0) {
    const TREACH& rc = SWR->REACH(c);
    if (rc.IGEOTYPE == 5) hc = cell_half(rc.IRCHROW, rc.JRCHCOL, rn.IRCHROW, rn.JRCHCOL);
    else if (gc >= 1) hc = 0.5 * SWR->RCHGRP(gc).GLENGTH;
    else hc = 0.5 * rc.DLEN;
  }
}

double stage_of(int IRCH, const plat::Array1<double>& STG) {
  const TREACH& r = SWR->REACH(IRCH);
  return STG(r.IRG) + r.STGOFFSET;
}

// Stage of the reach in a cell, or a flag that there is none.
bool cell_stage(int row, int col, const plat::Array1<double>& STG, double& s) {
  // A cell outside the grid or without a reach gives false and leaves s untouched, so callers must
  // test the result first. ICELLRCH is indexed by column, then row.
  if (row < 1 || row > gb::NROW || col < 1 || col > gb::NCOL || !SWR->ICELLRCH.allocated()) return false;
  const int r = SWR->ICELLRCH(col, row);
  if (r < 1) return false;
  s = stage_of(r, STG);
  return true;
}
}  // namespace

// Returns the flow into reach n, positive when the other side stands higher. With gn of 1 or more
// both sides are taken as groups, otherwise as single reaches.
double swr_dw_flow(int n, int c, int gn, int gc, double sn, double sc, const plat::Array1<double>& STG) {
  const TREACH& rn = SWR->REACH(n);
  double hn = 0.0, hc = 0.0;
  half_lengths(n, c, gn, gc, hn, hc);
  const double dx = hn + hc;
  // Reaches without length between their centres carry no gradient flow.
  if (!(dx > 0.0)) return 0.0;
  // Each side weighs by its own half-length: 30 and 10 give 0.75 and 0.25. An outlet has hc = 0,
  // so its own section counts fully.
  const double wn = hn / dx, wc = 1.0 - wn;
  Side own, oth;
  double dh;
  if (gn >= 1) {
    // Removing the offsets gives group stages, so the difference below is between groups and not
    // between two reaches with different offsets.
    const double g = sn - rn.STGOFFSET;
    own = group_means(gn, g);
    if (c > 0) oth = group_means(gc, sc - SWR->REACH(c).STGOFFSET);
    dh = (c > 0 ? sc - SWR->REACH(c).STGOFFSET : sc) - g;
  } else {
    own = reach_side(n, sn);
    if (c > 0) oth = reach_side(c, sc);
    dh = sc - sn;
  }
  const double S1 = std::abs(dh) / dx;
  // Free outfall: critical flow out of the reach through its own section.
  if (c <= 0 && sc == -999.0) {
    // Returns ahead of the slope and roughness checks, because -999 is a marker and no stage to
    // form a gradient from. With A = 4, P = 8 and both conversion factors 1, the flow is -4 *
    // sqrt(9.80665 * 4 / 8), about -8.86.
    if (!(own.P > 0.0) || !(own.A > 0.0)) return 0.0;
    const double g = 9.80665 * SWR->CONVLENGTH * SWR->CONVTIME * SWR->CONVTIME;
    return -own.A * std::sqrt(g * own.A / own.P);
  }
  // Unless a two-dimensional slope replaces it, t equals the slope along the connection.
  double t = S1;
  if (c > 0 && rn.IGEOTYPE == 5 && SWR->REACH(c).IGEOTYPE == 5 && SWR->IQM2D != 0) {
    if (SWR->IQM2D == 1) {
      // Uses the slope stored by swr_explicit_slopes, which does not follow the stages of this
      // call. The other branch works it out anew from STG.
      for (int j = 1; j <= rn.NCONN; ++j)
        if (std::abs(rn.ICONN(j)) == c && rn.ICONNFLAG1(j) > 0 && rn.SLOPE2D.allocated()) t = rn.SLOPE2D(j);
    } else {
      const double d = dx;
      t = SWR->IQMSRCCELL == 1 ? SSWR_SLOPE_INTERP(n, c, sn, sc, d, STG) : SSWR_SLOPE_SRCCELL(n, c, sn, sc, d, STG);
    }
  }
  // Also keeps the division by sqrt(t) below away from zero.
  if (t < SWR->GRADMIN || t < EPS) return 0.0;
  double A = wn * own.A + wc * oth.A, P = wn * own.P + wc * oth.P;
  if (SWR->IUPSTREAMWT != 0 && c != 0) {
    // With upstream weighting the section of the higher side carries the flow; a positive dh means
    // the other side is higher.
    if (dh > 0.0) {
      A = oth.A;
      P = oth.P;
    } else {
      A = own.A;
      P = own.P;
    }
  }
  if (!(P > 0.0) || !(A > 0.0)) return 0.0;
  double D = wn * own.D + wc * oth.D;
  // The depth is capped at that of the upstream side, so a deep downstream reach cannot hide that
  // the source is almost dry. It only enters the reduction factor below.
  if (dh < 0.0 && wn > 0.0) D = std::min(D, own.D);
  if (dh > 0.0 && wc > 0.0) D = std::min(D, oth.D);
  const double nbar = wn * own.n + wc * oth.n;
  // Without roughness Manning's equation has no finite flow: nothing passes.
  if (!(nbar > 0.0)) return 0.0;
  double k = 1.0 / nbar;
  if (D < SWR->DSCALEDPTH) k *= swr_depth_factor(D);
  const double sigma = dh < 0.0 ? -1.0 : 1.0;
  // P * (A / P)^(5/3) equals A times the hydraulic radius to the power 2/3. With t = S1 the slope
  // part becomes sqrt(S1): 0.0004 gives 0.02. A steeper combined slope t of 0.0016 lowers it to
  // 0.01, the share along this connection.
  const double q = sigma * std::cbrt(SWR->CONVLENGTH) * SWR->CONVTIME * k * P * std::pow(A / P, 5.0 / 3.0) * S1 /
                   std::sqrt(t);
  return std::isfinite(q) ? q : 0.0;
}

double swr_reach_connections(int IRCH, const plat::Array1<double>& STG) {
  TREACH& b = SWR->REACH(IRCH);
  // The sums start from zero on each call, so the routine can be repeated at other stages without
  // adding up.
  b.QTERMS.QPFLOW = b.QTERMS.QNFLOW = 0.0;
  if (b.ISWRBND == 0) return 0.0;
  TRCHGRP& grp = SWR->RCHGRP(b.IRG);
  for (int j = 1; j <= b.NCONN; ++j) {
    const int irchc = b.ICONNFLAG1(j);
    const int e = std::abs(b.ICONN(j));
    // Connections flagged 0 and those to an inactive reach carry no flow, and their stored face
    // values are not touched.
    if (irchc == 0 || SWR->REACH(e).ISWRBND == 0) continue;
    const double sb = stage_of(IRCH, STG), se = stage_of(e, STG);
    double Q = 0.0;
    if (irchc < 0) {
      // The controlling structures belong to reach t, which may be either end of the connection; o
      // is the opposite end, which they must name in ISTRCONN to count.
      const int t = b.ICONNFLAG2(j);
      const int o = t == IRCH ? e : IRCH;
      TREACH& rt = SWR->REACH(t);
      double total = 0.0, sfr = 0.0;
      int seg = 0;
      for (int s = 1; s <= rt.NSTRUCT; ++s) {
        TSTRUCT& st = rt.STRUCT(s);
        if (st.ISTRCONN != o) continue;
        const double q = swr_structure_flow(st, t, STG);
        if (SWR->ISWRPSTR != 0) st.STRFLOW = q;
        total += q;
        if (st.ISFRRCH > 0 && st.ISTRTYPE != 11) {
          sfr += q;
          seg = st.ISFRSEG;
        }
      }
      namespace sn = sfr_stream_network;
      // The sum replaces the segment value instead of adding to it, so repeated calls during a
      // solve do not accumulate.
      if (seg > 0 && sn::SEGDATA.allocated() && seg <= sn::SEGDATA.ubound(2))
        sn::SEGDATA(2, seg) = static_cast<float>(sfr);
      // Structure flow is positive out of reach t: a total of 3 is -3 for the reach that owns the
      // structures and +3 for the other end.
      Q = t == IRCH ? -total : total;
    } else {
      if (b.IROUTETYPE != 3) continue;
      Q = swr_dw_flow(IRCH, e, b.IRG, SWR->REACH(e).IRG, sb, se, STG);
    }
    if (Q > 0.0) b.QTERMS.QPFLOW += Q;
    else b.QTERMS.QNFLOW += Q;
    // Face geometry: group means of both sides at their group stages.
    double hn = 0.0, hc = 0.0;
    half_lengths(IRCH, e, b.IRG, SWR->REACH(e).IRG, hn, hc);
    const double dx = hn + hc;
    // Without any length between the centres both sides count half.
    const double wn = dx > 0.0 ? hn / dx : 0.5, wc = 1.0 - wn;
    const Side gn = group_means(b.IRG, STG(b.IRG)), ge = group_means(SWR->REACH(e).IRG, STG(SWR->REACH(e).IRG));
    const double depth = wn * gn.D + wc * ge.D, area = wn * gn.A + wc * ge.A;
    // The magnitude of the flag is the position in the group's CONNFLOW; its sign only tells
    // structure control from gradient flow.
    const int pos = std::abs(irchc);
    if (grp.CONNFLOW.allocated() && pos <= grp.CONNFLOW.ubound())
      grp.CONNFLOW(pos).VALUES = {Q, area, depth, area > 0.0 ? Q / area : 0.0};
  }
  return b.QTERMS.QPFLOW + b.QTERMS.QNFLOW;
}

// Combines the slope along the connection with the slopes across it at the source cell, the one
// with the higher stage. Equal stages return before any neighbour is looked at.
double SSWR_SLOPE_SRCCELL(int ra, int rb, double sa, double sb, double d, const plat::Array1<double>& STG) {
  const double g = d > 0.0 ? (sb - sa) / d : 0.0;
  if (std::abs(sb - sa) < EPS) return std::abs(g);
  const int S = g >= 0.0 ? rb : ra;
  const double gp = -std::abs(g);
  const TREACH& rs = SWR->REACH(S);
  // Neighbours across the flow lie in the adjacent rows when the connection runs along a row, and
  // in the adjacent columns otherwise.
  const bool same_row = SWR->REACH(ra).IRCHROW == SWR->REACH(rb).IRCHROW;
  double sum = 0.0;
  int count = 0;
  const double sS = stage_of(S, STG);
  for (int side = -1; side <= 1; side += 2) {
    const int row = same_row ? rs.IRCHROW + side : rs.IRCHROW;
    const int col = same_row ? rs.JRCHCOL : rs.JRCHCOL + side;
    double sN = 0.0;
    if (!cell_stage(row, col, STG, sN)) continue;
    const int nr = SWR->ICELLRCH(col, row);
    bool blocked = false;
    // A structure between the source and that neighbour separates them, so their stage difference
    // is no free surface slope.
    for (int j = 1; j <= rs.NCONN; ++j)
      if (std::abs(rs.ICONN(j)) == nr && rs.ICONNFLAG1(j) < 0) blocked = true;
    if (blocked) continue;
    const double w = same_row ? 0.5 * (gb::DELC(rs.IRCHROW) + gb::DELC(row)) : 0.5 * (gb::DELR(rs.JRCHCOL) + gb::DELR(col));
    if (!(w > 0.0)) continue;
    const double h = (sN - sS) / w;
    // Only lower neighbours draw water sideways. A slope of 0.03 along and -0.04 across gives
    // sqrt(0.0009 + 0.0016) = 0.05; with two such neighbours the results are averaged.
    if (h < 0.0) {
      sum += std::sqrt(gp * gp + h * h);
      ++count;
    }
  }
  return count > 0 ? sum / count : std::abs(g);
}

// Combines the slope along the connection with a cross slope interpolated to the shared face from
// both cells.
double SSWR_SLOPE_INTERP(int ra, int rb, double sa, double sb, double d, const plat::Array1<double>& STG) {
  const double g = d > 0.0 ? (sb - sa) / d : 0.0;
  if (std::abs(sb - sa) < EPS) return std::abs(g);
  const TREACH& a = SWR->REACH(ra);
  const TREACH& b = SWR->REACH(rb);
  // Difference to a neighbour cell over the distance w: 0 outside the grid or without a reach.
  auto diff = [&](int row2, int col2, double s, bool forward, double w) {
    double sN = 0.0;
    if (!cell_stage(row2, col2, STG, sN) || !(w > 0.0)) return 0.0;
    return forward ? (s - sN) / w : (sN - s) / w;
  };
  double D = 0.0;
  if (a.IRCHROW != b.IRCHROW) {
    const int f = a.IRCHROW < b.IRCHROW ? ra : rb, l = f == ra ? rb : ra;
    auto lr = [&](int ir) {
      const TREACH& r = SWR->REACH(ir);
      const int c = r.JRCHCOL, row = r.IRCHROW;
      const double s = stage_of(ir, STG);
      const double wl = c > 1 ? 0.5 * gb::DELR(c - 1) + 0.5 * gb::DELR(c) : 0.0;
      const double wr = c < gb::NCOL ? 0.5 * gb::DELR(c + 1) + 0.5 * gb::DELR(c) : 0.0;
      // Both differences are taken in the same direction, so a steady tilt across the cell adds up
      // and a symmetric ridge cancels. Multiplying by 0.5 later makes the sum a mean, in which a
      // missing neighbour counts as 0.
      return diff(row, c - 1, s, false, wl) + diff(row, c + 1, s, true, wr);
    };
    const double dF = gb::DELC(SWR->REACH(f).IRCHROW), dL = gb::DELC(SWR->REACH(l).IRCHROW);
    // Each cell is weighted by the width of the other one, because the centre of the narrower cell
    // is nearer to the face: widths 10 and 30 give the first cell 0.75.
    const double u = dL / (dF + dL);
    D = 0.5 * (u * lr(f) + (1.0 - u) * lr(l));
  } else {
    const int w = a.JRCHCOL < b.JRCHCOL ? ra : rb, e = w == ra ? rb : ra;
    auto ud = [&](int ir) {
      const TREACH& r = SWR->REACH(ir);
      const int c = r.JRCHCOL, row = r.IRCHROW;
      const double s = stage_of(ir, STG);
      const double wu = row > 1 ? 0.5 * gb::DELC(row - 1) + 0.5 * gb::DELC(row) : 0.0;
      const double wd = row < gb::NROW ? 0.5 * gb::DELC(row) + 0.5 * gb::DELC(row + 1) : 0.0;
      return diff(row - 1, c, s, true, wu) + diff(row + 1, c, s, false, wd);
    };
    const double dW = gb::DELR(SWR->REACH(w).JRCHCOL), dE = gb::DELR(SWR->REACH(e).JRCHCOL);
    const double t = dW / (dW + dE);
    D = 0.5 * ((1.0 - t) * ud(w) + t * ud(e));
  }
  return std::sqrt(g * g + D * D);
}

// Fills SLOPE2D from the given stages. Connections that are skipped keep the value they had, 0
// after a new allocation.
void swr_explicit_slopes(const plat::Array1<double>& STG) {
  for (int ir = 1; ir <= SWR->NREACHES; ++ir) {
    TREACH& r = SWR->REACH(ir);
    if (r.IGEOTYPE != 5 || r.NCONN < 1) continue;
    if (!r.SLOPE2D.allocated() || r.SLOPE2D.ubound() != r.NCONN) r.SLOPE2D.allocate(1, r.NCONN, 0.0);
    const double sr = stage_of(ir, STG);
    for (int k = 1; k <= r.NCONN; ++k) {
      const int c = r.ICONN(k);
      if (c <= 0 || r.ICONNFLAG1(k) < 0) continue;
      const TREACH& rc = SWR->REACH(c);
      if (rc.IGEOTYPE != 5) continue;
      const double sc = stage_of(c, STG);
      double d;
      if (r.IRCHROW != rc.IRCHROW && r.JRCHCOL == rc.JRCHCOL) d = 0.5 * (gb::DELC(r.IRCHROW) + gb::DELC(rc.IRCHROW));
      else if (r.IRCHROW == rc.IRCHROW) d = r.JRCHCOL == rc.JRCHCOL ? 0.0 : 0.5 * (gb::DELR(r.JRCHCOL) + gb::DELR(rc.JRCHCOL));
      else d = 0.5 * (gb::DELR(r.JRCHCOL) + gb::DELR(rc.JRCHCOL));
      // The same IQMSRCCELL choice as in swr_dw_flow, so stored and directly computed slopes
      // follow one method.
      r.SLOPE2D(k) = SWR->IQMSRCCELL == 1 ? SSWR_SLOPE_INTERP(ir, c, sr, sc, d, STG)
                                          : SSWR_SLOPE_SRCCELL(ir, c, sr, sc, d, STG);
    }
  }
}
