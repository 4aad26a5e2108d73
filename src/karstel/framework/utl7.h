// Helpers that every KARSTEL reader and writer uses: the word parser and its stop, the
// array-control readers, the list reader, the array printers, the layer savers and the
// budget-file writers.
#pragma once

#include <cstring>
#include <new>

#include <string>
#include <string_view>

#include "karstel/framework/array_view.h"
#include "platform/farray.h"
#include "platform/fchar.h"

// ---- Text input, word parser and stop ----

inline constexpr int KLINE = 200;  // length of the line buffer of most readers

// Reads the next record of unit IN into LINE, blank-padded or cut to L characters. The end of
// the file stops the run with a message naming the file and what was being read.
void URDLINE(int IN, std::string& LINE, int L = KLINE, std::string_view what = {});
// Finds the next word of LINE from column ICOL (1-based) and, by NCODE, upper-cases it (1),
// converts it to an integer N (2) or to a real R (3). IOUT < 0 asks for silent conversion
// errors (N = 0, R = 0, last position of LINE set to 'E').
void UPARSEWORD(std::string& LINE, int& ICOL, int& ISTART, int& ISTOP, int NCODE, int& N, float& R,
                int IOUT, int IN);
// The word found by the last UPARSEWORD call (a single blank at the end of the line).
inline std::string_view UWORD(const std::string& LINE, int ISTART, int ISTOP) {
  return std::string_view(LINE).substr(static_cast<std::size_t>(ISTART - 1),
                                       static_cast<std::size_t>(ISTOP - ISTART + 1));
}
// After UPARSEWORD: a blank word means that the line ended before the value it was to give, which
// a record of a fixed number of values must hold (read as 0 it would pass unseen). Stops the run
// with "THE LINE ENDS BEFORE <what>", naming the file and the line of unit IN.
void require_word(int IN, const std::string& LINE, int ISTART, int ISTOP, std::string_view what);
// Reads records into LINE (KLINE characters) until one does not begin with '#'; the comment
// records are echoed to IOUT when it is above 0.
void UREADCOMMENTS(int IN, int IOUT, std::string& LINE);
void UTOUPPER(std::string& TEXT);
std::string UTOUPPER_COPY(std::string_view TEXT);
// Ends the run after a fatal input error (status 1); a message that is not blank goes to the
// screen first.
[[noreturn]] void USTOPMSG(std::string_view STOPMESS);

// ---- Counts, codes and sizes read from a file ----

// Stops the run for a value of the line read last on unit IN: the message names the problem,
// the file, the unit and the line, and goes to the listing file (when open) and the screen.
[[noreturn]] void stop_input_value(int IN, std::string_view problem);
// Number of records left on text unit IN after the line read last; the unit is left where it was.
long long remaining_lines(int IN);
// A count read from unit IN whose items take at least lines_per_item lines each of the rest of
// the file: a count that those lines cannot hold stops the run before anything is sized by it.
void check_count_fits_file(int IN, long long count, int lines_per_item, std::string_view what);
// Rows a list read from a file may hold, and values a per-cell table may hold, on the grid:
// ten per cell, never fewer than a million and never more than MAXCELLS. Each is allocated
// whole at set-up, so a count far beyond what the grid can use would take gigabytes first.
inline constexpr long long kListRowsPerCell = 10;
inline constexpr long long kListRowsFloor = 1000000;
long long grid_list_limit();
// Stops the run naming the file and line of unit IN when `count` UNITS of WHAT are more than
// grid_list_limit(): "WHAT OF count UNITS IS TOO LARGE FOR A GRID OF m CELLS (AT MOST k UNITS)".
void check_grid_list_size(int IN, long long count, std::string_view WHAT, std::string_view UNITS = "ROWS");
// A unit number or print code whose sign carries a meaning is used negated: the one integer
// that has no negation, -2147483648, stops the run. `where` follows the value in the message.
void check_signed_code(int IN, int value, std::string_view what, std::string_view where = {});
// Runs an allocation sized by values of unit IN's file; an allocation too large to hold stops
// the run naming the file instead of ending it with an unexplained failure.
template <class F>
void allocate_for_file(int IN, std::string_view what, F&& allocate) {
  try {
    allocate();
  } catch (const std::bad_alloc&) {
    stop_input_value(IN, std::string(what) + " ARE TOO LARGE TO HOLD");
  }
}
// A blank line, then each text on its own line after one blank.
void UPRINTMSG(std::string_view TEXT1, std::string_view TEXT2, int IOUT);

// ---- Array-control records and array readers ----

void UREAD1DREAL(ArrayView<float> A, std::string_view ANAME, int JJ, int IN, int IOUT);
void UREAD2DREAL(ArrayView<float> A, std::string_view ANAME, int II, int JJ, int K, int IN, int IOUT);
void UREAD2DINT(ArrayView<int> IA, std::string_view ANAME, int II, int JJ, int K, int IN, int IOUT);

// ---- Array printers ----

