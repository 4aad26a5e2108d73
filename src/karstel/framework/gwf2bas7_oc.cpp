// Output control: defaults, the optional RESTART line, the numeric form (one record of flags
// per time step) and the word form (a header of save settings, then PERIOD/STEP blocks naming
// the steps that have output), and the flags of each time step.
#include <string>
#include <string_view>
#include <vector>

#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_day_clock.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

using namespace karstel_grid_block;

namespace {


// Echoes the first 80 characters of the offending line and stops. Being marked noreturn, it lets
// callers go on without a return or an else after it.
[[noreturn]] void oc_error(const std::string& line, int IOUT) {
  plat::wfmt(IOUT, "(1X,/,1X,'ERROR READING OUTPUT CONTROL INPUT DATA:',/,1X,A80)", line);
  USTOPMSG(" ");
}

// A line and the place reached in it. The fields istart and istop bound the last word parsed, and
// icol is where the next parse begins, so whoever puts in a new line must set icol back to 1.
struct Cursor {
  std::string line;
  int icol = 1, istart = 0, istop = 0;
};

// Moves the cursor past one word and returns it. The view refers to the cursor's line, so callers
// that need the word after the line changes copy it into a string. Mode 1 gives upper case for
// keywords, 2 stores an integer in n, and 0 keeps the word as typed.
std::string_view next_word(Cursor& c, int mode, int& n, float& r, int IOUT, int IN) {
  UPARSEWORD(c.line, c.icol, c.istart, c.istop, mode, n, r, IOUT, IN);
  return UWORD(c.line, c.istart, c.istop);
}

// The integer an output-control word gives (a unit, a format code, a period or step number): a
// line that ends before it would read it as 0, which saves nothing or matches no step.
void next_integer(Cursor& c, int& n, int IOUT, int IN, std::string_view what) {
  float r = 0.0f;
  next_word(c, 2, n, r, IOUT, IN);
  // The check has to follow the parse, because it judges the word bounds that the parse has just
  // set.
  require_word(IN, c.line, c.istart, c.istop, what);
}

// Next record that is not blank; false at the end of the file.
bool next_record(int IN, Cursor& c) {
  for (;;) {
    std::string rec;
    // At the end of the file the cursor is left as it was, still holding the last record.
    if (plat::read_line(IN, rec) != 0) return false;
    if (static_cast<int>(rec.size()) > KLINE) rec.resize(KLINE);
    rec.resize(KLINE, ' ');
    if (plat::rtrim(rec).empty()) continue;
    c.line.swap(rec);
    c.icol = 1;
    return true;
  }
}

void summary_lines(int IOUT) {
  plat::wfmt(IOUT, "(1X,'HEAD PRINT FORMAT CODE IS',I4,'    DRAWDOWN PRINT FORMAT CODE IS',I4)", IHEADPFMT, IDDNPFMT);
  plat::wfmt(IOUT, "(1X,'HEADS WILL BE SAVED ON UNIT ',I4,'    DRAWDOWNS WILL BE SAVED ON UNIT ',I4)", IHEADUNIT,
             IDDNUNIT);
}

// PERIOD p STEP s [DDREFERENCE]: the pending block.
void read_period_line(Cursor& c, int IN, int IOUT) {
  // Stores the period and step as the pending block. The optional DDREFERENCE word is not consumed
  // here: each caller reads it as the next word straight after this returns.
  int n = 0;
  float r = 0.0f;
  next_integer(c, IOCPER, IOUT, IN, "THE PERIOD NUMBER");
  if (next_word(c, 1, n, r, IOUT, IN) != "STEP") oc_error(c.line, IOUT);
  next_integer(c, IOCSTEP, IOUT, IN, "THE STEP NUMBER");
}

// Reads the header settings line by line up to the first PERIOD line. On entry the first word of
// the current line must already be parsed, since each turn starts from the cursor's word bounds.
void SGWF2BAS7OCWORDS(int IN, int IOUT, Cursor& c) {
  UWRITEFMT(IOUT, "(1X,/,1X,'OUTPUT CONTROL IS SPECIFIED ONLY AT TIME STEPS',' FOR WHICH OUTPUT IS DESIRED')");
  // The value 9999 stands for no pending block: it lies beyond the periods of a normal run, so it
  // neither matches a step nor counts as already passed. It remains if the file ends before a
  // PERIOD line.
  IOCPER = 9999;
  IOCSTEP = 9999;
  int n = 0;
  float r = 0.0f;
  for (;;) {
    const std::string first(UWORD(c.line, c.istart, c.istop));
    if (first == "PERIOD") {
      read_period_line(c, IN, IOUT);
      summary_lines(IOUT);
      // This is the request of the pending block; it takes effect when the run reaches that
      // block's step.
      IDDRSTREQ = next_word(c, 1, n, r, IOUT, IN) == "DDREFERENCE" ? 1 : 0;
      return;
    }
    if (first == "HEAD" || first == "DRAWDOWN") {
      // HEAD and DRAWDOWN lines share one syntax, and this flag picks which variable of each pair
      // receives the value.
      const bool head = first == "HEAD";
      const std::string w2(next_word(c, 1, n, r, IOUT, IN));
      if (w2 == "PRINT") {
        if (next_word(c, 1, n, r, IOUT, IN) != "FORMAT") oc_error(c.line, IOUT);
        // The conditional yields the variable itself, so the integer is stored directly in the
        // chosen setting.
        next_integer(c, head ? IHEADPFMT : IDDNPFMT, IOUT, IN, "THE PRINT FORMAT CODE");
        check_signed_code(IN, head ? IHEADPFMT : IDDNPFMT, head ? "HEAD PRINT FORMAT" : "DRAWDOWN PRINT FORMAT");
      } else if (w2 == "SAVE") {
        const std::string w3(next_word(c, 1, n, r, IOUT, IN));
        if (w3 == "UNIT") {
          next_integer(c, head ? IHEADUNIT : IDDNUNIT, IOUT, IN, "THE SAVE UNIT");
        } else if (w3 == "FORMAT") {
          plat::Chr<20>& fmt = head ? HEADSFMT : DDNSFMT;
          // Mode 0 keeps the format as typed, and the field holds at most 20 characters of it.
          fmt = next_word(c, 0, n, r, IOUT, IN);
          plat::wfmt(IOUT, head ? "(1X,'HEADS WILL BE SAVED WITH FORMAT: ',A)"
                                : "(1X,'DRAWDOWN WILL BE SAVED WITH FORMAT: ',A)",
                     fmt);
          if (next_word(c, 1, n, r, IOUT, IN) == "LABEL") {
            (head ? LABELHEAD : LABELDDN) = 1;
            UWRITEFMT(IOUT, head ? "(1X,'SAVED HEADS WILL BE LABELED')" : "(1X,'SAVED DRAWDOWN WILL BE LABELED')");
          }
        } else {
          oc_error(c.line, IOUT);
        }
      } else {
        oc_error(c.line, IOUT);
      }
    } else if (first == "COMPACT") {
      if (next_word(c, 1, n, r, IOUT, IN) != "BUDGET") oc_error(c.line, IOUT);
      // Replaces the default of 1 set at initialisation. A later SAVE BUDGET copies this value
      // into ICBCFL, which is how the compact form reaches the time steps.
      ICBCFORM = 2;
      UWRITEFMT(IOUT, "(1X,'COMPACT CELL-BY-CELL BUDGET FILES WILL BE WRITTEN')");
      const std::string_view w = next_word(c, 1, n, r, IOUT, IN);
      if (w == "AUX" || w == "AUXILIARY") {
        IAUXSAVE = 1;
        UWRITEFMT(IOUT, "(1X,'AUXILIARY DATA WILL BE SAVED IN CELL-BY-CELL BUDGET FILES')");
      }
    } else if (first == "IBOUND") {
      // IBOUND can only be saved, so no PRINT form is accepted here.
      if (next_word(c, 1, n, r, IOUT, IN) != "SAVE") oc_error(c.line, IOUT);
      const std::string w3(next_word(c, 1, n, r, IOUT, IN));
      if (w3 == "UNIT") {
        next_integer(c, IBNDUNIT, IOUT, IN, "THE SAVE UNIT");
        plat::wfmt(IOUT, "(1X,'IBOUND WILL BE SAVED ON UNIT ',I4)", IBNDUNIT);
      } else if (w3 == "FORMAT") {
        IBNDSFMT = next_word(c, 0, n, r, IOUT, IN);
        plat::wfmt(IOUT, "(1X,'IBOUND WILL BE SAVED WITH FORMAT: ',A)", IBNDSFMT);
        if (next_word(c, 1, n, r, IOUT, IN) == "LABEL") {
          LABELIBND = 1;
          UWRITEFMT(IOUT, "(1X,'SAVED IBOUND WILL BE LABELED')");
        }
      } else {
        oc_error(c.line, IOUT);
      }
    } else {
      oc_error(c.line, IOUT);
    }
    if (!next_record(IN, c)) return;
    // Parses the first word of the new line, as the top of the loop expects.
    next_word(c, 1, n, r, IOUT, IN);
  }
}

// Reads the layer numbers that follow on the line and sets column icode of IOFLG.
void SGWF2BAS7OCLAYERS(int icode, Cursor& c, int NLAY_, int IOUT, std::string_view label, int IN) {
  std::vector<int> echo;
  int n = 0;
  float r = 0.0f;
  next_word(c, 2, n, r, -1, IN);
  // The first number decides the case. With 5 layers, "1 3 9 2" flags layers 1 and 3 and stops at
  // 9, so the 2 is not read. If the first number is missing or out of range, all layers are
  // flagged.
  if (n >= 1 && n <= NLAY_) {
    while (n >= 1 && n <= NLAY_) {
      echo.push_back(n);
      // Flags are only switched on here, so several lines for the same item in one block add up
      // their layers.
      IOFLG(n, icode) = 1;
      // Clearing n keeps the previous layer number from being taken again if the parse finds no
      // further number.
      n = 0;
      next_word(c, 2, n, r, -1, IN);
    }
    plat::FmtWriter w(IOUT, "(4X,A,' FOR LAYERS:',(1X,15I3))");
    w << label;
    w.items(echo.data(), static_cast<int>(echo.size()));
  } else {
    for (int k = 1; k <= NLAY_; ++k) IOFLG(k, icode) = 1;
    plat::wfmt(IOUT, "(4X,A,' FOR ALL LAYERS')", label);
  }
}

// Applies the pending block if it belongs to this step and then reads on to the next PERIOD line,
// so the file stays one block header ahead of the run. On other steps the file is not touched.
void SGWF2BAS7OCSTEPWORDS(int KPER, int KSTP, int IN, int IOUT, int NLAY_) {
  // A block whose step has already gone by is moved to the current step. If period 1 has 10 steps
  // and the block asks for step 20 of it, the block is applied at period 2, step 1.
  if (IOCPER < KPER || (IOCPER == KPER && IOCSTEP < KSTP)) {
    plat::wfmt(IOUT,
               "(1X,/,1X,'OUTPUT CONTROL WAS SPECIFIED FOR A NONEXISTENT',' TIME STEP',/,1X,'OR OUTPUT CONTROL DATA "
               "ARE NOT ENTERED IN ASCENDING ORDER',/,1X,'OUTPUT CONTROL STRESS PERIOD ',I4,'   TIME STEP',I5,/,1X,"
               "'MODEL STRESS PERIOD ',I4,'   TIME STEP',I5,/,1X,'APPLYING THE SPECIFIED OUTPUT CONTROL TO THE "
               "CURRENT TIME',' STEP')",
               IOCPER, IOCSTEP, KPER, KSTP);
    IOCPER = KPER;
    IOCSTEP = KSTP;
  }
  // Word-form flags hold for one step only, so they are cleared even when this step has no block.
  IHDDOUT = IBUDPRT = ICBCFL = 0;
  IOFLG.fill(0);
  if (KPER != IOCPER || KSTP != IOCSTEP) {
    plat::wfmt(IOUT, "(1X,/,1X,'NO OUTPUT CONTROL FOR STRESS PERIOD ',I4,'   TIME STEP',I5)", KPER, KSTP);
    return;
  }
  // The request must be copied before the block is read, because the PERIOD line that ends the
  // block overwrites IDDRSTREQ with the request of the next one.
  IDDRSTNOW = IDDRSTREQ;
  plat::wfmt(IOUT, "(1X,/,1X,'OUTPUT CONTROL FOR STRESS PERIOD ',I4,'   TIME STEP',I5)", IOCPER, IOCSTEP);
  if (IDDRSTREQ != 0)
    UWRITEFMT(IOUT, "(1X,'Drawdown Reference will be reset at the',' end of this time step')");
  Cursor c;
  int n = 0;
  float r = 0.0f;
  for (;;) {
    if (!next_record(IN, c)) {
      // With no block left, 9999 keeps later steps from matching.
      IOCPER = 9999;
      IOCSTEP = 9999;
      return;
    }
    const std::string first(next_word(c, 1, n, r, IOUT, IN));
    if (first == "PERIOD") {
      read_period_line(c, IN, IOUT);
      // This belongs to the block just announced, not to the step being handled.
      IDDRSTREQ = next_word(c, 1, n, r, IOUT, IN) == "DDREFERENCE" ? 1 : 0;
      return;
    }
    const std::string w2(next_word(c, 1, n, r, IOUT, IN));
    if (first == "PRINT") {
      if (w2 == "BUDGET") {
        IBUDPRT = 1;
        UWRITEFMT(IOUT, "(4X,'PRINT BUDGET')");
      } else if (w2 == "HEAD") {
        // The first argument is the IOFLG column: 1 prints heads, 2 prints drawdown, 3 saves
        // heads, 4 saves drawdown and 5 saves IBOUND. Any such line also sets IHDDOUT.
        SGWF2BAS7OCLAYERS(1, c, NLAY_, IOUT, "PRINT HEAD", IN);
        IHDDOUT = 1;
      } else if (w2 == "DRAWDOWN") {
        SGWF2BAS7OCLAYERS(2, c, NLAY_, IOUT, "PRINT DRAWDOWN", IN);
        IHDDOUT = 1;
      } else {
        oc_error(c.line, IOUT);
      }
    } else if (first == "SAVE") {
      if (w2 == "BUDGET") {
        // Takes 1, or 2 when the header had COMPACT BUDGET, so the flag carries the form as well
        // as the wish to save.
        ICBCFL = ICBCFORM;
        UWRITEFMT(IOUT, "(4X,'SAVE BUDGET')");
      } else if (w2 == "HEAD") {
        SGWF2BAS7OCLAYERS(3, c, NLAY_, IOUT, "SAVE HEAD", IN);
        IHDDOUT = 1;
      } else if (w2 == "DRAWDOWN") {
        SGWF2BAS7OCLAYERS(4, c, NLAY_, IOUT, "SAVE DRAWDOWN", IN);
        IHDDOUT = 1;
      } else if (w2 == "IBOUND") {
        SGWF2BAS7OCLAYERS(5, c, NLAY_, IOUT, "SAVE IBOUND", IN);
        IHDDOUT = 1;
      } else {
        oc_error(c.line, IOUT);
      }
    } else {
      oc_error(c.line, IOUT);
    }
  }
}

// One record of four integers of the numeric form, free or in fixed columns (4I10).
void read_four(int IN, int IOUT, int (&v)[4], const char* what) {
  // Free format reads straight from the unit, so the four values may be spread over several lines.
  // The fixed form takes one line with ten columns for each value.
  if (IFREEFMT != 0) {
    plat::ListReader rd(IN);
    rd.items(v, 4);
    if (rd.iostat() != 0) {
      plat::wfmt(IOUT, "(1X,/,1X,'ERROR READING OUTPUT CONTROL ',A,' FROM FILE ',A,': ',A)", what,
                 plat::unit_file_name(IN), rd.iostat() < 0 ? std::string("END OF FILE") : rd.message());
      USTOPMSG(" ");
    }
    return;
  }
  std::string line;
  URDLINE(IN, line, KLINE, std::string("OUTPUT CONTROL ") + what);
  plat::FmtReader rd(line, "(4I10)", 0);
  rd.items(v, 4);
  if (rd.iostat() != 0) {
    plat::wfmt(IOUT, "(1X,/,1X,'ERROR READING OUTPUT CONTROL ',A,' FROM FILE ',A,' IN LINE:',/,1X,A)", what,
               plat::unit_file_name(IN), plat::rtrim(line));
    USTOPMSG(" ");
  }
}

}  // namespace

