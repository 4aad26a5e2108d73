// KARSTEL daily driver: one simulated day of the coupled groundwater model. A new stress period
// is read when one is due, the day is split into time steps whose lengths add up to the day,
// and each step is advanced, solved by outer iterations, budgeted and written out.
#include <cmath>
#include <string>
#include <vector>

#include "control/time_module.h"
#include "karstel/boundary/gwf2chd7.h"
#include "karstel/boundary/gwf2drn7.h"
#include "karstel/boundary/gwf2drt7.h"
#include "karstel/boundary/gwf2ets7.h"
#include "karstel/boundary/gwf2evt7.h"
#include "karstel/boundary/gwf2fhb7.h"
#include "karstel/boundary/gwf2ghb7.h"
#include "karstel/boundary/gwf2hfb7.h"
#include "karstel/boundary/gwf2rch7.h"
#include "karstel/boundary/gwf2res7.h"
#include "karstel/boundary/gwf2riv7.h"
#include "karstel/boundary/gwf2str7.h"
#include "karstel/boundary/gwf2wel7.h"
#include "karstel/flow/gwf2bcf7.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_day_clock.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_day_steps.h"
#include "karstel/framework/qlnk_karstel.h"
#include "karstel/framework/utl7.h"
#include "karstel/huf/gwf2huf7.h"
#include "karstel/lak/gwf2lak7.h"
#include "karstel/mnw/gwf2mnw17.h"
#include "karstel/mnw/gwf2mnw27.h"
#include "karstel/observations/gage.h"
#include "karstel/observations/hydmod.h"
#include "karstel/observations/lmt7.h"
#include "karstel/observations/obs2bas7.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/solvers/de47.h"
#include "karstel/solvers/gmg7.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "karstel/solvers/pcg7.h"
#include "karstel/solvers/sip7.h"
#include "karstel/subsidence/gwf2ibs7.h"
#include "karstel/subsidence/gwf2sub7.h"
#include "karstel/subsidence/gwf2swt7.h"
#include "karstel/swr/gwf2swr7.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_steps.h"
#include "linkage/qlnk_module.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
namespace dc = karstel_day_clock;

using enum karstel_unit_table::Slot;

int u(karstel_unit_table::Slot s) { return karstel_unit_table::unit(s); }

