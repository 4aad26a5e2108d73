// Streamflow-routing package, budget step: after the step has converged every reach's inflow,
// exchange with the aquifer and outflow are worked out again from the stage, width and streambed
// conductance the formulate step left and the final heads; the leakage enters the volumetric
// budget as "  STREAM LEAKAGE", the cell-by-cell records of the leakage and of the streamflow out
// are saved as output control asks, and the stream listing is written.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/lak/gwf2lak7.h"
#include "karstel/observations/gage.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/sfr/sfr_unsat.h"
#include "platform/fchar.h"
#include "platform/format.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
namespace sn = sfr_stream_network;

constexpr double kTiny = 1.0e-30;

// Layout of the stream listing: 'A' with the unsaturated columns and the aquifer head, 'B' with
// the unsaturated columns, 'C' with the streambed gradient.
void listing_header(int iu, char layout, int KPER, int KSTP) {
  for (int n = 0; n < 3; ++n) plat::write_line(iu, "");
  plat::wfmt(iu, "(1X,A,'   PERIOD ',I6,'   STEP ',I8)", "STREAM LISTING  ", KPER, KSTP);
  plat::write_line(iu, "");
  std::string l1, l2;
  if (layout == 'C') {
    l1 = std::string(" LAYER ROW COL. STREAM  RCH.  FLOW INTO     ") + "FLOW TO   FLOW OUT OF   OVRLND.     DIRECT     " +
         "STREAM       STREAM     STREAM     STREAM   " + "STREAMBED  STREAMBED";
    l2 = std::string("SEG.NO.  NO.  STRM. RCH.    AQUIFER    STRM. RCH.") + "    RUNOFF     PRECIP       ET          HEAD    " +
         "   DEPTH      WIDTH   CONDCTNC.   GRADIENT";
  } else {
    l1 = std::string(" LAYER ROW COL. STREAM  RCH.   FLOW INTO   ") + " STREAM     FLOW OUT OF   OVRLND.    DIRECT     " +
         "STREAM      STREAM      STREAM     STREAM  " +
         (layout == 'A' ? "STREAMBED   FLOW TO   CHNG. UNSAT.   GW " : "STREAMBED   FLOW TO   CHNG. UNSAT. ");
    l2 = std::string("SEG.NO.  NO.   STRM. RCH.    LOSS       ") + "STRM. RCH.   RUNOFF     PRECIP       ET         " +
         "HEAD        DEPTH      WIDTH  CONDCTNC.   " + (layout == 'A' ? "WAT. TAB.   STORAGE     HEAD" : "WAT. TAB.");
  }
  plat::write_line(iu, l1);
  plat::write_line(iu, std::string(16, ' ') + l2);
  plat::write_line(iu, "");
}

struct ListLine {
  int k, i, j, s, r;
  float qin, leak, qout, runoff, precip, et, stage, depth, width, cond;
  float gradient;
  double to_table, storage;
  float head;
};

// A reach whose unsaturated zone has no wave slots left for another trailing set gives it no
// seepage in the step; the modeller is told so that the wave sets can be raised.
void uz_room_warning(int iout, int l, int s, int r) {
  plat::wfmt(iout, "(/5X,'*** WARNING *** SEEPAGE FROM REACH',I7,' (SEGMENT',I6,', REACH',I5,') SET TO ZERO:'/10X,"
                   "'TOO FEW WAVE SLOTS LEFT IN THE UNSATURATED ZONE BENEATH IT; INCREASE NSFRSETS'/)",
             l, s, r);
}

void listing_line(int iu, char layout, const ListLine& v) {
  std::string line = plat::sfmt("(1X,I3,I5,I5,I6,I6,3X,1PE11.4,1X,1PE11.4,2X,1PE11.4,3(1X,1PE10.3),1X,1PE12.5,3(1X,1PE10.3))",
                                v.k, v.i, v.j, v.s, v.r, v.qin, v.leak, v.qout, v.runoff, v.precip, v.et, v.stage, v.depth,
                                v.width, v.cond);
  if (layout == 'C') line += plat::sfmt("(1X,1PE10.3)", v.gradient);
  else line += plat::sfmt("(2(1X,1PE10.3))", v.to_table, v.storage);
  if (layout == 'A') line += plat::sfmt("(1X,1PE10.3)", v.head);
  plat::write_line(iu, line);
}

}  // namespace

