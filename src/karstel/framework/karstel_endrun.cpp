// End of a KARSTEL run: final observation tables, the run's end time and elapsed time, the
// release of every package's data, and the closing line.
#include <cmath>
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
#include "karstel/framework/karstel_endrun.h"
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
#include "karstel/subsidence/gwf2ibs7.h"
#include "karstel/subsidence/gwf2sub7.h"
#include "karstel/subsidence/gwf2swt7.h"
#include "karstel/swr/gwf2swr7.h"
#include "karstel/uzf/gwf2uzf1_ZKR.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/sysutil.h"
#include "platform/units.h"

namespace {

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The console gets the line in every case, the listing file only when IPRTIM is positive.
void write_both(int IOUT, int IPRTIM, const std::string& f, auto... items) {
  plat::wfmt(plat::CONSOLE, f, items...);
  if (IPRTIM > 0) plat::wfmt(IOUT, f, items...);
}

}  // namespace

// Takes the end time from the clock and leaves the arithmetic to UELAPSEDTIME_AT, which works on
// any two given times. Both arrays hold year, month, day, UTC offset in minutes, hour, minute,
// second and millisecond; the offset does not enter the elapsed time.
void UELAPSEDTIME(int IOUT, const int (&IBDT)[8], int IPRTIM) {
  const plat::DateTime now = plat::wall_clock();
  const int IEDT[8] = {now.year, now.month, now.day, now.utc_offset_minutes, now.hour, now.minute, now.second,
                       now.millisecond};
  UELAPSEDTIME_AT(IOUT, IBDT, IEDT, IPRTIM);
}

