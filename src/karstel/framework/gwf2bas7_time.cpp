// Stress-period start, time-step advance and the start of each outer iteration. Times are in
// model time units and single precision.
#include <cmath>
#include <string>

#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"

using namespace karstel_grid_block;

void GWF2BAS7PERIODSTART(int KPER, int IGRID) {
  SGWF2BAS7SETPTRS(IGRID);
  if (KPER < 1 || KPER > NPER) {
    plat::wfmt(ILISTUNIT, "(1X,/,1X,'STRESS PERIOD ',I6,' IS OUTSIDE THE ',I6,' PERIODS OF THE DISCRETIZATION FILE')",
               KPER, NPER);
    USTOPMSG(" ");
  }
  plat::wfmt(ILISTUNIT,
             "('1',/28X,'STRESS PERIOD NO. ',I4,', LENGTH =',G15.7,/28X,47('-'),//30X,'NUMBER OF TIME STEPS =',I6,"
             "//31X,'MULTIPLIER FOR DELT =',F10.3)",
             KPER, PERLEN(KPER), NTSTEPS(KPER), TSMULT(KPER));
  DELT = PERLEN(KPER) / static_cast<float>(NTSTEPS(KPER));
  if (TSMULT(KPER) != 1.0f) {
    float pw = 1.0f;  // TSMULT**NTSTEPS by repeated single-precision products
    for (int n = 0; n < NTSTEPS(KPER); ++n) pw *= TSMULT(KPER);
    DELT = ((1.0f - TSMULT(KPER)) * PERLEN(KPER)) / (1.0f - pw);
  }
  plat::wfmt(ILISTUNIT, "(1X,/28X,'INITIAL TIME STEP SIZE =',G15.7)", DELT);
  PERTIME = 0.0f;
  if (KPER > 1) SGWF2BAS7PVALCHECK();
}

void GWF2BAS7ADVANCE(int KPER, int KSTP, int IGRID) {
  SGWF2BAS7SETPTRS(IGRID);
  if (KSTP != 1) DELT = TSMULT(KPER) * DELT;
  TOTIM = TOTIM + DELT;
  PERTIME = PERTIME + DELT;
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) HPREV(j, i, k) = static_cast<float>(HNEW(j, i, k));
}

void GWF2BAS7FORMULATE(int IGRID) {
  SGWF2BAS7SETPTRS(IGRID);
  HCOEF.fill(0.0);
  RHSIDE.fill(0.0);
}

void SGWF2BAS7CHECKDAYS(int NDAYS) {
  // Whole days that the periods cover, as the daily driver walks them (a period ends on the
  // first day at which the days run reach its length).
  // Summed in double precision: a period length beyond the 64-bit integers is no error here.
  double days = 0.0;
  for (int n = 1; n <= NPER; ++n) {
    const double d = std::ceil(static_cast<double>(PERLEN(n)));
    days += d < 1.0 ? 1.0 : d;
  }
  if (days < NDAYS) {
    plat::wfmt(ILISTUNIT,
               "(1X,/,1X,'THE ',I6,' STRESS PERIODS COVER ',I10,' DAYS, BUT THE COUPLED RUN LASTS ',I10,' DAYS')",
               NPER, static_cast<int>(days), NDAYS);
    USTOPMSG("KARSTEL stress periods are shorter than the simulation (see the KARSTEL listing file)");
  }
}
