// The frame the boundary packages share: header and count records, the option words, parameter
// definitions and the rows of a stress period of a list package, the linkage's rows, and the
// shared steps of the list budgets.
#include "karstel/boundary/boundary_frame.h"

#include <algorithm>
#include <string>
#include <utility>

#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
using karstel_boundary_lists::BOUNDARY_LIST;

namespace boundary_frame {

void check_grid(int IGRID, std::string_view PACK) {
  if (IGRID == 1) return;
  USTOPMSG(std::string(PACK) + " PACKAGE: GRID " + std::to_string(IGRID) + " DOES NOT EXIST; A RUN HOLDS GRID 1 ONLY");
}

void read_count_record(int IN, int IFREFM, int n, int* values, std::string_view what) {
  // The values start at 0, so an item the read leaves untouched counts as 0 for the caller.
  for (int k = 0; k < n; ++k) values[k] = 0;
  if (IFREFM == 0) {
    std::string line;
    URDLINE(IN, line, KLINE, what);
    const std::string f = "(" + std::to_string(n) + "I10)";
    plat::FmtReader rd(line, f, 0);
    rd.items(values, n);
    // A negative status passes here with the values as they stand; the free-format branch below
    // stops on it as an end of file.
    if (rd.iostat() > 0) stop_input_value(IN, "CANNOT READ " + std::string(what) + " AS INTEGERS IN FIELDS OF 10");
    return;
  }
  plat::ListReader rd(IN);
  rd.items(values, n);
  const int ios = rd.iostat();
  if (ios < 0) stop_input_value(IN, "END OF FILE WHILE READING " + std::string(what));
  if (ios > 0) stop_input_value(IN, "CANNOT READ " + std::string(what) + ": " + rd.message());
}

int read_header_integers(std::string& line, int IFREFM, int n, int* values, int IN, int IOUT) {
  if (IFREFM != 0) {
    int icol = 1, istart = 0, istop = 0;
    float r = 0.0f;
    // Each integer is required: one the line does not hold would read as 0.
    for (int k = 0; k < n; ++k) {
      // Each call moves icol past the word it took, so after the last integer it stands where the
      // scan for option words goes on.
      UPARSEWORD(line, icol, istart, istop, 2, values[k], r, IOUT, IN);
      require_word(IN, line, istart, istop,
                   "INTEGER " + std::to_string(k + 1) + " OF THE " + std::to_string(n) + " OF THE HEADER LINE");
    }
    return icol;
  }
  const std::string f = "(" + std::to_string(n) + "I10)";
  plat::FmtReader rd(line, f, 0);
  rd.items(values, n);
  if (rd.iostat() > 0) stop_input_value(IN, "CANNOT READ THE HEADER LINE AS INTEGERS IN FIELDS OF 10");
  // The fields fill the first 10 * n columns: two integers take columns 1 to 20, and the options
  // start at column 21.
  return 10 * n + 1;
}

void scan_list_options(std::string& line, int icol, BOUNDARY_LIST& b, const ListTexts& t, int IN, int IOUT,
                       OptionWord extra) {
  // The room is MXAUXNAMES whatever the package's own capacity, because the list readers are
  // handed that bound together with the array.
  b.AUXNAME.allocate(1, karstel_boundary_lists::MXAUXNAMES);
  b.NAUX = 0;
  int istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  for (;;) {
    UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
    const std::string word(UWORD(line, istart, istop));
    if (word == "AUXILIARY" || word == "AUX") {
      UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
      // The name has already been taken from the line, so one beyond the capacity is passed over
      // with its keyword, neither stored nor listed, and the scan goes on with the next word.
      if (b.NAUX < t.auxcapacity) {
        ++b.NAUX;
        b.AUXNAME(b.NAUX) = UWORD(line, istart, istop);
        plat::wfmt(IOUT, "(1X,A,A)", t.auxtext, b.AUXNAME(b.NAUX));
      }
    } else if (word == "NOPRINT") {
      plat::wfmt(IOUT, "(1X,A)", t.noprint);
      // The extra handler gets line and icol by reference: the words it reads itself move the scan
      // on. The blank word at the end of the line matches no option and ends the loop unless the
      // handler takes it.
      b.IPRINT = 0;
    } else if (extra == nullptr || !extra(word, line, icol, IN, IOUT)) {
      return;
    }
  }
}

void size_list(BOUNDARY_LIST& b, int MXACT, int NRESERVED, int IN) {
  b.MXACT = std::max(MXACT, 0);
  // The sum is formed in 64 bits, since two large counts could overflow an int; it is narrowed for
  // MXROWS only after the size check.
  const long long rows = static_cast<long long>(b.MXACT) + std::max(NRESERVED, 0);
  // Every row is allocated at set-up: a list holds at most the rows the grid can use.
  check_grid_list_size(IN, rows, "LIST");
  // With MXACT 100 and 30 reserved rows, rows 1 to 100 are those in force, the parameters' entries
  // start at row 101 and MXROWS is 130.
  b.IFIRSTPAR = b.MXACT + 1;
  b.MXROWS = static_cast<int>(rows);
  allocate_for_file(IN, "THE LIST'S ROWS", [&] {
    b.ROWS.allocate(1, b.NVALS, 1, b.MXROWS, 0.0f);
    // MXACT columns are enough for the linkage's rows and for the order, because list rows and
    // linked rows together may not exceed MXACT.
    b.LINKROWS.allocate(1, b.NVALS, 1, b.MXACT, 0.0f);
    b.CELLOFROW.allocate(1, b.MXACT, 0);
    b.ROWORDER.allocate(1, b.MXACT, 0);
  });
  b.NLINK = 0;
  // No row count equals -1, not even 0, so the first call of order_rows_by_cell is bound to build
  // the order.
  b.NORDERED = -1;
}

bool order_rows_by_cell(BOUNDARY_LIST& b) {
  const int nrows = b.NACT + b.NLINK;
  if (nrows > b.CELLOFROW.size() || nrows > b.ROWORDER.size()) return false;
  // The cells of the rows as they stand; any change from the order's makes it stale.
  bool current = b.NORDERED == nrows;
  for (int l = 1; l <= nrows; ++l) {
    const float* row = row_in_force(b, l);
    const int k = static_cast<int>(row[0]), i = static_cast<int>(row[1]), j = static_cast<int>(row[2]);
    // In a grid of 10 rows and 20 columns, the cell of layer 2, row 3, column 5 gets (1 * 10 + 2)
    // * 20 + 4 = 244.
    const int n = ((k - 1) * gb::NROW + (i - 1)) * gb::NCOL + (j - 1);
    // The loop runs on after the first difference, because the sort needs the present cell of
    // every row, not just the news that one changed.
    if (b.CELLOFROW(l) != n) {
      b.CELLOFROW(l) = n;
      current = false;
    }
  }
  if (current) return true;
  int* order = b.ROWORDER.data();
  const int* cell = b.CELLOFROW.data();
  for (int m = 0; m < nrows; ++m) order[m] = m + 1;
  // The order holds row numbers from 1 while the cell array is addressed from 0, hence the - 1.
  // std::sort is not stable, so the tie on the row number is what keeps rows of one cell in list
  // order.
  std::sort(order, order + nrows, [cell](int a, int c) {
    return cell[a - 1] != cell[c - 1] ? cell[a - 1] < cell[c - 1] : a < c;
  });
  b.NORDERED = nrows;
  return true;
}

void define_list_parameters(BOUNDARY_LIST& b, const ListTexts& t, int IN, int IOUT) {
  // The running start of the next parameter's entries: UPARLSTRP moves it on, and the distance
  // moved is the number of rows that parameter holds.
  int lstsum = b.IFIRSTPAR;
  const ArrayView<const plat::Chr<16>> aux = array_view(std::as_const(b.AUXNAME));
  for (int n = 1; n <= b.NPAR; ++n) {
    const int lstbeg = lstsum;
    int ip = 0, numinst = 0;
    UPARLSTRP(lstsum, b.MXROWS, IN, IOUT, ip, t.pack, t.ptype, 1, numinst);
    const int nlst = lstsum - lstbeg;
    if (numinst == 0) {
      UREADLIST(nlst, b.ROWS, lstbeg, b.NVALS, b.MXROWS, t.ntrail, IN, IOUT, t.label_setup, aux,
                karstel_boundary_lists::MXAUXNAMES, b.NAUX, gb::IFREEFMT, gb::NCOL, gb::NROW, gb::NLAY, t.scale1,
                t.scale2, b.IPRINT);
    } else {
      // The parameter's rows are shared equally among its instances: 12 rows and 3 instances give
      // blocks of 4, starting at lstbeg, lstbeg + 4 and lstbeg + 8. The branch above keeps a count
      // of 0 from the division.
      const int ninlst = nlst / numinst;
      for (int i = 1; i <= numinst; ++i) {
        UINSRP(i, IN, IOUT, ip, b.IPRINT);
        UREADLIST(ninlst, b.ROWS, lstbeg + (i - 1) * ninlst, b.NVALS, b.MXROWS, t.ntrail, IN, IOUT, t.label_setup,
                  aux, karstel_boundary_lists::MXAUXNAMES, b.NAUX, gb::IFREEFMT, gb::NCOL, gb::NROW, gb::NLAY,
                  t.scale1, t.scale2, b.IPRINT);
      }
    }
  }
}

void read_period_list(BOUNDARY_LIST& b, const ListTexts& t, const PeriodTexts& p, int IN, int IOUT) {
  int items[2] = {0, 0};
  // Without parameters only one integer is read; the second stays 0, and the loop over activated
  // parameters below does not run.
  read_count_record(IN, gb::IFREEFMT, b.NPAR > 0 ? 2 : 1, items, "THE STRESS PERIOD'S COUNT RECORD");
  const int itmp = items[0], np = items[1];
  ++b.NPERREAD;
  const int ioutu = b.IPRINT == 0 ? -IOUT : IOUT;
  const ArrayView<const plat::Chr<16>> aux = array_view(std::as_const(b.AUXNAME));
  if (itmp < 0) {
    // The first stress period has no list before it to reuse: its records would be passed over.
    if (b.NPERREAD == 1) {
      stop_input_value(IN, "A NEGATIVE ITMP (" + std::to_string(itmp) +
                               ") IN THE FIRST STRESS PERIOD WOULD REUSE A LIST THAT HAS NOT BEEN READ");
    }
    plat::wfmt(IOUT, "(1X,/1X,A)", p.reuse);
  } else {
    b.NNONPAR = itmp;
    // This must come before the rows are read: those beyond MXACT would fall on the parameters'
    // entries, which later periods still need.
    if (b.NNONPAR > b.MXACT) {
      plat::wfmt(IOUT, p.toomany, b.NNONPAR, b.MXACT);
      USTOPMSG(" ");
    }
    if (b.NNONPAR > 0)
      UREADLIST(b.NNONPAR, b.ROWS, 1, b.NVALS, b.MXACT, t.ntrail, IN, IOUT, t.label_period, aux,
                karstel_boundary_lists::MXAUXNAMES, b.NAUX, gb::IFREEFMT, gb::NCOL, gb::NROW, gb::NLAY, t.scale1,
                t.scale2, b.IPRINT);
  }
  // NACT falls back to the rows read from the file, which drops the parameter rows appended in the
  // period before. A reused list therefore keeps its NNONPAR rows but takes its parameters afresh
  // from this period's records.
  b.NACT = b.NNONPAR;
  UPARTYPDEACT(t.ptype);
  for (int n = 1; n <= np; ++n)
    UPARLSTSUB(IN, t.pack, ioutu, t.ptype, b.ROWS, b.NVALS, b.MXROWS, b.NVALS - t.ntrail, b.MXACT, b.NACT, t.scale1,
               t.scale2, t.label_period, aux, karstel_boundary_lists::MXAUXNAMES, b.NAUX);
}

void check_linked_capacity(const BOUNDARY_LIST& b, std::string_view PACK, int IOUT) {
  // A total equal to MXACT still fits. With MXACT 50 and 45 list rows, a fifth linked row is
  // accepted and a sixth stops the run.
  if (static_cast<long long>(b.NACT) + b.NLINK <= b.MXACT) return;
  plat::wfmt(IOUT,
             "(1X,/1X,A,' PACKAGE: ',I8,' ROWS OF THE FILE AND ',I8,' ROWS OF THE WATERSHED LINKAGE EXCEED THE ',I8,"
             "' ROWS IT HOLDS AT ONE TIME')",
             PACK, b.NACT, b.NLINK, b.MXACT);
  USTOPMSG(std::string(PACK) + " package: more rows in force than the package holds (see the KARSTEL listing file)");
}

void add_linked_row(BOUNDARY_LIST& b, const float* values, int nvalues, std::string_view PACK) {
  const int IOUT = gb::ILISTUNIT;
  const int k = static_cast<int>(values[0]), i = static_cast<int>(values[1]), j = static_cast<int>(values[2]);
  // The cell is tested before the row is stored, since the budget later uses these three numbers
  // as indices into the grid arrays without a test of its own.
  if (k < 1 || k > gb::NLAY || i < 1 || i > gb::NROW || j < 1 || j > gb::NCOL) {
    plat::wfmt(IOUT, "(1X,/1X,A,' PACKAGE: THE WATERSHED LINKAGE GIVES CELL (',I6,',',I6,',',I6,') OUTSIDE THE GRID')",
               PACK, k, i, j);
    USTOPMSG(std::string(PACK) + " package: a linked cell lies outside the grid (see the KARSTEL listing file)");
  }
  // The row is counted first so that the capacity check includes it, and the check precedes the
  // store because LINKROWS has no column beyond MXACT.
  ++b.NLINK;
  check_linked_capacity(b, PACK, IOUT);
  float* row = &b.LINKROWS(1, b.NLINK);
  // Columns the caller gives no value for become 0, which clears what an earlier linked row left
  // there; values beyond NVALS are ignored.
  for (int v = 0; v < b.NVALS; ++v) row[v] = v < nvalues ? values[v] : 0.0f;
}

int list_budget_mode(int ICB) {
  // A negative ICB asks for listed rates, and ICBCFL then only switches them on or off. With a
  // positive ICB, ICBCFL itself is the mode, so 2 selects the compact list.
  if (ICB < 0) return gb::ICBCFL != 0 ? -1 : 0;
  if (ICB > 0) return gb::ICBCFL;
  return 0;
}

void list_rate_heading(int IOUT, const plat::Chr<16>& name, int KPER, int KSTP) {
  plat::wfmt(IOUT, "(1X,/1X,A,'   PERIOD ',I4,'   STEP ',I3)", name, KPER, KSTP);
}

// list_budget adds each row's rate to BUFF, so that several rows in one cell sum up; rates left
// from another term would be counted in without this.
void clear_buff() { gb::BUFF.fill(0.0f); }

void refuse_first_reuse(std::string_view ARRAY, std::string_view ROUTINE) {
  plat::wfmt(gb::ILISTUNIT,
             "(1X,/1X,'A NEGATIVE FLAG IN THE FIRST STRESS PERIOD WOULD REUSE ',A,', WHICH HAS NOT BEEN READ',"
             "' -- STOP EXECUTION (',A,')')",
             ARRAY, ROUTINE);
  USTOPMSG(" ");
}

void check_layer_array(const plat::Array2<int>& a, std::string_view NAME, bool ZERO_OK) {
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      const int k = a(j, i);
      if ((k >= 1 && k <= gb::NLAY) || (ZERO_OK && k == 0)) continue;
      // NAME becomes part of a quoted text inside the format, so it must not contain an
      // apostrophe.
      const std::string f = "(1X,/1X,'INVALID LAYER NUMBER IN " + std::string(NAME) + " FOR COLUMN',I4,'  ROW',I4,'  :',I4)";
      plat::wfmt(gb::ILISTUNIT, f, j, i, k);
      USTOPMSG(" ");
    }
}

}  // namespace boundary_frame