void UELAPSEDTIME_AT(int IOUT, const int (&IBDT)[8], const int (&IEDT)[8], int IPRTIM) {
  static const int IDPM[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  plat::wfmt(plat::CONSOLE,
             "(1X,'Run end date and time (yyyy/mm/dd hh:mm:ss): ',I4,'/',I2.2,'/',I2.2,1X,I2,':',I2.2,':',I2.2)",
             IEDT[0], IEDT[1], IEDT[2], IEDT[4], IEDT[5], IEDT[6]);
  if (IPRTIM > 0) {
    plat::wfmt(IOUT,
               "(1X,/,1X,'Run end date and time (yyyy/mm/dd hh:mm:ss): ',I4,'/',I2.2,'/',I2.2,1X,I2,':',I2.2,':',"
               "I2.2)",
               IEDT[0], IEDT[1], IEDT[2], IEDT[4], IEDT[5], IEDT[6]);
  }
  // Whole days between the two dates, walking the months from the start month to the end month.
  int nodays = 0;
  const int smon = IBDT[1], emon = IEDT[1];
  // A month outside 1 to 12 would index past IDPM, so the day count then stays zero and only the
  // clock times are compared.
  if (smon >= 1 && smon <= 12 && emon >= 1 && emon <= 12) {
    if (smon == emon) {
      if (IBDT[2] < IEDT[2]) nodays = IEDT[2] - IBDT[2];
    } else {
      int nm = emon - smon + 1;
      // A run past December gets twelve months added: November to February gives 2 - 11 + 1 + 12 =
      // 4 months to walk. Months from the start month on then belong to the start year, the others
      // to the end year.
      if (smon > emon) nm += 12;
      int m = smon;
      for (int i = 1; i <= nm; ++i) {
        // February of the year it falls in, by the Gregorian rule.
        const int year = (smon > emon && m >= smon) ? IBDT[0] : IEDT[0];
        const int mdays = IDPM[m - 1] + (m == 2 && leap_year(year) ? 1 : 0);
        // The first month gives the days left after the start date, the last one the end day, and
        // those between their full length. From 30 January to 2 March 2024 this is 1 + 29 + 2 = 32
        // days.
        if (i == 1) {
          nodays += mdays - IBDT[2];
        } else if (i == nm) {
          nodays += IEDT[2];
        } else {
          nodays += mdays;
        }
        m = m == 12 ? 1 : m + 1;
      }
    }
  }
  // The clock differences may be negative, and the whole days added last make up for it. From
  // 23:50 to 00:10 on the next day the sum is -82800 - 2400 + 86400 = 1200 seconds.
  float elsec = static_cast<float>((IEDT[4] - IBDT[4]) * 3600);
  elsec = elsec + static_cast<float>((IEDT[5] - IBDT[5]) * 60);
  elsec = elsec + static_cast<float>(IEDT[6] - IBDT[6]);
  elsec = elsec + static_cast<float>(IEDT[7] - IBDT[7]) * 0.001f;
  elsec = elsec + static_cast<float>(nodays) * 86400.0f;
  // Each unit is cut off and the remainder passed on: 93784.5 seconds become 1 day, 2 hours, 3
  // minutes and 4.5 seconds.
  const int ndays = static_cast<int>(elsec / 86400.0f);
  float rsecs = std::fmod(elsec, 86400.0f);
  const int nhours = static_cast<int>(rsecs / 3600.0f);
  rsecs = std::fmod(rsecs, 3600.0f);
  const int nmins = static_cast<int>(rsecs / 60.0f);
  rsecs = std::fmod(rsecs, 60.0f);
  const int nsecs = static_cast<int>(rsecs);
  const float rsecs_frac = rsecs - static_cast<float>(nsecs);
  const int msecs = static_cast<int>(std::lround(rsecs_frac * 1000.0f));
  // The forms with days or hours print whole seconds, so 4.5 is rounded to 5 for them. The shorter
  // forms print nsecs and msecs separately.
  const int nrsecs = rsecs_frac >= 0.5f ? nsecs + 1 : nsecs;
  if (ndays > 0) {
    write_both(IOUT, IPRTIM, "(1X,'Elapsed run time: ',I3,' Days, ',I2,' Hours, ',I2,' Minutes, ',I2,' Seconds',/)",
               ndays, nhours, nmins, nrsecs);
  } else if (nhours > 0) {
    write_both(IOUT, IPRTIM, "(1X,'Elapsed run time: ',I2,' Hours, ',I2,' Minutes, ',I2,' Seconds',/)", nhours, nmins,
               nrsecs);
  } else if (nmins > 0) {
    write_both(IOUT, IPRTIM, "(1X,'Elapsed run time: ',I2,' Minutes, ',I2,'.',I3.3,' Seconds',/)", nmins, nsecs, msecs);
  } else {
    write_both(IOUT, IPRTIM, "(1X,'Elapsed run time: ',I2,'.',I3.3,' Seconds',/)", nsecs, msecs);
  }
}

// Writes the closing tables without releasing any data or stopping the program, unlike GWF2ENDRUN.
void karstel_final_outputs() {
  // The unit table exists only between set-up and GWF2BAS7DEALLOC; outside that span there is no
  // package to ask for output.
  if (!karstel_unit_table::IUNIT.allocated()) return;
  using enum karstel_unit_table::Slot;
  auto u = [](karstel_unit_table::Slot s) { return karstel_unit_table::unit(s); };
  if (u(SUB) > 0) GWF2SUB7SAVERESTART(1);
  if (u(HOB) > 0) OBS2BAS7OUTPUT(u(HOB), 1);
  if (u(DROB) > 0) OBS2DRN7OUTPUT(1);
  if (u(RVOB) > 0) OBS2RIV7OUTPUT(1);
  if (u(GBOB) > 0) OBS2GHB7OUTPUT(1);
  if (u(CHOB) > 0) OBS2CHD7OUTPUT(1);
}

// The order matters: final tables and times are written while the package data still exist, then
// the packages are released, then the basic package, and last the program stops. It does not
// return to its caller.
void GWF2ENDRUN() {
  const int g = 1;
  using enum karstel_unit_table::Slot;
  auto u = [](karstel_unit_table::Slot s) { return karstel_unit_table::unit(s); };
  if (u(MNW1) > 0) GWF2MNW17CLOSE(g);
  if (u(SUB) > 0) GWF2SUB7SAVERESTART(g);
  if (u(HOB) > 0) OBS2BAS7OUTPUT(u(HOB), g);
  if (u(DROB) > 0) OBS2DRN7OUTPUT(g);
  if (u(RVOB) > 0) OBS2RIV7OUTPUT(g);
  if (u(GBOB) > 0) OBS2GHB7OUTPUT(g);
  if (u(STREAM_OBS) > 0) OBS2STR7OUTPUT(g);
  if (u(CHOB) > 0) OBS2CHD7OUTPUT(g);
  UELAPSEDTIME(karstel_grid_block::ILISTUNIT, karstel_run_record::IBDT, 1);
  if (u(SWR) > 0) SSWR_PRINT_TIMES(g);
  SGWF2BAS7SETPTRS(g);
  if (u(BCF6) > 0) GWF2BCF7DEALLOC(g);
  if (u(WEL) > 0) GWF2WEL7DEALLOC(g);
  if (u(DRN) > 0) GWF2DRN7DEALLOC(g);
  if (u(RIV) > 0) GWF2RIV7DEALLOC(g);
  if (u(EVT) > 0) GWF2EVT7DEALLOC(g);
  if (u(GHB) > 0) GWF2GHB7DEALLOC(g);
  if (u(RCH) > 0) GWF2RCH7DEALLOC(g);
  if (u(SIP) > 0) SIP7DEALLOC(g);
  if (u(DE4) > 0) DE47DEALLOC(g);
  if (u(PCG) > 0) PCG7DEALLOC(g);
  if (u(ZKR) > 0) {
    // The data of the chosen linear solver are released by their own routine, ahead of those of
    // the ZKR package itself.
    if (zkr_solver_block::LINSOLV == 1) GMRES7DEALLOC(g);
    if (zkr_solver_block::LINSOLV == 2) XMD7DEALLOC(g);
    GWF2ZKR1DEALLOC(g);
  }
  if (u(UPW) > 0) GWF2UPW1DEALLOC(g);
  if (u(FHB) > 0) GWF2FHB7DEALLOC(g);
  // This release depends on res_in_use() and not on a unit number as its neighbours do.
  if (res_in_use()) GWF2RES7DEALLOC(g);
  if (u(STR) > 0) GWF2STR7DEALLOC(g);
  if (u(IBS) > 0) GWF2IBS7DEALLOC(g);
  if (u(CHD) > 0) GWF2CHD7DEALLOC(g);
  if (u(HYD) > 0) HYD_DEALLOC(g);
  if (u(HFB6) > 0) GWF2HFB7DEALLOC(g);
  // Stream routing alone is enough to need this release, so the lake unit passed may be zero here.
  if (u(LAK) > 0 || u(SFR) > 0) GWF2LAK7DEALLOC(u(LAK), g);
  if (u(LPF) > 0) GWF2LPF7DEALLOC(g);
  if (u(HUF2) > 0) GWF2HUF7DEALLOC(g);
  if (u(ETS) > 0) GWF2ETS7DEALLOC(g);
  if (u(DRT) > 0) GWF2DRT7DEALLOC(g);
  if (u(GMG) > 0) GMG7DEALLOC(g);
  if (u(SFR) > 0) GWF2SFR7FREE(g);
  if (u(GAGE) > 0) GAGE_DEALLOC(g);
  if (u(MNW2) > 0) MNW2_DEALLOC(g);
  if (u(MNWI) > 0) MNWI_DEALLOC(g);
  if (u(MNW1) > 0) GWF2MNW17FREE(g);
  if (u(SUB) > 0) GWF2SUB7DEALLOC(g);
  if (u(UZF) > 0) GWF2UZF1DA(g);
  if (u(SWT) > 0) GWF2SWT7DEALLOC(g);
  if (u(SWR) > 0) GWF2SWR7FREE(g);
  // Called without a test of its own; the unit passed tells the routine whether head observations
  // were in use.
  OBS2BAS7DEALLOC(u(HOB), g);
  if (u(DROB) > 0) OBS2DRN7DEALLOC(g);
  if (u(RVOB) > 0) OBS2RIV7DEALLOC(g);
  if (u(GBOB) > 0) OBS2GHB7DEALLOC(g);
  if (u(STREAM_OBS) > 0) OBS2STR7DEALLOC(g);
  if (u(CHOB) > 0) OBS2CHD7DEALLOC(g);
  if (u(LMT6) > 0) LMT_DEALLOC(g);
  // This must stay the last release, because it frees the unit table that the tests above depend
  // on, as well as the grid arrays.
  GWF2BAS7DEALLOC(g);
  // Failed steps change only the closing message; the program takes the normal stop either way.
  const int nfail = karstel_run_record::NFAILCONV;
  if (nfail > 0) {
    plat::wlist(plat::CONSOLE, "FAILED TO MEET SOLVER CONVERGENCE CRITERIA ", nfail, " TIME(S)");
  } else {
    plat::wlist(plat::CONSOLE, " Normal termination of simulation");
  }
  // The run ends normally: the steps that did not converge were accepted by the daily driver.
  plat::stop_normal();
}

void UHEADCHANGECSV(int IUNIT, int ITER, int KSTP, int KPER, int NCOL, int NROW, int NLAY,
                    const plat::Array3<int>& IBOUND, const plat::Array3<double>& HNEW, const plat::Array3<float>& HOLD,
                    double DAMP, double& BIGCHANGE) {
  // The largest rise and the largest fall are kept apart, each with its cell and heads, and the
  // two are compared after the scan. Both start at zero with cell indices of 0.
  struct Pick {
    float d = 0.0f;
    int k = 0, i = 0, j = 0;
    float hprev = 0.0f, hcurr = 0.0f;
  } rise, fall;
  for (int k = 1; k <= NLAY; ++k)
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) {
        // Only variable-head cells count; no-flow (0) and constant-head (negative) cells are
        // passed over.
        if (IBOUND(j, i, k) <= 0) continue;
        const float d = static_cast<float>(HNEW(j, i, k) - static_cast<double>(HOLD(j, i, k)));
        Pick* p = nullptr;
        if (d > 0.0f) {
          // The strict comparison keeps the first cell found, in layer, row, column order, when
          // several have the same change.
          if (d > rise.d) p = &rise;
        } else if (d < fall.d) {
          p = &fall;
        }
        if (p != nullptr) *p = Pick{d, k, i, j, HOLD(j, i, k), static_cast<float>(HNEW(j, i, k))};
      }
  // The sign is kept: a rise of 0.8 and a fall of -1.2 give -1.2. Equal sizes select the fall, and
  // when no head changed the result is 0 with layer, row and column 0.
  const Pick& c = std::fabs(rise.d) > std::fabs(fall.d) ? rise : fall;
  BIGCHANGE = static_cast<double>(c.d);
  // BIGCHANGE is already set at this point, so a caller without a CSV unit still gets the largest
  // change.
  if (IUNIT < 1) return;
  // The first iteration of each time step writes a new title and column heading, so one file holds
  // a block per step.
  if (ITER == 1) {
    plat::wfmt(IUNIT, "('\"Maximum head changes for Stress Period ',I5,', Time Step ',I5,'\"')", KPER, KSTP);
    UWRITEFMT(IUNIT, "('Iteration,Max_chg,Layer,Row,Column,Damp,','Hprev,Hcurr')");
  }
  plat::wfmt(IUNIT, "(I9,', ',G12.5,', ',I5,', ',I6,', ',I6,', ',G12.5,', ',G14.7,', ',G14.7)", ITER, c.d, c.k, c.i,
             c.j, DAMP, c.hprev, c.hcurr);
}
