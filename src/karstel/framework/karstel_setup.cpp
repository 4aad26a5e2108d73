// KARSTEL set-up driver: the package table, the basic-package set-up (which reads the name file
// and the grid inputs), every listed package's set-up in a fixed order, the day clock and the
// observation cells.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
#include "karstel/framework/karstel_packages.h"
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
#include "linkage/qlnk_module.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/sysutil.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {


// The line number is asked from the unit at the moment of the call, so call this before reading
// on. The message goes to the listing file only once that has a unit number.
[[noreturn]] void obs_failure(const std::string& what) {
  const std::string msg = "ERROR READING karstel.obs (LINE " +
                          std::to_string(plat::unit_line_number(qlnk_module::QLNK_OBS_IN_UNIT)) + "): " + what;
  if (karstel_grid_block::ILISTUNIT > 0) plat::wfmt(karstel_grid_block::ILISTUNIT, "(1X,A)", msg);
  USTOPMSG(msg);
}

// Turns the cell numbers of karstel.obs into row, column and layer lists and starts the output
// file for their heads. Without the input file it returns at once and leaves the switch, the count
// and the lists untouched. It needs the grid dimensions, so the basic-package set-up must have
// run.
void read_observation_cells() {
  auto& q = qlnk_module::qlnk_control;
  using karstel_grid_block::NCOL;
  using karstel_grid_block::NLAY;
  using karstel_grid_block::NROW;
  if (!plat::file_exists("karstel.obs")) return;
  if (plat::unit_is_open(qlnk_module::QLNK_LOG_UNIT)) plat::wlist(qlnk_module::QLNK_LOG_UNIT, "     found karstel.obs; reading contents...");
  q.obs_switch = 1;
  q.obs_cell_count = 0;
  // A unit that is already open counts as a failure as well, and the open is then not attempted.
  if (plat::unit_is_open(qlnk_module::QLNK_OBS_IN_UNIT) || plat::open_unit(qlnk_module::QLNK_OBS_IN_UNIT, "karstel.obs", plat::input_options()) != 0)
    USTOPMSG("Cannot open karstel.obs on unit " + std::to_string(qlnk_module::QLNK_OBS_IN_UNIT));
  std::string skip;
  if (plat::read_line(qlnk_module::QLNK_OBS_IN_UNIT, skip) != 0) obs_failure("missing title line");
  int n = 0;
  {
    plat::ListReader rd(qlnk_module::QLNK_OBS_IN_UNIT);
    rd >> n;
    // A negative status is the end of the file and gets its own wording; a positive one is a bad
    // value, described by the reader's message.
    if (rd.iostat() != 0) obs_failure(rd.iostat() < 0 ? "missing cell count" : rd.message());
  }
  // The heading line may be missing when no cells are to follow, so a file that ends after a count
  // of 0 is accepted.
  if (plat::read_line(qlnk_module::QLNK_OBS_IN_UNIT, skip) != 0 && n > 0) obs_failure("missing heading line");
  // A negative count is treated as 0: the lists are empty, yet the output file is still created
  // with its headings.
  const int count = n > 0 ? n : 0;
  // The cells are read before the lists are sized, so that a count larger than the file holds
  // stops at the file's end instead of sizing lists by it.
  std::vector<int> cells, layers;
  for (int i = 1; i <= count; ++i) {
    // Both start at 0, which the range test below refuses, so a value left unset cannot pass as a
    // cell.
    int c = 0, k = 0;
    plat::ListReader rd(qlnk_module::QLNK_OBS_IN_UNIT);
    rd >> c >> k;
    if (rd.iostat() != 0) obs_failure(rd.iostat() < 0 ? "fewer cells than the count" : rd.message());
    // A cell outside the grid is refused here, so that the daily heads never index past it.
    if (c < 1 || c > NCOL * NROW || k < 1 || k > NLAY)
      obs_failure("cell " + std::to_string(c) + " in layer " + std::to_string(k) + " lies outside the grid");
    cells.push_back(c);
    layers.push_back(k);
  }
  q.obs_cell_row.allocate(1, count, 0);
  q.obs_cell_col.allocate(1, count, 0);
  q.obs_cell_lay.allocate(1, count, 0);
  for (int i = 1; i <= count; ++i) {
    const int c = cells[static_cast<std::size_t>(i - 1)];
    // Cells are numbered from 1 along each row, so the division is rounded up. With NCOL = 10,
    // cell 20 gives row 2, column 10, and cell 21 gives row 3, column 1. Without the remainder
    // test, cell 21 would land in row 2, column 11.
    const int row = c / NCOL + (c % NCOL != 0 ? 1 : 0);
    q.obs_cell_row(i) = row;
    q.obs_cell_col(i) = c - (row - 1) * NCOL;
    q.obs_cell_lay(i) = layers[static_cast<std::size_t>(i - 1)];
  }
  // The count stays 0 until the lists are filled, so it never promises entries that are not there.
  q.obs_cell_count = count;
  if (plat::open_unit(qlnk_module::QLNK_OBS_OUT_UNIT, "qlnk_out_qk_gwhead_obs", plat::output_options()) != 0)
    USTOPMSG("Cannot create qlnk_out_qk_gwhead_obs");
  plat::wlist(qlnk_module::QLNK_OBS_OUT_UNIT, "Head values (m) for selected cells");
  plat::wlist(qlnk_module::QLNK_OBS_OUT_UNIT, "cells in same order as in karstel.obs");
  UWRITELIST(qlnk_module::QLNK_OBS_OUT_UNIT);
}

