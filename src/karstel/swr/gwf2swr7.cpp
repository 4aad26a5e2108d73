// Surface-water routing package: the start-of-step advance, the runoff entry, the solve of every
// outer iteration and the check of the aquifer exchange after the groundwater solve.
#include "karstel/swr/gwf2swr7.h"

#include <string>

#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_routines.h"
#include "karstel/swr/swr_state.h"

using namespace gwfswrmodule;

void GWF2SWR7ADVANCE(int KPER, int IGRID, int IUSUB) {
  (void)IUSUB;
  SGWF2SWR7SETPTR(IGRID);
  SSWR_TIMER_START(ADVANCE);
  if (SWR->NREACHES < 1) return;
  for (int r = 1; r <= SWR->NREACHES; ++r) SWR->RCHSTG(r, 0) = SWR->REACH(r).STAGE;
  for (int g = 1; g <= SWR->NRCHGRP; ++g) SWR->RCHGRPSTG(g, 0) = SWR->RCHGRP(g).STAGE;
  // A structure read this period starts from its read controls; every later step, in any period,
  // starts from the controls the previous step left.
  (void)KPER;
  for (int r = 1; r <= SWR->NREACHES; ++r) {
    TREACH& reach = SWR->REACH(r);
    for (int s = 1; s <= reach.NSTRUCT; ++s) {
      TSTRUCT& st = reach.STRUCT(s);
      if (st.FRESH) st.FRESH = false;
      else st.STRCTRL0 = st.STRCTRL;
    }
  }
  SWR->NTMULTCNT0 = SWR->NTMULTCNT;
  SWR->SWRDT0 = SWR->SWRDT;
  SWR->SWRPRNTIM0 = SWR->SWRPRNTIM;
  SSWR_TIMER_STOP(ADVANCE);
}

void GWF2SWR7UZFIN(int IGRID, int ITYPE, int N, const int* NUMBERS, const float* FLOWS) {
  SGWF2SWR7SETPTR(IGRID);
  SSWR_TIMER_START(UZFIN);
  if (SWR->IUZFZERO < 1) {
    for (int r = 1; r <= SWR->NREACHES; ++r) {
      SWR->REACH(r).QUZFLOW = 0.0;
      SWR->REACH(r).QEXTFLOW = 0.0;
    }
    SWR->IUZFZERO = 1;
  }
  const int d = ITYPE == 1 ? 100000 : 0;
  for (int i = 0; i < N; ++i) {
    const int r = NUMBERS[i] - d;
    if (r >= 1 && r <= SWR->NREACHES) {
      if (ITYPE == 1) SWR->REACH(r).QUZFLOW += static_cast<double>(FLOWS[i]);
      else SWR->REACH(r).QEXTFLOW += static_cast<double>(FLOWS[i]);
    } else if (ITYPE == 1 && NUMBERS[i] > 100000) {
      // Runoff sent past the last reach would be lost without trace.
      swr_listing_warning("WARNING: UZF RUNOFF ROUTED TO ZID1 REACH " + std::to_string(r) +
                          " OUTSIDE 1 TO NREACHES IS NOT ADDED TO ANY REACH");
    }
  }
  SSWR_TIMER_STOP(UZFIN);
}

void GWF2SWR7SOLVE(int KITER, int KPER, int KSTP, int IGRID) {
  SGWF2SWR7SETPTR(IGRID);
  SSWR_TIMER_START(SOLVE);
  if (SWR->NREACHES >= 1 && SWR->NRCHGRP >= 1 && SWR->SOLNSPACE) swr_solve_driver(KITER, KPER, KSTP);
  SSWR_TIMER_STOP(SOLVE);
  // Each solve sees only the inflows handed over since the previous one: the next hand-over
  // starts the slots again from zero. Until then they keep what this solve used, which the
  // budget of the time step books.
  SWR->IUZFZERO = 0;
}

void GWF2SWR7CNVG(int KITER, int IGRID, int& ICNVG, int MXITER) {
  SGWF2SWR7SETPTR(IGRID);
  if (SWR->NREACHES < 1) return;
  SSWR_TIMER_START(CNVG);
  swr_convergence_check(KITER, ICNVG, MXITER);
  SSWR_TIMER_STOP(CNVG);
}
