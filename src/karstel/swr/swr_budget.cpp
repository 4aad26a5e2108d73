// Surface-water routing: the volumetric budget of the surface-water network over a groundwater
// step, rebuilt from the stages of its SWR steps, and the comparison of the aquifer exchange as
// the groundwater budget and as the surface-water budget counted it.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_output_state.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_state.h"
#include "platform/format.h"
#include "platform/units.h"

using namespace gwfswrmodule;
namespace gb = karstel_grid_block;

namespace {

// Replays the SWR steps of one groundwater step for each reach and turns them into time-averaged
// rates. SSWR_SET_STEP_GATES first puts back the structure controls of the step, then the
// connection, inflow, rain, evaporation, aquifer and structure routines run at its stages, and the
// constant-stage closure follows them. The net of a reach goes to the in or the out side of a
// term, and the sums update SWRBDRATE and SWRBDCUM before anything is printed. The replay
// overwrites ISWRDT, QTERMS and STRCTRL, so GWF2SWR7BUDGET brackets it with
// swr_keep_solution_state and swr_restore_solution_state.
constexpr double EPS = 2.220446049250313e-16;
constexpr int NBDTERMS = 9;
const char* const TERM_NAMES[NBDTERMS] = {"   LATERAL FLOW ", "  UNSAT. RUNOFF ", "       RAINFALL ",
                                          "    EVAPORATION ", "  REACH-AQ FLOW ", "  EXTERNAL FLOW ",
                                          "  BOUNDARY FLOW ", "  CONSTANT FLOW ", "        STORAGE "};

void print_budget(int IOUT, int KPER, int KSTP, float rin, float rout, float cin, float cout) {
  plat::wfmt(IOUT,
             "(/,/,20X,'VOLUMETRIC SURFACE WATER BUDGET FOR ENTIRE MODEL',/,20X,'AT END OF TIME STEP',1X,I5,"
             "' IN STRESS PERIOD',1X,I4,/,2X,83('-'))",
             KSTP, KPER);
  plat::wfmt(IOUT,
             "(1X,/,8X,'CUMULATIVE VOLUMES',6X,'L**3',7X,'RATES FOR THIS TIME STEP',6X,'L**3/T',/,8X,18('-'),17X,"
             "24('-'),/,/,14X,'IN:',38X,'IN:',/,14X,'---',38X,'---')");
  for (int k = 1; k <= NBDTERMS; ++k)
    plat::wfmt(IOUT, "(1X,6X,A16,' =',A17,6X,A16,' =',A17)", TERM_NAMES[k - 1], SSWR_FMT_REAL17(SWR->SWRBDCUM(1, k)),
               TERM_NAMES[k - 1], SSWR_FMT_REAL17(SWR->SWRBDRATE(1, k)));
  plat::wfmt(IOUT, "(1X,/,15X,'TOTAL IN =',A,14X,'TOTAL IN =',A)", SSWR_FMT_REAL17(cin), SSWR_FMT_REAL17(rin));
  plat::wfmt(IOUT, "(1X,/,13X,'OUT:',37X,'OUT:',/,13X,4('-'),37X,4('-'))");
  for (int k = 1; k <= NBDTERMS; ++k)
    plat::wfmt(IOUT, "(1X,6X,A16,' =',A17,6X,A16,' =',A17)", TERM_NAMES[k - 1], SSWR_FMT_REAL17(SWR->SWRBDCUM(2, k)),
               TERM_NAMES[k - 1], SSWR_FMT_REAL17(SWR->SWRBDRATE(2, k)));
  plat::wfmt(IOUT, "(1X,/,14X,'TOTAL OUT =',A,13X,'TOTAL OUT =',A)", SSWR_FMT_REAL17(cout), SSWR_FMT_REAL17(rout));
  plat::wfmt(IOUT, "(1X,/,15X,'IN - OUT =',A,14X,'IN - OUT =',A)", SSWR_FMT_REAL17(cin - cout),
             SSWR_FMT_REAL17(rin - rout));
  // The discrepancy is relative to the mean of in and out: 110 in and 90 out give 100 * 20 / 100 =
  // 20 percent. A zero mean, as in a dry network, reports 0 instead of dividing.
  const float dc = (cin + cout) / 2.0f, dr = (rin + rout) / 2.0f;
  const float pc = dc != 0.0f ? 100.0f * (cin - cout) / dc : 0.0f;
  const float pr = dr != 0.0f ? 100.0f * (rin - rout) / dr : 0.0f;
  plat::wfmt(IOUT, "(1X,/,4X,'PERCENT DISCREPANCY =',F15.2,5X,'PERCENT DISCREPANCY =',F15.2,/)", pc, pr);
}

// Both sides are compared as net flow into the aquifer. The groundwater budget gives that as in
// minus out, while SWRAQCUM and SWRAQRATE hold the reaches' gain at index 0 and loss at index 1,
// so there it is index 1 minus index 0.
void print_discrepancy(int IOUT, int inactive, float CUMOUT, float RATEOUT, float CUMIN, float RATEIN) {
  const float Kc = CUMIN - CUMOUT, Kr = RATEIN - RATEOUT;
  const float Sc = SWR->SWRAQCUM[1] - SWR->SWRAQCUM[0], Sr = SWR->SWRAQRATE[1] - SWR->SWRAQRATE[0];
  float Ic = 0.0f, Ir = 0.0f;
  if (inactive >= 1) {
    // Budget term 5 includes the exchange with inactive cells and Sc leaves it out, so the
    // difference is the inactive part: term 5 with 12 out and 2 in, and Sc of 9, leaves 1.
    Ic = (SWR->SWRBDCUM(2, 5) - Sc) - SWR->SWRBDCUM(1, 5);
    Ir = (SWR->SWRBDRATE(2, 5) - Sr) - SWR->SWRBDRATE(1, 5);
  }
  const float Pc = Kc != 0.0f ? 100.0f * (Sc - Kc) / Kc : 0.0f;
  const float Pr = Kr != 0.0f ? 100.0f * (Sr - Kr) / Kr : 0.0f;
  plat::wfmt(IOUT,
             "(/,19X,'DISCREPANCY BETWEEN KARSTEL AND ZID1 AQUIFER-REACH',/,18X,"
             "'             TERMS FOR THE ENTIRE MODEL               ',/,2X,83('-'),/,7X,'CUMULATIVE VOLUMES',7X,"
             "'L**3',8X,'RATES FOR THIS TIME STEP',7X,'L**3/T',/,7X,18('-'),19X,24('-'))");
  plat::wfmt(IOUT, "(2X,3X,'           KARSTEL =',A17,6X,'           KARSTEL =',A17)", SSWR_FMT_REAL17(Kc),
             SSWR_FMT_REAL17(Kr));
  plat::wfmt(IOUT, "(2X,3X,'              ZID1 =',A17,6X,'              ZID1 =',A17)", SSWR_FMT_REAL17(Sc),
             SSWR_FMT_REAL17(Sr));
  plat::wfmt(IOUT,
             "(2X,'  PERCENT DISCREPANCY =',F15.2,5X,'  PERCENT DISCREPANCY =',F15.2,/,2X,'ZID1 INACTIVE KARSTEL =',A17,"
             "3X,'ZID1 INACTIVE KARSTEL =',A17,/,2X,83('-'),/,14X,"
             "'PERCENT DISCREPANCY = 100 x (ZID1 - KARSTEL) / KARSTEL',/,/,/)",
             Pc, Pr, SSWR_FMT_REAL17(Ic), SSWR_FMT_REAL17(Ir));
}

}  // namespace

