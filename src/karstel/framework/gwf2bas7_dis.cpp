// Discretisation: layers, rows, columns and stress periods, units, confining beds, cell sizes,
// layer elevations and the stress-period table.
#include <cmath>
#include <string>

#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"
#include "platform/value_range.h"

using namespace karstel_grid_block;

// Reads the discretisation file in its fixed order and fills the grid block. The order matters:
// the counts size the first arrays, the confining-bed flags then give NBOTELEV and LBOTIDX, and
// these must exist before the elevations can be allocated and read into their slices. Bad input
// ends the run through a message and a stop; no error code goes back to the caller.
void SGWF2BAS7ARDIS(karstel_unit_table::Slot IUDIS, int IOUT) {
  const int IN = karstel_unit_table::unit(IUDIS);
  if (IN < 1) {
    plat::wlist(IOUT, " DIS file must be specified for KARSTEL to run");
    USTOPMSG(" ");
  }
  plat::wfmt(IOUT, "(1X,/,1X,'DISCRETIZATION INPUT DATA READ FROM UNIT ',I4)", IN);

  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int icol = 1, istart = 0, istop = 0;
  float r = 0.0f;
  NLAY = NROW = NCOL = NPER = ITIMEUNIT = ILENUNIT = 0;
  UPARSEWORD(line, icol, istart, istop, 2, NLAY, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, NROW, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, NCOL, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, NPER, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, ITIMEUNIT, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, ILENUNIT, r, IOUT, IN);
  plat::wfmt(IOUT, "(1X,I4,' LAYERS',I10,' ROWS',I10,' COLUMNS')", NLAY, NROW, NCOL);
  plat::wfmt(IOUT, "(1X,I4,' STRESS PERIOD(S) IN SIMULATION')", NPER);
  // The cell count is formed one factor at a time, so that the 64-bit product cannot overflow.
  if (NLAY < 1 || NROW < 1 || NCOL < 1 || NPER < 1 || static_cast<long long>(NLAY) * NROW > MAXCELLS ||
      static_cast<long long>(NLAY) * NROW * NCOL > MAXCELLS) {
    // The stop comes before the first allocation, so the arrays below are not sized from a zero,
    // negative or oversized count.
    plat::wfmt(IOUT,
               "(1X,/,1X,'LAYERS, ROWS, COLUMNS AND STRESS PERIODS MUST EACH BE AT LEAST 1, AND THE GRID AT MOST ',"
               "I10,' CELLS,',/,1X,'IN DISCRETIZATION FILE ',A)",
               static_cast<int>(MAXCELLS), plat::unit_file_name(IN));
    USTOPMSG(" ");
  }
  // Every stress period takes a line of the file.
  check_count_fits_file(IN, NPER, 1, "NUMBER OF STRESS PERIODS");

  // An unknown code becomes 0, which prints as UNDEFINED and keeps the index within the six names;
  // the length unit below is treated in the same way.
  if (ITIMEUNIT < 0 || ITIMEUNIT > 5) ITIMEUNIT = 0;
  static const char* time_units[6] = {"UNDEFINED", "SECONDS", "MINUTES", "HOURS", "DAYS", "YEARS"};
  plat::wfmt(IOUT, "(1X,'MODEL TIME UNIT IS ',A)", time_units[ITIMEUNIT]);
  if (ILENUNIT < 0 || ILENUNIT > 3) ILENUNIT = 0;
  static const char* length_units[4] = {"UNDEFINED", "FEET", "METERS", "CENTIMETERS"};
  plat::wfmt(IOUT, "(1X,'MODEL LENGTH UNIT IS ',A)", length_units[ILENUNIT]);

  // Confining-bed flags, free input; the bottom layer never has a bed.
  allocate_for_file(IN, "LAYER FLAGS", [] {
    LBOTIDX.allocate(1, NLAY, 0);
    LAYCONFBED.allocate(1, NLAY, 0);
  });
  {
    plat::ListReader rd(IN);
    rd.items(LAYCONFBED.data(), NLAY);
    if (rd.iostat() != 0) {
      plat::wfmt(IOUT, "(1X,/,1X,'ERROR READING CONFINING BED FLAGS FROM FILE ',A,': ',A)", plat::unit_file_name(IN),
                 rd.iostat() < 0 ? std::string("END OF FILE") : rd.message());
      USTOPMSG(" ");
    }
  }
  // This overrides whatever flag was read for the bottom layer, so the numbering below adds no
  // slice under it and no bed elevation is read for it.
  LAYCONFBED(NLAY) = 0;
  plat::wlist(IOUT, " Confining bed flag for each layer:");
  {
    plat::FmtWriter w(IOUT, "(20I4)");
    w.items(LAYCONFBED.data(), NLAY);
  }

  NCONFBED = 0;
  for (int k = 1; k <= NLAY; ++k) {
    // NCONFBED counts the beds above layer k at this point, so a layer's own bed shifts just the
    // layers below it. With three layers and flags 1, 1, 0, LBOTIDX becomes 1, 3, 5, the beds take
    // slices 2 and 4, and NBOTELEV ends at 5.
    LBOTIDX(k) = k + NCONFBED;
    if (LAYCONFBED(k) != 0) {
      ++NCONFBED;
      // The flag is replaced by the bed's ordinal, counted from the top; it stays nonzero, so
      // later tests for a bed still hold.
      LAYCONFBED(k) = NCONFBED;
    }
  }
  NBOTELEV = NLAY + NCONFBED;

  allocate_for_file(IN, "CELL SIZES, LAYER ELEVATIONS AND STRESS PERIODS", [] {
    DELR.allocate(1, NCOL, 0.0f);
    DELC.allocate(1, NROW, 0.0f);
    // Slice 0 is the top of layer 1. The top of layer k is slice LBOTIDX(k) - 1, which is the
    // bottom of the layer above or of the bed between them.
    BOTELEV.allocate(1, NCOL, 1, NROW, 0, NBOTELEV, 0.0f);
    PERLEN.allocate(1, NPER, 0.0f);
    NTSTEPS.allocate(1, NPER, 0);
    TSMULT.allocate(1, NPER, 0.0f);
    ISTEADY.allocate(1, NPER, 0);
  });

  // Cell widths divide the conductances and the cell areas: a width of 0 or below stops the run
  // at the array that gives it.
  UREAD1DREAL(array_view(DELR), "                    DELR", NCOL, IN, IOUT);
  for (int j = 1; j <= NCOL; ++j) {
    if (!plat::in_range(DELR(j), plat::above(0.0)))
      stop_input_value(IN, plat::out_of_range("DELR(" + std::to_string(j) + ")", DELR(j), plat::above(0.0)));
  }
  UREAD1DREAL(array_view(DELC), "                    DELC", NROW, IN, IOUT);
  for (int i = 1; i <= NROW; ++i) {
    if (!plat::in_range(DELC(i), plat::above(0.0)))
      stop_input_value(IN, plat::out_of_range("DELC(" + std::to_string(i) + ")", DELC(i), plat::above(0.0)));
  }
  UREAD2DREAL(layer_view(BOTELEV, 0), "TOP ELEVATION OF LAYER 1", NROW, NCOL, 0, IN, IOUT);
  // The file gives each layer's bottom and, directly after it, the bottom of the bed beneath if
  // there is one, so the flags decide how many arrays are read.
  for (int k = 1; k <= NLAY; ++k) {
    UREAD2DREAL(layer_view(BOTELEV, LBOTIDX(k)), "  MODEL LAYER BOTTOM EL.", NROW, NCOL, k, IN, IOUT);
    if (LAYCONFBED(k) != 0)
      UREAD2DREAL(layer_view(BOTELEV, LBOTIDX(k) + 1), "BOT. EL. OF QUASI-3D BED", NROW, NCOL, k, IN, IOUT);
  }

  UWRITEFMT(IOUT,
             "(1X,/,/,1X,'STRESS PERIOD     LENGTH       TIME STEPS','     MULTIPLIER FOR DELT    SS FLAG',/,1X,"
             "76('-'))");
  bool any_ss = false, any_tr = false;
  for (int n = 1; n <= NPER; ++n) {
    URDLINE(IN, line, KLINE, "STRESS PERIOD " + std::to_string(n));
    icol = 1;
    int idum = 0;
    UPARSEWORD(line, icol, istart, istop, 3, idum, PERLEN(n), IOUT, IN);
    UPARSEWORD(line, icol, istart, istop, 2, NTSTEPS(n), r, IOUT, IN);
    UPARSEWORD(line, icol, istart, istop, 3, idum, TSMULT(n), IOUT, IN);
    UPARSEWORD(line, icol, istart, istop, 1, idum, r, IOUT, IN);
    const std::string ss(UWORD(line, istart, istop));
    if (ss == "TR") {
      ISTEADY(n) = 0;
      any_tr = true;
    } else if (ss == "SS") {
      ISTEADY(n) = 1;
      any_ss = true;
    } else {
      UWRITEFMT(IOUT, "(' SSFLAG MUST BE EITHER \"SS\" OR \"TR\"',' -- STOP EXECUTION (SGWF2BAS7ARDIS)')");
      USTOPMSG(" ");
    }
    plat::wfmt(IOUT, "(1X,I8,1P,G21.7,I7,0P,F25.3,A11)", n, PERLEN(n), NTSTEPS(n), TSMULT(n), ss);
    // The period's values are already in the listing when they are tested, and the first rule
    // broken is the one reported. A length of 0 is accepted for a steady-state period but not for
    // a transient one.
    const char* problem = nullptr;
    if (NTSTEPS(n) < 1) {
      problem = "THERE MUST BE AT LEAST ONE TIME STEP IN EVERY STRESS PERIOD";
    } else if (PERLEN(n) == 0.0f && ISTEADY(n) == 0) {
      problem = "PERLEN MUST NOT BE 0.0 FOR TRANSIENT STRESS PERIODS";
    } else if (TSMULT(n) <= 0.0f) {
      problem = "TSMULT MUST BE GREATER THAN 0.0";
    } else if (PERLEN(n) < 0.0f) {
      problem = "PERLEN CANNOT BE LESS THAN 0.0 FOR ANY STRESS PERIOD";
    }
    if (problem != nullptr) {
      plat::wfmt(IOUT, "(1X,/,1X,A)", problem);
      USTOPMSG(" ");
    }
    // Steps of at least a minute on average: the coupled run takes a day's steps in one call.
    const double days = std::fmax(1.0, std::ceil(static_cast<double>(PERLEN(n))));
    if (static_cast<double>(NTSTEPS(n)) > MAXSTEPSPERDAY * days) {
      stop_input_value(IN, "STRESS PERIOD " + std::to_string(n) + " HAS " + std::to_string(NTSTEPS(n)) +
                               " TIME STEPS, BUT AT MOST " + std::to_string(MAXSTEPSPERDAY) +
                               " PER DAY OF ITS LENGTH ARE ALLOWED");
    }
  }

  plat::write_line(IOUT, "");
  // NPER is at least 1 and each period has set one of the two flags, so the last branch is reached
  // just when both kinds occur. ITRANSIENT is 0 for steady state, 1 for transient and -1 for a
  // mixture.
  if (any_ss && !any_tr) {
    ITRANSIENT = 0;
    UWRITEFMT(IOUT, "(1X,'STEADY-STATE SIMULATION')");
  } else if (any_tr && !any_ss) {
    ITRANSIENT = 1;
    UWRITEFMT(IOUT, "(1X,'TRANSIENT SIMULATION')");
  } else {
    ITRANSIENT = -1;
    UWRITEFMT(IOUT, "(1X,'COMBINED STEADY-STATE AND TRANSIENT SIMULATION')");
  }
}
