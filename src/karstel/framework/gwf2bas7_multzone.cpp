// Named multiplier arrays (read, or computed left to right from earlier ones by FUNCTION) and
// named zone arrays, over one layer of the grid.
#include <string>

#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_parameter_block.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"

namespace {

// The count of named arrays of a multiplier or zone file. Each array takes at least two lines
// of the file (its name and its array-control record or expression), and the arrays together
// hold at most as many values as the largest grid has cells.
int read_count(int IN, int IOUT, const char* banner, const char* countfmt, const char* what) {
  // The banner goes to the listing before the count is read, so a stop over a bad count is
  // preceded there by the unit it came from.
  plat::wfmt(IOUT, banner, IN);
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int icol = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  UPARSEWORD(line, icol, istart, istop, 2, n, r, IOUT, IN);
  plat::wfmt(IOUT, countfmt, n);
  // A count of zero or less is taken as no arrays, and the caller then allocates one-element
  // placeholders.
  if (n <= 0) return 0;
  check_count_fits_file(IN, n, 2, what);
  // The cast comes first so that the whole product is formed in 64 bits. A grid of 1000 by 1000
  // with 3000 arrays gives 3,000,000,000, which a 32-bit int cannot hold, and the comparison with
  // MAXCELLS would then be meaningless.
  const long long values = static_cast<long long>(karstel_grid_block::NCOL) * karstel_grid_block::NROW * n;
  if (values > karstel_grid_block::MAXCELLS) {
    stop_input_value(IN, std::string(what) + " " + std::to_string(n) + " GIVES " + std::to_string(values) +
                             " VALUES, BUT AT MOST " + std::to_string(karstel_grid_block::MAXCELLS) +
                             " ARE ALLOWED");
  }
  return n;
}

// Number of the first of arrays 1..upto whose name matches word (first 10 characters, any case).
int find_name(const plat::Array1<plat::Chr<10>>& names, int upto, std::string_view word) {
  // Passing the word through the same ten-character type as the stored names cuts both to equal
  // length, so a longer operand still finds its array.
  const std::string key = UTOUPPER_COPY(plat::Chr<10>(word).view());
  // The search runs upward, so the lowest-numbered array wins when a name is repeated. With upto
  // at 0 the loop does not run and the result is 0, meaning not found.
  for (int m = 1; m <= upto; ++m)
    if (UTOUPPER_COPY(names(m).view()) == key) return m;
  return 0;
}

}  // namespace

