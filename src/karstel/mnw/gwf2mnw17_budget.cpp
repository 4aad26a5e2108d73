// Multi-node well package, version 1: the budget of a time step with its node and multi-node
// tables, the water-quality averages of the pumped water, the cell-by-cell flows and the lines
// of the WEL1, BYNODE and QSUM files.
#include <algorithm>
#include <cmath>

#include "karstel/framework/array_view.h"
#include "karstel/framework/karstel_day_clock.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/mnw/gwf2mnw17.h"
#include "platform/format.h"

namespace gb = karstel_grid_block;
using namespace mnw1_well_data;
using namespace mnw1_row;

namespace {

// Water-quality average of each node's group: the rate-weighted mean over the group's
// withdrawing nodes that have a value; -1 for a node without one.
void quality_averages() {
  for (int m = 1; m <= nwell2; ++m) {
    WELLNODE(QWFLAG, m) = 0.0;
    QWAVG(m) = WELLNODE(QACT, m) * WELLNODE(QWVALUE, m);
    if (WELLNODE(QWVALUE, m) < 0.0 || WELLNODE(QACT, m) > 0.0) {
      QWAVG(m) = -1.0;
      WELLNODE(QWFLAG, m) = 1.0;
    }
  }
  for (int m = 1; m <= nwell2; ++m) {
    if (!(WELLNODE(QWFLAG, m) < 0.5)) continue;
    const int g = SMNW1_NINT(WELLNODE(QWGROUP, m));
    double sa = 0.0, sq = 0.0;
    for (int n = m; n <= nwell2; ++n)
      if (SMNW1_NINT(WELLNODE(QWGROUP, n)) == g && WELLNODE(QWFLAG, n) < 0.5) {
        sa += QWAVG(n);
        sq += WELLNODE(QACT, n);
        WELLNODE(QWFLAG, n) = 1.0;
      }
    const double avg = sq * sq > 1.0e-25 ? sa / sq : sa;
    for (int n = m; n <= nwell2; ++n)
      if (SMNW1_NINT(WELLNODE(QWGROUP, n)) == g && WELLNODE(QWVALUE, n) >= 0.0) QWAVG(n) = avg;
  }
}

}  // namespace