// A model is solved by exactly one of SIP, DE4, PCG and ZKR: with none every time step would end
// unconverged, and with several each would overwrite the outer-iteration limit the others' data
// are sized by. (GMG counts as listed here; its own set-up refuses it.)
void stop_unless_one_solver(std::string_view NAMEFILE) {
  using enum karstel_unit_table::Slot;
  std::string keys;
  int count = 0;
  for (const auto& [slot, key] : {std::pair{SIP, "SIP"}, {DE4, "DE4"}, {PCG, "PCG"}, {ZKR, "ZKR"}}) {
    if (karstel_unit_table::unit(slot) <= 0) continue;
    // The same counter picks the separator and counts the solvers: SIP and PCG together give "SIP,
    // PCG" and a count of 2.
    keys += (count++ == 0 ? "" : ", ") + std::string(key);
  }
  // GMG is not in the loop, so GMG alone passes here, and GMG beside PCG passes too with a count
  // of 1; both are left to GMG's own set-up.
  if (count == 1 || (count == 0 && karstel_unit_table::unit(GMG) > 0)) return;
  const std::string nam(plat::rtrim(NAMEFILE));
  const std::string msg =
      count == 0 ? "No solver is listed in the KARSTEL name file " + nam + "; list one of SIP, DE4, PCG and ZKR"
                 : "Solvers " + keys + " are listed in the KARSTEL name file " + nam + "; list only one of them";
  const int iout = karstel_grid_block::ILISTUNIT;
  if (iout > 0 && plat::unit_is_open(iout)) plat::wfmt(iout, "(1X,A)", msg);
  plat::stop(msg);
}

}  // namespace

