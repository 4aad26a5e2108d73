// Output in hydrogeologic units: the head inside every unit at every cell, interpolated from the
// layer heads with the vertical flux through the cell, printed and saved; and the step's
// constant-head and face flows split among the units and saved as budget records.
#include <cmath>
#include <vector>
#include <utility>

#include "karstel/flow/flow_shared.h"
#include "karstel/framework/array_view.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/huf/gwf2huf7.h"
#include "platform/format.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
namespace hu = huf_unit_properties;

namespace {

const plat::Chr<16> HEAD_IN_HGU("     HEAD IN HGU");

// BOTELEV is indexed by surface, not by layer: LBOTIDX(k) gives the bottom of layer k, and the
// surface just before it is the layer's top.
float top_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1); }
float bottom_of(int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k)); }
// In a layer with a non-zero LTHUF the water level replaces the top once the head falls below it:
// with a top of 50 and a head of 42 the result is 42, while a head of 55 still gives 50.
float effective_top(int j, int i, int k) {
  const float t = top_of(j, i, k);
  if (hu::LTHUF(k) != 0 && gb::HNEW(j, i, k) < static_cast<double>(t)) return static_cast<float>(gb::HNEW(j, i, k));
  return t;
}
// Midpoint of the wetted part of the layer, so it moves with the head: top 50, bottom 30 and head
// 42 give 36 where LTHUF is set, not 40.
double node_of(int j, int i, int k) { return 0.5 * (static_cast<double>(effective_top(j, i, k)) + bottom_of(j, i, k)); }
// Reads the surface below layer k's bottom, so k must stay below NLAY. Both loops of node_span
// stop at NLAY - 1 for this reason.
double next_of(int j, int i, int k) {
  return 0.5 * (static_cast<double>(bottom_of(j, i, k)) + gb::BOTELEV(j, i, gb::LBOTIDX(k) + 1));
}
// Midpoint between the fixed layer surfaces, whatever the head is. SGWF2HUF7UNITHEADS measures its
// interpolation distances from here, whereas node_span places units by node_of.
double geometric_node(int j, int i, int k) { return 0.5 * (static_cast<double>(top_of(j, i, k)) + bottom_of(j, i, k)); }

// Layer nodes between which a unit (top t, bottom b) lies at column (j, i): KT and KB; false
// when it lies wholly above the uppermost or below the lowest node.
bool node_span(int j, int i, double t, double b, int& KT, int& KB) {
  const int NLAY = gb::NLAY;
  KT = 0;
  for (int k = 1; k <= NLAY - 1 && KT == 0; ++k) {
    // A pair with an inactive cell offers no interval between two heads, so the search for the
    // upper node moves on to the next pair.
    if (gb::IBOUND(j, i, k) == 0 || gb::IBOUND(j, i, k + 1) == 0) continue;
    const double node = node_of(j, i, k);
    if (t > node && b >= node) return false;
    // The unit either straddles this node or has its top between this node and the next. With
    // nodes at 40 and 20, a unit from 35 to 10 starts in interval 1.
    if ((t > node && node > b) || (t <= node && t >= next_of(j, i, k))) KT = k;
  }
  if (KT == 0) return false;
  for (int k = KT; k <= NLAY - 1; ++k) {
    const double node = node_of(j, i, k), next = next_of(j, i, k);
    if (node >= b && b >= next) {
      KB = k;
      return true;
    }
    // No pair is left, so a unit that reaches below the lowest node ends at NLAY. With two layers,
    // nodes at 40 and 20 and a unit from 35 to 10, KT is 1 and KB is 2; a bottom at 25 would have
    // given KB = 1 above.
    if (k == NLAY - 1) {
      if (next >= t && next > b) return false;
      if (next < t && next > b) {
        KB = NLAY;
        return true;
      }
    }
  }
  return false;
}

bool pair_ok(int j, int i, int k, int jn, int in, int kn) {
  return flow_shared::pair_computed(flow_shared::PairRule::NoInactive, gb::IBOUND(j, i, k), gb::IBOUND(jn, in, kn));
}

