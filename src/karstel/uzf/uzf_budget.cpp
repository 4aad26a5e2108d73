// Unsaturated-zone flow package: each column's water balance after convergence, the package's
// budget, its cell-by-cell records and gage output.
#include "karstel/uzf/gwf2uzf1_ZKR.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "karstel/framework/array_view.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/uzf/uzf_internal.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
namespace uz = uzf_column_state;
using namespace uzf_internal;

// ---- Column water balance after convergence ----

namespace {

// Water above residual content held in a column's wave list, as a depth.
double profile_water(int w, int nw, double thtr) {
  using namespace uzf_column_state;
  const double* d = &WAVEDEPTH(1, w);
  const double* t = &WAVETHETA(1, w);
  double P = 0.0;
  for (int k = 0; k < nw - 1; ++k) P += (t[k] - thtr) * (d[k] - d[k + 1]);
  P += (t[nw - 1] - thtr) * d[nw - 1];
  return P;
}

void layer_warning(int j, int i) {
  plat::ListWriter out(gb::ILISTUNIT);
  switch (uzf_column_state::NUZTOP) {
    case 1:
      out << "***WARNING***NUZTOP IS 1 AND UPPERMOST" << " LAYER FOR ROW " << i << " AND COLUMN " << j
          << " IS INACTIVE.";
      out.end();
      plat::ListWriter(gb::ILISTUNIT) << "UNSATURATED FLOW WILL NOT BE ADDED TO " << "AN ACTIVE LAYER-- SUGGEST CHANGING "
                                      << "NUZTOP TO 3";
      break;
    case 2:
      out << "***WARNING***NUZTOP IS 2 AND SPECIFIED" << " LAYER FOR ROW " << i << " AND COLUMN " << j
          << " IS INACTIVE.";
      out.end();
      plat::ListWriter(gb::ILISTUNIT) << "UNSATURATED FLOW WILL NOT BE ADDED TO " << "AN ACTIVE LAYER";
      break;
    default:
      out << "***WARNING***NUZTOP IS 3 AND ALL LAYERS " << " IN ROW " << i << " AND COLUMN " << j << " ARE"
          << " INACTIVE.";
      out.end();
      plat::ListWriter(gb::ILISTUNIT) << "UNSATURATED FLOW WILL NOT BE ADDED TO ANY"
                                      << " LAYER-- SOME WATER MAY FLOW PAST" << " LOWEST LAYER";
      break;
  }
}

// A risen water table takes up the wave fronts now at or below it (their water above THTR went
// to the recharge as the table rose): the highest of them becomes the bottom wave at the new
// water table and those below it go. A trailing set whose leader went loses its set: its
// remaining members become fronts of their own at the jump speed over the wave below. Returns
// the new wave count.
int drop_waves_below_water_table(int w, int nw, double zref, double h, double hold, const UzfColumnStep& c) {
  using namespace uzf_column_state;
  int kk = 0;
  for (int k = 2; k <= nw; ++k)
    if (zref - WAVEDEPTH(k, w) <= h) kk = k;
  if (kk == 0) {
    WAVEDEPTH(1, w) = zref - h;
    return nw;
  }
  int cut_from = 0, cut_to = -1;
  for (int L = 1; L <= kk && L < nw; ++L) {
    const int m = IWAVETRAIL(L + 1, w);
    if (IWAVELEAD(L, w) == 1 && m > 0 && L + m > kk) {
      cut_from = kk + 1;
      cut_to = std::min(nw, L + m);
    }
  }
  WAVEDEPTH(1, w) -= h - hold;
  WAVETHETA(1, w) = WAVETHETA(kk, w);
  WAVEFLUX(1, w) = WAVEFLUX(kk, w);
  WAVESPEED(1, w) = 0.0;
  IWAVETRAIL(1, w) = IWAVELEAD(1, w) = 0;
  const int shift = kk - 1;
  for (int k = kk + 1; k <= nw; ++k) {
    WAVEDEPTH(k - shift, w) = WAVEDEPTH(k, w);
    WAVETHETA(k - shift, w) = WAVETHETA(k, w);
    WAVEFLUX(k - shift, w) = WAVEFLUX(k, w);
    WAVESPEED(k - shift, w) = WAVESPEED(k, w);
    IWAVETRAIL(k - shift, w) = IWAVETRAIL(k, w);
    IWAVELEAD(k - shift, w) = IWAVELEAD(k, w);
  }
  const int n = nw - shift;
  for (int k = n + 1; k <= nw; ++k) {
    WAVEDEPTH(k, w) = WAVETHETA(k, w) = WAVEFLUX(k, w) = WAVESPEED(k, w) = 0.0;
    IWAVETRAIL(k, w) = IWAVELEAD(k, w) = 0;
  }
  const double span = static_cast<double>(c.thts) - c.thtr;
  const auto flux = [&](double th) {
    const double q = c.ks * pow0((th - c.thtr) / span, c.eps);
    return q < static_cast<double>(1.0e-15f) ? 0.0 : q;
  };
  for (int k = cut_from - shift; k <= cut_to - shift; ++k) {
    // Against the wave below, the jump condition every other front moves by.
    const double below = WAVETHETA(k - 1, w), th = WAVETHETA(k, w);
    IWAVELEAD(k, w) = 1;
    IWAVETRAIL(k, w) = 0;
    WAVESPEED(k, w) = std::fabs(below - th) < 1.0e-15
                          ? c.eps * static_cast<double>(c.ks) / span * pow0((th - c.thtr) / span, c.eps - 1.0)
                          : (flux(below) - flux(th)) / (below - th);
  }
  return n;
}

// Cell-by-cell records of the step on the full-array unit (save1) and the compact unit (save2);
// every value goes to the layer that receives the column's recharge. Negative units as read ask
// for the unsaturated-zone ET and infiltration records as well.
void write_cell_by_cell(int KSTP, int KPER, int save1, int save2) {
  using namespace uzf_column_state;
  if (save1 <= 0 && save2 <= 0) return;
  const bool extra = ICBCUNIT2IN < 0 || ICBCUNIT1IN < 0;
  const int NCOL = gb::NCOL, NROW = gb::NROW, NLAY = gb::NLAY;
  const ArrayView<const float> buff(gb::BUFF.data(), static_cast<int>(gb::BUFF.size()));
  const ArrayView<const int> layer(IUZLAND.data(), static_cast<int>(IUZLAND.size()));
  const auto record = [&](const char* label, auto value) {
    SGWF2UZF1FILL(NCELLS3D, 0.0f, gb::BUFF.data());
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j)
        if (IUZEXTENT(j, i) != 0) gb::BUFF(j, i, IUZLAND(j, i)) = static_cast<float>(value(j, i));
    const plat::Chr<16> text(label);
    if (save1 > 0) UBUDSV(KSTP, KPER, text, ICBCUNIT1, buff, NCOL, NROW, NLAY, gb::ILISTUNIT);
    if (save2 > 0)
      UBDSV3(KSTP, KPER, text, ICBCUNIT2, buff, layer, NUZTOP, NCOL, NROW, NLAY, gb::ILISTUNIT, gb::DELT, gb::PERTIME,
             gb::TOTIM);
  };
  const auto area = [](int j, int i) { return static_cast<double>(gb::DELR(j)) * gb::DELC(i); };
  if (IETOPT > 0 && extra)
    record("          UZF ET", [](int j, int i) { return -static_cast<double>(UZETCOL(j, i)) / gb::DELT; });
  if (IETOPT > 0) record("           GW ET", [](int j, int i) { return -static_cast<double>(GWETCOL(j, i)); });
  if (extra) {
    // Columns outside the area are reported in the bottom layer of the compact records.
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j)
        if (IUZEXTENT(j, i) == 0) IUZLAND(j, i) = NLAY;
    record("    UZF INFILTR.", [&](int j, int i) { return UZSURFFLUXOLD(j, i) * area(j, i); });
  }
  record("    UZF RECHARGE", [&](int j, int i) {
    return IUZFOPT > 0 ? UZRECHVOL(j, i) / gb::DELT : UZSURFFLUXOLD(j, i) * area(j, i);
  });
  record(" SURFACE LEAKAGE", [](int j, int i) { return -static_cast<double>(UZSURFLEAK(j, i)); });
}

