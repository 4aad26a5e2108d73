// Surface-water routing: the replay of one groundwater time step in routing steps. Each step
// chooses its length, updates structure series and controls, solves the group stages, is
// accepted or shortened and repeated, and records its flow terms and stages; the coupling terms
// of all steps then enter the groundwater equations.
#include <algorithm>
#include <cmath>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_routines.h"
#include "platform/format.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
using namespace gwfswrmodule;

namespace {

// Length of time step KSTP of stress period KPER.
float step_length(int KPER, int KSTP) {
  // TSMULT is the ratio between the lengths of successive time steps, so the lengths form a
  // geometric series that adds up to PERLEN.
  const float perlen = gb::PERLEN(KPER), mult = gb::TSMULT(KPER);
  const int nstp = gb::NTSTEPS(KPER);
  // A ratio of 1 needs its own branch, since the formula below would divide zero by zero.
  if (mult == 1.0f) return perlen / static_cast<float>(nstp);
  // First step of the series. A period of 70 with three steps and a ratio of 2 gives 70 * (1 - 2)
  // / (1 - 8) = 10, and the loop then yields 20 and 40.
  float d = perlen * (1.0f - mult) / (1.0f - std::pow(mult, static_cast<float>(nstp)));
  for (int k = 2; k <= KSTP; ++k) d *= mult;
  return d;
}

// Undoes an attempt before it is repeated at a shorter length. RSTAGE0 must already hold the
// stages at the start of the routing step.
void restore_stages() {
  for (int r = 1; r <= SWR->NREACHES; ++r) SWR->REACH(r).STAGE = SWR->WORK.RSTAGE0(r);
}

void console_header() {
  // A blank, then the column texts over the fields of the attempt lines (" +" and I4 under " Per:").
  plat::write_line(plat::CONSOLE, std::string("   Per: Stp: SWRS:     Time0:     Time1:     SWRDT:") +
                                      " Iters:  MaxL:  Max Resid: C");
}

// Prints the attempt just solved, so it must run after its SWRSTEP record is filled and before tc
// moves on; tc is the start of the attempt and tc + dt its end.
void console_line(int KPER, int KSTP, float tc, bool failed) {
  const TSWRSTEP& s = SWR->SWRSTEP(SWR->NUMTIME);
  const float dt = static_cast<float>(SWR->DSWRDT);
  std::string line = " +" + plat::sfmt("(I4)", KPER) + ":" + plat::sfmt("(I4)", KSTP) + ":" +
                     plat::sfmt("(I5)", SWR->NUMTIME) + ":" + SSWR_FMT_REAL(tc) + ":" + SSWR_FMT_REAL(tc + dt) + ":" +
                     SSWR_FMT_REAL(dt) + ": " + plat::sfmt("(I5)", s.ITER) + ": " + plat::sfmt("(I5)", s.LOC) + ": " +
                     SSWR_FMT_REAL(s.MAXRESID) + ": " + (failed ? "T" : "F");
  plat::write_line(plat::CONSOLE, line);
}

// The flow terms of every group at the accepted stages, then the stage histories.
void record_step() {
  TSOLVEWORK& w = SWR->WORK;
  const plat::Array1<double>& x = w.STGNEW;
  for (int r = 1; r <= SWR->NREACHES; ++r) w.RSTAGE(r) = 0.0;
  // A group stage plus a member's offset is that reach's stage. All reaches are filled in before
  // the first flow term is computed.
  for (int g = 1; g <= SWR->NRCHGRP; ++g) {
    const TRCHGRP& grp = SWR->RCHGRP(g);
    for (int k = 1; k <= grp.NRGREACH; ++k) w.RSTAGE(grp.REACH(k)) = x(g) + SWR->REACH(grp.REACH(k)).STGOFFSET;
  }
  for (int g = 1; g <= SWR->NRCHGRP; ++g) {
    const double rain = swr_group_rain(g);
    const double evap = swr_group_evap(g, x(g));
    const double qaq = swr_group_qaq(g, x(g));
    const double qconn = swr_group_connections(g, x);
    const double inflow = swr_group_inflows(g);
    const double qbc = swr_group_boundary_structures(g, x);
    // The closure takes the other flow terms of the group as arguments, so it has to come after
    // them.
    const double qcr = swr_group_constant_closure(g, inflow, rain, evap, qaq, qconn, qbc);
    const double vol = swr_group_volume_at(g, x(g));
    swr_group_end_of_step(g, vol, rain, evap, qaq, qbc, qcr);
  }
  for (int g = 1; g <= SWR->NRCHGRP; ++g) SWR->RCHGRPSTG(g, SWR->NUMTIME) = SWR->RCHGRP(g).STAGE;
  for (int r = 1; r <= SWR->NREACHES; ++r) SWR->RCHSTG(r, SWR->NUMTIME) = SWR->REACH(r).STAGE;
  // The controls accepted for this step are where the next step's controls start.
  for (int r = 1; r <= SWR->NREACHES; ++r) {
    TREACH& reach = SWR->REACH(r);
    for (int s = 1; s <= reach.NSTRUCT; ++s) reach.STRUCT(s).STRCTRLPREV = reach.STRUCT(s).STRCTRL;
  }
}
}  // namespace