void stress_period_start(int g) {
  const int KPER = dc::KPER;
  if (KPER > gb::NPER) {
    plat::wfmt(gb::ILISTUNIT,
               "(1X,/,1X,'THE SIMULATION NEEDS STRESS PERIOD',I6,', BUT THE DISCRETIZATION FILE DEFINES ONLY',I6)",
               KPER, gb::NPER);
    // The stop repeats the listing's reason with the discretization file and the day.
    const int dis = u(DIS);
    const std::string file = dis > 0 ? plat::unit_file_name(dis) : std::string("the discretization file");
    const auto& t = time_module::sim_time;
    USTOPMSG("KARSTEL has no stress period for this day (day " + std::to_string(t.jday) + " of " +
             std::to_string(t.yr) + "): the simulation needs stress period " + std::to_string(KPER) + ", but \"" +
             file + "\" defines only " + std::to_string(gb::NPER) + " (see the KARSTEL listing file)");
  }
  dc::KSTP = 0;
  if (u(UPW) > 0) GWF2UPW1SATUPD(1, g);
  GWF2BAS7PERIODSTART(KPER, g);
  if (u(IBS) > 0) GWF2IBS7PERIODSTART(KPER, g);
  if (u(SUB) > 0) GWF2SUB7PERIODSTART(KPER, g);
  if (u(SWT) > 0) GWF2SWT7PERIODSTART(KPER, g);
  if (u(WEL) > 0) {
    GWF2WEL7RP(u(WEL), g);
    qlnk_module::qlnk_control.wel_file_well_count = karstel_boundary_lists::WELLIST.NACT;
  }
  if (u(DRN) > 0) GWF2DRN7RP(u(DRN), g);
  if (u(RIV) > 0) GWF2RIV7RP(u(RIV), g);
  if (u(EVT) > 0) GWF2EVT7RPSS(u(EVT), g);
  if (u(GHB) > 0) GWF2GHB7RP(u(GHB), g);
  if (u(RCH) > 0) GWF2RCH7RPLL(u(RCH), g);
  if (u(RES) > 0 && qlnk_module::qlnk_control.resv_switch == 0) GWF2RES7RP(u(RES), g);
  if (u(STR) > 0) GWF2STR7RP(u(STR), g);
  if (u(HYD) > 0 && u(STR) > 0) HYD_PREP_STR(u(HYD), KPER, g);
  if (u(CHD) > 0) GWF2CHD7RP(u(CHD), g);
  if (u(SFR) > 0) GWF2SFR7RP(u(SFR), u(GWT), u(LAK), KPER, dc::KSTP, 0, 0, u(BCF6), u(LPF), u(HUF2), u(UPW), u(UZF), g);
  if (u(HYD) > 0 && u(SFR) > 0) HYD_PREP_SFR(u(HYD), KPER, g);
  if (u(UZF) > 0) GWF2UZF1RP(u(UZF), KPER, u(SFR), g);
  if (u(LAK) > 0) GWF2LAK7RP(u(LAK), u(BCF6), u(GWT), u(LPF), u(HUF2), u(SFR), u(UZF), u(UPW), KPER, 0, 0, g);
  if (u(GAGE) > 0 && KPER == 1) GAGE_WRITE_HEADERS(u(GWT), u(LAK), u(UZF), 0, g);
  if (u(ETS) > 0) GWF2ETS7RPSS(u(ETS), g);
  if (u(DRT) > 0) GWF2DRT7RP(u(DRT), g);
  if (u(MNW2) > 0) MNW2_READ_STRESS(u(MNW2), KPER, u(SIP), u(DE4), 0, u(PCG), u(GWT), u(ZKR), g);
  if (u(MNWI) > 0 && KPER == 1) MNWI_PREP_SITES(u(MNWI), 0, g);
  if (u(MNW1) > 0) GWF2MNW17RP(u(MNW1), u(BCF6), u(LPF), u(HUF2), u(UPW), KPER, g);
  if (u(SWR) > 0) GWF2SWR7READPERIOD(u(SWR), KPER, g);
}

// Loads the properties MNW2 needs from the first flow package present; false when none is.
bool mnw2_props(int KPER, int g) {
  if (u(BCF6) > 0) MNW2_PROPS_BCF(KPER, g);
  else if (u(LPF) > 0) MNW2_PROPS_LPF(KPER, g);
  else if (u(HUF2) > 0) MNW2_PROPS_HUF(KPER, g);
  else if (u(UPW) > 0) MNW2_PROPS_UPW(KPER, g);
  else return false;
  return true;
}

void advance(int KPER, int KSTP, int g) {
  if (u(UPW) > 0) GWF2UPW1SATUPD(1, g);
  GWF2BAS7ADVANCE(KPER, KSTP, g);
  if (u(UPW) > 0) GWF2UPW1AD(g);
  if (u(CHD) > 0) GWF2CHD7AD(KPER, g);
  if (u(BCF6) > 0) GWF2BCF7AD(KPER, g);
  if (res_in_use()) GWF2RES7AD(KSTP, KPER, g);
  if (u(LPF) > 0) GWF2LPF7AD(KPER, g);
  if (u(HUF2) > 0) GWF2HUF7AD(KPER, g);
  if (u(FHB) > 0) GWF2FHB7AD(g);
  if (u(LAK) > 0) GWF2LAK7AD(KPER, KSTP, u(GWT), g);
  if (u(SFR) > 0 && sfr_stream_network::NTABFIL > 0) GWF2SFR7TABINFLOW(u(LAK));
  if (u(MNW2) > 0) {
    if (!mnw2_props(KPER, g)) {
      plat::write_line(gb::ILISTUNIT, "");
      UWRITEFMT(gb::ILISTUNIT,
                 "(1X,'***ERROR: MNW2 PACKAGE DOES NOT SUPPORT',/,1X,'SELECTED FLOW PACKAGE',/,1X,'(MNW2 DOES FULLY "
                 "SUPPORT BCF, LPF, HUF, AND UPW PACKAGES)',/,1X,'-- STOP EXECUTION')");
      USTOPMSG("MNW2 error-flow package");
    }
    MNW2_ADVANCE(KSTP, KPER, u(UPW), g);
  }
  if (u(MNW1) > 0) GWF2MNW17AD(u(BCF6), u(LPF), u(HUF2), u(UPW), g);
  if (u(SWR) > 0) GWF2SWR7ADVANCE(KPER, g, u(SUB));
}