std::string SSWR_FMT_REAL17(float x) {
  const float a = std::fabs(x);
  // Fixed notation with four decimals would lose the digits of small values, so 0.05 is written
  // with an exponent and 0.25 is not. Zero stays fixed.
  if (x != 0.0f && (a >= 9.99999E11f || a < 0.1f)) return plat::sfmt("(1PE17.4)", x);
  std::string t = plat::sfmt("(F17.4)", x);
  // A negative value at the top of the fixed range does not fit seventeen characters.
  if (t.find('*') != std::string::npos) t = plat::sfmt("(1PE17.4)", x);
  return t;
}

void SSWR_SET_STEP_GATES(int IRCH, int j) {
  TREACH& r = SWR->REACH(IRCH);
  if (r.ISWRBND == 0 || r.NSTROPR < 1 || r.NSTRUCT < 1) return;
  for (int k = 1; k <= r.NSTRUCT; ++k) {
    TSTRUCT& st = r.STRUCT(k);
    // Without a recorded value for step j the structure keeps the controls it has now.
    if (!st.STRSTEPVAL.allocated() || j < st.STRSTEPVAL.lbound() || j > st.STRSTEPVAL.ubound()) continue;
    const double v = st.STRSTEPVAL(j);
    switch (std::abs(st.ISTRTYPE)) {
      case 3: st.STRCTRL = {v, v}; break;
      // The first control is put 100 above the higher of stage and STRINV, and the recorded value
      // goes second: stage 2 and STRINV 3.5 give 103.5. Types 9 and 10 put the recorded value
      // first.
      case 8: st.STRCTRL = {std::max(SWR->RCHSTG(IRCH, j), st.STRINV) + 100.0, v}; break;
      case 9:
      case 10: st.STRCTRL = {v, st.STRINV}; break;
      default: break;
    }
  }
}

