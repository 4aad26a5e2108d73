// Well information for the version-2 multi-node wells: the output switches and observed sites,
// read at set-up and in the first stress period, and the files it writes (a list of node rates at
// the end of every stress period; every time step a summary line per well, a line per node and one
// time series per observed well).
// It adds nothing to the flow equations. Every output unit must be a file the name file opened.
#include <cmath>
#include <cstdlib>
#include <string>

#include "karstel/framework/karstel_day_clock.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/mnw/gwf2mnw27.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
namespace mw = mnw2_well_data;
using namespace mnwi_data;

namespace {

int ival(double v) { return static_cast<int>(v); }

// A bad input record: the console line names the file and the line, then the run stops.
[[noreturn]] void input_stop(int IN, std::string_view stop_text) {
  plat::wfmt(plat::CONSOLE, "(1X,A)",
             "MNWI INPUT ERROR IN FILE \"" + plat::unit_file_name(IN) + "\", LINE " +
                 std::to_string(plat::unit_line_number(IN)));
  USTOPMSG(stop_text);
}

void check_read(plat::ListReader& rd, int IN, std::string_view what) {
  if (rd.iostat() == 0) return;
  stop_input_value(IN, (rd.iostat() < 0 ? "END OF FILE WHILE READING " : "UNREADABLE VALUE IN ") +
                           std::string(what));
}

// Output goes only to files of the name file: a unit that names none stops the run instead of
// writing to a file nobody asked for.
void check_output_unit(int IN, int unit, std::string_view what) {
  if (unit <= 0) return;
  if (unit != IN && plat::unit_is_open(unit) && !plat::unit_file_name(unit).empty()) return;
  plat::wlist(gb::ILISTUNIT, "***ERROR*** MNWI " + std::string(what) + " UNIT", unit,
              "IS NOT A FILE OF THE NAME FILE");
  input_stop(IN, "MNWI ERROR");
}

// Node range, node count and rates of one well.
struct WellSums {
  int f = 0, l = -1, nn = 0;
  double qin = 0.0, qout = 0.0, qnet = 0.0, hwell = 0.0;
};

WellSums well_sums(int w) {
  WellSums s;
  s.f = ival(mw::WELLVAR(4, w));
  s.l = ival(mw::WELLVAR(4, w) - 1.0 + std::abs(mw::WELLVAR(2, w)));
  s.nn = ival(std::abs(mw::WELLVAR(2, w)));
  for (int n = s.f; n <= s.l; ++n) {
    const double q = mw::NODEVAR(4, n);
    if (q < 0.0)
      s.qin += q;
    else
      s.qout += q;
    s.qnet += q;
  }
  s.hwell = mw::WELLVAR(17, w);
  return s;
}

std::string count4(int n) { return plat::sfmt("(I4)", n); }

// The header at the first step; one block a stress period, at the step that ends the period.
void write_wel1(bool first_step, bool period_end) {
  const int u = Wel1flag;
  const int naux = mw::NWELLVAR - 30;
  if (first_step) {
    if (naux <= 0) {
      plat::wfmt(u, "(2I10)", mw::NODEMAX, 0);
    } else {
      plat::FmtWriter wr(u, "(2I10,2X,5(:,1(' AUX ',A16,2X)))");
      wr << mw::NODEMAX << 0;
      for (int a = 1; a <= naux; ++a) wr << mw::AUXNAME(a);
    }
  }
  if (!period_end) return;
  plat::wfmt(u, "(I10)", mw::NODEUSED);
  for (int w = 1; w <= mw::MNWMAX; ++w) {
    const WellSums s = well_sums(w);
    for (int n = s.f; n <= s.l; ++n) {
      const double q = mw::WELLVAR(1, w) != 0.0 ? mw::NODEVAR(4, n) : 0.0;
      const int k = ival(mw::NODEVAR(1, n)), i = ival(mw::NODEVAR(2, n)), j = ival(mw::NODEVAR(3, n));
      if (naux <= 0) {
        plat::wfmt(u, "(I10,2I10,1X,G14.6)", k, i, j, q);
      } else {
        plat::FmtWriter wr(u, "(I10,2I10,1X,G14.6,2X,5(:,1(F4.0,4X)))");
        wr << k << i << j << q;
        for (int a = 1; a <= naux; ++a) wr << mw::WELLVAR(30 + a, w);
      }
    }
  }
}

void write_summary(bool first_step) {
  const int u = QSUMflag;
  if (first_step)
    plat::wfmt(u, "(A)", "WELLID                   Totim            Qin           Qout           Qnet          hwell");
  for (int w = 1; w <= mw::MNWMAX; ++w) {
    if (mw::WELLVAR(1, w) != 1.0) continue;
    const WellSums s = well_sums(w);
    plat::wfmt(u, "(A20,5(1X,1P,G14.6))", mw::WELLID(w), gb::TOTIM, s.qin, s.qout, s.qnet, s.hwell);
  }
}

void write_nodes(bool first_step) {
  const int u = BYNDflag;
  if (first_step)
    plat::wfmt(u, "(A)",
               "WELLID                NODE   Lay   Row   Col        Totim        Q-node         hwell         hcell   "
               "Seepage_elev.");
  const double hdry = gb::HDRYVAL;
  for (int w = 1; w <= mw::MNWMAX; ++w) {
    if (mw::WELLVAR(1, w) != 1.0) continue;
    const WellSums s = well_sums(w);
    for (int n = s.f; n <= s.l; ++n) {
      const int k = ival(mw::NODEVAR(1, n)), i = ival(mw::NODEVAR(2, n)), j = ival(mw::NODEVAR(3, n));
      const double hcell = gb::HNEW(j, i, k);
      const double hnode = mw::NODEVAR(15, n);
      if (hnode != s.hwell && hnode != hdry && mw::WELLVAR(2, w) != 1.0)
        plat::wfmt(u, "(A20,4I6,1X,1P,5E14.6)", mw::WELLID(w), n - s.f + 1, k, i, j, gb::TOTIM, mw::NODEVAR(4, n),
                   s.hwell, hcell, hnode);
      else
        plat::wfmt(u, "(A20,4I6,1X,1P,4E14.6)", mw::WELLID(w), n - s.f + 1, k, i, j, gb::TOTIM, mw::NODEVAR(4, n),
                   s.hwell, hcell);
    }
  }
}

void write_site(int site, bool first_step) {
  const int w = ival(SITEVAR(1, site));
  const WellSums s = well_sums(w);
  const bool active = mw::WELLVAR(1, w) == 1.0;
  // A well switched off in this step has no rate of its own: its volume does not grow.
  if (active) SITEVAR(2, site) += static_cast<double>(gb::DELT) * s.qnet;
  const int qbh = ival(SITEVAR(5, site));
  const int qnd = ival(SITEVAR(4, site));
  if (qbh > 0) MNW2_BOREHOLE_FLOWS(w, 1);
  const int u = ival(SITEVAR(3, site));
  const plat::Chr<20>& W = mw::WELLID(w);
  if (s.nn == 1) {
    if (first_step)
      plat::wfmt(u, "(A)",
                 "WELLID                      TOTIM           Qin          Qout          Qnet         QCumu         hwell");
    if (active)
      plat::wfmt(u, "(A20,1X,1P,6E14.6)", W, gb::TOTIM, s.qin, s.qout, s.qnet, SITEVAR(2, site), s.hwell);
    else
      plat::wfmt(u, "(A20,1X,1P,E14.6,'   (Well is inactive)')", W, gb::TOTIM);
    return;
  }
  if (qnd == 0 && qbh == 0) {
    if (first_step)
      plat::wfmt(u, "(A)",
                 "WELLID                      TOTIM           Qin          Qout          Qnet      Cum.Vol.         hwell   ");
    if (active)
      plat::wfmt(u, "(A20,1X,1P,6E14.6)", W, gb::TOTIM, s.qin, s.qout, s.qnet, SITEVAR(2, site), s.hwell);
    return;
  }
  // Node columns: the node rates, the borehole flows, or both; the layouts depend on the node count.
  const std::string lead = "WELLID                       TOTIM           Qin          Qout          Qnet         QCumu         hwell";
  if (first_step) {
    if (qnd != 0 && qbh != 0) {
      const std::string fmt = "(A," + count4(s.nn - 1) + "I12,A," + count4(s.nn - 1) + "I12)";
      plat::FmtWriter wr(u, fmt);
      wr << lead + " Flow@Nd-->1";
      for (int m = 2; m <= s.nn; ++m) wr << m;
      wr << " QBH_seg-->1";
      for (int m = 2; m <= s.nn; ++m) wr << m;
    } else {
      plat::FmtWriter wr(u, "(A," + count4(s.nn - 1) + "I12)");
      wr << lead + (qnd != 0 ? " Flow@Nd-->1" : " QBH_seg-->1");
      for (int m = 2; m <= s.nn; ++m) wr << m;
    }
  }
  if (!active) return;
  const int columns = qnd != 0 && qbh != 0 ? 2 * s.nn : s.nn;
  plat::FmtWriter wr(u, "(A20,1p6e14.6," + count4(columns) + "(1pE12.4))");
  wr << W << gb::TOTIM << s.qin << s.qout << s.qnet << SITEVAR(2, site) << s.hwell;
  if (qnd != 0)
    for (int n = s.f; n <= s.l; ++n) wr << mw::NODEVAR(4, n);
  if (qbh != 0)
    for (int n = s.f; n <= s.l; ++n) wr << mw::NODEVAR(27, n);
}

}  // namespace

