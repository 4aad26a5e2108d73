// Budget terms of the hydrogeologic-unit flow package: storage (confined storage above the cell
// top, the specific yield of every unit the water table crosses in a convertible cell), the
// constant-head term and the flows through the right, front and lower cell faces. The shared
// budget layer of the flow packages visits the cells, totals the terms and writes the records.
#include "karstel/flow/flow_shared.h"
#include "karstel/framework/array_view.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/huf/gwf2huf7.h"

namespace gb = karstel_grid_block;
namespace hu = huf_unit_properties;

namespace {

float top_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1); }
float bottom_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k)); }

// Head of a convertible cell as seen from the cell above: raised to its top while it lies below.
double head_seen_from_above(int j, int i, int k) {
  const double h = gb::HNEW(j, i, k);
  const float t = top_of(j, i, k);
  if (hu::LTHUF(k) != 0 && static_cast<float>(h) < t) return t;
  return h;
}

float diff_times(double a, double b, float cond) { return static_cast<float>(a - b) * cond; }

}  // namespace

float huf_storage_rate(int j, int i, int k, float TLED) {
  const float cf = hu::HUFSC1(j, i, k) * TLED;
  const float ho = gb::HPREV(j, i, k);
  const double hn = gb::HNEW(j, i, k);
  if (hu::LTHUF(k) == 0) return static_cast<float>(static_cast<double>(cf) * (ho - hn));
  const float T = top_of(j, i, k), B = bottom_of(j, i, k);
  if (ho > T && hn > static_cast<double>(T)) return static_cast<float>(static_cast<double>(cf) * (ho - hn));
  float v = 0.0f;
  if (ho > T) {
    v = cf * (ho - T);
  } else if (hn > static_cast<double>(T)) {
    v = static_cast<float>(static_cast<double>(cf) * (T - hn));
  }
  // The specific yield of the units between the two heads, with the very tests of the
  // formulation, so that the term balances the equations solved.
  float c = 0.0f, d = 0.0f;
  SGWF2HUF7SYSTOR2(1, j, i, k, T, B, hn, ho, TLED, c, d, gb::DELC(i) * gb::DELR(j));
  return v + d;
}

float huf_face_flow(int j, int i, int k, int jn, int in, int kn, int side, int ILVDA) {
  const double h = gb::HNEW(j, i, k);
  if (ILVDA > 0 && side <= 4) {
    double ql = 0, qr = 0, qb = 0, qf = 0;
    SGWF2HUF7LVDAFLOW(i, j, k, ql, qr, qb, qf);
    const double q[4] = {-ql, qr, -qb, qf};
    return static_cast<float>(q[side - 1]);
  }
  switch (side) {
    case 1:
      return diff_times(h, gb::HNEW(jn, in, kn), gb::CONDROW(jn, in, kn));
    case 2:
      return diff_times(h, gb::HNEW(jn, in, kn), gb::CONDROW(j, i, k));
    case 3:
      return diff_times(h, gb::HNEW(jn, in, kn), gb::CONDCOL(jn, in, kn));
    case 4:
      return diff_times(h, gb::HNEW(jn, in, kn), gb::CONDCOL(j, i, k));
    case 5:
      return diff_times(head_seen_from_above(j, i, k), gb::HNEW(jn, in, kn), gb::CONDVERT(jn, in, kn));
    default:
      return diff_times(h, head_seen_from_above(jn, in, kn), gb::CONDVERT(j, i, k));
  }
}

void GWF2HUF7BUDSTOR(int KSTP, int KPER, int IGRID) {
  SGWF2HUF7SETPTR(IGRID);
  const float f = 1.0f / gb::DELT;
  flow_shared::storage_budget(KSTP, KPER, hu::HUFCBUNIT, [&](int j, int i, int k) { return huf_storage_rate(j, i, k, f); });
}