// Allocates the flag and budget tables, sets the defaults and finds out which form the file uses.
// IOCPER passes the result to GWF2BAS7OCSTEP: -1 for the numeric form, and a period number or 9999
// for the word form.
void SGWF2BAS7OCINIT(int NLAY_, int INOC, int IOUT, int IFREFM, int NBUDTERMS) {
  // At least one layer row is allocated even if NLAY_ is below 1, and the five columns are the
  // print and save items.
  IOFLG.allocate(1, NLAY_ < 1 ? 1 : NLAY_, 1, 5, 0);
  karstel_budget_table::BUDVAL.allocate(1, 4, 1, NBUDTERMS, 0.0f);
  karstel_budget_table::BUDNAM.allocate(1, NBUDTERMS);
  karstel_budget_table::MAXBUDTERMS = NBUDTERMS;
  karstel_budget_table::NBUDNEXT = 1;
  IDDRSTNOW = IDDRSTREQ = 0;
  HEADSFMT = "";
  DDNSFMT = "";
  IBNDSFMT = "(20I4)";
  IHEADPFMT = IDDNPFMT = IHEADUNIT = IDDNUNIT = IBNDUNIT = 0;
  ICBCFORM = 1;
  LABELHEAD = LABELDDN = LABELIBND = IAUXSAVE = 0;
  IRESTART = IRSTPER = IRSTSTEP = IRSTUNIT = 0;
  // Without a file only the head printout is flagged, for every layer; the step routine then
  // decides when it happens.
  if (INOC <= 0) {
    UWRITEFMT(IOUT,
               "(1X,/,1X,'DEFAULT OUTPUT CONTROL',/,1X,'THE FOLLOWING OUTPUT COMES AT THE END OF EACH STRESS "
               "PERIOD:')");
    UWRITEFMT(IOUT, "(1X,'TOTAL VOLUMETRIC BUDGET')");
    UWRITEFMT(IOUT, "(1X,10X,'HEAD')");
    for (int k = 1; k <= NLAY_; ++k) {
      IOFLG(k, 1) = 1;
      for (int c = 2; c <= 5; ++c) IOFLG(k, c) = 0;
    }
    return;
  }
  IOFLG.fill(0);
  Cursor c;
  UREADCOMMENTS(INOC, IOUT, c.line);
  int n = 0;
  float r = 0.0f;
  c.icol = 1;
  std::string first(next_word(c, 1, n, r, IOUT, INOC));
  if (first == "RESTART") {
    IRESTART = 1;
    next_word(c, 2, IRSTPER, r, IOUT, INOC);
    next_word(c, 2, IRSTSTEP, r, IOUT, INOC);
    next_word(c, 2, IRSTUNIT, r, IOUT, INOC);
    // A period or step below 1, which includes a missing number, turns the restart off, although
    // the line still counts as read.
    if (IRSTPER < 1 || IRSTSTEP < 1) IRESTART = 0;
    if (IRESTART == 1) {
      plat::wfmt(IOUT, "(1X,/,1X,'RESTART OPTION ACTIVE. RESTART AT PERIOD ',I5,'STEP ',I5)", IRSTPER, IRSTSTEP);
      plat::wfmt(IOUT, "(1X,/,1X,'RESTART HEADS WILL BE READ FROM UNIT ',I5)", IRSTUNIT);
    }
    // The RESTART line only precedes the real data, so the next line is fetched and its first word
    // decides the form.
    UREADCOMMENTS(INOC, IOUT, c.line);
    c.icol = 1;
    first = std::string(next_word(c, 1, n, r, IOUT, INOC));
  }
  // Any first word outside these five keywords selects the numeric form.
  if (first != "PERIOD" && first != "HEAD" && first != "DRAWDOWN" && first != "COMPACT" && first != "IBOUND") {
    UWRITEFMT(IOUT, "(1X,/,1X,'OUTPUT CONTROL IS SPECIFIED EVERY TIME STEP')");
    if (IFREFM != 0) {
      // The first word was parsed to test for a keyword, but here it is the head print format, so
      // parsing goes back to column 1.
      c.icol = 1;
      next_word(c, 2, IHEADPFMT, r, IOUT, INOC);
      next_word(c, 2, IDDNPFMT, r, IOUT, INOC);
      next_word(c, 2, IHEADUNIT, r, IOUT, INOC);
      next_word(c, 2, IDDNUNIT, r, IOUT, INOC);
    } else {
      plat::FmtReader rd(c.line, "(4I10)", 0);
      rd >> IHEADPFMT >> IDDNPFMT >> IHEADUNIT >> IDDNUNIT;
      if (rd.iostat() != 0) {
        plat::wfmt(IOUT, "(1X,/,1X,'ERROR READING OUTPUT CONTROL FROM FILE ',A,' IN LINE:',/,1X,A)",
                   plat::unit_file_name(INOC), plat::rtrim(c.line));
        USTOPMSG(" ");
      }
    }
    // A negative print format selects strips of columns of the format's magnitude.
    check_signed_code(INOC, IHEADPFMT, "HEAD PRINT FORMAT");
    check_signed_code(INOC, IDDNPFMT, "DRAWDOWN PRINT FORMAT");
    summary_lines(IOUT);
    // Negative values mark the numeric form for GWF2BAS7OCSTEP.
    IOCPER = -1;
    IOCSTEP = -1;
    return;
  }
  SGWF2BAS7OCWORDS(INOC, IOUT, c);
}