// Unit u's share of the horizontal conductances of cell (J, I, K) toward its west, east, north
// and south neighbours. Where u is absent from the layer at a neighbour, the units that the
// neighbour holds at u's elevations conduct instead, limited to u's thickness in the cell.
void unit_cond(int I, int J, int K, int u, float& cw, float& ce, float& cn, float& cs) {
  const int IOUT = gb::ILISTUNIT;
  cw = ce = cn = cs = 0.0f;
  // Slot 0 is the cell, and slots 1 to 4 are west, east, north and south, matching dj and di. tr
  // is transmissivity along a row; tc is the same along a column, that is tr scaled by the
  // horizontal anisotropy.
  float tr[5] = {0, 0, 0, 0, 0}, tc[5] = {0, 0, 0, 0, 0};
  constexpr int dj[5] = {0, -1, 1, 0, 0}, di[5] = {0, 0, 0, -1, 1};
  float cell_thk = 0.0f;  // u's thickness in the layer at the cell (0 when absent there)
  // The cell itself must come first, because cell_thk, set at p = 0, limits what the neighbours
  // may contribute.
  for (int p = 0; p < 5; ++p) {
    const int j = J + dj[p], i = I + di[p];
    if (j < 1 || j > gb::NCOL || i < 1 || i > gb::NROW) continue;
    const float top = effective_top(j, i, K), bot = bottom_of(j, i, K);
    const float gs = hu::GROUNDSURF(j, i);
    float d = 0.0f, otop = 0.0f, obot = 0.0f;
    UHUF_OVERLAP_THICK(top, bot, hgu_top_thk(j, i, u, 1), hgu_top_thk(j, i, u, 2), d, otop, obot);
    // UHUF7POP adds to what a slot holds, so unit m's slots are cleared before each use. The
    // unit's UNITHANI stands in where no HANI parameter applies at the cell.
    auto values_of = [&](int m) {
      hu::CELLHK(m) = hu::CELLKDEP(m) = hu::CELLHANI(m) = 0.0f;
      UHUF7POP(hu::CELLHK, "HK  ", i, j, m, IOUT);
      UHUF7POP(hu::CELLKDEP, "KDEP", i, j, m, IOUT);
      UHUF7POP(hu::CELLHANI, "HANI", i, j, m, IOUT);
      if (hu::CELLHANI(m) == 0.0f && hu::UNITHANI(m) > 0.0f) hu::CELLHANI(m) = hu::UNITHANI(m);
    };
    if (std::fabs(d) >= 1.0e-4f) {
      values_of(u);
      // The depth factor is taken over the part of the unit inside this layer, measured from
      // ground surface, and scales conductivity times thickness.
      const float f = huf_multkdep(gs, otop, obot, hu::CELLKDEP(u));
      tr[p] = f * d * hu::CELLHK(u);
      tc[p] = hu::CELLHANI(u) * tr[p];
      if (p == 0) cell_thk = d;
      continue;
    }
    // u's own elevations are taken at the cell (J, I), not at the neighbour, and cut to the
    // neighbour's layer. When u is absent at the cell itself this branch also runs for p = 0, but
    // cell_thk is then 0, so tr[0] and all four conductances end at 0.
    const float ut = hgu_top_thk(J, I, u, 1), ub = ut - hgu_top_thk(J, I, u, 2);
    const float lo = bot > ub ? bot : ub, hi = top < ut ? top : ut;
    // Where the neighbour's layer lies wholly above or below u's piece the interval is empty:
    // nothing there is beside u (an overlap with an inverted interval would come out negative).
    if (!(hi > lo)) continue;
    for (int m = 1; m <= hu::NHGU; ++m) {
      if (hgu_top_thk(j, i, m, 2) < 1.0e-4f) continue;
      float dm = 0.0f, mt = 0.0f, mb = 0.0f;
      UHUF_OVERLAP_THICK(hi, lo, hgu_top_thk(j, i, m, 1), hgu_top_thk(j, i, m, 2), dm, mt, mb);
      if (!(std::fabs(dm) > 1.0e-4f)) continue;
      values_of(m);
      const float mtop = hgu_top_thk(j, i, m, 1);
      const float f = huf_multkdep(gs, mtop, mtop - hgu_top_thk(j, i, m, 2), hu::CELLKDEP(m));
      // A neighbouring unit 6 thick beside a u of 4 conducts over 4.
      const float w = dm < cell_thk ? dm : cell_thk;
      tr[p] += f * hu::CELLHK(m) * w;
      tc[p] += hu::CELLHANI(m) * f * hu::CELLHK(m) * w;
    }
  }
  // Harmonic mean of two transmissivities over the distance between cell centres. With width 100,
  // both transmissivities 10 and both lengths 50 it gives 2*100*10*10/(500+500) = 20. A zero on
  // one side makes the result 0, and the test on den covers zeros on both sides.
  auto mean = [](float w, float tc_, float tn, float lc, float ln) {
    const float den = tn * lc + ln * tc_;
    return den != 0.0f ? 2.0f * w * tc_ * tn / den : 0.0f;
  };
  if (J > 1) cw = mean(gb::DELC(I), tr[0], tr[1], gb::DELR(J), gb::DELR(J - 1));
  if (J < gb::NCOL) ce = mean(gb::DELC(I), tr[0], tr[2], gb::DELR(J), gb::DELR(J + 1));
  // Flow along a column uses tc, with the roles of DELR and DELC swapped: DELR is now the width
  // and DELC the length.
  if (I > 1) cn = mean(gb::DELR(J), tc[0], tc[3], gb::DELC(I), gb::DELC(I - 1));
  if (I < gb::NROW) cs = mean(gb::DELR(J), tc[0], tc[4], gb::DELC(I), gb::DELC(I + 1));
}