// Runs a package's formulate or budget, bracketed by the lake switch for option 3.
template <class F>
void with_lake_switch(int option, int g, F f) {
  const bool sw = u(LAK) > 0 && option == 3;
  if (sw) GWF2LAK7SWITCH(0, g);
  f();
  if (sw) GWF2LAK7SWITCH(1, g);
}

void formulate(int ITEROUT, int KPER, int KSTP, int g) {
  if (u(UPW) > 0) GWF2UPW1SATUPD(2, g);
  GWF2BAS7FORMULATE(g);
  if (u(BCF6) > 0) GWF2BCF7FORMULATE(ITEROUT, KSTP, KPER, g);
  if (u(UPW) > 0) GWF2UPW1FORMULATE(ITEROUT, KSTP, KPER, g);
  if (u(LPF) > 0) GWF2LPF7FORMULATE(ITEROUT, KSTP, KPER, g);
  if (u(HUF2) > 0) GWF2HUF7FORM(ITEROUT, KSTP, KPER, u(LVDA), g);
  if (u(UPW) == 0 && u(HFB6) > 0) GWF2HFB7FORMULATE(g);
  if (u(WEL) > 0) GWF2WEL7FORMULATE(u(ZKR), g);
  if (u(DRN) > 0) GWF2DRN7FORMULATE(g);
  if (u(RIV) > 0) GWF2RIV7FORMULATE(g);
  if (u(EVT) > 0) with_lake_switch(karstel_areal_stress_arrays::NEVTOP, g, [&] { GWF2EVT7FORMULATE(g); });
  if (u(GHB) > 0) GWF2GHB7FORMULATE(g);
  if (u(RCH) > 0) with_lake_switch(karstel_areal_stress_arrays::NRCHOP, g, [&] { GWF2RCH7FORMULATE(g); });
  if (u(FHB) > 0) GWF2FHB7FORMULATE(g);
  if (res_in_use()) GWF2RES7FORMULATE(g);
  if (u(STR) > 0) GWF2STR7FORMULATE(g);
  if (u(IBS) > 0) GWF2IBS7FORMULATE(KPER, g);
  if (u(ETS) > 0) GWF2ETS7FORMULATE(g);
  if (u(DRT) > 0) GWF2DRT7FORMULATE(g);
  if (u(UZF) > 0) GWF2UZF1FM(KPER, KSTP, ITEROUT, u(SFR), u(LAK), u(ZKR), u(SWR), g);
  if (u(SFR) > 0) GWF2SFR7FORM(ITEROUT, KPER, KSTP, u(LAK), u(ZKR), u(RCH), u(UZF), g);
  if (u(LAK) > 0) GWF2LAK7FORM(ITEROUT, KPER, KSTP, u(SFR), u(UZF), g);
  if (u(MNW2) > 0) {
    mnw2_props(KPER, g);
    MNW2_FORMULATE(ITEROUT, u(UPW), KSTP, KPER, g);
  }
  if (u(MNW1) > 0) GWF2MNW17FORM(ITEROUT, u(BCF6), u(LPF), u(HUF2), u(UPW), g);
  if (u(SUB) > 0) GWF2SUB7FORMULATE(KPER, ITEROUT, u(SIP), g);
  if (u(SWT) > 0) GWF2SWT7FORMULATE(KPER, g);
  if (u(SWR) > 0) GWF2SWR7SOLVE(ITEROUT, KPER, KSTP, g);
}