void MNWI_SAVE_POINTERS(int) {}
void MNWI_LOAD_POINTERS(int) {}

void MNWI_READ(int IN, int IUMNW2, int IGRID) {
  const int io = gb::ILISTUNIT;
  if (IUMNW2 <= 0) {
    plat::wlist(io, "***ERROR*** : MNWI PACKAGE CAN ONLY BE USED IF MNW2 PACKAGE IS ACTIVE");
    USTOPMSG("MNWI ERROR");
  }
  reset_mnwi_data();
  {
    plat::ListReader rd(IN);
    rd >> Wel1flag >> QSUMflag >> BYNDflag;
    check_read(rd, IN, "THE MNWI OUTPUT SWITCHES");
  }
  plat::wlist(io, "MNWI Package input:");
  plat::wlist(io, "Wel1flag = ", Wel1flag);
  plat::wlist(io, "QSUMflag = ", QSUMflag);
  plat::wlist(io, "BYNDflag = ", BYNDflag);
  plat::wlist(io);
  check_output_unit(IN, Wel1flag, "WEL1");
  check_output_unit(IN, QSUMflag, "QSUM");
  check_output_unit(IN, BYNDflag, "BYND");
  {
    plat::ListReader rd(IN);
    rd >> MNWOBS;
    check_read(rd, IN, "MNWOBS");
  }
  if (MNWOBS < 0) {
    plat::wlist(io, "MNWOBS MUST BE > 0");
    input_stop(IN, "");
  }
  SITEVAR.allocate(1, 5, 1, MNWOBS, 0.0);
  SITENAME.allocate(1, MNWOBS + 1, plat::Chr<20>(""));
  MNWI_SAVE_POINTERS(IGRID);
}