// Sets the output flags of one time step from the defaults, the numeric records or the word
// blocks. The grid is selected before anything else because the lines below use module data. The
// test of KPER against 1 and NPER must precede the look-up in NTSTEPS, whose index it protects.
void GWF2BAS7OCSTEP(int KSTP, int KPER, int ICNVG, int INOC, int IGRID) {
  SGWF2BAS7SETPTRS(IGRID);
  const int IOUT = ILISTUNIT;
  // The period's NTSTEPS-th step, and the step that ends the period in the daily run, which comes
  // later when the days split the period into more steps: the budget and (by default) the heads
  // are printed at the end of every stress period, as the listing announces.
  const bool last_step =
      (KPER >= 1 && KPER <= NPER && KSTP == NTSTEPS(KPER)) || karstel_day_clock::IPERIODEND == 1;
  // Without a file, budget and heads come out together at the end of a period or when ICNVG is 0,
  // and cell-by-cell flows are not saved.
  if (INOC <= 0) {
    IHDDOUT = IBUDPRT = (ICNVG == 0 || last_step) ? 1 : 0;
    ICBCFL = 0;
    return;
  }
  if (IOCPER < 0) {
    int v[4] = {0, 0, 0, 0};
    // Every step consumes a record in this form, so the file needs one for each time step, plus
    // any layer records that its first value calls for.
    read_four(INOC, IOUT, v, "FLAGS");
    const int ilaycode = v[0];
    IHDDOUT = v[1];
    IBUDPRT = v[2];
    ICBCFL = v[3];
    plat::wfmt(IOUT,
               "(1X,/,1X,'HEAD/DRAWDOWN PRINTOUT FLAG =',I2,5X,'TOTAL BUDGET PRINTOUT FLAG =',I2,/,1X,'CELL-BY-CELL "
               "FLOW TERM FLAG =',I2)",
               IHDDOUT, IBUDPRT, ICBCFL);
    // The listing above shows the number as read; from here any nonzero flag becomes the budget
    // form, which is 1 in the numeric form of input.
    if (ICBCFL != 0) ICBCFL = ICBCFORM;
    // A negative code reads no layer record and keeps IOFLG from the step before, or the zeros
    // from initialisation if no step has set it.
    if (ilaycode < 0) {
      UWRITEFMT(IOUT, "(1X,'REUSING PREVIOUS VALUES OF IOFLG')");
    } else if (ilaycode == 0) {
      // Code 0 means one record for the whole grid: it fills layer 1 and is copied to the others.
      // The numeric form has no IBOUND flag, so column 5 is set to 0.
      int f[4] = {0, 0, 0, 0};
      read_four(INOC, IOUT, f, "LAYER FLAGS");
      for (int c = 1; c <= 4; ++c) IOFLG(1, c) = f[c - 1];
      IOFLG(1, 5) = 0;
      for (int k = 2; k <= NLAY; ++k)
        for (int c = 1; c <= 5; ++c) IOFLG(k, c) = IOFLG(1, c);
      plat::wfmt(IOUT,
                 "(1X,/,1X,'OUTPUT FLAGS FOR ALL LAYERS ARE THE SAME:',/,1X,'  HEAD    DRAWDOWN  HEAD  DRAWDOWN',/,"
                 "1X,'PRINTOUT  PRINTOUT  SAVE    SAVE',/,1X,34('-'),/,1X,I5,I10,I8,I8)",
                 IOFLG(1, 1), IOFLG(1, 2), IOFLG(1, 3), IOFLG(1, 4));
    } else if (IXSECTION != 0) {
      // In a cross section one record is read and only the first row of IOFLG is set.
      int f[4] = {0, 0, 0, 0};
      read_four(INOC, IOUT, f, "LAYER FLAGS");
      for (int c = 1; c <= 4; ++c) IOFLG(1, c) = f[c - 1];
      plat::wfmt(IOUT,
                 "(1X,/,1X,A,/,1X,'         HEAD    DRAWDOWN  HEAD  DRAWDOWN',/,1X,A,'  PRINTOUT  PRINTOUT  SAVE "
                 "   SAVE',/,1X,41('-'))",
                 "OUTPUT FLAGS FOR CROSS SECTION:", "     ");
      plat::wfmt(IOUT, "(1X,I12,I10,I8,I8)", IOFLG(1, 1), IOFLG(1, 2), IOFLG(1, 3), IOFLG(1, 4));
    } else {
      // A positive code needs one record per layer, in order from layer 1 to NLAY.
      for (int k = 1; k <= NLAY; ++k) {
        int f[4] = {0, 0, 0, 0};
        read_four(INOC, IOUT, f, "LAYER FLAGS");
        for (int c = 1; c <= 4; ++c) IOFLG(k, c) = f[c - 1];
        IOFLG(k, 5) = 0;
      }
      plat::wfmt(IOUT,
                 "(1X,/,1X,A,/,1X,'         HEAD    DRAWDOWN  HEAD  DRAWDOWN',/,1X,A,'  PRINTOUT  PRINTOUT  SAVE "
                 "   SAVE',/,1X,41('-'))",
                 "OUTPUT FLAGS FOR EACH LAYER:", "LAYER");
      for (int k = 1; k <= NLAY; ++k)
        plat::wfmt(IOUT, "(1X,I4,I8,I10,I8,I8)", k, IOFLG(k, 1), IOFLG(k, 2), IOFLG(k, 3), IOFLG(k, 4));
    }
  } else {
    SGWF2BAS7OCSTEPWORDS(KPER, KSTP, INOC, IOUT, NLAY);
  }
  // This comes after both forms because each assigns IBUDPRT. The budget is thus printed at the
  // end of a period, or when ICNVG is 0, even if the input asked for none, while IHDDOUT stays as
  // the input set it.
  if (ICNVG == 0 || last_step) IBUDPRT = 1;
}