// A budget value in 17 columns: exponent form at or above big or below 0.1, else fixed.
std::string budget_number(double v, double big) {
  const double a = std::fabs(v);
  if (a > 1.0e-30 && (a >= big || a < 0.1)) return plat::sfmt("(1PE17.4)", v);
  return plat::sfmt("(F17.4)", v);
}

void print_budget_table(int KSTP, int KPER) {
  using namespace uzf_column_state;
  const int IOUT = gb::ILISTUNIT;
  const auto line = [IOUT](const std::string& text) { plat::write_line(IOUT, text); };
  const auto blanks = [](int n) { return std::string(static_cast<std::size_t>(n), ' '); };
  const auto dashes = [](int n) { return std::string(static_cast<std::size_t>(n), '-'); };
  const auto term = [&](const char* label, double cum, double rate) {
    line("    " + std::string(label) + " =" + budget_number(cum, 9.99999e11) + blanks(6) + label + " =" +
         budget_number(rate, 9.99999e11));
  };
  line(" ");
  line("");
  line("UNSATURATED ZONE PACKAGE VOLUMETRIC BUDGET FOR " + plat::sfmt("(' TIME STEP ',I4,' STRESS PERIOD ',I4)", KSTP, KPER));
  line("  " + dashes(78));
  line("");
  line("");
  line(" ");
  line(blanks(5) + "CUMULATIVE VOLUMES" + blanks(6) + "L**3" + blanks(7) + "RATES FOR THIS TIME STEP" + blanks(6) +
       "L**3/T");
  line(blanks(5) + dashes(18) + blanks(17) + dashes(24));
  line("");
  line(blanks(11) + "IN:" + blanks(38) + "IN:");
  line(blanks(11) + "---" + blanks(38) + "---");
  term("    INFILTRATION", UZVOLCUM(1), UZRATES(1));
  line(" ");
  line(blanks(10) + "OUT:" + blanks(37) + "OUT:");
  line(blanks(10) + dashes(4) + blanks(37) + dashes(4));
  term("          UZF ET", UZVOLCUM(2), UZRATES(2));
  term("    UZF RECHARGE", UZVOLCUM(3), UZRATES(3));
  line(" ");
  line(blanks(12) + "IN - OUT =" + budget_number(UZVOLCUM(1) - UZVOLCUM(2) - UZVOLCUM(3), 9.99999e10) + blanks(14) +
       "IN - OUT =" + budget_number(UZRATES(1) - UZRATES(2) - UZRATES(3), 9.99999e10));
  line(" ");
  line(blanks(10) + "STORAGE:" + blanks(33) + "STORAGE:");
  line(blanks(10) + dashes(8) + blanks(33) + dashes(8));
  term("  STORAGE CHANGE", UZVOLCUM(4), UZRATES(4));
  line(" ");
  line(" PERCENT DISCREPANCY IS DIFFERENCE BETWEEN IN-OUT MINUS CHANGE IN STORAGE");
  line(" DIVIDED BY THE AVERAGE OF IN AND OUT TIMES 100");
  // A storage increase counts as outflow, a release as inflow.
  const auto discrepancy = [](double in1, double out1, double out2, double stor) {
    const float in = static_cast<float>(stor > 0.0 ? in1 : in1 - stor);
    const float out = static_cast<float>(stor > 0.0 ? out1 + out2 + stor : out1 + out2);
    if (!(std::fabs(in + out) > 1.0e-15f)) return 0.0f;
    return 100.0f * (in - out) / ((in + out) / 2.0f);
  };
  const float dcum = discrepancy(UZVOLCUM(1), UZVOLCUM(2), UZVOLCUM(3), UZVOLCUM(4));
  const float drate = discrepancy(UZRATES(1), UZRATES(2), UZRATES(3), UZRATES(4));
  line(" ");
  line(plat::sfmt("(1X,'PERCENT DISCREPANCY =',F15.2,5X,'PERCENT DISCREPANCY =',F15.2)", dcum, drate));
  line("");
  line("");
  line("");
}