void GWF2HUF7BUDCHD(int KSTP, int KPER, int ILVDA, int IGRID) {
  SGWF2HUF7SETPTR(IGRID);
  flow_shared::constant_head_budget<float>(
      KSTP, KPER, hu::HUFCBUNIT, flow_shared::RateListing::Narrow,
      [&](int j, int i, int k, int jn, int in, int kn, int side) -> float {
        return huf_face_flow(j, i, k, jn, in, kn, side, ILVDA);
      });
}

void GWF2HUF7BUDFACE(int KSTP, int KPER, int IDIR, int IBDRET, int IC1, int IC2, int IR1, int IR2, int IL1, int IL2,
                     int ILVDA, int IGRID) {
  SGWF2HUF7SETPTR(IGRID);
  const int mode = hu::HUFCBUNIT > 0 ? gb::ICBCFL : 0;
  if (mode == 0 && IBDRET == 0) return;
  int c1 = IC1, c2 = IC2, r1 = IR1, r2 = IR2, l1 = IL1, l2 = IL2;
  if (mode != 0) {
    c1 = r1 = l1 = 1;
    c2 = gb::NCOL;
    r2 = gb::NROW;
    l2 = gb::NLAY;
  } else {
    if (IDIR == 1) c1 = c1 > 1 ? c1 - 1 : 1;
    if (IDIR == 2) r1 = r1 > 1 ? r1 - 1 : 1;
    if (IDIR == 3) l1 = l1 > 1 ? l1 - 1 : 1;
  }
  const int extent = IDIR == 1 ? gb::NCOL : IDIR == 2 ? gb::NROW : gb::NLAY;
  if (extent == 1) return;
  for (int k = l1; k <= l2; ++k)
    for (int i = r1; i <= r2; ++i)
      for (int j = c1; j <= c2; ++j) gb::BUFF(j, i, k) = 0.0f;
  const int dj = IDIR == 1 ? 1 : 0, di = IDIR == 2 ? 1 : 0, dk = IDIR == 3 ? 1 : 0;
  if (IDIR == 1 && c2 == gb::NCOL) --c2;
  if (IDIR == 2 && r2 == gb::NROW) --r2;
  if (IDIR == 3 && l2 == gb::NLAY) --l2;
  for (int k = l1; k <= l2; ++k)
    for (int i = r1; i <= r2; ++i)
      for (int j = c1; j <= c2; ++j) {
        // No flow is recorded toward or from a no-flow cell, nor between two constant-head cells
        // unless CHTOCH asks for it. An active cell beside a no-flow cell is passed over too,
        // rather than given the product of its head difference with that cell: the conductance
        // toward a no-flow cell is 0, and the product with the no-flow head (1.0E30 and the like)
        // would only write a zero whose sign follows that head, or a false flow into a cell that
        // carries no balance wherever a conductance was left.
        if (!flow_shared::pair_computed(flow_shared::PairRule::NoInactive, gb::IBOUND(j, i, k),
                                        gb::IBOUND(j + dj, i + di, k + dk)))
          continue;
        const double h = gb::HNEW(j, i, k);
        float v = 0.0f;
        if (IDIR == 3) {
          v = diff_times(h, head_seen_from_above(j, i, k + 1), gb::CONDVERT(j, i, k));
        } else if (ILVDA > 0) {
          double ql = 0, qr = 0, qb = 0, qf = 0;
          SGWF2HUF7LVDAFLOW(i, j, k, ql, qr, qb, qf);
          v = static_cast<float>(IDIR == 1 ? qr : qf);
        } else if (IDIR == 1) {
          v = diff_times(h, gb::HNEW(j + 1, i, k), gb::CONDROW(j, i, k));
        } else {
          v = diff_times(h, gb::HNEW(j, i + 1, k), gb::CONDCOL(j, i, k));
        }
        gb::BUFF(j, i, k) = v;
      }
  if (mode != 0) flow_shared::save_buff(mode, KSTP, KPER, flow_shared::FLOW_FACE_TEXT[IDIR - 1], hu::HUFCBUNIT);
}