// Finds the layers a unit occupies, in contrast to node_span, which finds the node intervals
// around it. A unit of zero thickness has no span; flag starts at 1 and must come back as 0 for
// the span to count.
bool layer_span(int j, int i, int u, int& KT, int& KB) {
  float t = hgu_top_thk(j, i, u, 1);
  const float d = hgu_top_thk(j, i, u, 2);
  if (d == 0.0f) return false;
  float b = t - d;
  int flag = 1;
  SGWF2HUF7UNITSPAN(i, j, t, b, KT, KB, flag);
  return flag == 0;
}

// Sums, for each unit, the flow leaving its constant-head cells (IBOUND < 0) toward their
// neighbours, and leaves it in HGUWORK. The initial fill keeps units that are absent from a column
// at 0.
void unit_ch_flow() {
  hu::HGUWORK.fill(0.0f);
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j)
      for (int u = 1; u <= hu::NHGU; ++u) {
        int kt = 0, kb = 0;
        if (!layer_span(j, i, u, kt, kb)) continue;
        float sum = 0.0f;
        for (int d = kt; d <= kb; ++d) {
          if (gb::IBOUND(j, i, d) >= 0) continue;
          const double h = gb::HNEW(j, i, d);
          float cw, ce, cn, cs;
          unit_cond(i, j, d, u, cw, ce, cn, cs);
          // Positive means out of the constant-head cell: heads of 12 here and 10 to the west with
          // cw = 5 add 10.
          if (j > 1 && pair_ok(j, i, d, j - 1, i, d)) sum += static_cast<float>(h - gb::HNEW(j - 1, i, d)) * cw;
          if (j < gb::NCOL && pair_ok(j, i, d, j + 1, i, d)) sum += static_cast<float>(h - gb::HNEW(j + 1, i, d)) * ce;
          if (i > 1 && pair_ok(j, i, d, j, i - 1, d)) sum += static_cast<float>(h - gb::HNEW(j, i - 1, d)) * cn;
          if (i < gb::NROW && pair_ok(j, i, d, j, i + 1, d)) sum += static_cast<float>(h - gb::HNEW(j, i + 1, d)) * cs;
          // Vertical flow is taken at the unit's uppermost and lowest layers, since an exchange
          // between two layers inside the unit does not leave it.
          if (d == kt && d > 1 && pair_ok(j, i, d, j, i, d - 1)) {
            double hh = h;
            // Where the water stands below the top of a layer with LTHUF set, the flow from above
            // is driven to the layer's top instead of its head. With top 50, head 45 and 58 above,
            // the difference is 50 - 58 = -8, not -13.
            if (hu::LTHUF(d) != 0 && h < static_cast<double>(top_of(j, i, d))) hh = top_of(j, i, d);
            sum += static_cast<float>(hh - gb::HNEW(j, i, d - 1)) * gb::CONDVERT(j, i, d - 1);
          }
          if (d == kb && d < gb::NLAY && pair_ok(j, i, d, j, i, d + 1)) {
            double hd = gb::HNEW(j, i, d + 1);
            // The same substitution, seen from above: the layer below receives water at its top
            // once its head has dropped under it.
            if (hu::LTHUF(d + 1) != 0 && hd < static_cast<double>(top_of(j, i, d + 1))) hd = top_of(j, i, d + 1);
            sum += static_cast<float>(h - hd) * gb::CONDVERT(j, i, d);
          }
        }
        hu::HGUWORK(j, i, u) = sum;
      }
}

