/*
 * Carries out the stops, warnings, array output, output-control flags and budget entries that the
 * interbed packages have in common. A package fills its flag table with one call per
 * output-control record, then looks up the column of the current step and prints or saves what the
 * flags there ask for. Both sides find a column as the steps before the period plus the step
 * number, so they must be given the same offsets. Warnings that could recur at each step are held
 * back by flags that the caller owns and passes by reference.
 */
#include "karstel/subsidence/interbed_shared.h"

#include <algorithm>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;

void interbed_stop(std::string_view package, int IN) {
  std::string msg = "KARSTEL STOPPED IN THE ";
  msg += package;
  msg += " PACKAGE";
  // A unit of 0 or less, or one without a file name, drops the whole READING clause; the line
  // number appears only when it is positive.
  const std::string file = IN > 0 ? plat::unit_file_name(IN) : std::string();
  if (!file.empty()) {
    msg += " READING \"" + file + "\"";
    const long line = plat::unit_line_number(IN);
    if (line > 0) msg += " (LINE " + std::to_string(line) + ")";
  }
  msg += ": SEE THE LISTING FILE";
  const std::string listing = gb::ILISTUNIT > 0 ? plat::unit_file_name(gb::ILISTUNIT) : std::string();
  if (!listing.empty()) msg += " \"" + listing + "\"";
  USTOPMSG(msg);
}

int interbed_binary_unit(int unit, std::string_view package, std::string_view what) {
  if (unit <= 0 || plat::unit_is_binary_output(unit)) return unit;
  plat::wfmt(gb::ILISTUNIT,
             "(1X,/,1X,'***WARNING*** ',A,' UNIT',I6,' OF THE ',A,' PACKAGE IS NOT A BINARY FILE OF THE NAME FILE',"
             "/,1X,'(DATA(BINARY) LINE): NOTHING WILL BE SAVED ON IT')",
             what, unit, package);
  return 0;
}

void interbed_print(ArrayView<const float> A, std::string_view text, int KSTP, int KPER, int ILAY, int code) {
  if (code < 0) {
    UPRINT2DSTRIP(A, text, KSTP, KPER, gb::NCOL, gb::NROW, ILAY, -code, gb::ILISTUNIT);
  } else {
    UPRINT2DWRAP(A, text, KSTP, KPER, gb::NCOL, gb::NROW, ILAY, code, gb::ILISTUNIT);
  }
}

void interbed_save(ArrayView<const float> A, const plat::Chr<16>& text, int KSTP, int KPER, int ILAY, int ICHN,
                   std::string_view package, int& warned) {
  // The unit is tested at each call, so a unit that does not qualify never reaches the binary
  // writer, even after its warning has been given.
  if (ICHN > 0 && plat::unit_is_binary_output(ICHN)) {
    USAVE2DBIN(A, text, KSTP, KPER, gb::PERTIME, gb::TOTIM, gb::NCOL, gb::NROW, ILAY, ICHN);
    return;
  }
  if (warned != 0) return;
  warned = 1;
  plat::wfmt(gb::ILISTUNIT,
             "(1X,/,1X,'***WARNING*** ',A,' PACKAGE: \"',A,'\" IS TO BE SAVED ON UNIT',I6,', WHICH IS NOT A BINARY',"
             "' FILE OF THE NAME FILE;',/,1X,'IT IS NOT SAVED')",
             package, text, ICHN);
}

void interbed_apply_oc(plat::Array2<int>& FLAGS, int nflags, int IPERFR, int IPERTO, int ISTPFR, int ISTPTO,
                       const int* values, const plat::Array1<int>& STEPOFF) {
  const int NPER = gb::NPER;
  // The end is clamped first and then caps the start, so a reversed range shrinks to its end: with
  // 5 periods, 4 to 2 becomes period 2 alone.
  IPERTO = std::min(NPER, std::max(1, IPERTO));
  IPERFR = std::min({NPER, std::max(1, IPERFR), IPERTO});
  for (int p = IPERFR; p <= IPERTO; ++p) {
    const int nstp = gb::NTSTEPS(p);
    // Steps are clamped anew for each period, so a range past the end falls on the last step:
    // steps 8 to 10 in a period of 3 steps set step 3.
    const int last = std::min(nstp, std::max(1, ISTPTO));
    const int first = std::min({nstp, std::max(1, ISTPFR), last});
    for (int s = first; s <= last; ++s) {
      // With periods of 3 and 4 steps, step 1 of period 2 is column 4.
      const int n = STEPOFF(p) + s;
      for (int m = 1; m <= nflags; ++m) {
        // Records build on one another: a later one overrides the flags it gives as 0 or more and
        // leaves the others as earlier records set them.
        if (values[m - 1] >= 1) {
          FLAGS(m, n) = 1;
        } else if (values[m - 1] == 0) {
          FLAGS(m, n) = 0;
        }
      }
    }
  }
}

void interbed_check_system_count(int IN, long long nsys, std::string_view what) {
  // Each system lies in one layer and holds values over all its columns and rows; several may
  // share a layer, and the grid's limit leaves ten systems per layer on average.
  if (nsys <= 0) return;
  // nsys comes first so that the whole product is formed in long long: 50000 systems on 1000 by
  // 100 cells make 5000000000 values, too many for a 32-bit int.
  check_grid_list_size(IN, nsys * gb::NCOL * gb::NROW, "ARRAY OF " + std::to_string(nsys) + " " + std::string(what),
                       "VALUES");
}

int interbed_step_column(int KPER, int KSTP, const plat::Array1<int>& STEPOFF, int ncolumns, std::string_view package,
                         int& warned) {
  // The period is tested before it indexes STEPOFF or NTSTEPS; the && chain must keep this order.
  if (KPER >= 1 && KPER <= gb::NPER && KPER <= STEPOFF.ubound() && KSTP >= 1 && KSTP <= gb::NTSTEPS(KPER)) {
    const int n = STEPOFF(KPER) + KSTP;
    if (n >= 1 && n <= ncolumns) return n;
  }
  interbed_warn_beyond_output_control(KPER, KSTP, package, warned);
  return 0;
}

void interbed_warn_beyond_output_control(int KPER, int KSTP, std::string_view package, int& warned) {
  if (warned != 0) return;
  warned = 1;
  plat::wfmt(gb::ILISTUNIT,
             "(1X,/,1X,'***WARNING*** TIME STEP',I6,' OF STRESS PERIOD',I6,' LIES BEYOND THE OUTPUT CONTROL OF THE ',"
             "A,' PACKAGE;',/,1X,'NOTHING IS PRINTED OR SAVED BY ITS OUTPUT CONTROL IN SUCH STEPS')",
             KSTP, KPER, package);
}

void interbed_budget_entry(const plat::Chr<16>& name, float rate_in, float rate_out, float vol_in, float vol_out) {
  namespace bt = karstel_budget_table;
  // The slot is noted before the term is entered, so the old totals are read from and written back
  // to the same column. They are found by position and not by name, so a term must take the same
  // slot in each step for its total to carry on.
  const int m = bt::NBUDNEXT;
  float in = 0.0f, out = 0.0f;
  if (m >= 1 && m <= bt::MAXBUDTERMS) {
    in = bt::BUDVAL(1, m);
    out = bt::BUDVAL(2, m);
  }
  bt::enter_budget_term(name, rate_in, rate_out);  // stops when the table is full
  bt::BUDVAL(1, m) = in + vol_in;
  bt::BUDVAL(2, m) = out + vol_out;
}

std::string interbed_g15(float v) { return plat::sfmt("(G15.5)", v); }