void SSWR_SW_BUDGET(int KPER, int KSTP, float CUMOUT, float RATEOUT, float CUMIN, float RATEIN) {
  TSWROUTPUT& o = swr_output();
  // Slot 0 stays unused, so that term numbers 1 to NBDTERMS match the columns of SWRBDRATE and
  // SWRBDCUM.
  std::array<double, NBDTERMS + 1> IN{}, OUT{};
  float AQIN = 0.0f, AQOUT = 0.0f;
  int inactive = 0;
  const int ng = std::max(SWR->NRCHGRP, 1);
  if (!o.STGCOL.allocated() || o.STGCOL.ubound() < ng) o.STGCOL.allocate(1, ng, 0.0);
  const double delt = static_cast<double>(gb::DELT);
  for (int i = 1; i <= SWR->NREACHES; ++i) {
    TREACH& r = SWR->REACH(i);
    if (r.ISWRBND == 0) continue;
    std::array<double, NBDTERMS + 1> A{};
    double Q = 0.0;
    for (int j = 1; j <= SWR->NUMTIME; ++j) {
      // The reach routines below take no step argument, so the current step has to be set before
      // they are called.
      SWR->ISWRDT = j;
      SSWR_SET_STEP_GATES(i, j);
      // The structures of a connected reach that control a connection of this one move water
      // over it in step j as well: their controls of that step too.
      for (int k = 1; k <= r.NCONN; ++k)
        if (r.ICONNFLAG1(k) < 0 && r.ICONNFLAG2(k) >= 1 && r.ICONNFLAG2(k) != i) SSWR_SET_STEP_GATES(r.ICONNFLAG2(k), j);
      for (int g = 1; g <= SWR->NRCHGRP; ++g) o.STGCOL(g) = SWR->RCHGRPSTG(g, j);
      r.QTERMS.QPFLOW = r.QTERMS.QNFLOW = 0.0;
      swr_reach_connections(i, o.STGCOL);
      // For j = 1 the previous stage is column 0, which GWF2SWR7ADVANCE filled with the stage at
      // the start of the groundwater step.
      const double s = SWR->RCHSTG(i, j), sp = SWR->RCHSTG(i, j - 1);
      const double vol = swr_reach_volume(r, s), volp = swr_reach_volume(r, sp);
      std::array<double, NBDTERMS + 1> t{};
      swr_reach_inflows(i);
      t[1] = r.QTERMS.QLATFLOW;
      t[2] = r.QTERMS.QUZFLOW;
      swr_reach_rain(i);
      t[3] = r.QTERMS.RAIN;
      t[4] = swr_reach_evap(i, s);
      t[5] = swr_reach_qaq(i, s);
      t[6] = r.QTERMS.QEXTFLOW;
      swr_reach_boundary_structures(i, o.STGCOL);
      t[7] = r.QTERMS.QBCFLOW;
      // The closure comes after the other routines, when QTERMS holds the flows of step j.
      // Connection flows get no budget term of their own, because they only move water within the
      // network.
      swr_reach_constant_closure(i);
      const double c = r.QTERMS.QCRFLOW;
      const double dt = static_cast<double>(SWR->SWRSTEP(j).SWRDT);
      // Storage counts as a source when the volume falls: from 500 to 440 in a step of 0.5 gives
      // +120. A step of zero length gives 0.
      t[9] = dt > 0.0 ? (volp - vol) / dt : 0.0;
      // A constant-stage reach takes back its storage rate here, so that terms 8 and 9 together
      // equal the closure flow c.
      t[8] = r.ISWRBND < 0 ? c + (dt > 0.0 ? (vol - volp) / dt : 0.0) : 0.0;
      // Weighting by step length gives the mean rate over DELT: rates 8 and 4 over steps of 0.25
      // and 0.75 in a DELT of 1 give 2 + 3 = 5.
      const double w = dt / delt;
      for (int k = 1; k <= NBDTERMS; ++k) A[static_cast<std::size_t>(k)] += t[static_cast<std::size_t>(k)] * w;
      // No layer of the model is active under the reach. The counter adds up steps and layers, not
      // cells, and print_discrepancy only asks whether it is above zero.
      if (r.LAYACT > gb::NLAY) {
        ++inactive;
      } else {
        for (int k = r.LAYSTR; k <= r.LAYEND; ++k) {
          // Layers above LAYACT are judged by the cell in LAYACT: with LAYSTR 1 and LAYACT 2, the
          // flow of layer 1 counts if layer 2 is active.
          const int kk = std::max(k, r.LAYACT);
          if (gb::IBOUND(r.JRCHCOL, r.IRCHROW, kk) == 0) ++inactive;
          else Q -= w * r.QAQTERMS(k).QAQFLOW;
        }
      }
    }
    for (int k = 1; k <= NBDTERMS; ++k) {
      const double a = A[static_cast<std::size_t>(k)];
      // The net over the whole groundwater step decides the side, so a flow that reverses between
      // SWR steps cancels within its reach first. The sign is tested in single precision, the
      // precision of the stored rates.
      if (static_cast<float>(a) >= 0.0f) IN[static_cast<std::size_t>(k)] += a;
      else OUT[static_cast<std::size_t>(k)] -= a;
    }
    if (static_cast<float>(Q) >= 0.0f) AQIN += static_cast<float>(Q);
    else AQOUT -= static_cast<float>(Q);
  }
  // The volumes of the step are formed from the double-precision rates before the cumulative
  // volumes are stored in single precision.
  for (int k = 1; k <= NBDTERMS; ++k) {
    const double in = IN[static_cast<std::size_t>(k)], out = OUT[static_cast<std::size_t>(k)];
    SWR->SWRBDRATE(1, k) = static_cast<float>(in);
    SWR->SWRBDRATE(2, k) = static_cast<float>(out);
    SWR->SWRBDCUM(1, k) = static_cast<float>(static_cast<double>(SWR->SWRBDCUM(1, k)) + delt * in);
    SWR->SWRBDCUM(2, k) = static_cast<float>(static_cast<double>(SWR->SWRBDCUM(2, k)) + delt * out);
  }
  SWR->SWRAQRATE = {AQIN, AQOUT};
  SWR->SWRAQCUM[0] += AQIN * gb::DELT;
  SWR->SWRAQCUM[1] += AQOUT * gb::DELT;
  // Rates and cumulative volumes are already updated here, so a step without printing still counts
  // in later totals.
  if (gb::IBUDPRT == 0) return;
  float rin = 0.0f, rout = 0.0f, cin = 0.0f, cout = 0.0f;
  for (int k = 1; k <= NBDTERMS; ++k) {
    rin += SWR->SWRBDRATE(1, k);
    rout += SWR->SWRBDRATE(2, k);
    cin += SWR->SWRBDCUM(1, k);
    cout += SWR->SWRBDCUM(2, k);
  }
  const int IOUT = swr_listing_unit();
  print_budget(IOUT, KPER, KSTP, rin, rout, cin, cout);
  if (SWR->ISURFONLY < 1) print_discrepancy(IOUT, inactive, CUMOUT, RATEOUT, CUMIN, RATEIN);
}