// dir 1 is flow to the next column, 2 to the next row and 3 to the next layer, positive toward the
// higher index. The result replaces the contents of HGUWORK.
void unit_face_flow(int dir) {
  hu::HGUWORK.fill(0.0f);
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j)
      for (int u = 1; u <= hu::NHGU; ++u) {
        float sum = 0.0f;
        if (dir == 3) {
          const double t = hgu_top_thk(j, i, u, 1), b = t - hgu_top_thk(j, i, u, 2);
          int kt = 0, kb = 0;
          // The order of these tests matters: kb means something after node_span succeeds, and it
          // may be NLAY, which has no layer kb + 1 to read.
          if (hgu_top_thk(j, i, u, 2) != 0.0f && node_span(j, i, t, b, kt, kb) && kb < gb::NLAY &&
              pair_ok(j, i, kb, j, i, kb + 1))
            sum = static_cast<float>(gb::HNEW(j, i, kb) - gb::HNEW(j, i, kb + 1)) * gb::CONDVERT(j, i, kb);
        } else {
          int kt = 0, kb = 0;
          if (!layer_span(j, i, u, kt, kb)) continue;
          const int jn = dir == 1 ? j + 1 : j, in = dir == 2 ? i + 1 : i;
          // The last column or row has no face on that side, so its value stays at the 0 from the
          // fill.
          if (jn > gb::NCOL || in > gb::NROW) continue;
          for (int d = kt; d <= kb; ++d) {
            if (!pair_ok(j, i, d, jn, in, d)) continue;
            float cw, ce, cn, cs;
            unit_cond(i, j, d, u, cw, ce, cn, cs);
            sum += static_cast<float>(gb::HNEW(j, i, d) - gb::HNEW(jn, in, d)) * (dir == 1 ? ce : cs);
          }
        }
        hu::HGUWORK(j, i, u) = sum;
      }
}

// Writes whatever HGUWORK holds, with units in the place of layers, so it must follow its fill
// routine directly. ICBCFL 1 selects the plain record, 2 the one that carries step length and
// times, and other values write nothing.
void save_unit_flows(int KSTP, int KPER, const plat::Chr<16>& name) {
  const ArrayView<const float> work = array_view(std::as_const(hu::HGUWORK));
  if (gb::ICBCFL == 1) {
    UBUDSV(KSTP, KPER, name, hu::IOHUFFLWS, work, gb::NCOL, gb::NROW, hu::NHGU, gb::ILISTUNIT);
  } else if (gb::ICBCFL == 2) {
    UBDSV1(KSTP, KPER, name, hu::IOHUFFLWS, work, gb::NCOL, gb::NROW, hu::NHGU, gb::ILISTUNIT, gb::DELT, gb::PERTIME,
           gb::TOTIM);
  }
}

}  // namespace