// A classic solve that failed has written its reason to the listing file; the run ends there.
[[noreturn]] void solver_failure_stop(const char* solver) {
  USTOPMSG(std::string("KARSTEL ") + solver + " SOLVER FAILED; SEE THE LISTING FILE " +
           plat::unit_file_name(gb::ILISTUNIT));
}

// Every listed solver in turn, each starting from the heads the one before it left; the flag of
// the last one stands. (Set-up lets one solver through.)
void solve(int ITEROUT, int& ICONVERGED, int KPER, int KSTP, int g) {
  int SOLVER_ERROR_FLAG = 0;
  if (u(SIP) > 0) {
    SIP7SETPTR(g);
    SIP7SOLVE(ITEROUT, ICONVERGED, KSTP, KPER, SOLVER_ERROR_FLAG, g);
    if (SOLVER_ERROR_FLAG == 1) solver_failure_stop("SIP");
  }
  if (u(DE4) > 0) {
    DE47SETPTR(g);
    DE47SOLVE(ITEROUT, ICONVERGED, KSTP, KPER, SOLVER_ERROR_FLAG, g);
    if (SOLVER_ERROR_FLAG == 1) solver_failure_stop("DE4");
  }
  if (u(PCG) > 0) {
    SPCG7SETPTRS(g);
    PCG7AP(ITEROUT, ICONVERGED, KSTP, KPER, SOLVER_ERROR_FLAG, g);
    if (SOLVER_ERROR_FLAG == 1) solver_failure_stop("PCG");
  }
  if (u(GMG) > 0) {
    GMG7SETPTR(g);
    GMG7SOLVE();
  }
  if (u(ZKR) > 0) GWF2ZKR1SOLVE(ITEROUT, ICONVERGED, KSTP, KPER, gb::MXITER, u(LAK), g);
}

// Outer iterations of a time step: every package formulates, then the solver solves, until the
// solver reports convergence or the count reaches MXITER. The count is the outer-iteration
// number, or the Newton solver's own count of its solving iterations when that solver is listed.
// No iteration runs when MXITER is below 1.
void outer_iterations(int KPER, int KSTP, int& ICONVERGED, int g) {
  if (gb::MXITER <= 0) return;
  for (int ITEROUT = 1;; ++ITEROUT) {
    formulate(ITEROUT, KPER, KSTP, g);
    solve(ITEROUT, ICONVERGED, KPER, KSTP, g);
    const int count = u(ZKR) > 0 ? zkr_solver_block::NOUTIT : ITEROUT;
    if (u(SWR) > 0) GWF2SWR7CNVG(ITEROUT, g, ICONVERGED, gb::MXITER);
    if (ICONVERGED == 1 || count >= gb::MXITER) return;
  }
}

