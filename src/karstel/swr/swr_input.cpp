#include "karstel/swr/swr_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"
#include "platform/sysutil.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

using namespace gwfswrmodule;

namespace {

// Lists of up to this many rows are read without first counting the lines left in their file.
constexpr int LIST_ROWS_READ_UNCHECKED = 100000;

bool is_comment_line(const std::string& line) {
  const std::size_t b = line.find_first_not_of(" \t");
  if (b == std::string::npos) return true;
  if (line[b] == '#' || line[b] == '!') return true;
  return line.compare(b, 2, "//") == 0;
}

// A unit for a file opened for one list: the preferred one, or the next free unit above it
// when another file holds it.
int free_unit_from(int preferred) {
  int u = preferred;
  while (plat::unit_is_open(u)) ++u;
  return u;
}

// Opens a list file named on an OPEN/CLOSE line for reading.
void open_list_file(int IU, const std::string& fname) {
  if (plat::open_unit(IU, fname, plat::input_options()) != 0)
    swr_input_stop("COULD NOT OPEN \"" + fname + "\" FOR READING");
}

// The unit named on an EXTERNAL line must be a data file of the name file, open for input.
void check_external_unit(int unit) {
  if (unit <= 0 || !plat::unit_is_open(unit) || !karstel_unit_table::is_data_unit(unit))
    swr_input_stop("EXTERNAL UNIT " + std::to_string(unit) + " IS NOT AN INPUT DATA FILE OF THE NAME FILE");
}

// The next word of a parsed line; an empty word at the end of the line gives true.
bool word_is_empty(const std::string& line, int istart, int istop) {
  return plat::rtrim(UWORD(line, istart, istop)).empty();
}

// The sort shared by both entry points: ascending, insertion for short stretches, median-of-three
// partitioning, the larger part stacked (at most 50 entries).
void quicksort(plat::Array1<double>& a) {
  constexpr int M = 15;  // stretches of at most this many values are sorted by insertion
  constexpr int NSTACK = 50;
  const int n = a.allocated() ? a.ubound() : 0;
  if (n < 2) return;
  std::array<int, NSTACK + 1> stack{};
  int jstack = 0, l = 1, ir = n;
  for (;;) {
    if (ir - l < M) {
      for (int j = l + 1; j <= ir; ++j) {
        const double v = a(j);
        int i = j - 1;
        for (; i >= l; --i) {
          if (a(i) <= v) break;
          a(i + 1) = a(i);
        }
        a(i + 1) = v;
      }
      if (jstack == 0) return;
      ir = stack[static_cast<std::size_t>(jstack)];
      l = stack[static_cast<std::size_t>(jstack - 1)];
      jstack -= 2;
    } else {
      const int k = (l + ir) / 2;
      std::swap(a(k), a(l + 1));
      if (a(l) > a(ir)) std::swap(a(l), a(ir));
      if (a(l + 1) > a(ir)) std::swap(a(l + 1), a(ir));
      if (a(l) > a(l + 1)) std::swap(a(l), a(l + 1));
      int i = l + 1, j = ir;
      const double v = a(l + 1);
      for (;;) {
        do ++i;
        while (a(i) < v);
        do --j;
        while (a(j) > v);
        if (j < i) break;
        std::swap(a(i), a(j));
      }
      a(l + 1) = a(j);
      a(j) = v;
      jstack += 2;
      if (jstack > NSTACK) USTOPMSG("jstack.GT.nstack GWFSWR");
      if (ir - i + 1 >= j - l) {
        stack[static_cast<std::size_t>(jstack)] = ir;
        stack[static_cast<std::size_t>(jstack - 1)] = i;
        ir = j - 1;
      } else {
        stack[static_cast<std::size_t>(jstack)] = j - 1;
        stack[static_cast<std::size_t>(jstack - 1)] = l;
        l = i;
      }
    }
  }
}

}  // namespace

int swr_listing_unit() { return karstel_grid_block::ILISTUNIT; }

void swr_list_row(int row) { LIST_ROW = row; }

void swr_input_stop(std::string_view message) {
  const int iu = INPUT_UNIT_IN_USE;
  std::string place;
  if (LIST_ROW >= 1 && LIST_ROW <= static_cast<int>(LIST_ROW_LINE.size()))
    place = "SWR INPUT ERROR IN FILE \"" + LIST_FILE + "\", LINE " +
            std::to_string(LIST_ROW_LINE[static_cast<std::size_t>(LIST_ROW - 1)]);
  else if (iu != 0 && plat::unit_is_open(iu))
    place = "SWR INPUT ERROR IN FILE \"" + plat::unit_file_name(iu) + "\", LINE " +
            std::to_string(plat::unit_line_number(iu));
  const int iout = swr_listing_unit();
  if (!place.empty()) {
    if (iout > 0 && plat::unit_is_open(iout)) plat::wfmt(iout, "(1X,A)", place);
    plat::wfmt(plat::CONSOLE, "(1X,A)", place);
  }
  if (iout > 0 && plat::unit_is_open(iout) && !plat::rtrim(message).empty()) plat::wfmt(iout, "(1X,A)", message);
  // The stop's own text names the file and the line too: it is what "simulation.out" keeps.
  if (!place.empty() && !plat::rtrim(message).empty()) USTOPMSG(std::string(message) + " (" + place + ")");
  USTOPMSG(message);
}