void swr_solve_driver(int KITER, int KPER, int KSTP) {
  swr_size_work();
  TSOLVEWORK& w = SWR->WORK;
  SWR->KITERSWR = KITER;
  const float DELT = gb::DELT;
  const float RTMIN = SWR->RTMIN;
  // Ceiling for the growth of the step length.
  SWR->RTMAXSTEP = std::min(SWR->RTMAX, DELT);
  const int mode = SWR->ISWRDTMODE;
  if (mode > 0 && KITER == 1 && SWR->DMAXRAIN > 0.0) {
    double rmax = 0.0;
    for (int r = 1; r <= SWR->NREACHES; ++r) rmax = std::max(rmax, SWR->REACH(r).RAIN);
    const double ratio = std::max(0.0, rmax) / SWR->DMAXRAIN;
    // Heavy rain lowers the ceiling in proportion: with RTMAX 100, DMAXRAIN 0.5 and a largest rain
    // of 2 the ratio is 4 and the ceiling 25, but never below RTMIN.
    if (ratio > 1.0) SWR->RTMAXSTEP = std::max(RTMIN, static_cast<float>(SWR->RTMAX / ratio));
  }
  if (KITER == 1) SWR->LNOINCREASE = false;
  for (int r = 1; r <= SWR->NREACHES; ++r) {
    SWR->REACH(r).STAGE = KITER == 1 ? SWR->RCHSTG(r, 0) : SWR->RCHSTG(r, 1);
    w.RSTAGE0(r) = SWR->REACH(r).STAGE;
  }
  // Steps below only ever set this flag to 1, so marks left by an earlier call must be cleared
  // first.
  for (int k = 1; k <= SWR->NTMAX; ++k) SWR->SWRSTEP(k).IPRINTSTEP = 0;
  float T0 = 0.0f;
  for (int p = 1; p < KPER; ++p) T0 += gb::PERLEN(p);
  for (int s = 1; s < KSTP; ++s) T0 += step_length(KPER, s);
  const float T1 = T0 + step_length(KPER, KSTP);
  float tc = T0;
  if (SWR->RTPRINT == 0.0f) SWR->SWRPRNTIM = T1;
  else SWR->SWRPRNTIM = T0 >= SWR->SWRPRNTIM0 ? SWR->SWRPRNTIM0 + SWR->RTPRINT : SWR->SWRPRNTIM0;
  // Length and growth counter restart from their saved values, so a repeated outer iteration does
  // not inherit where the previous replay ended.
  SWR->SWRDT = SWR->SWRDT0;
  SWR->NTMULTCNT = SWR->NTMULTCNT0;
  if (KPER == 1 && KSTP == 1 && KITER == 1) SWR->LNOINCREASE = true;
  if (KPER > 1 && gb::ISTEADY(KPER - 1) == 1) {
    SWR->SWRDT = RTMIN;
    SWR->NTMULTCNT = 1;
  }
  for (int r = 1; r <= SWR->NREACHES; ++r) {
    TREACH& reach = SWR->REACH(r);
    // Heads are copied again on each call, so the exchange terms work with the aquifer heads of
    // the current outer iteration.
    for (int k = 1; k <= gb::NLAY; ++k) reach.QAQTERMS(k).HEAD = gb::HNEW(reach.JRCHCOL, reach.IRCHROW, k);
  }
  SWR->NUMTIME = 1;
  int failures = 0;
  bool header = SWR->IPRSCREEN != 0 && KITER == 1;
  // Each pass handles one routing step: choose a length, attempt it until it is accepted, record
  // it, advance tc.
  for (;;) {
    SWR->ISWRDT = SWR->NUMTIME;
    // Remembers the regular length while a step is trimmed to meet a print time or the end. With
    // 10 kept and a print time 4 away, the step takes 4 and the next starts from 10 again.
    float keep = SWR->SWRDT;
    SWR->INEWTONPASS = SWR->INEWTONCORR == 1 ? 1 : 2;
    int m = 0;
    bool print = false, cut = false, last = false;
    // The length grows only after enough accepted steps: with NTMULT 3 and the counter at 1, three
    // of them bring it to 4. At RTMULT 1.5 a length of 10 becomes 15, or RTMAXSTEP if that is
    // smaller.
    if (mode != 0 && !SWR->LNOINCREASE && SWR->NTMULTCNT > SWR->NTMULT) {
      SWR->SWRDT = std::min(SWR->RTMULT * SWR->SWRDT, SWR->RTMAXSTEP);
      SWR->NTMULTCNT = 1;
      keep = SWR->SWRDT;
    }
    if (mode < 0 && SWR->ITABTIMESTEP >= 1) {
      TTSDATA& ts = SWR->TABITEM(SWR->ITABTIMESTEP).TSERIES;
      if (ts.INTERPCODE == 1 || ts.INTERPCODE == 2) {
        // ISEARCH starts at 0 while the series counts from 1, so it is clamped before it is used
        // as an index.
        const int c = std::clamp(ts.ISEARCH, 1, std::max(ts.TSTIMES.ubound(), 1));
        if (ts.TSTIMES.ubound() >= 1 && !(ts.TSTIMES(c) > tc + RTMIN)) SSWR_TS_STEPVALUE(tc, tc + RTMIN, ts);
      } else if (ts.INTERPCODE == 3) {
        ts.TSCURRENT[1] = static_cast<float>(SSWR_TS_INTERP(ts.TSTIMES, ts.TSVALUES, tc));
      }
      SWR->SWRDT = ts.TSCURRENT[1];
    }
    // A steady period is solved as one step over the whole groundwater step.
    if (SWR->ISWRSS > 0) {
      SWR->NUMTIME = 1;
      SWR->SWRDT = DELT;
    }
    SWR->SWRDT = std::max(RTMIN, SWR->SWRDT);
    // No step without length reaches the solve: the rest of the groundwater step is taken.
    if (!(SWR->SWRDT > 0.0f)) SWR->SWRDT = T1 - tc;
    float t1 = tc + SWR->SWRDT;
    // A remainder shorter than RTMIN is absorbed: with T1 100, tc 90, length 9.5 and RTMIN 1, only
    // 0.5 would be left, so the length becomes 10.
    if (RTMIN > T1 - t1 || t1 > T1) {
      SWR->SWRDT = T1 - tc;
      last = cut = true;
      print = SWR->RTPRINT == 0.0f;
    }
    t1 = tc + SWR->SWRDT;
    if (RTMIN > SWR->SWRPRNTIM - t1 || t1 > SWR->SWRPRNTIM) {
      cut = true;
      SWR->SWRDT = SWR->SWRPRNTIM - tc;
      t1 = tc + SWR->SWRDT;
    }
    if (SWR->RTPRINT > 0.0f && std::abs(t1 - SWR->SWRPRNTIM) < RTMIN) print = cut = true;
    if (print) cut = true;
    if (std::abs(t1 - T1) < RTMIN) last = true;
    // A step that could not move time forward ends the groundwater step.
    if (!(SWR->SWRDT > 0.0f) || !(t1 > tc)) {
      // Besides a zero length, this catches one lost in single precision: near 1.0e8 neighbouring
      // floats are 8 apart, so adding 1 leaves the time unchanged.
      SWR->SWRDT = std::max(T1 - tc, 0.0f);
      last = true;
    }
    if (SWR->NTABFILES > 0) {
      SSWR_GET_STRGATE(tc, t1);
      swr_update_tabular(tc, tc + SWR->SWRDT);
    } else {
      SSWR_GET_STRGATE(tc, t1);
    }
    // Starting stages of this routing step, to which every shortened attempt returns.
    for (int r = 1; r <= SWR->NREACHES; ++r) w.RSTAGE0(r) = SWR->REACH(r).STAGE;
    // Attempt loop: continue solves the same routing step again, break accepts it.
    for (;;) {
      SWR->DSWRDT = SWR->SWRDT;
      if (SWR->IWEIGHTHDS != 0) {
        // Fraction of the groundwater step reached at the end of this routing step: lengths 2 and
        // 3 in a DELT of 10 give 0.2, then 0.5. Building on the previous step's record keeps a
        // repeated attempt from being counted twice.
        float f = static_cast<float>(SWR->DSWRDT / DELT);
        if (SWR->ISWRDT > 1) f += SWR->SWRSTEP(SWR->ISWRDT - 1).DTFRAC;
        SWR->SWRSTEP(SWR->ISWRDT).DTFRAC = f;
      }
      for (int r = 1; r <= SWR->NREACHES; ++r) w.RSTAGE(r) = SWR->REACH(r).STAGE;
      for (int g = 1; g <= SWR->NRCHGRP; ++g) {
        const TRCHGRP& grp = SWR->RCHGRP(g);
        // Inverse of the conversion in record_step: the reference reach's stage less its offset is
        // the group stage. Without a reference reach the group's own stage is used.
        w.STGNEW(g) = grp.IRCHREF >= 1 ? SWR->REACH(grp.IRCHREF).STAGE - SWR->REACH(grp.IRCHREF).STGOFFSET : grp.STAGE;
        if (SWR->ISWRSS > 0) w.STGSTEP0(g) = w.STGNEW(g);
        if (mode > 0) {
          if (SWR->DMAXSTAGE > 0.0 && SWR->ISWRSS <= 0) w.STGSTEP0(g) = w.STGNEW(g);
          if (SWR->DMAXINFLOW > 0.0) w.QINFLOW(g) = w.QINFLOW0(g) = SSWR_RCHGRP_INFLOW(g);
        }
      }
      SWR_CALC_STRVALS(w.STGNEW);
      int niter = 0, ninner = 0;
      bool nonconv = false;
      SSWR_NEWTON_SOLVE(niter, ninner, w.STGNEW, nonconv);
      SSWR_RESIDUALS(w.STGNEW, w.RESALL);
      TSWRSTEP& rec = SWR->SWRSTEP(SWR->NUMTIME);
      rec.ISWRDT = SWR->NUMTIME;
      rec.ITER = ninner;
      rec.LOC = 0;
      rec.MAXRESID = 0.0f;
      double maxres = 0.0;
      for (int g = 1; g <= SWR->NRCHGRP; ++g) {
        const double v = std::abs(w.RESALL(g)) / SWR->CONVFLOWVOL;
        // The strict comparison keeps the first group when residuals tie, and leaves LOC at 0 when
        // all are zero.
        if (v > maxres) {
          maxres = v;
          rec.LOC = SWR->RCHGRP(g).IRGNUM;
        }
      }
      rec.MAXRESID = static_cast<float>(maxres);
      bool failed = nonconv;
      // Multiplying by CONVFLOWVOL undoes the scaling above, so TOLR is compared with the unscaled
      // residual.
      if (mode > 0 && SWR->ISWRSS <= 0 && maxres * SWR->CONVFLOWVOL > SWR->TOLR) failed = true;
      if (failed) {
        // A negative number marks a failed attempt; a later attempt at the same step overwrites
        // it.
        rec.ISWRDT = -SWR->NUMTIME;
        ++failures;
      }
      if (SWR->IPRSCREEN != 0 && SWR->INEWTONPASS == 2) {
        if (header) {
          console_header();
          header = false;
        }
        console_line(KPER, KSTP, tc, failed);
      }
      SWR->LNOINCREASE = failed;
      if (failed) {
        SWR->NTMULTCNT = 1;
        // Nothing is left to shorten here. Unless INCCONT is 0, the run carries on with the stages
        // the solve returned.
        if (mode <= 0 || SWR->ISWRSS > 0 || SWR->SWRDT <= RTMIN) {
          if (SWR->INCCONT == 0) USTOPMSG("SWR SOLUTION DID NOT CONVERGE");
        } else {
          ++m;
          print = last = false;
          // Repeated failures cut ever harder, as failure m divides m times: with RTMULT 2 a
          // length of 16 falls to 8, then 2, then 0.25, or stops at RTMIN.
          for (int q = 1; q <= m; ++q) {
            SWR->SWRDT /= SWR->RTMULT;
            if (SWR->SWRDT <= RTMIN) {
              SWR->SWRDT = RTMIN;
              break;
            }
          }
          // The reduced length also becomes the one to resume from, otherwise the next step would
          // return to the length that failed.
          keep = SWR->SWRDT;
          restore_stages();
          continue;
        }
      } else if (mode > 0 && SWR->ISWRSS <= 0) {
        double rs = 0.0, rq = 0.0;
        if (SWR->DMAXSTAGE > 0.0) {
          double dmax = -1.0e300;
          for (int g = 1; g <= SWR->NRCHGRP; ++g) dmax = std::max(dmax, w.STGNEW(g) - w.STGSTEP0(g));
          rs = std::abs(dmax) / SWR->DMAXSTAGE;
        }
        if (SWR->DMAXINFLOW > 0.0) {
          double dmax = -1.0e300;
          for (int g = 1; g <= SWR->NRCHGRP; ++g) {
            w.QINFLOW(g) = SSWR_RCHGRP_INFLOW(g);
            dmax = std::max(dmax, w.QINFLOW(g) - w.QINFLOW0(g));
          }
          rq = std::abs(dmax) / SWR->DMAXINFLOW;
        }
        if (rs > 1.0 || rq > 1.0) {
          SWR->LNOINCREASE = true;
          SWR->NTMULTCNT = 1;
          if (SWR->SWRDT > RTMIN) {
            // The larger excess sets the cut, with RTMULT as the least divisor: ratios 3 and 1.2
            // with RTMULT 2 turn a length of 12 into 4.
            const double f = std::max({rs, rq, static_cast<double>(SWR->RTMULT)});
            SWR->SWRDT = std::max(RTMIN, static_cast<float>(SWR->SWRDT / f));
            if (std::abs(keep - SWR->SWRDT) >= 1.1920928955078125e-07f) {
              keep = SWR->SWRDT;
              print = last = false;
              restore_stages();
              continue;
            }
          }
        }
      }
      // With an implicit Newton correction the perturbed pass comes first; the step is solved
      // again in pass 2 before it can be accepted.
      if (SWR->INEWTONPASS != 2) {
        SWR->INEWTONPASS = 2;
        continue;
      }
      break;
    }
    // Must run before NUMTIME advances, because the histories are stored under the current step
    // number.
    record_step();
    tc += SWR->SWRDT;
    SWR->SWRSTEP(SWR->NUMTIME).SWRDT = static_cast<float>(SWR->DSWRDT);
    if (print) {
      SWR->SWRSTEP(SWR->NUMTIME).IPRINTSTEP = 1;
      SWR->SWRPRNTIM += SWR->RTPRINT;
    }
    if (cut) SWR->SWRDT = keep;
    if (last || tc >= T1) break;
    ++SWR->NUMTIME;
    if (SWR->SWRDT >= RTMIN) ++SWR->NTMULTCNT;
    // The next step writes to index NUMTIME, so the solution space is reallocated before that
    // index is first used.
    if (SWR->NUMTIME > SWR->NTMAX) {
      plat::write_line(plat::CONSOLE, "NUMTIME: " + std::to_string(SWR->NUMTIME) + " NTMAX: " + std::to_string(SWR->NTMAX));
      SSWR_ALLO_SOLN(SWR->NUMTIME);
      plat::write_line(plat::CONSOLE, "NUMTIME: " + std::to_string(SWR->NUMTIME) + " NTMAX: " + std::to_string(SWR->NTMAX));
    }
  }
  if (SWR->ISURFONLY == 0) swr_coupling_terms();
  // One failed attempt is enough to report 0, even if a shorter repeat of it converged.
  SWR->ISWRCNVG = failures == 0 ? 1 : 0;
}