void budgets(int KPER, int KSTP, int g) {
  const int nc = gb::NCOL, nr = gb::NROW, nl = gb::NLAY;
  if (u(BCF6) > 0) {
    GWF2BCF7BUDGETSTOR(KSTP, KPER, g);
    GWF2BCF7BUDGETCH(KSTP, KPER, g);
    for (int f = 1; f <= 3; ++f) GWF2BCF7BUDGETFLOW(KSTP, KPER, f, 0, 1, nc, 1, nr, 1, nl, g);
  }
  if (u(LPF) > 0) {
    GWF2LPF7BUDGETSTOR(KSTP, KPER, g);
    GWF2LPF7BUDGETCH(KSTP, KPER, g);
    for (int f = 1; f <= 3; ++f) GWF2LPF7BUDGETFLOW(KSTP, KPER, f, 0, 1, nc, 1, nr, 1, nl, g);
  }
  if (u(UPW) > 0) {
    GWF2UPW1BUDGETSTOR(KSTP, KPER, g);
    GWF2UPW1BUDGETCH(KSTP, KPER, g);
    for (int f = 1; f <= 3; ++f) GWF2UPW1BUDGETFLOW(KSTP, KPER, f, 0, 1, nc, 1, nr, 1, nl, g);
  }
  if (u(HUF2) > 0) {
    GWF2HUF7BUDSTOR(KSTP, KPER, g);
    GWF2HUF7BUDCHD(KSTP, KPER, u(LVDA), g);
    for (int f = 1; f <= 3; ++f) GWF2HUF7BUDFACE(KSTP, KPER, f, 0, 1, nc, 1, nr, 1, nl, u(LVDA), g);
  }
  if (u(WEL) > 0) GWF2WEL7BUDGET(KSTP, KPER, u(ZKR), g);
  if (u(DRN) > 0) GWF2DRN7BUDGET(KSTP, KPER, g);
  if (u(RIV) > 0) GWF2RIV7BUDGET(KSTP, KPER, g);
  if (u(EVT) > 0) with_lake_switch(karstel_areal_stress_arrays::NEVTOP, g, [&] { GWF2EVT7BUDGET(KSTP, KPER, g); });
  if (u(GHB) > 0) GWF2GHB7BUDGET(KSTP, KPER, g);
  if (u(RCH) > 0) with_lake_switch(karstel_areal_stress_arrays::NRCHOP, g, [&] { GWF2RCH7BUDGET(KSTP, KPER, g); });
  if (u(FHB) > 0) GWF2FHB7BUDGET(KSTP, KPER, g);
  if (res_in_use()) GWF2RES7BUDGET(KSTP, KPER, g);
  if (u(STR) > 0) GWF2STR7BUDGET(KSTP, KPER, g);
  if (u(IBS) > 0) GWF2IBS7BUDGET(KSTP, KPER, g);
  if (u(ETS) > 0) GWF2ETS7BUDGET(KSTP, KPER, g);
  if (u(DRT) > 0) GWF2DRT7BUDGET(KSTP, KPER, g);
  if (u(SFR) > 0) GWF2SFR7BUDGET(KSTP, KPER, u(GWT), u(LAK), u(GAGE), u(UZF), 0, u(RCH), g);
  if (u(UZF) > 0) GWF2UZF1BD(KSTP, KPER, u(LAK), u(SFR), g);
  if (u(LAK) > 0) GWF2LAK7BUDGET(KSTP, KPER, u(GWT), u(GAGE), u(SFR), u(UZF), 0, g);
  if (u(MNW2) > 0) MNW2_BUDGET(KSTP, KPER, u(UPW), g);
  if (u(MNW1) > 0) GWF2MNW17BUDGET(gb::NTSTEPS(KPER), KSTP, KPER, g);
  if (u(SUB) > 0) GWF2SUB7BUDGET(KSTP, KPER, g);
  if (u(SWT) > 0) GWF2SWT7BUDGET(KSTP, KPER, g);
  if (u(SWR) > 0) GWF2SWR7BUDGET(KSTP, KPER, g);
}

void flow_link(int KPER, int KSTP, int g) {
  namespace lm = lmt_link_settings;
  const int f = lm::ILINKFMT, s = lm::IALLSTEADY, n = lm::ILINKUNIT, IOUT = gb::ILISTUNIT;
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(1X,'SAVING SATURATED THICKNESS AND FLOW TERMS ON UNIT',I5,' FOR VELTRA')", n);
  plat::wfmt(IOUT, "(1X,'BY THE LINK-VELTRA PACKAGE V7',' AT TIME STEP',I5,', STRESS PERIOD',I5)", KSTP, KPER);
  plat::write_line(IOUT, "");
  if (u(UZF) > 0) LMT_WRITE_UZF(f, s, n, KSTP, KPER, g);
  if (u(BCF6) > 0) LMT_WRITE_BCF(f, s, n, KSTP, KPER, g);
  if (u(LPF) > 0) LMT_WRITE_LPF(f, s, n, KSTP, KPER, g);
  if (u(UPW) > 0) LMT_WRITE_UPW(f, s, n, KSTP, KPER, g);
  if (u(HUF2) > 0) LMT_WRITE_HUF(f, s, n, KSTP, KPER, u(LVDA), g);
  if (u(WEL) > 0) LMT_WRITE_WEL(u(UPW), f, n, KSTP, KPER, g);
  if (u(DRN) > 0) LMT_WRITE_DRN(f, n, KSTP, KPER, g);
  if (u(RCH) > 0) LMT_WRITE_RCH(f, n, KSTP, KPER, g);
  if (u(EVT) > 0) LMT_WRITE_EVT(f, n, KSTP, KPER, g);
  if (u(ETS) > 0) LMT_WRITE_ETS(f, n, KSTP, KPER, g);
  if (u(UZF) > 0) LMT_WRITE_UZF_ET(f, s, n, KSTP, KPER, g);
  if (u(RIV) > 0) LMT_WRITE_RIV(f, n, KSTP, KPER, g);
  if (u(GHB) > 0) LMT_WRITE_GHB(f, n, KSTP, KPER, g);
  if (u(STR) > 0) LMT_WRITE_STR(f, n, KSTP, KPER, g);
  if (res_in_use()) LMT_WRITE_RES(f, n, KSTP, KPER, g);
  if (u(FHB) > 0) LMT_WRITE_FHB(f, n, KSTP, KPER, g);
  if (u(MNW1) > 0) LMT_WRITE_MNW1(f, n, KSTP, KPER, g);
  if (u(MNW2) > 0) LMT_WRITE_MNW2(f, n, KSTP, KPER, g);
  if (u(DRT) > 0) LMT_WRITE_DRT(f, n, KSTP, KPER, g);
}