void GWF2SFR7BUDGET(int KSTP, int KPER, int IGWT, int ILAK, int IGAGE, int IUZF, int NSOL, int, int IGRID) {
  SGWF2SFR7SETPTR(IGRID);
  const int IOUT = gb::ILISTUNIT;
  const bool steady = gb::ISTEADY(KPER) != 0;
  const bool lake = ILAK > 0;
  double ratin = 0.0, ratout = 0.0;
  int leakmode = 0, flowmode = 0, leakunit = 0, flowunit = 0;
  if (sn::IUNSATZ == 1)
    for (int n = 4; n <= 10; ++n) sn::UZBUDGET(n) = 0.0f;
  if (sn::ISFRCB == -1) {
    if (gb::ICBCFL != 0 || gb::IBUDPRT > 0) leakmode = -1;
  } else if (sn::ISFRCB > 0 && gb::ICBCFL != 0) {
    leakmode = gb::ICBCFL;
    leakunit = sn::ISFRCB;
  }
  if (sn::ISFROUT > 0 && gb::ICBCFL != 0) {
    flowmode = -1;
    flowunit = sn::ISFROUT;
  } else if (sn::ISFROUT < 0 && gb::ICBCFL != 0) {
    flowmode = gb::ICBCFL;
    flowunit = -sn::ISFROUT;
  }
  const int naux = gb::IAUXSAVE != 0 ? 1 : 0;
  const plat::Chr<16> auxname("IFACE");
  const plat::Chr<16> leaktext("  STREAM LEAKAGE"), flowtext("STREAMFLOW OUT  ");
  if (leakmode == 2)
    UBDSV4(KSTP, KPER, leaktext, naux, ArrayView<const plat::Chr<16>>(&auxname, 1), leakunit, gb::NCOL, gb::NROW, gb::NLAY, sn::NSTRM, IOUT, gb::DELT,
           gb::PERTIME, gb::TOTIM);
  if (flowmode == 2)
    UBDSV2(KSTP, KPER, flowtext, flowunit, gb::NCOL, gb::NROW, gb::NLAY, sn::NSTRM, IOUT, gb::DELT, gb::PERTIME, gb::TOTIM);
  gb::BUFF.fill(0.0f);
  if (lake)
    for (int s = 1; s <= sn::NSS; ++s) sn::SEGOUTFLOW(s) = 0.0f;

  const char listlayout = sn::IUNSATZ == 0 ? 'C' : 'B';
  const char filelayout = sn::IUNSATZ == 0 ? 'C' : (sn::ISFROUT == IOUT ? 'B' : 'A');
  bool listhdr = false, filehdr = false;
  const float delt = gb::DELT;
  const bool routing = sn::IROUTE > 0 && !steady;
  const int nsub = routing ? sn::NROUTESTEP : 1;
  const float dt = routing ? delt / static_cast<float>(sn::NROUTESTEP) : delt;
  const bool first_step = std::fabs(gb::TOTIM - gb::DELT) < 1.0e-10f;
  int itstr = 0;
  float faceval = 0.0f;

  for (int t = 1; t <= nsub; ++t) {
    const bool last = t == nsub;
    for (int l = 1; l <= sn::NSTRM; ++l) {
      if (t == 1) {
        sn::RCHLKAV(l) = 0.0;
        sn::RCHUZRHS(l) = 0.0;
        sn::REACHDATA(29, l) = 0.0f;
      }
      const int k = sn::REACHCELL(1, l), i = sn::REACHCELL(2, l), j = sn::REACHCELL(3, l);
      const int s = sn::REACHCELL(4, l), r = sn::REACHCELL(5, l);
      const int icalc = sn::SEGFLAGS(1, s);
      const double qin = sfr_reach_inflow(l, s, r, 0.0, lake, true);
      const int kk = sfr_reach_layer(l);
      (void)k;
      double hs = 0.0, d = 0.0;
      if (icalc == 0) {
        hs = sn::REACHDATA(15, l);
        d = static_cast<float>(sn::REACHDATA(15, l) - sn::REACHDATA(3, l));
      } else {
        hs = sn::RTSTAGE(l, t);
        d = hs - sn::REACHDATA(3, l);
      }
      double w = sn::RTWIDTH(l, t), C = sn::REACHDATA(16, l);
      if (icalc == 1) {
        double dS = 0.0;
        const double f = SGWF2SFR7SMOOTH(d, dS);
        C *= f;
        w *= f;
      }
      // Under a lake whose stage stands above the lake cell's bottom the reach has no conductance.
      if (lake && kk > 1 && lak_lake_over_cell_bottom(j, i, kk - 1) > 0) C = 0.0;
      const bool unsat = sn::IUNSATZ == 1 && (icalc == 1 || icalc == 2);
      double qL = 0.0, dh = 0.0, grad = 0.0, hx = hs;
      double h0 = sn::RCHHEAD0(l);
      if (gb::IBOUND(j, i, kk) >= 1) {
        const double h = gb::HNEW(j, i, kk);
        if (std::fabs(static_cast<float>(h0) - gb::HDRYVAL) < 1.0e-15f) h0 = h;
        // The start-of-step head moves on once per step, so that the unsaturated columns, routed
        // once per step on the last sub-step, see the step's own start head.
        if (last) sn::RCHHEAD0(l) = h;
        hx = h;
        dh = hs - std::max(h, static_cast<double>(sn::REACHDATA(4, l)));
        grad = dh / sn::REACHDATA(8, l);
        qL = C * dh;
      }
      double R = sn::REACHDATA(12, l), U = sn::REACHDATA(24, l);
      double Pr = sn::REACHDATA(14, l), E = sn::REACHDATA(13, l);
      if (icalc >= 2) {
        Pr *= w;
        E *= w;
      }
      double Qa = qin + R + U + Pr - E;
      if (Qa < kTiny) {
        // A reach without water gives nothing away: its withdrawals and evapotranspiration are
        // cut to the water there is, and it loses nothing to the aquifer.
        if (icalc == 0) d = 0.0;
        const double S0 = qin + R + U, X = qin + U + Pr;
        if (qL >= 0.0) {
          qL = 0.0;
          if (R < kTiny) {
            if (X < kTiny) {
              R = 0.0;
              E = 0.0;
            } else if (R >= X - E) {
              // The withdrawal gives back what evapotranspiration takes beyond the water there is,
              // so that the available water is 0, never negative.
              R = -(X - E);
            } else {
              E = std::min(S0 + Pr, E);
            }
          } else {
            E = S0 + Pr > kTiny ? S0 + Pr : 0.0;
          }
        } else {
          const double u = qin + U - qL + Pr;
          if (R < 0.0) {
            if (u < kTiny) {
              R = 0.0;
              E = 0.0;
            } else if (R >= u - E) {
              R = -(u - E);
            } else {
              E = std::min(S0 - qL + Pr, E);
            }
          } else {
            const double avail = S0 - qL + Pr;
            if (E > avail) E = avail;
            else if (avail < kTiny) E = 0.0;
          }
        }
        Qa = X + R - E;
      }
      if (qL >= Qa) {
        qL = Qa;
        if (icalc == 0) d = 0.0;
      }
      qL = std::min(qL, Qa);
      const bool below_bed = unsat && hx < sn::REACHDATA(4, l);
      if (below_bed) {
        bool full = false;
        const double wetted = icalc == 1 ? w : static_cast<double>(sn::RTWPER(l, t));
        const double tol = std::max(1.0e-12 / static_cast<double>(delt), 5.0e-8);
        qL = sfr_uz_seepage(l, icalc, qL, wetted, tol, full);
        if (full && last) uz_room_warning(IOUT, l, s, r);
        qL = std::min(qL, Qa);
      }
      double qout = Qa - qL, dr = 0.0;
      if (routing) {
        const double rlen = sn::REACHDATA(1, l);
        const float q = static_cast<float>((U + Pr + R - E) / rlen);
        double Qi0 = sn::REACHDATA(26, l), Qo0 = sn::REACHDATA(25, l);
        if (first_step) Qi0 = Qo0 = 0.0;
        double lateral = static_cast<double>(q) * rlen;
        if (qL < 0.0) lateral -= qL;
        qout = 0.0;
        if (static_cast<float>(lateral + Qi0 + Qo0 + qin) > 1.0e-30f) {
          float c = 0.0f;
          if (icalc == 1)
            c = sfr_manning_coefficient(sn::REACHDATA(2, l), static_cast<float>(w), sn::SEGDATA(16, s));
          double width = w;
          float balance = 0.0f;
          ROUTE_CHAN(Qi0, Qo0, qin, qout, c, sn::SEGDATA(9, s), sn::SEGDATA(14, s), sn::SEGDATA(10, s), sn::SEGDATA(15, s),
                     dt, icalc, static_cast<float>(rlen), sn::REACHDATA(2, l), s, r, itstr, q, qL, width, l, balance, dr);
          sn::REACHDATA(30, l) = balance;
        }
        if (qout < sn::ROUTETOL) {
          qout = 0.0;
          dr = 0.0;
        }
        sn::REACHDATA(25, l) = static_cast<float>(qout);
        sn::REACHDATA(26, l) = static_cast<float>(qin);
      }
      if (!steady) {
        sn::RCHLKAV(l) += dt * qL;
        if (last) sn::RCHLKAV(l) /= delt;
      } else {
        sn::RCHLKAV(l) = qL;
      }
      if (unsat && last) {
        // The step's seepage is the previous seepage of the next step.
        sfr_uz_store_seepage(l, icalc, below_bed);
        // The step's seepage enters the width cells beneath the reach; a single-cell channel
        // loses what its cell takes.
        for (int kc = 1; kc <= sn::NUZCELL; ++kc) sn::UZINFLUX(kc, l) = 0.0;
        sn::UZLASTCELL(l) = 0;
        if (below_bed) {
          // The infiltration is capped by the water the reach has, so that a reach losing all of
          // it still passes its loss into the zone.
          sfr_uz_infiltration(l, icalc, d, sn::RCHLKAV(l), Qa);
          if (icalc == 1) qL = static_cast<double>(sn::REACHDATA(1, l)) * sn::UZINFLUX(1, l) * sn::UZWPACT(1, l);
        }
      }
      sn::REACHDATA(9, l) = static_cast<float>(qout);
      sn::REACHDATA(10, l) = static_cast<float>(qin);
      sn::REACHDATA(11, l) = static_cast<float>(qL);
      sn::REACHDATA(17, l) = static_cast<float>(dh);
      sn::REACHDATA(18, l) = static_cast<float>(grad);
      sn::REACHDATA(19, l) = static_cast<float>(hx);
      if (l == sn::NSTRM) {
        sn::SEGQOUT(s) = static_cast<float>(qout);
        if (lake) sn::SEGOUTFLOW(s) = static_cast<float>(qout);
      }
      double to_table = 0.0;
      if (last) {
        const double qA = sn::RCHLKAV(l);
        if (unsat && !steady) {
          // The aquifer receives what passed through the unsaturated zone beneath the reach.
          const double togw = sfr_uz_budget_reach(l, icalc, hx, gb::IBOUND(j, i, kk) >= 1 ? h0 : hx,
                                                  leakmode != 0, IGAGE > 0, ratin, ratout);
          gb::BUFF(j, i, kk) += static_cast<float>(togw);
          // With the head at or above the bed the listing shows what the columns drained into the
          // risen water table (nothing without a zone).
          to_table = hx < sn::REACHDATA(4, l) ? togw : static_cast<double>(sn::REACHDATA(21, l));
        } else {
          gb::BUFF(j, i, kk) += static_cast<float>(qA);
          if (qA < 0.0) ratout -= qA;
          else if (qA > 0.0) ratin += qA;
        }
        if (unsat && steady && hx < sn::REACHDATA(4, l)) {
          // The listing shows a rate, as for a transient step: the leakage passes straight through.
          to_table = qL;
          if (steady) {
            sn::UZBUDGET(1) += static_cast<float>(delt * qL);
            sn::UZBUDGET(3) += static_cast<float>(delt * qL);
            sn::UZBUDGET(4) += static_cast<float>(qL);
            sn::UZBUDGET(6) += static_cast<float>(qL);
            sn::UZBUDGET(5) = 0.0f;
          }
        }
      }
      if (sn::ISFRPRINT <= 0 && (sn::IUNSATZ == 0 || last) && (leakmode < 0 || flowmode < 0)) {
        const ListLine v{kk, i, j, s, r, static_cast<float>(qin), static_cast<float>(qL), static_cast<float>(qout),
                         static_cast<float>(R + U), static_cast<float>(Pr), static_cast<float>(E), sn::REACHDATA(15, l),
                         static_cast<float>(d), sn::REACHDATA(5, l), sn::REACHDATA(16, l),
                         gb::IBOUND(j, i, kk) < 1 ? 0.0f : static_cast<float>(grad), to_table,
                         unsat && !steady ? static_cast<double>(sn::REACHDATA(22, l)) : 0.0,
                         static_cast<float>(hx)};
        if (leakmode < 0) {
          if (!listhdr) listing_header(IOUT, listlayout, KPER, KSTP);
          listhdr = true;
          listing_line(IOUT, listlayout, v);
        }
        if (flowmode < 0) {
          if (!filehdr) listing_header(flowunit, filelayout, KPER, KSTP);
          filehdr = true;
          listing_line(flowunit, filelayout, v);
        }
      }
      if (routing) {
        sn::REACHDATA(15, l) = static_cast<float>(sn::REACHDATA(3, l) + dr);
        sn::REACHDATA(7, l) = static_cast<float>(dr);
        sn::RCHSUM(1, l) = sn::RCHSUM(2, l) = static_cast<float>((qin + qout) / 2.0);
        sn::RCHSUM(3, l) = static_cast<float>(qL);
        sn::RCHSUM(5, l) = static_cast<float>(qin);
      }
      if (leakmode == 2 && last) {
        faceval = static_cast<float>(sn::REACHCELL(6, l));
        UBUDLISTAUX(leakunit, gb::NCOL, gb::NROW, j, i, kk, static_cast<float>(qL), ArrayView<const float>(&faceval, 1), 1, naux, 1);
      }
    }
    if (IGWT <= 0 && IGAGE > 0) GAGE_STREAM_RECORD(IGWT, IUZF, gb::TOTIM - delt + static_cast<float>(t) * dt, leakmode, NSOL);
  }

  if (leakmode != 0 && sn::ISFRPRINT <= 0)
    for (int n = 0; n < 3; ++n) plat::write_line(IOUT, "");
  if (sn::IUNSATZ == 1 && gb::IBUDPRT > 0 && sn::NSTRM > 0) {
    const int icalc_last = sn::SEGFLAGS(1, sn::REACHCELL(4, sn::NSTRM));
    if (icalc_last == 1 || icalc_last == 2) sfr_uz_budget_table(KSTP, KPER);
  }
  if (leakmode == 1) UBUDSV(KSTP, KPER, leaktext, leakunit, array_view(std::as_const(gb::BUFF)), gb::NCOL, gb::NROW, gb::NLAY, IOUT);
  karstel_budget_table::enter_budget_term(leaktext, static_cast<float>(ratin), static_cast<float>(ratout));
  if (flowmode > 0) {
    gb::BUFF.fill(0.0f);
    for (int l = 1; l <= sn::NSTRM; ++l) {
      const int k = sn::REACHCELL(1, l), i = sn::REACHCELL(2, l), j = sn::REACHCELL(3, l);
      gb::BUFF(j, i, k) += sn::REACHDATA(9, l);
      if (flowmode == 2) UBUDLISTVAL(flowunit, gb::NCOL, gb::NROW, j, i, k, sn::REACHDATA(9, l));
    }
    if (flowmode == 1) UBUDSV(KSTP, KPER, flowtext, flowunit, array_view(std::as_const(gb::BUFF)), gb::NCOL, gb::NROW, gb::NLAY, IOUT);
  }
}