void swr_listing_warning(std::string_view message) {
  const int iout = swr_listing_unit();
  if (iout > 0 && plat::unit_is_open(iout)) plat::wfmt(iout, "(1X,A)", message);
}

void SSWR_DATASET_BANNER(std::string_view label) {
  plat::wfmt(swr_listing_unit(), "(/1X,'...READING ZID1 PROCESS DATASET',1X,A)", label);
}

void SSWR_SKIP_COMMENTS(int IU) {
  std::string line;
  const int saved = INPUT_UNIT_IN_USE;
  INPUT_UNIT_IN_USE = IU;
  for (;;) {
    if (plat::read_line(IU, line) != 0) {
      // An empty file, or one that ends before the data set the reader looks for.
      swr_input_stop("COULD NOT READ FROM UNIT " + std::to_string(IU) +
                     (plat::unit_line_number(IU) == 0 ? ": THE FILE IS EMPTY" : ": THE FILE ENDS BEFORE THIS DATA SET"));
    }
    if (line.size() > static_cast<std::size_t>(KLINE)) line.resize(static_cast<std::size_t>(KLINE));
    if (!is_comment_line(line)) break;
  }
  plat::backspace_unit(IU);
  INPUT_UNIT_IN_USE = saved;
}

void SSWR_LIST_CONTROL(int IN, int IOUT, int& IU, int& ICLOSE) {
  if (ICLOSE != 0) {
    plat::close_unit(IU);
    INPUT_UNIT_IN_USE = IN;
    return;
  }
  IU = IN;
  ICLOSE = 0;
  INPUT_UNIT_IN_USE = IN;
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int icol = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
  const std::string key(UWORD(line, istart, istop));
  const bool echo = SWR != nullptr && SWR->IPTFLG == 1;
  if (key == "EXTERNAL") {
    UPARSEWORD(line, icol, istart, istop, 2, n, r, IOUT, IN);
    check_external_unit(n);
    IU = n;
    if (echo) plat::wfmt(IOUT, "(1X,'Reading ZID1 Process data on unit ',I4)", IU);
  } else if (key == "INTERNAL") {
  } else if (key == "OPEN/CLOSE") {
    UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, IN);
    const std::string fname(UWORD(line, istart, istop));
    IU = free_unit_from(plat::SWR_LIST_UNIT);
    if (echo) {
      std::string shown = fname;
      shown.resize(200, ' ');
      plat::wfmt(IOUT, "(1X,/1X,'OPENING FILE ON UNIT ',I4,':',/1X,A)", IU, shown);
    }
    open_list_file(IU, fname);
    ICLOSE = 1;
  } else {
    plat::backspace_unit(IN);
  }
  SSWR_SKIP_COMMENTS(IU);
  INPUT_UNIT_IN_USE = IU;
}

void SSWR_READ_LIST(int IN, int IOUT, int NCOL, int NROW, plat::Array1<float>& VALUES) {
  LIST_ROW = 0;
  LIST_ROW_LINE.clear();
  VALUES.allocate(1, 1, 0.0f);
  if (NROW < 1) return;
  INPUT_UNIT_IN_USE = IN;
  std::string line;
  URDLINE(IN, line, KLINE, "a ZID1 list");
  int icol = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
  const std::string key(UWORD(line, istart, istop));
  const bool echo = SWR != nullptr && SWR->IPTFLG == 1;
  int IU = IN;
  bool opened = false;
  if (key == "EXTERNAL") {
    UPARSEWORD(line, icol, istart, istop, 2, n, r, IOUT, IN);
    check_external_unit(n);
    IU = n;
    if (echo) plat::wfmt(IOUT, "(1X,'Reading list on unit ',I4)", IU);
  } else if (key == "INTERNAL") {
  } else if (key == "OPEN/CLOSE") {
    UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, IN);
    const std::string fname(UWORD(line, istart, istop));
    IU = free_unit_from(plat::OPENCLOSE_UNIT);
    if (echo) {
      std::string shown = fname;
      shown.resize(200, ' ');
      plat::wfmt(IOUT, "(1X,/1X,'OPENING FILE ON UNIT ',I4,':',/1X,A)", IU, shown);
    }
    open_list_file(IU, fname);
    opened = true;
  } else {
    plat::backspace_unit(IN);
  }
  INPUT_UNIT_IN_USE = IU;
  LIST_FILE = plat::unit_file_name(IU);
  // Every row is a line of its own: a long list is checked against the lines its file still
  // holds before it is sized (short ones are read straight away, which costs no extra pass).
  const long long nvalues = static_cast<long long>(NCOL) * NROW;
  if (NROW > LIST_ROWS_READ_UNCHECKED) check_count_fits_file(IU, NROW, 1, "NUMBER OF ROWS OF A ZID1 LIST");
  if (nvalues > std::numeric_limits<int>::max()) swr_input_stop("ZID1 LIST OF " + std::to_string(NROW) + " ROWS IS TOO LONG");
  VALUES.allocate(1, static_cast<int>(nvalues), 0.0f);
  for (int row = 1; row <= NROW; ++row) {
    // Comment lines before a row are passed over; a row must hold all its values. The first
    // line that is no comment is the row, cut and padded to the record length.
    for (;;) {
      if (plat::read_line(IU, line) != 0) {
      // An empty file, or one that ends before the data set the reader looks for.
      swr_input_stop("COULD NOT READ FROM UNIT " + std::to_string(IU) +
                     (plat::unit_line_number(IU) == 0 ? ": THE FILE IS EMPTY" : ": THE FILE ENDS BEFORE THIS DATA SET"));
    }
      if (line.size() > static_cast<std::size_t>(KLINE)) line.resize(static_cast<std::size_t>(KLINE));
      if (!is_comment_line(line)) break;
    }
    line.resize(static_cast<std::size_t>(KLINE), ' ');
    LIST_ROW_LINE.push_back(plat::unit_line_number(IU));
    icol = 1;
    for (int c = 1; c <= NCOL; ++c) {
      UPARSEWORD(line, icol, istart, istop, 3, n, r, IOUT, IU);
      if (word_is_empty(line, istart, istop))
        swr_input_stop("ZID1 LIST ROW HOLDS FEWER THAN " + std::to_string(NCOL) + " VALUES");
      VALUES((row - 1) * NCOL + c) = r;
    }
  }
  if (opened) plat::close_unit(IU);
  INPUT_UNIT_IN_USE = IN;
}