// Fills ORD(1..N) with unit numbers by ascending top elevation at column (J, I); slot 0 is unused.
// Tops of 30, 10 and 20 give 2, 3, 1. The unit data stay in place, since just the indices are
// moved.
void indexx(int N, int J, int I, std::vector<int>& ORD) {
  constexpr int M = 7, NSTACK = 50;
  ORD.assign(static_cast<std::size_t>(N) + 1, 0);
  auto key = [&](int n) { return hgu_top_thk(J, I, n, 1); };
  auto o = [&](int p) -> int& { return ORD[static_cast<std::size_t>(p)]; };
  for (int k = 1; k <= N; ++k) o(k) = k;
  int stack[NSTACK + 1] = {};
  int jstack = 0, l = 1, ir = N;
  for (;;) {
    // Ranges of up to seven entries are finished by insertion sort; the next pending range, if
    // there is one, is then taken from the stack.
    if (ir - l < M) {
      for (int j = l + 1; j <= ir; ++j) {
        const int x = o(j);
        const float a = key(x);
        int i = j - 1;
        for (; i >= l; --i) {
          if (key(o(i)) <= a) break;
          o(i + 1) = o(i);
        }
        o(i + 1) = x;
      }
      if (jstack == 0) return;
      ir = stack[jstack--];
      l = stack[jstack--];
    } else {
      // Orders the first, second and last entries so that the median becomes the pivot at l + 1.
      // The outer two then act as sentinels, and the scans below need no bounds test.
      const int c = (l + ir) / 2;
      std::swap(o(c), o(l + 1));
      if (key(o(l)) > key(o(ir))) std::swap(o(l), o(ir));
      if (key(o(l + 1)) > key(o(ir))) std::swap(o(l + 1), o(ir));
      if (key(o(l)) > key(o(l + 1))) std::swap(o(l), o(l + 1));
      int i = l + 1, j = ir;
      const int x = o(l + 1);
      const float a = key(x);
      for (;;) {
        do ++i;
        while (key(o(i)) < a);
        do --j;
        while (key(o(j)) > a);
        if (j < i) break;
        std::swap(o(i), o(j));
      }
      o(l + 1) = o(j);
      o(j) = x;
      jstack += 2;
      if (jstack > NSTACK) USTOPMSG("NSTACK too small in indexx");
      // The larger part is stacked and the smaller handled at once, which keeps the stack depth
      // logarithmic in N. Each pending range takes two slots.
      if (ir - i + 1 >= j - l) {
        stack[jstack] = ir;
        stack[jstack - 1] = i;
        ir = j - 1;
      } else {
        stack[jstack] = j - 1;
        stack[jstack - 1] = l;
        l = i;
      }
    }
  }
}