// The gage lines of the step.
void write_gages() {
  using namespace uzf_column_state;
  for (int g = 1; g <= NUZGAGEREC; ++g) {
    const int row = IUZGAGE(1, g), col = IUZGAGE(2, g), unit = IUZGAGE(3, g), option = IUZGAGE(4, g);
    if (unit <= 0) continue;
    const float T = gb::TOTIM;
    if (option == 4) {
      const bool on = IUZFOPT > 0;
      plat::wfmt(unit, "(9X,1PE14.7,1X,8(2X,1PE14.7))", T, on ? UZTOTAPPLIED : 0.0f, UZRUNTOTAL,
                 on ? UZRATES(1) : 0.0, on ? UZRATES(5) : 0.0, on ? UZRATES(2) : 0.0, on ? UZTOTGWETCOL : 0.0f,
                 on ? UZRATES(4) : 0.0, on ? UZRATES(3) : 0.0);
      continue;
    }
    if (option < 1 || option > 3) continue;
    // A column switched off after the set-up reports zeros.
    const int land = IUZLAND(col, row), k = std::abs(IUZEXTENT(col, row));
    const bool live = land > 0 && k > 0;
    const double A = static_cast<double>(gb::DELR(col)) * gb::DELC(row);
    float head = 0.0f, thick = 0.0f;
    double cumapp = 0, cuminf = 0, cumrch = 0, cumstor = 0, stor = 0, cumleak = 0;
    double apprate = 0, infrate = 0, rchrate = 0, storrate = 0, leak = 0;
    if (live) {
      head = static_cast<float>(gb::HNEW(col, row, land));
      const float top = top_of(col, row, k) - 0.5f * SURFRELIEF;
      thick = top - head;
      cumapp = UZCELLSUM(col, row, 7);
      cuminf = UZCELLSUM(col, row, 1);
      cumrch = UZCELLSUM(col, row, 3);
      cumstor = UZCELLSUM(col, row, 2);
      apprate = UZINFRATE(col, row) * A;
      infrate = UZSURFFLUXOLD(col, row) * A;
      if (IUZFOPT > 0) {
        rchrate = UZRECHVOL(col, row) / gb::DELT;
        storrate = UZSTORCHG(col, row) / gb::DELT;
        stor = UZSTORAGE(col, row);
        cumleak = UZCELLSUM(col, row, 6);
        leak = UZSURFLEAK(col, row);
      }
    }
    if (option == 1) {
      plat::wfmt(unit, "(9X,I5,3X,9(1PE14.7,1X))", land, T, head, thick, cumapp, cuminf, cumrch, stor, cumstor,
                 cumleak);
    } else if (option == 2) {
      plat::wfmt(unit, "(9X,I5,3X,14(1PE14.7,1X))", land, T, head, thick, cumapp, cuminf, cumrch, stor, cumstor,
                 cumleak, apprate, infrate, rchrate, storrate, leak);
    } else if (IUZFOPT > 0) {
      if (!live || IUZEXTENT(col, row) <= 0) {
        plat::wfmt(unit, "(9X,I5,3X,5(1PE14.7,1X))", land, T, 0.0f, 0.0f, 0.0f, 0.0f);
        continue;
      }
      if (thick <= 0.0f) continue;
      const int n = WAVESLOT(col, row);
      const int m = std::max(NWAVCOL(col, row), 1);
      const UzfWaveLists lists{&WAVEDEPTH(1, n), &WAVETHETA(1, n), &WAVEFLUX(1, n),
                               &WAVESPEED(1, n), &IWAVETRAIL(1, n), &IWAVELEAD(1, n)};
      const Waves w{lists};
      const double thtr = THTR(col, row);
      const float step = thick / 40.001f;
      double W0 = 0.0, d = step;
      int lines = 0;
      while (d >= 1.0e-15) {
        const double W = water_above(w, m, thtr, d);
        double depth = 0.0, theta = 0.0;
        if (static_cast<float>(d) < thick - step) {
          depth = d;
          theta = (W - W0) / step + thtr;
        } else {
          depth = thick;
          theta = w.T(1);
        }
        W0 = static_cast<float>(W);
        d += step;
        if (++lines == 1) {
          plat::wfmt(unit, "(9X,I5,3X,5(1PE14.7,1X))", land, T, head, thick, depth, theta);
        } else {
          plat::wfmt(unit, "(62X,2(1PE14.7,1X))", depth, theta);
        }
        if (!(d - thick < 1.0e-15)) break;
      }
    }
  }
}

}  // namespace