int swr_list_int(float value) {
  // -2^31 and 2^31 are exact in single precision; NaN fails both tests.
  if (!(value >= -2147483648.0f && value < 2147483648.0f))
    swr_input_stop("ZID1 LIST VALUE " + plat::sfmt("(G15.7)", value) + " IS OUTSIDE THE RANGE OF WHOLE NUMBERS");
  return static_cast<int>(value);
}

double SSWR_R4_TO_R8(float value) {
  // A whole number below ten million has at most seven digits: its seven-digit decimal form is
  // the number itself, and so is the double read back from it.
  if (std::abs(value) < 1.0e7f && value == std::trunc(value)) return static_cast<double>(value);
  char text[32];
  std::snprintf(text, sizeof text, "%.6E", static_cast<double>(value));
  return std::strtod(text, nullptr);
}

void SSWR_SORT(plat::Array1<double>& A) { quicksort(A); }

void SSWR_SORT_DISTINCT(plat::Array1<double>& A) {
  if (!A.allocated() || A.ubound() < 1) return;
  quicksort(A);
  const int n = A.ubound();
  int m = 1;
  for (int k = 2; k <= n; ++k)
    if (A(k) > A(m)) A(++m) = A(k);
  if (m == n) return;
  plat::Array1<double> kept;
  kept.allocate(1, m);
  for (int k = 1; k <= m; ++k) kept(k) = A(k);
  A = std::move(kept);
}

void SGWF2SWR7STORE(int IGRID) {
  if (IGRID < 1 || IGRID > MAXGRIDS) USTOPMSG("ZID1 GRID NUMBER OUT OF RANGE");
  // The live state is the grid's own object; the store only records which grid it belongs to.
  if (SWRSAVE[static_cast<std::size_t>(IGRID - 1)].get() != SWR) USTOPMSG("ZID1 STATE STORED FOR ANOTHER GRID");
}

void SGWF2SWR7SETPTR(int IGRID) {
  if (IGRID < 1 || IGRID > MAXGRIDS || !SWRSAVE[static_cast<std::size_t>(IGRID - 1)])
    USTOPMSG("ZID1 PROCESS IS NOT SET UP FOR GRID " + std::to_string(IGRID));
  SWR = SWRSAVE[static_cast<std::size_t>(IGRID - 1)].get();
}

void SSWR_TIMER_START(Section s) { SECTION_START[static_cast<std::size_t>(s)] = plat::cpu_seconds(); }

void SSWR_TIMER_STOP(Section s) {
  SECTION_STOP[static_cast<std::size_t>(s)] = plat::cpu_seconds();
  SWR->SWRCPUTOTAL += SECTION_STOP[static_cast<std::size_t>(s)] - SECTION_START[static_cast<std::size_t>(s)];
}

void SSWR_MIN_TABTIME() {
  float m = 1.0e9f;
  if (SWR->ITABTIMESTEP >= 1) {
    const TTSDATA& ts = SWR->TABITEM(SWR->ITABTIMESTEP).TSERIES;
    for (int i = 1; i <= ts.NDATA; ++i) m = std::min(m, ts.TSVALUES(i));
  }
  SWR->RTMIN = m;
}