// Sets up the zone and multiplier storage first, then reads the multiplier file and last the zone
// file. A unit of zero or less means that the file is not in use and its count stays 0.
void SGWF2BAS7MULTZONE(int INZONE, int INMULT) {
  using namespace karstel_parameter_block;
  using karstel_grid_block::NCOL;
  using karstel_grid_block::NROW;
  const int IOUT = karstel_grid_block::ILISTUNIT;

  ZONECOUNT = 0;
  if (INZONE > 0)
    ZONECOUNT = read_count(INZONE, IOUT, "(1X,/,1X,'ZONE OPTION, INPUT READ FROM UNIT ',I4)", "(1X,I5,' ZONE ARRAYS')",
                           "NUMBER OF ZONE ARRAYS");
  if (ZONECOUNT > 0) {
    allocate_for_file(INZONE, "ZONE ARRAYS", [] {
      ZONENAME.allocate(1, ZONECOUNT);
      ZONEARRAY.allocate(1, NCOL, 1, NROW, 1, ZONECOUNT, 0);
    });
  } else {
    // The arrays stay allocated, at one element, even without zones; ZONECOUNT of 0 is what tells
    // that they hold no data.
    ZONENAME.allocate(1, 1);
    ZONEARRAY.allocate(1, 1, 1, 1, 1, 1, 0);
  }
  MULTCOUNT = 0;
  if (INMULT > 0)
    MULTCOUNT = read_count(INMULT, IOUT, "(1X,/,1X,'MULTIPLIER OPTION, INPUT READ FROM UNIT ',I4)",
                           "(1X,I3,' MULTIPLIER ARRAYS')", "NUMBER OF MULTIPLIER ARRAYS");
  if (MULTCOUNT > 0) {
    allocate_for_file(INMULT, "MULTIPLIER ARRAYS", [] {
      MULTNAME.allocate(1, MULTCOUNT);
      MULTARRAY.allocate(1, NCOL, 1, NROW, 1, MULTCOUNT, 0.0f);
    });
  } else {
    MULTNAME.allocate(1, 1);
    MULTARRAY.allocate(1, 1, 1, 1, 1, 1, 0.0f);
  }

  std::string line;
  int icol = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  for (int m = 1; m <= MULTCOUNT; ++m) {
    URDLINE(INMULT, line, KLINE, "MULTIPLIER ARRAY NAME");
    icol = 1;
    UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, INMULT);
    // The name is stored as typed; find_name folds the case when an expression refers to it.
    MULTNAME(m) = UWORD(line, istart, istop);
    UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, INMULT);
    // The prefix has 14 characters and a name at most 10, which fills the 24 of the caption
    // exactly.
    const plat::Chr<24> caption(" MULT. ARRAY: " + std::string(MULTNAME(m).view()));
    if (UWORD(line, istart, istop) != "FUNCTION") {
      UREAD2DREAL(layer_view(MULTARRAY, m), caption.view(), NROW, NCOL, 0, INMULT, IOUT);
      continue;
    }
    plat::wfmt(IOUT, "(1X,/,1X,'Calculated multiplier array: ',A)", MULTNAME(m));
    // The array starts at zero because the first operand is added to it under the blank operator,
    // which amounts to a copy.
    for (int i = 1; i <= NROW; ++i)
      for (int j = 1; j <= NCOL; ++j) MULTARRAY(j, i, m) = 0.0f;
    URDLINE(INMULT, line, KLINE, "MULTIPLIER ARRAY EXPRESSION");
    icol = 1;
    char op = ' ';
    // Each turn applies one operand to the running result, so there is no operator precedence: A +
    // B * C with cell values 2, 3 and 4 gives (2 + 3) * 4 = 20, not 14.
    for (;;) {
      UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, INMULT);
      const std::string operand(UWORD(line, istart, istop));
      plat::wfmt(IOUT, "(1X,'                        ',A,' ARRAY ',A)", std::string(1, op), operand);
      // The limit m - 1 admits only arrays already complete, so an expression cannot refer to its
      // own array or a later one. For the first array nothing can match.
      const int src = find_name(MULTNAME, m - 1, operand);
      if (src == 0) {
        plat::wfmt(IOUT, "(1X,'ARRAY OPERAND HAS NOT BEEN PREVIOUSLY DEFINED:',A)", operand);
        USTOPMSG(" ");
      }
      for (int i = 1; i <= NROW; ++i)
        for (int j = 1; j <= NCOL; ++j) {
          float& a = MULTARRAY(j, i, m);
          const float b = MULTARRAY(j, i, src);
          switch (op) {
            case ' ':
            case '+': a = a + b; break;
            case '-': a = a - b; break;
            case '*': a = a * b; break;
            // Only '/' reaches the default, since op is either the initial blank or one of the
            // four operators accepted below.
            default: a = a / b; break;
          }
        }
      UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, INMULT);
      const std::string next(UWORD(line, istart, istop));
      // The word must be exactly one operator character to continue the expression; any other
      // word, or none, ends it and is tried as the print code.
      if (next == "+" || next == "-" || next == "*" || next == "/") {
        op = next[0];
        continue;
      }
      // The print code: read as I20; a word that is not an integer leaves 0.
      int iprn = 0;
      // The word is right-justified to fill the I20 field: "5" becomes 19 blanks and a 5. A word
      // of 20 or more characters is not tried and leaves the code at 0.
      if (next.size() < 20) {
        const std::string field = std::string(20 - next.size(), ' ') + next;
        int v = 0;
        plat::FmtReader rd(field, "(I20)", 0);
        rd >> v;
        if (rd.iostat() == 0) iprn = v;
      }
      // A negative code suppresses the printout, while 0, also the result of a missing code,
      // prints the array.
      if (iprn >= 0) UPRINT2DLABEL(layer_view(MULTARRAY, m), NCOL, NROW, 0, IOUT, iprn, caption.view());
      break;
    }
  }

  for (int nz = 1; nz <= ZONECOUNT; ++nz) {
    URDLINE(INZONE, line, KLINE, "ZONE ARRAY NAME");
    // A zone name is the first ten columns of the line, leading blanks included, unlike a
    // multiplier name, which is the first word.
    ZONENAME(nz) = std::string_view(line).substr(0, 10);
    const plat::Chr<24> caption("  ZONE ARRAY: " + std::string(ZONENAME(nz).view()));
    UREAD2DINT(layer_view(ZONEARRAY, nz), caption.view(), NROW, NCOL, 0, INZONE, IOUT);
  }
}