void UCOLUMNHDR(int NCOLST, int NCOLEND, int NSPACE, int NCPL, int NDIG, int IOUT);
void UPRINT2DWRAP(ArrayView<const float> A, std::string_view TEXT, int KSTP, int KPER, int NCOL, int NROW,
                  int ILAY, int IPRN, int IOUT);
void UPRINT2DSTRIP(ArrayView<const float> A, std::string_view TEXT, int KSTP, int KPER, int NCOL, int NROW,
                   int ILAY, int IPRN, int IOUT);
void UPRINT2DLABEL(ArrayView<const float> A, int NCOL, int NROW, int ILAY, int IOUT, int IPRN,
                   std::string_view ANAME);

// ---- List reader ----

// Reads NLIST entries into RLIST(1..LDIM, LSTBEG..), checks every cell against the grid and
// echoes the list when IPRFLG is 1.
void UREADLIST(int NLIST, plat::Array2<float>& RLIST, int LSTBEG, int LDIM, int MXLIST, int NTRAIL,
               int INPACK, int IOUT, std::string_view LABEL, ArrayView<const plat::Chr<16>> CAUX,
               int NCAUX, int NAUX, int IFREFM, int NCOL, int NROW, int NLAY, int ISCLOC1, int ISCLOC2,
               int IPRFLG);
// Reads the first line of a list from unit in and follows its control word: "EXTERNAL unit"
// switches to that data file of the name file, "OPEN/CLOSE file" opens the file read-only on the
// OPEN/CLOSE unit; either way the first line of the new source is read. Afterwards in is the
// unit the rows come from and line holds its first line. echo_unit and echo_opening write the
// unit and opening paragraphs to the listing (pad_name pads the file name to 200 characters);
// what names the item in end-of-file messages. Returns true when the OPEN/CLOSE unit must be
// closed after the list.
bool open_list_source(int& in, std::string& line, int IOUT, bool echo_unit, bool echo_opening, bool pad_name,
                      std::string_view what);
void UPRINTLISTHDR(int IOUT, std::string_view LABEL, ArrayView<const plat::Chr<16>> CAUX, int NCAUX,
                   int NAUX);

// ---- Layer save records ----

void USAVE2DBIN(ArrayView<const float> BUF, const plat::Chr<16>& TEXT, int KSTP, int KPER, float PERTIM,
                float TOTIM, int NCOL, int NROW, int ILAY, int ICHN);
void USAVE2DFMT(ArrayView<const float> BUF, const plat::Chr<16>& TEXT, int KSTP, int KPER, float PERTIM,
                float TOTIM, int NCOL, int NROW, int ILAY, int ICHN, const plat::Chr<20>& FMTOUT,
                int ILABEL);
void USAVE2DINTFMT(ArrayView<const int> IBUF, const plat::Chr<16>& TEXT, int KSTP, int KPER, float PERTIM,
                   float TOTIM, int NCOL, int NROW, int ILAY, int ICHN, const plat::Chr<20>& FMTOUT,
                   int ILABEL);

// ---- Budget-file records ----

void UBUDSV(int KSTP, int KPER, const plat::Chr<16>& TEXT, int IBDCHN, ArrayView<const float> BUFF,
            int NCOL, int NROW, int NLAY, int IOUT);
void UBDSV1(int KSTP, int KPER, const plat::Chr<16>& TEXT, int IBDCHN, ArrayView<const float> BUFF,
            int NCOL, int NROW, int NLAY, int IOUT, float DELT, float PERTIM, float TOTIM);
void UBDSV2(int KSTP, int KPER, const plat::Chr<16>& TEXT, int IBDCHN, int NCOL, int NROW, int NLAY,
            int NLIST, int IOUT, float DELT, float PERTIM, float TOTIM);
void UBUDLISTVAL(int IBDCHN, int NCOL, int NROW, int J, int I, int K, float Q);
void UBDSV3(int KSTP, int KPER, const plat::Chr<16>& TEXT, int IBDCHN, ArrayView<const float> BUFF,
            ArrayView<const int> IBUFF, int NOPT, int NCOL, int NROW, int NLAY, int IOUT, float DELT,
            float PERTIM, float TOTIM);
void UBDSV4(int KSTP, int KPER, const plat::Chr<16>& TEXT, int NAUX, ArrayView<const plat::Chr<16>> AUXTXT,
            int IBDCHN, int NCOL, int NROW, int NLAY, int NLIST, int IOUT, float DELT, float PERTIM,
            float TOTIM);
// Writes the cell number, the value and NAUX auxiliary values VAL(IAUX..IAUX+NAUX-1) of an
// array of capacity LDIM (1-based).
void UBUDLISTAUX(int IBDCHN, int NCOL, int NROW, int J, int I, int K, float Q, ArrayView<const float> VAL,
                 int LDIM, int NAUX, int IAUX);

// A formatted record with no items (headings, page marks) and an empty list-directed record.
void UWRITEFMT(int IOUT, std::string_view FMT);

// Appends the bytes of v at p and moves p past them (the binary records' headers).
template <class T>
inline void pack(unsigned char*& p, const T& v) {
  std::memcpy(p, &v, sizeof v);
  p += sizeof v;
}
void UWRITELIST(int IOUT);