void after_step_outputs(int KPER, int KSTP, int ICONVERGED, float& BUDPCT, int g) {
  if (u(ZKR) > 0) GWF2ZKR1DRYHEAD();
  OBS2BAS7SE(u(HOB), g);
  if (u(DROB) > 0) OBS2DRN7SE(g);
  if (u(RVOB) > 0) OBS2RIV7SE(g);
  if (u(GBOB) > 0) OBS2GHB7SE(g);
  if (u(STREAM_OBS) > 0) OBS2STR7SE(g);
  if (u(CHOB) > 0) OBS2CHD7SE(KPER, g);
  if (u(HYD) > 0) {
    HYD_STORE_BAS(1, g);
    if (u(IBS) > 0) HYD_STORE_IBS(1, g);
    if (u(SUB) > 0) HYD_STORE_SUB(1, g);
    if (u(STR) > 0) HYD_STORE_STR(1, g);
    if (u(SFR) > 0) HYD_STORE_SFR(1, g);
  }
  GWF2BAS7OUTPUT(KSTP, KPER, ICONVERGED, 1, g, BUDPCT);
  if (u(IBS) > 0) GWF2IBS7OUTPUT(KSTP, KPER, u(IBS), g);
  if (u(HUF2) > 0 && (huf_unit_properties::HUFHDSUNIT != 0 || huf_unit_properties::IOHUFFLWS != 0))
    GWF2HUF7OUT(KSTP, KPER, ICONVERGED, 1, g);
  if (u(MNWI) > 0) MNWI_WRITE(gb::NTSTEPS(KPER), KSTP, KPER, g);
  if (u(SUB) > 0) GWF2SUB7OUTPUT(KSTP, KPER, u(SUB), g);
  if (u(SWT) > 0) GWF2SWT7OUTPUT(KSTP, KPER, g);
  if (u(HYD) > 0) HYD_WRITE(KSTP, KPER, g);
  // The dry-cell head was for this step's outputs; the step's final heads go on.
  if (u(ZKR) > 0) GWF2ZKR1RESTOREHEADS();
}

// The file of the solver whose convergence flag stands: the last listed one solves last.
std::string solver_settings_file() {
  for (const auto solver : {ZKR, GMG, PCG, DE4, SIP})
    if (u(solver) > 0) return plat::unit_file_name(u(solver));
  return "the solver file";
}

// "day 45 of 2023 (2/14/2023)"
std::string karstel_day_text() {
  const auto& t = time_module::sim_time;
  return "day " + std::to_string(t.jday) + " of " + std::to_string(t.yr) + " (" + std::to_string(t.mon) + "/" +
         std::to_string(t.day) + "/" + std::to_string(t.yr) + ")";
}

