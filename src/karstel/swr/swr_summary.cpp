// Surface-water routing: the report of the SWR steps of a groundwater time step in the listing
// file (residuals, step lengths, aquifer-reach convergence, iterations or the non-convergence
// warning, and the output times) and the step-length and convergence-history files.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_state.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

using namespace gwfswrmodule;
namespace gb = karstel_grid_block;

namespace {

// Nothing here checks convergence, so a failed step shows only through the negative ISWRDT that
// the table heading explains. The second table repeats the signed numbers beside the step lengths,
// and the aquifer-reach check follows only when TOLA is above zero.
void full_report(int IOUT) {
  plat::wfmt(IOUT,
             "(1X,/,1X,'MAXIMUM RESIDUAL FOR EACH SWR TIMESTEP',1X,'(NEG. ISWRDT VALUES INDICATE REL. TOLR EXCEEDED)',"
             "/,1X,3('ISWRDT,ITER.,MAX.RESID., LOC.',1X),/,1X,89('-'))");
  // Three steps share a line, so NUMTIME = 7 gives lines of 3, 3 and 1. The colon in the format
  // ends a short line at the last item, which keeps empty parentheses off it.
  for (int j = 1; j <= SWR->NUMTIME; j += 3) {
    plat::FmtWriter w(IOUT, "(1X,3(:,'(',I5,',',I5,',',G10.3,',',I5,')'))");
    for (int k = j; k <= std::min(j + 2, SWR->NUMTIME); ++k) {
      const TSWRSTEP& s = SWR->SWRSTEP(k);
      w << s.ISWRDT << s.ITER << s.MAXRESID << s.LOC;
    }
  }
  plat::wfmt(IOUT, "(1X,89('-'))");
  plat::wfmt(IOUT, "(1X,/,1X,'SWR TIME STEP SUMMARY',/,1X,5('ISWRDT,     SWRDT '),/,1X,89('-'))");
  for (int j = 1; j <= SWR->NUMTIME; j += 5) {
    plat::FmtWriter w(IOUT, "(1X,5(:,'(',I5,',',G10.3,')'))");
    for (int k = j; k <= std::min(j + 4, SWR->NUMTIME); ++k) w << SWR->SWRSTEP(k).ISWRDT << SWR->SWRSTEP(k).SWRDT;
  }
  plat::wfmt(IOUT, "(1X,89('-'))");
  if (SWR->TOLA > 0.0) {
    // Each reach compares two net flows, row 1 less row 2 and row 3 less row 4 of QAQCHECK. The
    // test on dmax is strict, so a tie keeps the lowest reach number, and loc stays 0 when no
    // reach differs.
    double dmax = 0.0, S = 0.0, G = 0.0;
    int loc = 0;
    for (int r = 1; r <= SWR->NREACHES; ++r) {
      const double s = SWR->QAQCHECK(1, r) - SWR->QAQCHECK(2, r);
      const double g = SWR->QAQCHECK(3, r) - SWR->QAQCHECK(4, r);
      const double d = std::fabs(s - g);
      if (d > dmax) {
        dmax = d;
        loc = r;
      }
      S += s;
      G += g;
    }
    // T is taken from the sums, so differences of opposite sign cancel: reaches off by +2 and -2
    // give T = 0 while dmax is 2.
    const double T = std::fabs(S - G);
    const double half = (S + G) * 0.5;
    // The percentage is relative to the mean of the two totals and keeps its sign: S = 102 and G =
    // 98 give half = 100 and P = 4. A zero mean reports 0 instead of dividing by zero.
    const double P = std::fabs(half) > 0.0 ? 100.0 * (S - G) / half : 0.0;
    plat::wfmt(IOUT,
               "(/,1X,'QAQFLOW CONVERGENCE CRITERIA',/,1X,'MAX. REACH     ',1X,'MAX. REACH',1X,'ALL REACHES    ',/,"
               "1X,'DIFFERENCE     ',1X,'LOCATION  ',1X,'TOTAL DIFF.    ')");
    plat::wfmt(IOUT, "(1X,42('-'))");
    plat::wfmt(IOUT, "(1X,1P,G15.6,1X,I10,1X,1P,G15.6)", dmax, loc, T);
    plat::wfmt(IOUT, "(/,1X,2X,'PERCENT DISCREPANCY =',1X,1P,G15.6)", P);
    plat::wfmt(IOUT, "(1X,42('-'))");
  }
}

void iteration_table(int IOUT) {
  {
    // The first 14 numbers fill the opening line, and the repeated group starts a new line for
    // each further 14. The colon stops the format once the numbers run out.
    plat::FmtWriter w(IOUT, "(/,1X,/,1X,27X,'ITERATIONS FOR EACH SWR TIMESTEP',/,1X,14(I5,1X),100000(:,/,1X,14(I5,1X)))");
    for (int j = 1; j <= SWR->NUMTIME; ++j) w << j;
  }
  plat::wfmt(IOUT, "(1X,84('-'))");
  for (int j = 1; j <= SWR->NUMTIME; j += 14) {
    plat::FmtWriter w(IOUT, "(1X,14(I5,1X))");
    for (int k = j; k <= std::min(j + 13, SWR->NUMTIME); ++k) w << SWR->SWRSTEP(k).ITER;
  }
  plat::write_line(IOUT, "");
}

// Callers need not test convergence first, since a positive ISWRCNVG returns before anything is
// written. Otherwise n counts the steps flagged by a negative ISWRDT, and jstar is the earliest
// step with the largest absolute residual.
void warning_check(int IOUT, int KPER, int KSTP) {
  if (SWR->ISWRCNVG > 0) return;
  int n = 0, jstar = 1;
  float rmax = 0.0f;
  for (int j = 1; j <= SWR->NUMTIME; ++j) {
    const TSWRSTEP& s = SWR->SWRSTEP(j);
    if (s.ISWRDT < 0) ++n;
    if (std::fabs(s.MAXRESID) > rmax) {
      rmax = std::fabs(s.MAXRESID);
      jstar = j;
    }
  }
  // With no steps jstar would still be 1 and point at a step that does not exist, so zeros are
  // printed instead.
  const bool any = SWR->NUMTIME >= 1;
  const float resid = any ? SWR->SWRSTEP(jstar).MAXRESID : 0.0f;
  const int loc = any ? SWR->SWRSTEP(jstar).LOC : 0;
  const int step = any ? std::abs(SWR->SWRSTEP(jstar).ISWRDT) : 0;
  plat::wfmt(IOUT,
             "(/,1X,'WARNING:',1X,A,1X,'SOLVER',/,10X,'DID NOT CONVERGE FOR EACH',1X,'SURFACE WATER ROUTING TIMESTEP',"
             "/,10X,'TOLR EXCEEDED',1X,I5,1X,'TIMES IN STRESS PERIOD',1X,I5,1X,'AND TIME STEP',1X,I5,/,10X,"
             "'MAXIMUM ABSOLUTE ERROR (',G15.7,') IN RCHGRP',1X,I5,/,10X,'DURING SURFACE WATER ROUTING TIMESTEP',1X,I5,/)",
             plat::rtrim(SWR->CSOLVER.view()), n, KPER, KSTP, resid, loc, step);
}

void output_times(int IOUT, int KPER, int KSTP) {
  // Times are rebuilt from the start of the groundwater step by adding the SWR step lengths. The
  // sum must run over unprinted steps too, which is why it comes before the IPRINTSTEP test.
  double t = static_cast<double>(gb::TOTIM - gb::DELT);
  bool header = false;
  std::string slots[5];
  int used = 0;
  // Writes the filled slots as one line and empties them. Seven print times give a line of five
  // from inside the loop and a line of two from the call after it.
  auto flush = [&] {
    plat::FmtWriter w(IOUT, "(5(1X,A15))");
    for (int k = 0; k < used; ++k) w << slots[k];
    for (auto& s : slots) s.clear();
    used = 0;
  };
  for (int j = 1; j <= SWR->NUMTIME; ++j) {
    t += static_cast<double>(SWR->SWRSTEP(j).SWRDT);
    if (SWR->SWRSTEP(j).IPRINTSTEP == 0) continue;
    // The heading waits for the first step flagged for printing, so a groundwater step without one
    // adds nothing to the listing.
    if (!header) {
      plat::wfmt(IOUT,
                 "(1X,/,1X,79('-'),/,1X,28X,'ZID1 OUTPUT PRINT TIMES',/,1X,23X,'STRESS PERIOD ',I4,'   TIME STEP ',I5,"
                 "/,1X,5(15('-'),1X))",
                 KPER, KSTP);
      header = true;
    }
    slots[used++] = plat::sfmt("(G15.5)", static_cast<float>(t));
    if (used == 5) flush();
  }
  if (used > 0) flush();
  if (header) plat::wfmt(IOUT, "(1X,79('-'))");
}

}  // namespace

