// The frame the boundary packages share: cell geometry, the grid check of the phase routines,
// the header and count records, the option words of a list package, its parameter definitions,
// the rows of a stress period, and the shared steps of the list budgets.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"

namespace boundary_frame {

// Elevations of cell (j, i, k): the bottom of its layer and the top (the bottom above it, or
// the top of layer 1).
inline float cell_bottom(int j, int i, int k) {
  return karstel_grid_block::BOTELEV(j, i, karstel_grid_block::LBOTIDX(k));
}
inline float cell_top(int j, int i, int k) {
  return karstel_grid_block::BOTELEV(j, i, karstel_grid_block::LBOTIDX(k) - 1);
}

// Stops the run for a grid other than grid 1, the only one a run holds; PACK names the package.
void check_grid(int IGRID, std::string_view PACK);

// Reads the n integers of a count record from the next line(s) of unit IN: fields of 10
// characters on one line, or free format (reading on across lines) when IFREFM is not 0. A
// value that cannot be read stops the run naming the file and WHAT.
void read_count_record(int IN, int IFREFM, int n, int* values, std::string_view what);

// Takes the n leading integers of a header line: words from the start of the line when IFREFM
// is not 0, else fields of 10 characters. Returns the column where the option words start.
int read_header_integers(std::string& line, int IFREFM, int n, int* values, int IN, int IOUT);

// Texts and layout of one list package.
struct ListTexts {
  const char* pack;       // package name of the parameter messages: "RIV", "GHB", ...
  const char* ptype;      // parameter type: "RIV", "GHB", "DRN", "Q", "CHD"
  const char* auxtext;    // listing text before an auxiliary name
  const char* noprint;    // listing text of the option NOPRINT
  int auxcapacity;        // auxiliary names stored (20, or 5 for GHB)
  int ntrail;             // columns behind the auxiliary values that are not read (0 or 1)
  int scale1, scale2;     // columns the list's scale factor applies to
  const char* label_setup;   // heading of the parameters' entries
  const char* label_period;  // heading of a period's rows
};

// Scans the option words of a header line from column icol: auxiliary names and NOPRINT; any
// other word ends the scan unless extra (when given) takes it, reading further words from the
// line itself.
using OptionWord = bool (*)(std::string_view word, std::string& line, int& icol, int IN, int IOUT);
void scan_list_options(std::string& line, int icol, karstel_boundary_lists::BOUNDARY_LIST& b, const ListTexts& t,
                       int IN, int IOUT, OptionWord extra = nullptr);

// Creates the list: MXACT rows in force (a negative MXACT counts as 0), NRESERVED rows for the
// parameters' entries behind them, and room for the linkage's rows. A list of more rows than
// the grid allows (grid_list_limit) stops the run naming the file and line.
void size_list(karstel_boundary_lists::BOUNDARY_LIST& b, int MXACT, int NRESERVED, int IN);

// Reads the parameter definitions of the package and their entries (with instances) into the
// rows behind MXACT.
void define_list_parameters(karstel_boundary_lists::BOUNDARY_LIST& b, const ListTexts& t, int IN, int IOUT);

// Texts of a stress period's count handling.
struct PeriodTexts {
  const char* reuse;      // the reuse message
  const char* toomany;    // format of the message of too many rows: (count, maximum)
};

// Reads a stress period's rows: the count record (with the activation count when the package
// has parameters), the reuse of the previous rows, the rows themselves and the parameters'
// rows appended behind them. Sets NACT.
void read_period_list(karstel_boundary_lists::BOUNDARY_LIST& b, const ListTexts& t, const PeriodTexts& p, int IN,
                      int IOUT);

// Stops the run when the rows in force and the linkage's rows together exceed MXACT.
void check_linked_capacity(const karstel_boundary_lists::BOUNDARY_LIST& b, std::string_view PACK, int IOUT);

// Appends one row written by the linkage (layer, row, column and the package's values, NVALS
// values in all with the rate column 0), in force after the list's rows. A cell outside the
// grid, or a row beyond MXACT rows in force, stops the run with a message naming the package.
void add_linked_row(karstel_boundary_lists::BOUNDARY_LIST& b, const float* values, int nvalues, std::string_view PACK);

// Row l of the rows in force: rows 1 to NACT of the list, then the linkage's rows.
inline float* row_in_force(karstel_boundary_lists::BOUNDARY_LIST& b, int l) {
  if (l <= b.NACT) return &b.ROWS(1, l);
  return &b.LINKROWS(1, l - b.NACT);
}

// Brings the order of the rows in force by cell (NORDERED, ROWORDER and CELLOFROW of the list) up
// to date with the rows, rebuilding it when their count or a row's cell has changed. Returns
// false when the list has no room for the order (the rows are then taken in list order).
bool order_rows_by_cell(karstel_boundary_lists::BOUNDARY_LIST& b);

// Calls f(row, n) for each row in force, n being the position of its cell in the grid arrays
// (from 0, column fastest), in the order of the cells; rows of one cell come in list order, so
// each cell receives the rows' terms in the same order as in a pass down the list.
template <class F>
void for_rows_by_cell(karstel_boundary_lists::BOUNDARY_LIST& b, F f) {
  if (order_rows_by_cell(b)) {
    for (int m = 1; m <= b.NORDERED; ++m) {
      const int l = b.ROWORDER(m);
      f(static_cast<const float*>(row_in_force(b, l)), b.CELLOFROW(l));
    }
    return;
  }
  namespace gb = karstel_grid_block;
  const int nrows = b.NACT + b.NLINK;
  for (int l = 1; l <= nrows; ++l) {
    const float* row = row_in_force(b, l);
    const int k = static_cast<int>(row[0]), i = static_cast<int>(row[1]), j = static_cast<int>(row[2]);
    f(row, ((k - 1) * gb::NROW + (i - 1)) * gb::NCOL + (j - 1));
  }
}

// Budget output of a list package for the step: 0 none, 1 full array, 2 compact list, -1 rates
// listed in the listing file.
int list_budget_mode(int ICB);

// The heading of the rates listed in the listing file: a blank line, the term name, the period
// and the step.
void list_rate_heading(int IOUT, const plat::Chr<16>& name, int KPER, int KSTP);

// Sets BUFF to zero over the whole grid.
void clear_buff();

// The values of a one-layer array, column fastest.
template <class T>
ArrayView<T> plane(plat::Array2<T>& a) {
  return ArrayView<T>(a.data(), static_cast<int>(a.size()));
}

// Stops the run for a negative reuse flag of ARRAY in the first stress period, which would reuse
// values that were never read; ROUTINE names the reader.
[[noreturn]] void refuse_first_reuse(std::string_view ARRAY, std::string_view ROUTINE);

// Stops the run at the first entry of a layer array outside 1..NLAY (0 allowed when ZERO_OK),
// naming the column, row and entry; NAME is the array's name in the message.
void check_layer_array(const plat::Array2<int>& a, std::string_view NAME, bool ZERO_OK = false);

// The budget of a list package for one step over its rows in force: rate(row, j, i, k, exact)
// gives the rate of a row whose cell is active (exact receives the unrounded value that the
// totals take); a row in any other cell has rate 0. Rates go to BUFF, into the totals (positive
// in, negative out), to the listing (list mode, each line written by FMT with the row's number,
// layer, row, column and rate), to the compact list (auxiliary values from column IAUXFIRST),
// to the row's last column when LASTCOL is set, and the term enters the budget table.
// post(row, j, i, k, rate) runs for each row of an active cell after its listed line; after()
// runs once the rows are done, before the full array and the budget term.
template <class RateFn, class PostFn, class AfterFn>
void list_budget(karstel_boundary_lists::BOUNDARY_LIST& b, const plat::Chr<16>& name, const char* FMT, int IAUXFIRST,
                 bool LASTCOL, int KSTP, int KPER, RateFn rate, PostFn post, AfterFn after) {
  namespace gb = karstel_grid_block;
  const int IOUT = gb::ILISTUNIT;
  const int ibd = list_budget_mode(b.ICB);
  const int nrows = b.NACT + b.NLINK;
  const int naux = gb::IAUXSAVE != 0 ? b.NAUX : 0;
  if (ibd == 2)
    UBDSV4(KSTP, KPER, name, naux, array_view(std::as_const(b.AUXNAME)), b.ICB, gb::NCOL, gb::NROW, gb::NLAY, nrows,
           IOUT, gb::DELT, gb::PERTIME, gb::TOTIM);
  clear_buff();
  double ratin = 0.0, ratout = 0.0;
  bool heading = false;
  for (int l = 1; l <= nrows; ++l) {
    float* row = row_in_force(b, l);
    const int k = static_cast<int>(row[0]), i = static_cast<int>(row[1]), j = static_cast<int>(row[2]);
    float q = 0.0f;
    if (gb::IBOUND(j, i, k) > 0) {
      double exact = 0.0;
      q = rate(row, j, i, k, exact);
      if (ibd == -1) {
        if (!heading) list_rate_heading(IOUT, name, KPER, KSTP);
        heading = true;
        plat::wfmt(IOUT, FMT, l, k, i, j, q);
      }
      post(row, j, i, k, q);
      gb::BUFF(j, i, k) += q;
      if (exact < 0.0)
        ratout -= exact;
      else
        ratin += exact;
    }
    if (ibd == 2)
      UBUDLISTAUX(b.ICB, gb::NCOL, gb::NROW, j, i, k, q, ArrayView<const float>(row, b.NVALS), b.NVALS, naux,
                  IAUXFIRST);
    if (LASTCOL) row[b.NVALS - 1] = q;
  }
  after();
  if (ibd == 1 && nrows > 0) UBUDSV(KSTP, KPER, name, b.ICB, array_view(std::as_const(gb::BUFF)), gb::NCOL, gb::NROW, gb::NLAY, IOUT);
  karstel_budget_table::enter_budget_term(name, static_cast<float>(ratin), static_cast<float>(ratout));
}
template <class RateFn>
void list_budget(karstel_boundary_lists::BOUNDARY_LIST& b, const plat::Chr<16>& name, const char* FMT, int IAUXFIRST,
                 bool LASTCOL, int KSTP, int KPER, RateFn rate) {
  list_budget(b, name, FMT, IAUXFIRST, LASTCOL, KSTP, KPER, rate, [](const float*, int, int, int, float) {}, [] {});
}

}  // namespace boundary_frame