// The step that must converge and did not: the stop names the step, the day and the file of
// the solver settings that failed (the stop would otherwise write no further text).
[[noreturn]] void convergence_stop(int KSTP, int KPER) {
  plat::wlist(plat::CONSOLE, "FAILED TO MEET SOLVER CONVERGENCE CRITERIA");
  const std::string reason = "KARSTEL time step " + std::to_string(KSTP) + " of stress period " +
                             std::to_string(KPER) + " on " + karstel_day_text() +
                             " did not meet the convergence criteria of the solver settings in \"" +
                             solver_settings_file() + "\"; the run stops (see \"" +
                             plat::unit_file_name(gb::ILISTUNIT) + "\")";
  // With transport on, its closing output comes first; the stop names the step all the same.
  if (kv4n_module::kv4n_control.active == 1) KV4N_END_RUN(reason);
  plat::stop(reason);
}

}  // namespace

void URESTARTHEAD(int IOUT) {
  const char* caption = "            RESTART HEAD";
  if (gb::IXSECTION != 0) {
    UREAD2DREAL(array_view(gb::STRT), caption, gb::NLAY, gb::NCOL, -1, gb::IRSTUNIT, IOUT);
  } else {
    for (int k = 1; k <= gb::NLAY; ++k)
      UREAD2DREAL(layer_view(gb::STRT, k), caption, gb::NROW, gb::NCOL, k, gb::IRSTUNIT, IOUT);
  }
  for (int k = 1; k <= gb::NLAY; ++k)
    for (int i = 1; i <= gb::NROW; ++i)
      for (int j = 1; j <= gb::NCOL; ++j)
        gb::HNEW(j, i, k) =
            gb::IBOUND(j, i, k) == 0 ? static_cast<double>(gb::HNOFLO) : static_cast<double>(gb::STRT(j, i, k));
  // The upstream-weighting package starts each step from the Newton solver's saved heads, which
  // still hold the set-up's starting heads here: the restart heads replace them too.
  if (zkr_solver_block::HSAVED.allocated())
    for (int k = 1; k <= gb::NLAY; ++k)
      for (int i = 1; i <= gb::NROW; ++i)
        for (int j = 1; j <= gb::NCOL; ++j) zkr_solver_block::HSAVED(j, i, k) = gb::HNEW(j, i, k);
}

int karstel_day_step_count(float& first_length) {
  // The period's step length decides how many steps the day needs; their lengths follow the
  // period's multiplier and add up to the day (or to a shorter period).
  const int KPER = dc::KPER;
  const float perlen = gb::PERLEN(KPER);
  const float tsmult = gb::TSMULT(KPER);
  const float dper = perlen / static_cast<float>(gb::NTSTEPS(KPER));
  const float m = std::fmin(perlen, static_cast<float>(dc::NDAYSPERCALL));
  int ndaysteps = 1;
  first_length = m;
  if (dper < m) {
    ndaysteps = static_cast<int>(std::lround(m / dper));
    if (ndaysteps < 1) ndaysteps = 1;
    if (tsmult == 1.0f) {
      first_length = m / static_cast<float>(ndaysteps);
    } else {
      float pw = 1.0f;
      for (int n = 0; n < ndaysteps; ++n) pw *= tsmult;
      first_length = ((1.0f - tsmult) * m) / (1.0f - pw);
    }
  }
  return ndaysteps;
}

void karstel_stress_period_start() { stress_period_start(karstel_run_record::IGRID); }