void swr_solution_report(int KPER, int KSTP) {
  const int IOUT = swr_listing_unit();
  const bool last = KSTP == gb::NTSTEPS(KPER);
  // A report is due at multiples of iprswr and at the last time step of the stress period. IPRSWR
  // = 5 reports steps 5, 10 and the last; zero or a negative value becomes 999, which also keeps
  // the remainder below from dividing by zero.
  const int iprswr = SWR->IPRSWR > 0 ? SWR->IPRSWR : 999;
  const int m = last ? 0 : KSTP % iprswr;
  switch (SWR->MUTSWR) {
    case 0:
      if (m == 0) full_report(IOUT);
      else warning_check(IOUT, KPER, KSTP);
      break;
    case 1:
      if (m == 0) iteration_table(IOUT);
      else warning_check(IOUT, KPER, KSTP);
      break;
    case 3:
      // This mode writes the full tables only when convergence failed, and nothing but the output
      // times otherwise.
      if (SWR->ISWRCNVG <= 0) full_report(IOUT);
      break;
    default: warning_check(IOUT, KPER, KSTP); break;
  }
  output_times(IOUT, KPER, KSTP);
}

void swr_step_files(int KPER, int KSTP) {
  // The sign of the unit picks the form: positive writes text, negative writes binary to the unit
  // of opposite sign, and zero writes no step-length file.
  const int u = SWR->IUSAVEDT;
  if (u != 0) {
    double time = static_cast<double>(gb::TOTIM - gb::DELT);
    for (int j = 1; j <= SWR->NUMTIME; ++j) {
      const float dt = SWR->SWRSTEP(j).SWRDT;
      // Adding rounded step lengths can carry the sum slightly past the end of the groundwater
      // step, so it is capped at TOTIM.
      time = std::min(static_cast<double>(gb::TOTIM), time + static_cast<double>(dt));
      const float t4 = static_cast<float>(time);
      if (u > 0) {
        plat::wlist(u, t4, static_cast<double>(dt));
      } else {
        // Each binary record is two floats, the end time and then the step length, with no header
        // or count.
        plat::write_bytes(-u, &t4, sizeof t4);
        plat::write_bytes(-u, &dt, sizeof dt);
      }
    }
  }
  const int c = SWR->IUSAVECNV;
  if (c > 0) {
    if (SWR->IOUTHEADERS == 0)
      plat::wfmt(c,
                 "(1X,'    STRESS',1X,'   KARSTEL',1X,'      ZID1',1X,'     START',1X,'       END',1X,'      ZID1',1X,"
                 "'      ZID1',1X,'   MAXIMUM',1X,'   MAXIMUM',1X,'      ZID1',/,1X,'    PERIOD',1X,' TIME STEP',1X,"
                 "' TIME STEP',1X,'      TIME',1X,'      TIME',1X,'     SWRDT',1X,'ITERATIONS',1X,'RCHGRP LOC',1X,"
                 "'  RESIDUAL',1X,' CONVERGED',/,1X,109('-'))");
    double start = static_cast<double>(gb::TOTIM - gb::DELT);
    for (int j = 1; j <= SWR->NUMTIME; ++j) {
      const TSWRSTEP& s = SWR->SWRSTEP(j);
      const double end = start + static_cast<double>(s.SWRDT);
      plat::wfmt(c, "(1X,3(I10,1X),3(A10,1X),2(I10,1X),A10,1X,L10)", KPER, KSTP, j,
                 SSWR_FMT_REAL(static_cast<float>(start)), SSWR_FMT_REAL(static_cast<float>(end)),
                 SSWR_FMT_REAL(s.SWRDT), s.ITER, s.LOC, SSWR_FMT_REAL(s.MAXRESID), s.ISWRDT > 0);
      // The end of one step is the start of the next, so consecutive rows join without a gap.
      start = end;
    }
  }
}