// Computes the head at the mid-height of each unit into HGUWORK. Every column is walked from the
// highest unit down, and each unit leaves the head at its bottom in the slot of the next lower
// one, which uses it as its starting head.
void SGWF2HUF7UNITHEADS() {
  const int IOUT = gb::ILISTUNIT, NLAY = gb::NLAY, N = hu::NHGU;
  const float hnoflo = gb::HNOFLO;
  std::vector<int> ord;
  std::vector<double> q(static_cast<std::size_t>(NLAY) + 1, 0.0);
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      // Every unit starts without a head; a model of one layer has no node interval at all.
      for (int u = 1; u <= N; ++u) hu::HGUWORK(j, i, u) = hnoflo;
      if (NLAY < 2 || N < 1) continue;
      indexx(N, j, i, ord);
      for (int u = 1; u <= N; ++u) hu::CELLHK(u) = hu::CELLVK(u) = 0.0f;
      UHUF7POP(hu::CELLHK, "HK  ", i, j, 0, IOUT);
      UHUF7POP(hu::CELLVK, "VK  ", i, j, 0, IOUT);
      // VANI goes into the same array as VK, so CELLVK holds a ratio for units described by
      // anisotropy and a conductivity for the others. UNITVANI tells them apart below.
      UHUF7POP(hu::CELLVK, "VANI", i, j, 0, IOUT);
      for (int u = 1; u <= N; ++u)
        if (hu::UNITVANI(u) > 0.0f && hu::CELLVK(u) == 0.0f) hu::CELLVK(u) = hu::UNITVANI(u);
      const float area = gb::DELC(i) * gb::DELR(j);
      // Vertical flux per unit area between layers k and k + 1, positive downward: conductance 20,
      // heads 12 and 10 and area 100 give 0.4.
      for (int k = 1; k < NLAY; ++k)
        q[static_cast<std::size_t>(k)] =
            gb::CONDVERT(j, i, k) * (gb::HNEW(j, i, k) - gb::HNEW(j, i, k + 1)) / static_cast<double>(area);
      // There is no interface under the lowest layer, but a span may end at NLAY and ask for its
      // flux, so the last one is repeated.
      q[static_cast<std::size_t>(NLAY)] = q[static_cast<std::size_t>(NLAY - 1)];
      auto Q = [&](int k) { return q[static_cast<std::size_t>(k)]; };
      auto H = [&](int k) { return gb::HNEW(j, i, k); };
      // Becomes true once a head has been computed from a layer node; before that there is nothing
      // to hand down the column.
      bool set = false;
      for (int L = N; L >= 1; --L) {
        const int u = ord[static_cast<std::size_t>(L)];
        const double t = hgu_top_thk(j, i, u, 1), d = hgu_top_thk(j, i, u, 2);
        float& head = hu::HGUWORK(j, i, u);
        float* below = L > 1 ? &hu::HGUWORK(j, i, ord[static_cast<std::size_t>(L - 1)]) : nullptr;
        // A unit of zero thickness merely passes the carried head to the next one. Its own slot is
        // blanked after the walk, not here, because it serves as the carrier.
        if (d == 0.0) {
          if (!set) {
            head = hnoflo;
          } else if (below) {
            *below = head;
          }
          continue;
        }
        const double b = t - d, m = t - 0.5 * d;
        int kt = 0, kb = 0;
        if (!node_span(j, i, t, b, kt, kb)) {
          head = hnoflo;
          continue;
        }
        double ku = hu::CELLVK(u);
        // HK divided by the ratio gives the vertical conductivity: 10 over 5 is 2.
        if (hu::UNITVANI(u) != 0.0f) ku = hu::CELLVK(u) != 0.0f ? hu::CELLHK(u) / hu::CELLVK(u) : 0.0;
        if (!(ku != 0.0)) {  // no vertical conductivity: no head can be placed in the unit
          head = hnoflo;
          continue;
        }
        if (kt == kb) {
          const double g = geometric_node(j, i, kt);
          if (!set) {
            // Starts from the layer head and subtracts the loss down to the unit's middle. Head
            // 30, node 40, middle 34, flux 0.4 and conductivity 2 give 30 - 6*0.4/2 = 28.8.
            head = static_cast<float>(H(kt) - (g - m) * Q(kt) / ku);
            if (below) *below = static_cast<float>(H(kt) - (g - b) * Q(kt) / ku);
            set = true;
          } else {
            // head still holds the value at the unit's top, left by the unit above. One delta
            // leads to the middle and a second to the bottom, so head must be updated before it is
            // passed on: 28 with a delta of 1 becomes 27, then 26.
            const double delta = 0.5 * d * Q(kt) / ku;
            head = static_cast<float>(head - delta);
            if (below) *below = static_cast<float>(head - delta);
          }
          continue;
        }
        for (int jj = kt; jj <= kb; ++jj) {
          // The half-open test picks a single layer when the middle lies exactly on a layer
          // boundary.
          if (!(top_of(j, i, jj) > m && bottom_of(j, i, jj) <= m)) continue;
          const double g = geometric_node(j, i, jj);
          double qq = Q(jj);
          // Above the layer node the flux of the upper interface applies. Layer 1 has none, so it
          // uses its lower one.
          if (m > g) qq = jj > 1 ? Q(jj - 1) : Q(1);
          head = static_cast<float>(H(jj) + (m - g) * qq / ku);
          break;
        }
        if (below) *below = static_cast<float>(H(kb) - (geometric_node(j, i, kb) - b) * Q(kb) / ku);
        set = true;
      }
      for (int u = 1; u <= N; ++u)
        if (hgu_top_thk(j, i, u, 2) == 0.0f) hu::HGUWORK(j, i, u) = hnoflo;
    }
}