void MNWI_PREP_SITES(int IN, int, int IGRID) {
  MNWI_LOAD_POINTERS(IGRID);
  MNW2_LOAD_POINTERS(IGRID);
  if (MNWOBS == 0) return;
  const int io = gb::ILISTUNIT;
  if (MNWOBS == 1)
    plat::wfmt(io, "(/,/,/,'SITE ID FOR',I4,' MNW2 WELL DESIGNATED FOR OBSERVATION:')", 1);
  else
    plat::wfmt(io, "(/,/,/,'SITE IDS FOR',I4,' MNW2 WELLS DESIGNATED FOR OBSERVATION:')", MNWOBS);
  plat::wfmt(io, "(/,'  WELL #   SITE ID         UNIT  QNDflag QBHflag')");
  if (MNWOBS > mw::MNWMAX) {
    plat::wlist(io, "***ERROR*** MNWOBS > MNWMAX");
    input_stop(IN, "MNWI ERROR");
  }
  SITEVAR.fill(0.0);
  for (int k = 1; k <= MNWOBS; ++k) {
    {
      plat::ListReader rd(IN);
      rd >> SITENAME(k) >> SITEVAR(3, k) >> SITEVAR(4, k) >> SITEVAR(5, k);
      check_read(rd, IN, "AN MNWI SITE RECORD");
    }
    const std::string site = UTOUPPER_COPY(SITENAME(k).view());
    const plat::Chr<20> site20(site);
    bool found = false;
    for (int w = 1; w <= mw::MNWMAX; ++w) {
      const plat::Chr<20> well20(UTOUPPER_COPY(mw::WELLID(w).view()));
      if (well20.view() == site20.view()) {
        SITEVAR(1, k) = w;
        found = true;
      }
    }
    plat::wfmt(io, "(I8,3X,A12,3I8)", k, site20, ival(SITEVAR(3, k)), ival(SITEVAR(4, k)), ival(SITEVAR(5, k)));
    if (!found) {
      plat::wlist(io, "***ERROR***   SITE FOR MNWI ", "WELL DESIGNATED FOR OBSERVATION NOT FOUND");
      input_stop(IN, "MNWI ERROR");
    }
    check_output_unit(IN, ival(SITEVAR(3, k)), "SITE");
  }
  plat::wfmt(io, "(A)", "DATA FOR MNW WELLS DESIGNATED FOR OBSERVATION WILL BE WRITTEN ON UNIT NUMBERS LISTED ABOVE");
  plat::wfmt(io, "(/)");
}

// The WEL1 list is written at the step that ends each stress period, which the daily driver flags:
// days can split a period into more steps than its step count, or into fewer.
void MNWI_WRITE(int /*NSTP*/, int KSTP, int KPER, int IGRID) {
  MNW2_LOAD_POINTERS(IGRID);
  MNWI_LOAD_POINTERS(IGRID);
  const bool first_step = KSTP == 1 && KPER == 1;
  if (Wel1flag > 0) write_wel1(first_step, karstel_day_clock::IPERIODEND == 1);
  if (QSUMflag > 0) write_summary(first_step);
  if (BYNDflag > 0) write_nodes(first_step);
  for (int site = 1; site <= MNWOBS; ++site) write_site(site, first_step);
}

void MNWI_DEALLOC(int IGRID) {
  MNWI_LOAD_POINTERS(IGRID);
  reset_mnwi_data();
}