// The WEL1 file gets one block per stress period, written at the step that ends the period. The
// daily driver flags that step: days can split a period into more steps than its step count, or
// into fewer, so the step numbered like the period's step count need not end the period.
void GWF2MNW17BUDGET(int /*NSTP*/, int KSTP, int KPER, int IGRID) {
  SGWF2MNW17SETPTR(IGRID);
  const bool period_end = karstel_day_clock::IPERIODEND == 1;
  const plat::Chr<16> TEXT("             MNW");
  const int io = gb::ILISTUNIT;
  double ratin = 0.0, ratout = 0.0;
  const int ibd = ICBMNW < 1 ? 0 : gb::ICBCFL;
  if (ibd == 2) {
    plat::Array1<plat::Chr<16>> names;
    names.allocate(1, 20);
    UBDSV4(KSTP, KPER, TEXT, 0, array_view(static_cast<const plat::Array1<plat::Chr<16>>&>(names)), ICBMNW, gb::NCOL,
           gb::NROW, gb::NLAY, nwell2, io, gb::DELT, gb::PERTIME, gb::TOTIM);
  }
  gb::BUFF.fill(0.0f);
  const bool printed = ICBMNW < 0 && gb::ICBCFL != 0;
  if (printed) {
    plat::wfmt(io, "(/,1X,A16,' PERIOD =',I5,'  STEP =',I5)", TEXT, KPER, KSTP);
    plat::wfmt(io, "(A,9X,A,6X,A,7X,A,7X,A,7X,A,6X,A,3X,A)", "  Entry LAY ROW COL", "Q", "H-Well", "H-Cell", "DD    ",
               "QW-Avg", "s-LINEAR", "s-NonLINEAR");
  }
  const int wel1 = IAUXUNIT(1), bynode = IAUXUNIT(2), qsum = IAUXUNIT(3);
  if (wel1 > 0 && period_end) plat::wfmt(wel1, "(I10)", nwell2);
  if (nwell2 >= 1) {
    quality_averages();
    bool multi = false;
    double href = 0.0;
    const double hdry = gb::HDRYVAL;
    for (int m = 1; m <= nwell2; ++m) {
      int j = 0, i = 0, k = 0;
      mnw1_cell_of(WELLNODE(NODECELL, m), j, i, k);
      const double h = gb::HNEW(j, i, k);
      const bool dry = std::fabs(h - hdry) < 1.0e-25;
      double q = WELLNODE(QACT, m);
      if (dry) {
        q = 0.0;
        WELLNODE(QACT, m) = 0.0;
      }
      // A node in a no-flow cell takes no part in the step: no rate in the budget or the lists.
      if (gb::IBOUND(j, i, k) == 0 && !dry) {
        WELLNODE(QBUDGET, m) = 0.0;
        continue;
      }
      WELLNODE(QBUDGET, m) = q;
      if (WELLNODE(HREFER, m) <= 1.0e30) {
        href = WELLNODE(HREFER, m);
      } else {
        multi = true;
        if (WELLNODE(HLIMIT, m) < 1.0e30)
          href = WELLNODE(HREFER, std::clamp(SMNW1_NINT(WELLNODE(HLIMIT, m)), 1, nwell2));
      }
      const double hw = WELLNODE(HWELL, m), dd = hw - href, qwavg = QWAVG(m);
      auto bynode_line = [&] {
        plat::wfmt(std::abs(bynode), "(A32,1X,2I8,6G15.8)", SITEID(m), m, SMNW1_NINT(WELLNODE(NODECELL, m)), gb::TOTIM,
                   q, hw, h, qwavg);
      };
      if (printed) {
        const double dh = h - hw;
        const double sgn = std::fabs(dh) > 1.0e-25 ? dh / std::fabs(dh) : 0.0;
        const double snl = std::pow(std::fabs(q), POWLOSS) * WELLNODE(CPLOSS, m) * sgn;
        plat::wfmt(io, "(I7,3I4,9G13.6)", m, k, i, j, q, hw, h, dd, qwavg, dh - snl, snl);
        if (bynode != 0) bynode_line();
      } else if (bynode < 0) {
        bynode_line();
      }
      if (wel1 > 0 && period_end)
        plat::wfmt(wel1, "(I9,2I10,1X,G11.4,1X,I10,2X,6G11.4)", k, i, j, q, 0, WELLNODE(QRATE, m), hw, h, dd, href,
                   qwavg);
      gb::BUFF(j, i, k) = gb::BUFF(j, i, k) + static_cast<float>(q);
      if (q >= 0.0)
        ratin += q;
      else
        ratout -= q;
    }
    if (printed && multi) {
      plat::wfmt(io, "(/,5X,' Multi-Node Rates & Average QW')");
      plat::wfmt(io, "(A,5X,A,2X,A,7X,A,7X,A,7X,A)", " Site Identifier ", "ENTRY: Begin - End", "Q-Total", "H-Well",
                 "DD    ", "QW-Avg");
    }
    for (int m = 1; m <= nwell2;) {
      if (!(WELLNODE(HREFER, m) > 1.0e30)) {
        ++m;
        continue;
      }
      const int L = std::clamp(SMNW1_NINT(WELLNODE(HLIMIT, m)), m, nwell2);
      double qtot = 0.0, qneg = 0.0, qpos = 0.0, sw = 0.0, swq = 0.0;
      for (int n = m; n <= L; ++n) {
        int j = 0, i = 0, k = 0;
        mnw1_cell_of(WELLNODE(NODECELL, n), j, i, k);
        double q = WELLNODE(QACT, n);
        if (gb::IBOUND(j, i, k) == 0) q = 0.0;
        if (WELLNODE(QWVALUE, n) >= 0.0 && q <= 0.0) {
          sw += q;
          swq += WELLNODE(QWVALUE, n) * q;
        }
        qtot += q;
        if (q <= 0.0)
          qneg += q;
        else
          qpos += q;
        WELLNODE(QACT, n) = 0.0;
      }
      WELLNODE(QACT, L) = qtot;
      const double avg = sw * sw > 1.0e-25 ? swq / sw : WELLNODE(QWVALUE, L);
      const double hw = WELLNODE(HWELL, L), href_l = WELLNODE(HREFER, L);
      if (printed)
        plat::wfmt(io, "(A26,1X,2I6,6G13.6)", SITEID(m).view().substr(0, 26), m, L, qtot, hw, hw - href_l, avg);
      if (qsum != 0 && (printed || qsum < 0))
        plat::wfmt(std::abs(qsum), "(A32,I6.5,'-',I5.5,12G15.8)", SITEID(m), m, L, gb::TOTIM, qneg, qpos, qtot, hw,
                   avg);
      m = L + 1;
    }
    if (printed && multi) plat::wfmt(io, "(A)", "");
    if (ICBMNW != 0 && gb::ICBCFL != 0) {
      const int u = std::abs(ICBMNW);
      if (ibd == 2) {
        plat::Array1<float> none;
        none.allocate(1, 1, 0.0f);
        for (int m = 1; m <= nwell2; ++m)
          UBUDLISTAUX(u, gb::NCOL, gb::NROW, SMNW1_NINT(WELLNODE(NODECELL, m)), 1, 1,
                      static_cast<float>(WELLNODE(QBUDGET, m)), array_view(static_cast<const plat::Array1<float>&>(none)),
                      1, 0, 1);
      } else {
        UBUDSV(KSTP, KPER, TEXT, u, array_view(static_cast<const plat::Array3<float>&>(gb::BUFF)), gb::NCOL, gb::NROW,
               gb::NLAY, io);
      }
    }
  }
  karstel_budget_table::enter_budget_term(TEXT, static_cast<float>(ratin), static_cast<float>(ratout));
}