void karstel_time_step(int idaystep, int ndaysteps, float first_length) {
  const int g = karstel_run_record::IGRID;
  const bool kv4n = kv4n_module::kv4n_control.active == 1;
  const int KPER = dc::KPER;
  const float perlen = gb::PERLEN(KPER);
  const float tsmult = gb::TSMULT(KPER);
  if (kv4n) ++kv4n_module::kv4n_control.KSTP;
  ++dc::KSTP;
  const int KSTP = dc::KSTP;
  // A step that no iteration solves is not converged, whatever the step before it was.
  int ICONVERGED = 0;
  // The advance lengthens DELT by the multiplier at every step but a period's first; the day's
  // first step is set so that it comes out at its own length.
  if (idaystep == 1) gb::DELT = KSTP == 1 ? first_length : first_length / tsmult;
  if (gb::IRESTART == 1 && KPER == gb::IRSTPER && KSTP == gb::IRSTSTEP) URESTARTHEAD(gb::ILISTUNIT);
  advance(KPER, KSTP, g);
  kv4n_module::kv4n_control.DELT = gb::DELT;

  const bool restart_pass =
      gb::IRESTART > 0 && (KPER < gb::IRSTPER || (KPER == gb::IRSTPER && KSTP < gb::IRSTSTEP));
  if (restart_pass) {
    UPRINTMSG("SKIPPING STEP TO RESTART", " ", gb::ILISTUNIT);
    plat::wfmt(plat::CONSOLE, "(A,I5,4X,A,I5)", "Skipping:  Stress period: ", KPER, "Time step: ", KSTP);
  } else {
    UPRINTMSG("SOLVING FOR HEAD", " ", gb::ILISTUNIT);
  }
  if (u(ZKR) > 0) zkr_solver_block::NOUTIT = 0;
  if (restart_pass) return;
  outer_iterations(KPER, KSTP, ICONVERGED, g);
  if (u(UPW) > 0) GWF2UPW1SATUPD(2, g);
  dc::IPERIODEND =
      idaystep == ndaysteps && static_cast<float>(dc::NDAYSINPER + dc::NDAYSPERCALL) >= perlen ? 1 : 0;
  GWF2BAS7OCSTEP(KSTP, KPER, ICONVERGED, u(OC), g);
  karstel_budget_table::NBUDNEXT = 1;
  budgets(KPER, KSTP, g);
  if (kv4n) flow_link(KPER, KSTP, g);
  float BUDPCT = 1.0e30f;
  after_step_outputs(KPER, KSTP, ICONVERGED, BUDPCT, g);
  dc::IPERIODEND = 0;
  if (ICONVERGED == 0) {
    if (u(ZKR) > 0) {
      // CONTINUE carries an unconverged step on within the day; the day's last step must
      // converge, since its heads go to the watershed.
      if (zkr_solver_block::ICONTINUE == 0 || idaystep == ndaysteps) convergence_stop(KSTP, KPER);
    } else {
      UWRITEFMT(gb::ILISTUNIT, "(1X,'FAILURE TO MEET SOLVER CONVERGENCE CRITERIA')");
      plat::wfmt(gb::ILISTUNIT, "(1X,'BUDGET PERCENT DISCREPANCY IS',F10.4)", BUDPCT);
      if (std::fabs(BUDPCT) > gb::STOPERR) {
        plat::wlist(gb::ILISTUNIT, "STOPPING SIMULATION");
        convergence_stop(KSTP, KPER);
      }
      plat::wlist(gb::ILISTUNIT, "CONTINUING EXECUTION");
    }
    ++karstel_run_record::NFAILCONV;
    // The step's heads go on to the next step and the watershed: "diagnostics.out" names the
    // first steps that did not converge, and the end of the run counts them all on the console.
    constexpr int listed_most = 10;
    if (karstel_run_record::NFAILCONV <= listed_most) {
      plat::note(
          plat::NoteEffect::informs,
          "KARSTEL time step " + std::to_string(KSTP) + " of stress period " + std::to_string(KPER) + " on " +
              karstel_day_text() + " did not meet the convergence criteria of the solver settings in \"" +
              solver_settings_file() + "\"; its heads are used as they are (see \"" +
              plat::unit_file_name(gb::ILISTUNIT) + "\")" +
              (karstel_run_record::NFAILCONV == listed_most ? "; further such steps are counted, not listed" : ""));
    }
  }
}

void karstel_day_clock_advance() {
  dc::NDAYSINPER += dc::NDAYSPERCALL;
  if (static_cast<float>(dc::NDAYSINPER) >= gb::PERLEN(dc::KPER)) {
    dc::KPER = dc::KPER + 1;
    kv4n_module::kv4n_control.KPER = dc::KPER;
    dc::INEWPERIOD = 1;
    dc::NDAYSINPER = 0;
  } else {
    dc::INEWPERIOD = 0;
  }
}