// Runs the set-up from the name file to the first day. The basic-package call fills the unit table
// and the grid; after it, a slot with a unit above 0 means that the package is listed, and the
// combinations of packages are checked before their own set-ups run. Errors stop the run instead
// of being returned, so a caller that gets control back has a complete model. The order of the
// calls matters, because later packages are given the units and sizes that earlier ones leave
// behind.
void qlnk_karstel_setup() {
  namespace rr = karstel_run_record;
  using enum karstel_unit_table::Slot;
  using karstel_grid_block::MXITER;
  using karstel_grid_block::NLAY;
  // The name file's types are looked up among these keys, so they must be in place before the
  // basic-package set-up reads it.
  set_package_keys();
  rr::NAMEFILE = "karstel.nam";
  int maxunit = 0;
  if (plat::unit_is_open(plat::KARSTEL_NAMEFILE_UNIT)) USTOPMSG("Unit 0 is in use; cannot read the KARSTEL name file");
  if (plat::open_unit(plat::KARSTEL_NAMEFILE_UNIT, rr::NAMEFILE.str(), plat::input_options()) != 0)
    USTOPMSG("Cannot find the KARSTEL name file karstel.nam");
  // The start time is taken before the inputs are read, so the elapsed time at the end includes
  // the set-up. The UTC offset comes fourth, ahead of the hour, as UELAPSEDTIME expects.
  const plat::DateTime now = plat::wall_clock();
  const int bdt[8] = {now.year, now.month, now.day, now.utc_offset_minutes, now.hour, now.minute, now.second,
                      now.millisecond};
  for (int i = 0; i < 8; ++i) rr::IBDT[i] = bdt[i];
  rr::IGRID = 1;
  rr::NSOL = 1;
  rr::NFAILCONV = 0;
  const int g = rr::IGRID;
  // Slots are passed here rather than unit numbers, which are not known until this call has read
  // the name file.
  GWF2BAS7AR(plat::KARSTEL_NAMEFILE_UNIT, "1.0.5 05/14/2012", DIS, ZONE, MULT, maxunit, g, OC, rr::HEADNG, PVAL, "-ZKR");

  // Each use looks the unit up afresh, so a slot that a set-up changes is seen by the calls after
  // it.
  auto u = [](karstel_unit_table::Slot s) { return karstel_unit_table::unit(s); };
  // This must follow the basic-package set-up; until then the listing unit is still at its
  // starting value.
  const int IOUT = karstel_grid_block::ILISTUNIT;
  if (u(MNW2) > 0 && u(MNW1) > 0) {
    UWRITEFMT(IOUT, "(1X)");
    plat::wfmt(IOUT, "(1X,A)", "MNW1 and MNW2 cannot both be active in the same simulation");
    USTOPMSG(" ");
  }
  // One internal-flow package per model; the upstream-weighting package works only with the
  // Newton solver, whose cell list it is sized by.
  {
    std::string listed;
    int nflow = 0;
    for (const auto& [slot, key] : {std::pair{BCF6, "BCF6"}, {LPF, "LPF"}, {UPW, "UPW"}, {HUF2, "HUF2"}}) {
      // Counts the listed flow packages and collects their keys: BCF6 with LPF gives a count of 2
      // and "BCF6, LPF" in the message.
      if (u(slot) <= 0) continue;
      listed += (nflow++ > 0 ? ", " : "") + std::string(key);
    }
    std::string msg;
    if (nflow > 1) {
      msg = "THE NAME FILE LISTS MORE THAN ONE FLOW PACKAGE (" + listed + "); A MODEL USES ONE OF BCF6, LPF, UPW, HUF2";
    } else if (u(UPW) > 0 && u(ZKR) <= 0) {
      msg = "THE UPW PACKAGE NEEDS THE ZKR SOLVER, WHICH THE NAME FILE DOES NOT LIST";
    }
    if (!msg.empty()) {
      plat::wfmt(IOUT, "(1X,/,1X,A)", msg);
      USTOPMSG(msg);
    }
  }
  stop_on_unbuilt_packages(rr::NAMEFILE.view());
  stop_unless_one_solver(rr::NAMEFILE.view());
  // The interbed packages start from the grid, the cell status and the starting heads.
  if (u(IBS) > 0) GWF2IBS7SETUP(u(IBS), u(SUB), g);
  if (u(SUB) > 0) GWF2SUB7SETUP(u(SUB), g);
  if (u(SWT) > 0) GWF2SWT7SETUP(u(SWT), g);
  if (u(BCF6) > 0) GWF2BCF7AR(u(BCF6), g);
  if (u(LPF) > 0) GWF2LPF7AR(u(LPF), g);
  if (u(HUF2) > 0) GWF2HUF7AR(u(HUF2), u(LVDA), u(KDEP), g);
  // Gives LAYTYP one entry per layer in models without UPW, so that code indexing it by layer
  // finds an array.
  if (u(UPW) <= 0) upw_property_block::LAYTYP.allocate(1, NLAY, 0);
  lmt_link_settings::IALLSTEADY = 0;
  lmt_link_settings::ILINKUNIT = 0;
  lmt_link_settings::ILINKFMT = 7;
  // This solver is set up well ahead of the others because UPW, next, is sized by its cell list;
  // do not swap the two.
  if (u(ZKR) > 0) GWF2ZKR1AR(u(ZKR), MXITER, u(LAK), g);
  if (u(UPW) > 0) GWF2UPW1AR(u(UPW), g);
  if (u(WEL) > 0) GWF2WEL7AR(u(WEL), u(UPW), g);
  if (u(DRN) > 0) GWF2DRN7AR(u(DRN), g);
  if (u(RIV) > 0) GWF2RIV7AR(u(RIV), g);
  if (u(EVT) > 0) {
    GWF2EVT7AR(u(EVT), g);
    // Set for EVT only; the segmented package ETS leaves the switch alone.
    qlnk_module::qlnk_control.evt_switch = 1;
  }
  if (u(GHB) > 0) GWF2GHB7AR(u(GHB), g);
  if (u(RCH) > 0) GWF2RCH7AR(u(RCH), g);
  if (u(FHB) > 0) GWF2FHB7AR(u(FHB), g);
  if (u(RES) > 0) GWF2RES7AR(u(RES), g);
  if (u(STR) > 0) GWF2STR7AR(u(STR), g);
  if (u(CHD) > 0) GWF2CHD7AR(u(CHD), g);
  if (u(HFB6) > 0) GWF2HFB7AR(u(HFB6), g);
  if (u(SFR) > 0) GWF2SFR7AR(u(SFR), u(BCF6), u(LPF), u(HUF2), u(GWT), rr::NSOL, 0, u(UPW), u(UZF), g);
  if (u(SWR) > 0) GWF2SWR7SETUP(u(SWR), u(BCF6), u(LPF), u(HUF2), u(UPW), u(SFR), u(ZKR), g);
  // The set-up writes 0 into its own slot when its input switches the package off.
  if (u(UZF) > 0)
    GWF2UZF1AR(karstel_unit_table::IUNIT(karstel_unit_table::slot_number(UZF)), u(BCF6), u(LPF), u(HUF2), u(ZKR), g);
  // Also runs for streams without lakes, so the lake unit may be 0 here. The UZF unit is looked up
  // after that package's set-up and is 0 if it switched itself off.
  if (u(LAK) > 0 || u(SFR) > 0) GWF2LAK7AR(u(LAK), u(SFR), u(GWT), u(UZF), rr::NSOL, g);
  if (u(GAGE) > 0) GAGE_READ(karstel_unit_table::IUNIT(karstel_unit_table::slot_number(GAGE)), u(SFR), u(LAK), g);
  if (u(ETS) > 0) GWF2ETS7ALP(u(ETS), g);
  if (u(DRT) > 0) GWF2DRT7AR(u(DRT), g);
  if (u(SIP) > 0) SIP7AR(u(SIP), MXITER, g);
  if (u(DE4) > 0) DE47AR(u(DE4), MXITER, g);
  if (u(PCG) > 0) PCG7AR(u(PCG), MXITER, g);
  if (u(GMG) > 0) GMG7AR(u(GMG), MXITER, g);
  if (u(MNW2) > 0) MNW2_READ_OPTIONS(u(MNW2), g);
  if (u(MNWI) > 0) MNWI_READ(u(MNWI), u(MNW2), g);
  // Takes the units of the solvers as well as its own, so it can tell which one is in use.
  if (u(MNW1) > 0) GWF2MNW17AR(u(MNW1), u(SIP), u(DE4), u(ZKR), 0, u(PCG), 0, u(GMG), rr::NAMEFILE.view(), g);
  if (u(HYD) > 0) HYD_READ_BAS(u(HYD), g);
  // The extra hydrograph calls need both HYD and the package they read from, and come after that
  // package's set-up.
  if (u(HYD) > 0 && u(IBS) > 0) HYD_READ_IBS(u(HYD), g);
  if (u(HYD) > 0 && u(SUB) > 0) HYD_READ_SUB(u(HYD), g);
  if (u(HYD) > 0 && u(STR) > 0) HYD_COUNT_STR(u(HYD), g);
  if (u(HYD) > 0 && u(SFR) > 0) HYD_COUNT_SFR(u(HYD), g);
  // Called without a test, unlike the observation calls below, so the routine has to accept a unit
  // of 0.
  OBS2BAS7AR(u(HOB), g);
  if (u(DROB) > 0) OBS2DRN7RP(u(DROB), u(DRN), g);
  if (u(RVOB) > 0) OBS2RIV7AR(u(RVOB), u(RIV), g);
  if (u(GBOB) > 0) OBS2GHB7AR(u(GBOB), u(GHB), g);
  if (u(CHOB) > 0) OBS2CHD7AR(u(CHOB), g);
  // Needed only when UPW and HFB6 are used together, and placed after both set-ups because it
  // works on what they have read.
  if (u(UPW) > 0 && u(HFB6) > 0) GWF2HFB7UPWCOND(g);

  // The day clock: the first call starts stress period 1 with no day of it run yet.
  karstel_day_clock::KPER = 1;
  karstel_day_clock::NDAYSINPER = 0;
  karstel_day_clock::INEWPERIOD = 1;
  karstel_day_clock::KSTP = 0;

  // Comes last: it checks cells against the finished grid and reports errors to the listing file.
  read_observation_cells();
}
