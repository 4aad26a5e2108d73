// KARSTEL set-up driver: the package table, the basic-package set-up (which reads the name file
// and the grid inputs), every listed package's set-up in a fixed order, the day clock and the
// observation cells.
#include <string>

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
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "linkage/qlnk_cell_leach.h"
#include "linkage/qlnk_module.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/sysutil.h"
#include "platform/units.h"

namespace {

constexpr int NAMEFILE_UNIT = 0;

void set_keys() {
  static const char* keys[64] = {nullptr, "BCF6", "WEL ", "DRN ", "RIV ", "EVT ", "    ", "GHB ", "RCH ", "SIP ",
                                 "DE4 ",  "    ", "OC  ", "PCG ", "lmg ", "gwt ", "FHB ", "RES ", "STR ", "IBS ",
                                 "CHD ",  "HFB6", "LAK ", "LPF ", "DIS ", "    ", "PVAL", "    ", "HOB ", "    ",
                                 "    ",  "ZONE", "MULT", "DROB", "RVOB", "GBOB", "    ", "HUF2", "CHOB", "ETS ",
                                 "DRT ",  "    ", "GMG ", "HYD ", "SFR ", "    ", "GAGE", "LVDA", "    ", "LMT6",
                                 "MNW2",  "MNWI", "MNW1", "KDEP", "SUB ", "UZF ", "gwm ", "SWT ", "cfp ", "PCGN",
                                 "    ",  "FMP ", "UPW ", "ZKR "};
  auto& cunit = karstel_unit_table::CUNIT;
  cunit.allocate(1, karstel_unit_table::NIUNIT);
  for (int i = 1; i <= 63; ++i) cunit(i) = keys[i];
}

[[noreturn]] void obs_failure(const std::string& what) {
  const std::string msg = "ERROR READING karstel.obs (LINE " +
                          std::to_string(plat::unit_line_number(qlnk_module::QLNK_OBS_IN_UNIT)) + "): " + what;
  if (karstel_grid_block::ILISTUNIT > 0) plat::wfmt(karstel_grid_block::ILISTUNIT, "(1X,A)", msg);
  USTOPMSG(msg);
}

void read_observation_cells() {
  auto& q = qlnk_module::qlnk_control;
  using karstel_grid_block::NCOL;
  using karstel_grid_block::NLAY;
  using karstel_grid_block::NROW;
  if (!plat::file_exists("karstel.obs")) return;
  if (plat::unit_is_open(qlnk_module::QLNK_LOG_UNIT)) plat::wlist(qlnk_module::QLNK_LOG_UNIT, "     found karstel.obs; reading contents...");
  q.obs_switch = 1;
  q.obs_cell_count = 0;
  if (plat::unit_is_open(qlnk_module::QLNK_OBS_IN_UNIT) || plat::open_unit(qlnk_module::QLNK_OBS_IN_UNIT, "karstel.obs", plat::input_options()) != 0)
    USTOPMSG("Cannot open karstel.obs on unit " + std::to_string(qlnk_module::QLNK_OBS_IN_UNIT));
  std::string skip;
  if (plat::read_line(qlnk_module::QLNK_OBS_IN_UNIT, skip) != 0) obs_failure("missing title line");
  int n = 0;
  {
    plat::ListReader rd(qlnk_module::QLNK_OBS_IN_UNIT);
    rd >> n;
    if (rd.iostat() != 0) obs_failure(rd.iostat() < 0 ? "missing cell count" : rd.message());
  }
  if (plat::read_line(qlnk_module::QLNK_OBS_IN_UNIT, skip) != 0 && n > 0) obs_failure("missing heading line");
  const int count = n > 0 ? n : 0;
  q.obs_cell_row.allocate(1, count, 0);
  q.obs_cell_col.allocate(1, count, 0);
  q.obs_cell_lay.allocate(1, count, 0);
  for (int i = 1; i <= count; ++i) {
    int c = 0, k = 0;
    plat::ListReader rd(qlnk_module::QLNK_OBS_IN_UNIT);
    rd >> c >> k;
    if (rd.iostat() != 0) obs_failure(rd.iostat() < 0 ? "fewer cells than the count" : rd.message());
    // A cell outside the grid is refused here, so that the daily heads never index past it.
    if (c < 1 || c > NCOL * NROW || k < 1 || k > NLAY)
      obs_failure("cell " + std::to_string(c) + " in layer " + std::to_string(k) + " lies outside the grid");
    const int row = c / NCOL + (c % NCOL != 0 ? 1 : 0);
    q.obs_cell_row(i) = row;
    q.obs_cell_col(i) = c - (row - 1) * NCOL;
    q.obs_cell_lay(i) = k;
  }
  q.obs_cell_count = count;
  if (plat::open_unit(qlnk_module::QLNK_OBS_OUT_UNIT, "qlnk_out_qk_gwhead_obs", plat::output_options()) != 0)
    USTOPMSG("Cannot create qlnk_out_qk_gwhead_obs");
  plat::wlist(qlnk_module::QLNK_OBS_OUT_UNIT, "Head values (m) for selected cells");
  plat::wlist(qlnk_module::QLNK_OBS_OUT_UNIT, "cells in same order as in karstel.obs");
  UWRITELIST(qlnk_module::QLNK_OBS_OUT_UNIT);
}

}  // namespace