void GWF2UZF1BD(int KSTP, int KPER, int ILAK, int ISFR, int IGRID) {
  using namespace uzf_column_state;
  (void)ISFR;
  SGWF2UZF1PSET(IGRID);
  const int ICBCSAVE1 = ICBCUNIT1 != 0 ? gb::ICBCFL : 0;
  const int ICBCSAVE2 = ICBCUNIT2 != 0 ? gb::ICBCFL : 0;
  const double dt = gb::DELT;
  const bool steady = gb::ISTEADY(KPER) != 0;
  float sublength = 0.0f;
  const int nsub = substeps(sublength);
  SGWF2UZF1FILL(static_cast<int>(gb::BUFF.size()), gb::HNOFLO, gb::BUFF.data());
  // The package totals are summed in locals, column after column in the same order, and stored
  // once after the loop: kept in registers, not read back from the arrays at every column.
  double rate[8] = {}, volume[6] = {};
  for (int t = 1; t <= 5; ++t) volume[t] = UZVOLCUM(t);
  float tot_rech = 0.0f, tot_gwet = 0.0f, tot_leak = 0.0f, tot_applied = 0.0f, tot_gwetcol = 0.0f;
#ifndef PLOV_BOUNDS_CHECK
  // Entries of one column in successive planes of the cell sums.
  const std::ptrdiff_t planes = &UZCELLSUM(1, 1, 2) - &UZCELLSUM(1, 1, 1);
#endif
  bool kept_before = false;  // the last routed column took its kept routing
  for (int l = 1; l <= NCELLS2D; ++l) {
    const int i = ICELLRC(1, l), j = ICELLRC(2, l);
    if ((l & 7) == 1) prefetch_column_terms(l + 16);
    // The column's entries: one offset from the first entry of every per-column array (all
    // dimensioned columns by rows from 1; the unsaturated-zone properties and stores too whenever
    // the waves are routed, the only case they are read), one plane apart in the cell sums.
    const std::size_t o = static_cast<std::size_t>(&IUZEXTENT(j, i) - IUZEXTENT.begin());
#ifdef PLOV_BOUNDS_CHECK
    const auto at = [&](auto& a) -> auto& {
      if (&a(j, i) != a.begin() + o) plat::bounds_fail("UZF column entry", static_cast<long>(o), 0, 0);
      return a(j, i);
    };
    const auto sum = [&](int k) -> double& { return UZCELLSUM(j, i, k); };
#else
    double* const sums = &UZCELLSUM(j, i, 1);
    const auto at = [o](auto& a) -> auto& { return a.begin()[o]; };
    const auto sum = [sums, planes](int k) -> double& { return sums[(k - 1) * planes]; };
#endif
    const int e = at(IUZEXTENT);
    const int w = at(WAVESLOT);
    float qapp = e == 0 ? 0.0f : at(UZINFRATE);
    float qact = qapp;
    at(UZREJECTINF) = 0.0f;
    at(UZSURFLEAK) = 0.0f;
    const double A = static_cast<double>(gb::DELR(j)) * gb::DELC(i);
    const bool routing = IUZFOPT > 0 && e > 0 && !steady;
    // Nothing is routed in a steady step, so no column's storage changes; a value left by the
    // last transient step would otherwise be booked again at every steady step.
    if (steady && IUZFOPT > 0 && e != 0) at(UZSTORCHG) = 0.0;
    double gwet = 0.0;
    const int L = e == 0 ? 0 : receiving_layer(j, i);
    if (e != 0 && L == 0) layer_warning(j, i);
    int ks = NUZTOP == 3 && e == 0 ? 1 : std::abs(e);
    at(IUZLAND) = L == 0 ? 1 : L;
    const LakeAbove lake = lake_above(j, i, L, ILAK);
    if (ILAK > 0 && L > 1) ks = std::max(ks, L);
    if (L == 0 || static_cast<double>(at(VKSAT)) <= 1.0e-30) {
      // Not computed: nothing reaches the grid from this column in the step, nor moves through
      // its layers, and its cell-by-cell values of the step are 0.
      if (e != 0) {
        at(UZRECHVOL) = at(UZSURFFLUXOLD) = 0.0;
        at(GWETCOL) = at(UZETCOL) = 0.0f;
        for (int k = 1; k <= gb::NLAY + 1; ++k) UZTRFLUX(k, l) = 0.0;
        for (int k = 1; k <= gb::NLAY; ++k) {
          UZTRSTOR(k, l) = UZTRTHETA(k, l) = 0.0;
          UZETLAY(j, i, k) = UZSTORLAY(j, i, k) = 0.0;
        }
      }
      continue;
    }
    const double h = gb::HNEW(j, i, L);
    double hold = at(UZHEADOLD);
    if (std::fabs(static_cast<float>(hold) - gb::HDRYVAL) < 1.0e-15f) hold = h;
    at(UZHEADOLD) = h;
    double zref = 0.0;
    float b = 0.0f;
    if (NUZTOP == 1) {
      zref = top_of(j, i, 1) - 0.5 * SURFRELIEF;
      b = top_of(j, i, 1) - bottom_of(j, i, 1);
    } else {
      zref = top_of(j, i, ks) - 0.5 * SURFRELIEF;
      b = top_of(j, i, ks) - bottom_of(j, i, L);
    }
    const double thtr = IUZFOPT > 0 ? static_cast<double>(at(THTR)) : 0.0;
    const int nw0 = IUZFOPT > 0 ? at(NWAVCOL) : 1;
    const double dq = IUZFOPT > 0 ? std::fabs(qapp - at(UZSURFFLUXOLD)) : 0.0;
    const bool et_on = IETOPT > 0 && !lake.covers;
    const double d = h - zref, dold = hold - zref;
    // A lake standing over the column takes the infiltration once the water table is above zref.
    if (lake.covers && d > 0.0) qapp = qact = 0.0f;
    double R = 0.0, E = 0.0;
    UzfColumnStep c;
    c.cell = w;
    c.col = j;
    c.row = i;
    c.dt = sublength;
    if (IUZFOPT > 0) {
      c.thtr = thtr;
      c.thts = at(THTS);
      c.ks = at(VKSAT);
      c.eps = at(EPS);
    }
    if (et_on) {
      const float x = at(UZEXTDEPTH);
      c.et_rate = x >= 1.0e-15f ? static_cast<double>(at(UZPETRATE) / x) : 0.0;
      c.extwc = IUZFOPT > 0 ? &at(EXTWC) : nullptr;
      c.ext_depth = x;
    }
    c.first_layer = ks;
    c.head = h;
    c.land = zref;
    c.split = 1;
    c.for_good = true;
    // The step's unsaturated-zone ET of each layer is summed over the sub-steps.
    for (int k = 1; k <= gb::NLAY; ++k) UZETLAY(j, i, k) = 0.0;
    // With reuse the routing may be taken from the step's formulate passes: the stored lists are
    // still those they routed.
    const auto route = [&](double depth_end, double depth_start, double qs, double qprev, int count,
                           bool reuse = false) -> int {
      const UzfWaveLists lists = slot_lists(w);
      c.surface_flux = qs;
      c.depth_now = depth_end;
      c.depth_before = depth_start;
      c.reuse = reuse && nsub == 1;
      int nw = std::max(count, 1);
      (void)qprev;
      // Columns near one another tend to take kept routings alike.
      const long hits = WAVEMEMOHITS;
      prefetch_column_lists(l + 2, kept_before);
      for (int s = 1; s <= nsub; ++s) {
        double prev = 0.0, et = 0.0;
        R += UZFLOW(lists, c, nw, prev, &et);
        E += et;
        c.depth_before = c.depth_now;
      }
      kept_before = WAVEMEMOHITS != hits;
      return nw;
    };
    // Groundwater ET of cases C and D.
    const auto ground_et = [&] {
      if (!et_on) {
        at(UZETCOL) = 0.0f;
        at(GWETCOL) = 0.0f;
        gwet = 0.0;
        return;
      }
      const double u = E / dt;
      const float x = at(UZEXTDEPTH);
      const float zx = static_cast<float>(zref) - x;
      double g = 0.0;
      if (h > zx && x > 0.0f) g = (h - zx) * std::max(0.0, at(UZPETRATE) - u) * A / x;
      if (g / A + u > at(UZPETRATE)) g = std::max(0.0, (at(UZPETRATE) - u) * A);
      at(UZETCOL) = static_cast<float>(E * A);
      at(GWETCOL) = static_cast<float>(g);
      gwet = g;
    };
    if (d >= 0.0) {
      if (INOSURFLEAK == 0 && !lake.above) {
        const float C = static_cast<float>(at(VKSAT) * A / (0.5f * b));
        const float e2 = static_cast<float>((C / SURFRELIEF) * d);
        at(UZSURFLEAK) = static_cast<float>(std::max(0.0, d * std::max(0.0f, std::min(C, e2))));
      }
      qact = static_cast<float>(
          std::min(static_cast<double>(qapp), std::max(0.0, (qapp / SURFRELIEF) * (SURFRELIEF - d))));
      if (qact <= 1.0e-15f) {
        qact = 0.0f;
        at(UZREJECTINF) = static_cast<float>(qapp * A);
      } else {
        at(UZREJECTINF) = static_cast<float>((qapp - qact) * A);
      }
      if (dold >= 0.0) {
        if (IUZFOPT > 0 && e > 0) {
          at(UZRECHVOL) = qact * A * dt;
          at(UZSTORCHG) = 0.0;
          at(UZSTORAGE) = 0.0;
          WAVEDEPTH(1, w) = 0.0;
          WAVETHETA(1, w) = thtr;
        } else if (IUZFOPT > 0) {
          at(UZRECHVOL) = qact * A * dt;
        }
        at(UZETCOL) = 0.0f;
        gwet = et_on ? std::max(0.0f, at(UZPETRATE)) * A : 0.0;
        at(GWETCOL) = static_cast<float>(gwet);
        at(UZSURFFLUXOLD) = qact;
      } else {
        if (routing) {
          at(UZSTORCHG) = -at(UZSTORAGE);
          at(UZSTORAGE) = 0.0;
          route(0.0, std::max(0.0, WAVEDEPTH(1, w)), qact, at(UZSURFFLUXOLD), at(NWAVCOL));
          for (int k = 1; k <= NWAVMAX + 2; ++k) {
            WAVEDEPTH(k, w) = WAVEFLUX(k, w) = WAVESPEED(k, w) = 0.0;
            WAVETHETA(k, w) = k <= NWAVMAX ? thtr : 0.0;
            IWAVETRAIL(k, w) = IWAVELEAD(k, w) = 0;
          }
          at(NWAVCOL) = 1;
          at(UZRECHVOL) = R * A;
        } else {
          at(UZRECHVOL) = qact * A * dt;
        }
        at(UZSURFFLUXOLD) = qact;
        if (et_on) {
          const double u = E / dt;
          double g = std::max(0.0, at(UZPETRATE) - u) * A;
          if (g / A + u > at(UZPETRATE)) g = std::max(0.0, (at(UZPETRATE) - u) * A);
          at(UZETCOL) = static_cast<float>(E * A);
          at(GWETCOL) = static_cast<float>(g);
          gwet = g;
        } else {
          at(UZETCOL) = at(GWETCOL) = 0.0f;
        }
      }
    } else if (IETOPT == 0 && std::fabs(h - hold) < static_cast<double>(1.0e-5f) && nw0 == 1 &&
               dq < static_cast<double>(1.0e-9f)) {
      // A single unchanging wave: the infiltration passes straight to the water table.
      if (routing) {
        at(UZSTORCHG) = 0.0;
        WAVEDEPTH(1, w) = zref - h;
        at(UZSTORAGE) = (WAVETHETA(1, w) - thtr) * A * (zref - h);
      }
      at(UZRECHVOL) = qapp * A * dt;
      at(UZSURFFLUXOLD) = qapp;
      R = qapp * dt;
      at(UZETCOL) = at(GWETCOL) = 0.0f;
    } else if (dold < 0.0) {
      if (routing) {
        int nw = route(std::max(0.0, zref - h), std::max(0.0, zref - hold), qapp, at(UZSURFFLUXOLD),
                       at(NWAVCOL), true);
        if (h > hold) nw = drop_waves_below_water_table(w, nw, zref, h, hold, c);
        at(NWAVCOL) = nw;
        const double stored = std::max(0.0, profile_water(w, nw, thtr)) * A;
        at(UZSTORCHG) = stored - at(UZSTORAGE);
        at(UZSTORAGE) = stored;
        at(UZRECHVOL) = R * A;
      } else {
        at(UZRECHVOL) = qact * A * dt;
      }
      ground_et();
      at(UZSURFFLUXOLD) = qact;
    } else {
      if (routing) {
        at(UZSTORCHG) = 0.0;
        WAVEDEPTH(1, w) = 0.0;
        WAVETHETA(1, w) = thtr;
        WAVEFLUX(1, w) = WAVESPEED(1, w) = 0.0;
        for (int k = 2; k <= NWAVMAX + 2; ++k) {
          WAVEDEPTH(k, w) = WAVETHETA(k, w) = WAVEFLUX(k, w) = WAVESPEED(k, w) = 0.0;
          IWAVETRAIL(k, w) = IWAVELEAD(k, w) = 0;
        }
        const int nw = route(std::max(0.0, zref - h), 0.0, qapp, 0.0, 1);
        at(NWAVCOL) = nw;
        if (WAVETHETA(1, w) > thtr || nw > 1 || qapp > 0.0f) {
          at(UZSTORAGE) = at(UZSTORCHG) = profile_water(w, nw, thtr) * A;
        } else {
          at(UZSTORAGE) = 0.0;
        }
        at(UZRECHVOL) = R * A;
      } else {
        at(UZRECHVOL) = qact * A * dt;
      }
      at(UZSURFFLUXOLD) = qact;
      ground_et();
      if (IUZFOPT > 0 && e > 0) WAVEDEPTH(1, w) = zref - h;
    }
    // Running totals.
    const float vinf = static_cast<float>(qact * A * dt);
    float vet = 0.0f, vrch = vinf;
    if (!steady) {
      vet = static_cast<float>(E * A);
      if (IUZFOPT > 0 && e > 0) vrch = static_cast<float>(at(UZRECHVOL));
    }
    sum(1) += vinf;
    sum(3) += vrch;
    sum(4) += vet;
    sum(7) += vinf + (at(UZEXCESSINF) + at(UZREJECTINF)) * dt;
    if (IUZFOPT > 0 && e > 0) {
      sum(2) += at(UZSTORCHG);
      const double v1 = sum(1), v2 = sum(2), v3 = sum(3);
      const double m = std::max({std::fabs(v1), std::fabs(v2), std::fabs(v3)});
      double pct = 0.0;
      if (m > static_cast<double>(1.0e-9f)) {
        if (std::fabs(v1 - v3) < 1.0e-15) {
          pct = std::fabs(v1) > 1.0e-15 ? 100.0 * v2 / v1 : 100.0 * v2;
        } else {
          pct = 100.0 * (v1 - v3 - v2) / m;
        }
      }
      sum(5) = pct;
      volume[4] += at(UZSTORCHG);
      rate[4] += at(UZSTORCHG) / dt;
      rate[6] += at(UZSTORAGE) / dt;
    }
    volume[1] += vinf;
    volume[2] += vet;
    volume[3] += vrch;
    rate[1] += vinf / dt;
    rate[2] += vet / dt;
    rate[3] += vrch / dt;
    rate[7] += at(GWETCOL);
    tot_gwetcol += at(GWETCOL);
    tot_applied += static_cast<float>(at(UZINFRATE) * A);
    rate[5] += at(UZSURFLEAK);
    sum(6) += dt * at(UZSURFLEAK);
    volume[5] += dt * at(UZSURFLEAK);
    // Step totals: only computed columns, as the formulation added only theirs to the grid.
    tot_gwet += static_cast<float>(gwet);
    tot_rech += static_cast<float>(routing ? at(UZRECHVOL) / dt : qact * A);
    tot_leak += at(UZSURFLEAK);
    // The column's water layer by layer, for the transport link.
    if (e > 0 && IUZFOPT > 0) {
      const UzfWaveLists lists = slot_lists(w);
      int last = 0;  // the last layer the split reached
      UZLAYERSPLIT(lists, std::max(at(NWAVCOL), 1), j, i, l, ks, zref, h, last, qact, thtr, steady);
    } else if (e != 0) {
      UZTRFLUX(ks, l) = qact;
    }
  }
  for (int t = 1; t <= 7; ++t) UZRATES(t) = rate[t];
  for (int t = 1; t <= 5; ++t) UZVOLCUM(t) = volume[t];
  UZTOTRECH = tot_rech;
  UZTOTGWET = tot_gwet;
  UZTOTLEAK = tot_leak;
  UZTOTAPPLIED = tot_applied;
  UZTOTGWETCOL = tot_gwetcol;
  ICBCUNIT1 = std::abs(ICBCUNIT1);
  ICBCUNIT2 = std::abs(ICBCUNIT2);
  write_cell_by_cell(KSTP, KPER, ICBCSAVE1, ICBCSAVE2);
  // The package's terms of the grid's volumetric budget: recharge in, groundwater ET and
  // surface leakage out.
  karstel_budget_table::enter_budget_term(plat::Chr<16>("    UZF RECHARGE"), UZTOTRECH, 0.0f);
  karstel_budget_table::enter_budget_term(plat::Chr<16>("           GW ET"), 0.0f, UZTOTGWET);
  karstel_budget_table::enter_budget_term(plat::Chr<16>(" SURFACE LEAKAGE"), 0.0f, UZTOTLEAK);
  if (IUZFOPT > 0 && gb::IBUDPRT > 0) print_budget_table(KSTP, KPER);
  write_gages();
  if (gb::IBUDPRT > 0)
    for (int k = 0; k < 3; ++k) plat::write_line(gb::ILISTUNIT, "");
  // The waves moved for good: the next step's formulate passes route them afresh.
  uzf_forget_routing();
}