// Unit heads are computed, printed and saved first, then the constant-head and face flows. These
// stages share HGUWORK, so each result must be written before the next fill. A step without
// equations or without convergence leaves a message and produces no unit output.
void GWF2HUF7OUT(int KSTP, int KPER, int ICNVG, int ISA, int IGRID) {
  SGWF2HUF7SETPTR(IGRID);
  const int IOUT = gb::ILISTUNIT;
  auto failure = [&] {
    plat::write_line(IOUT, " ");
    plat::wfmt(IOUT, "(11X,'****FAILED TO CONVERGE IN TIME STEP',I3,' OF STRESS PERIOD',I3,'****')", KSTP, KPER);
  };
  if (ISA == 0) {
    plat::write_line(IOUT, " ");
    plat::wfmt(IOUT, "(11X,'NO FLOW EQUATION TO SOLVE IN TIME STEP',I3,' OF STRESS PERIOD',I3)", KSTP, KPER);
    plat::wfmt(IOUT, "(1X,'ALL HEADS ARE 0.0')");
    if (ICNVG == 0) failure();
    return;
  }
  if (ICNVG == 0) {
    failure();
    return;
  }
  if (hu::HUFHDSUNIT > 0) {
    SGWF2HUF7UNITHEADS();
    for (int u = 1; u <= hu::NHGU; ++u) {
      plat::write_line(IOUT, "1");
      plat::wfmt(IOUT, "(2X,'HEAD AT END OF TIME STEP',I3,' IN STRESS PERIOD',I3)", KSTP, KPER);
      plat::wfmt(IOUT, "(2X,'IN HYDROGEOLOGIC UNIT',I3,' WITH NAME ',A10)", u, hu::HGUNAME(u));
      plat::wfmt(IOUT, "(2X,71('-'))");
      const ArrayView<const float> a = layer_view(std::as_const(hu::HGUWORK), u);
      // The sign of IHEADPFMT selects the layout and its size the format: -3 prints in strips with
      // format 3.
      if (gb::IHEADPFMT < 0) {
        UPRINT2DSTRIP(a, HEAD_IN_HGU.view(), KSTP, KPER, gb::NCOL, gb::NROW, 0, -gb::IHEADPFMT, IOUT);
      } else {
        UPRINT2DWRAP(a, HEAD_IN_HGU.view(), KSTP, KPER, gb::NCOL, gb::NROW, 0, gb::IHEADPFMT, IOUT);
      }
      if (u == 1)
        plat::wfmt(IOUT, "(1X,/,1X,'HEAD IN HYDROGEOLOGIC UNITS WILL BE SAVED ','ON UNIT ',I4,' AT END OF TIME STEP',"
                         "I3,', STRESS PERIOD',I3)",
                   hu::HUFHDSUNIT, KSTP, KPER);
      // A blank HEADSFMT means binary records. In both forms the unit number takes the place of
      // the layer number.
      if (gb::HEADSFMT.blank()) {
        USAVE2DBIN(a, HEAD_IN_HGU, KSTP, KPER, gb::PERTIME, gb::TOTIM, gb::NCOL, gb::NROW, u, hu::HUFHDSUNIT);
      } else {
        USAVE2DFMT(a, HEAD_IN_HGU, KSTP, KPER, gb::PERTIME, gb::TOTIM, gb::NCOL, gb::NROW, u, hu::HUFHDSUNIT,
                   gb::HEADSFMT, 1);
      }
    }
  }
  if (hu::IOHUFFLWS > 0) {
    // The constant-head record is written under either save flag, as the face records are.
    unit_ch_flow();
    save_unit_flows(KSTP, KPER, flow_shared::CONSTANT_HEAD_TEXT);
    for (int dir = 1; dir <= 3; ++dir) {
      if (dir == 3 && gb::NLAY <= 1) break;
      unit_face_flow(dir);
      save_unit_flows(KSTP, KPER, flow_shared::FLOW_FACE_TEXT[dir - 1]);
    }
  }
}