void qlnk_karstel_setup() {
  namespace rr = karstel_run_record;
  using karstel_grid_block::MXITER;
  using karstel_grid_block::NLAY;
  set_keys();
  rr::NAMEFILE = "karstel.nam";
  int maxunit = 0;
  if (plat::unit_is_open(NAMEFILE_UNIT)) USTOPMSG("Unit 0 is in use; cannot read the KARSTEL name file");
  if (plat::open_unit(NAMEFILE_UNIT, rr::NAMEFILE.str(), plat::input_options()) != 0)
    USTOPMSG("Cannot find the KARSTEL name file karstel.nam");
  const plat::DateTime now = plat::wall_clock();
  const int bdt[8] = {now.year, now.month, now.day, now.utc_offset_minutes, now.hour, now.minute, now.second,
                      now.millisecond};
  for (int i = 0; i < 8; ++i) rr::IBDT[i] = bdt[i];
  rr::IGRID = 1;
  rr::NSOL = 1;
  rr::NFAILCONV = 0;
  const int g = rr::IGRID;
  GWF2BAS7AR(NAMEFILE_UNIT, "1.0.5 05/14/2012", 24, 31, 32, maxunit, g, 12, rr::HEADNG, 26, "-ZKR");

  auto u = [](int s) { return karstel_unit_table::IUNIT(s); };
  const int IOUT = karstel_grid_block::ILISTUNIT;
  if (u(50) > 0 && u(52) > 0) {
    UWRITEFMT(IOUT, "(1X)");
    plat::wfmt(IOUT, "(1X,A)", "MNW1 and MNW2 cannot both be active in the same simulation");
    USTOPMSG(" ");
  }
  if (u(1) > 0) GWF2BCF7AR(u(1), g);
  if (u(23) > 0) GWF2LPF7AR(u(23), g);
  if (u(37) > 0) GWF2HUF7AR(u(37), u(47), u(53), g);
  if (u(62) <= 0) upw_property_block::LAYTYP.allocate(1, NLAY, 0);
  lmt_link_settings::ISSMT3D = 0;
  lmt_link_settings::IUMT3D = 0;
  lmt_link_settings::ILMTFMT = 7;
  if (u(63) > 0) GWF2ZKR1AR(u(63), MXITER, u(22), g);
  if (u(62) > 0) GWF2UPW1AR(u(62), g);
  if (u(2) > 0) GWF2WEL7AR(u(2), u(63), g);
  if (u(3) > 0) GWF2DRN7AR(u(3), g);
  if (u(4) > 0) GWF2RIV7AR(u(4), g);
  if (u(5) > 0) {
    GWF2EVT7AR(u(5), g);
    qlnk_module::qlnk_control.evt_switch = 1;
  }
  if (u(7) > 0) GWF2GHB7AR(u(7), g);
  if (u(8) > 0) GWF2RCH7AR(u(8), g);
  if (u(16) > 0) GWF2FHB7AR(u(16), g);
  if (u(17) > 0) GWF2RES7AR(u(17), g);
  if (u(18) > 0) GWF2STR7AR(u(18), g);
  if (u(20) > 0) GWF2CHD7AR(u(20), g);
  if (u(21) > 0) GWF2HFB7AR(u(21), g);
  if (u(44) > 0) GWF2SFR7AR(u(44), u(1), u(23), u(37), u(15), rr::NSOL, 0, u(62), u(55), g);
  if (u(55) > 0) GWF2UZF1AR(u(55), u(1), u(23), u(37), u(63), g);
  if (u(22) > 0 || u(44) > 0) GWF2LAK7AR(u(22), u(44), u(15), u(55), rr::NSOL, g);
  if (u(46) > 0) GAGE_READ(u(46), u(44), u(22), g);
  if (u(39) > 0) GWF2ETS7ALP(u(39), g);
  if (u(40) > 0) GWF2DRT7AR(u(40), g);
  if (u(9) > 0) SIP7AR(u(9), MXITER, g);
  if (u(10) > 0) DE47AR(u(10), MXITER, g);
  if (u(13) > 0) PCG7AR(u(13), MXITER, g);
  if (u(42) > 0) GMG7AR(u(42), MXITER, g);
  if (u(50) > 0) MNW2_READ_OPTIONS(u(50), g);
  if (u(51) > 0) MNWI_READ(u(51), u(50), g);
  if (u(52) > 0) GWF2MNW17AR(u(52), u(9), u(10), u(63), 0, u(13), 0, u(42), rr::NAMEFILE.view(), g);
  if (u(43) > 0) HYD_READ_BAS(u(43), g);
  if (u(43) > 0 && u(18) > 0) HYD_COUNT_STR(u(43), g);
  if (u(43) > 0 && u(44) > 0) HYD_COUNT_SFR(u(43), g);
  OBS2BAS7AR(u(28), g);
  if (u(33) > 0) OBS2DRN7RP(u(33), u(3), g);
  if (u(34) > 0) OBS2RIV7AR(u(34), u(4), g);
  if (u(35) > 0) OBS2GHB7AR(u(35), u(7), g);
  if (u(38) > 0) OBS2CHD7AR(u(38), g);
  if (u(62) > 0 && u(21) > 0) GWF2HFB7UPWCOND(g);

  // The day clock: the first call starts stress period 1 with no day of it run yet.
  karstel_day_clock::KPER = 1;
  karstel_day_clock::NDAYSINPER = 0;
  karstel_day_clock::INEWPERIOD = 1;
  karstel_day_clock::KSTP = 0;

  read_observation_cells();
}
