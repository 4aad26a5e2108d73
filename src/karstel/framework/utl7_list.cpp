// Cell lists of the boundary packages: optional redirection (EXTERNAL, OPEN/CLOSE) and scale
// factor (SFAC), one line per cell, every cell checked against the grid, and the echo.
#include <string>

#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

// "VALUE 4 OF THE 4 VALUES OF THE LIST ENTRY", for the message of a line that ends early.
std::string entry_value_text(int field, int fields) {
  return "VALUE " + std::to_string(field) + " OF THE " + std::to_string(fields) + " VALUES OF THE LIST ENTRY";
}

}  // namespace

// Builds the heading in a buffer of 400 blanks: the label, a gap of nine columns, then one
// 16-column slot per auxiliary name. With a 60-character label and two names the slots start at
// offsets 69 and 85 and n ends at 101, which is also the length of the dashed rule underneath.
void UPRINTLISTHDR(int IOUT, std::string_view LABEL, ArrayView<const plat::Chr<16>> CAUX, int NCAUX, int NAUX) {
  std::string line(400, ' ');
  const std::size_t lab = std::min<std::size_t>(LABEL.size(), 400);
  line.replace(0, lab, LABEL.substr(0, lab));
  std::size_t n = lab + 9;
  const int naux = std::min(NAUX, NCAUX);
  for (int i = 0; i < naux && n + 16 <= 400; ++i) {
    line.replace(n, 16, CAUX[i].view());
    n += 16;
  }
  n = std::min<std::size_t>(n, 400);
  plat::wfmt(IOUT, "(1X,A)", std::string_view(line).substr(0, n));
  plat::wfmt(IOUT, "(1X,A)", std::string(n, '-'));
}

// Looks at the first word of the next line and, for EXTERNAL or OPEN/CLOSE, switches in to the new
// unit and reads a line from there. Without either word, line still holds what was read first, and
// the caller must parse it again from column 1. Returns true just for OPEN/CLOSE, in which case
// the caller has to close the unit.
bool open_list_source(int& in, std::string& line, int IOUT, bool echo_unit, bool echo_opening, bool pad_name,
                      std::string_view what) {
  bool close99 = false;
  int icol = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  URDLINE(in, line, KLINE, what);
  UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, in);
  const std::string key(UWORD(line, istart, istop));
  if (key == "EXTERNAL") {
    int unit = 0;
    UPARSEWORD(line, icol, istart, istop, 2, unit, r, IOUT, in);
    // Both checks run before in changes, so the messages are issued with the unit that holds the
    // EXTERNAL line.
    if (unit <= 0 || !plat::unit_is_open(unit))
      stop_input_value(in, "LIST UNIT " + std::to_string(unit) + " IS NOT OPEN");
    if (!karstel_unit_table::is_data_unit(unit))
      stop_input_value(in, "LIST UNIT " + std::to_string(unit) + " IS NOT A DATA FILE OF THE NAME FILE");
    in = unit;
    karstel_unit_table::note_external_text_read(in);
    if (echo_unit) plat::wfmt(IOUT, "(1X,'Reading list on unit ',I4)", in);
    URDLINE(in, line, KLINE, what);
  } else if (key == "OPEN/CLOSE") {
    UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, in);
    const std::string fname(UWORD(line, istart, istop));
    in = plat::OPENCLOSE_UNIT;
    if (echo_opening) {
      std::string shown = fname;
      if (pad_name) shown.resize(200, ' ');
      plat::wfmt(IOUT, "(1X,/,1X,'OPENING FILE ON UNIT ',I4,':',/,1X,A)", in, shown);
    }
    if (plat::unit_is_open(in)) {
      plat::wfmt(IOUT, "(1X,/,1X,'CANNOT OPEN ',A,' ON UNIT',I4,' BECAUSE UNIT IS ALREADY BEING USED')", fname, in);
      USTOPMSG(" ");
    }
    if (plat::open_unit(in, fname, plat::input_options()) != 0) {
      plat::wfmt(IOUT, "(/,1X,'*** ERROR OPENING FILE \"',A,'\" ON UNIT ',I5,/,2X,'-- STOP EXECUTION')", fname, in);
      USTOPMSG(" ");
    }
    close99 = true;
    URDLINE(in, line, KLINE, what);
  }
  return close99;
}

void UREADLIST(int NLIST, plat::Array2<float>& RLIST, int LSTBEG, int LDIM, int MXLIST, int NTRAIL, int INPACK,
               int IOUT, std::string_view LABEL, ArrayView<const plat::Chr<16>> CAUX, int NCAUX, int NAUX, int IFREFM,
               int NCOL, int NROW, int NLAY, int ISCLOC1, int ISCLOC2, int IPRFLG) {
  if (NLIST <= 0) return;
  // Fields 1 to 3 are layer, row and column, then come the package values up to V and the
  // auxiliary values up to R. With LDIM 7, NTRAIL 1 and NAUX 2, R is 6 and V is 4: field 4 is the
  // one package value, 5 and 6 are auxiliary, and 7 is left untouched.
  const int R = LDIM - NTRAIL;  // last field read
  const int V = R - NAUX;       // last package value
  const long long lastentry = static_cast<long long>(LSTBEG) + NLIST - 1;  // 64 bits: no overflow
  if (LSTBEG < 1 || lastentry > MXLIST || lastentry > RLIST.ubound(2) || R > RLIST.ubound(1) || V < 3) {
    plat::wfmt(IOUT,
               "(1X,/,1X,'LIST OF ',I6,' ENTRIES FROM ENTRY ',I6,' DOES NOT FIT THE LIST OF ',I6,' ENTRIES"
               " IN FILE ',A)",
               NLIST, LSTBEG, MXLIST, plat::unit_file_name(INPACK));
    USTOPMSG(" ");
  }
  int in = INPACK;
  std::string line;
  const bool close99 = open_list_source(in, line, IOUT, IPRFLG == 1, IPRFLG == 1, true, "LIST");
  int icol = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  float sfac = 1.0f;
  // Parsing restarts at column 1 of the line left by open_list_source, so SFAC is looked for in
  // the redirected source. If it is absent, the line is already the first entry and sfac stays 1.
  UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, in);
  std::string key(UWORD(line, istart, istop));
  if (key == "SFAC") {
    UPARSEWORD(line, icol, istart, istop, 3, n, sfac, IOUT, in);
    if (IPRFLG == 1) {
      plat::wfmt(IOUT, "(1X,'LIST SCALING FACTOR=',1P,G12.5)", sfac);
      if (ISCLOC1 == ISCLOC2) {
        plat::wfmt(IOUT, "(1X,'(THE SCALE FACTOR WAS APPLIED TO FIELD',I2,')')", ISCLOC1);
      } else {
        plat::wfmt(IOUT, "(1X,'(THE SCALE FACTOR WAS APPLIED TO FIELDS',I2,'-',I2,')')", ISCLOC1, ISCLOC2);
      }
    }
    URDLINE(in, line, KLINE, "LIST");
  }
  if (IPRFLG == 1) {
    UWRITEFMT(IOUT, "(1X)");
    UPRINTLISTHDR(IOUT, LABEL, CAUX, NCAUX, NAUX);
  }
  const int last = LSTBEG + NLIST - 1;
  for (int ii = LSTBEG; ii <= last; ++ii) {
    if (ii != LSTBEG) URDLINE(in, line, KLINE, "LIST");
    int k = 0, i = 0, j = 0;
    if (IFREFM != 0) {
      icol = 1;
      // Every field of the entry is required: a value the line does not hold would read as 0.
      UPARSEWORD(line, icol, istart, istop, 2, k, r, IOUT, in);
      require_word(in, line, istart, istop, entry_value_text(1, R));
      UPARSEWORD(line, icol, istart, istop, 2, i, r, IOUT, in);
      require_word(in, line, istart, istop, entry_value_text(2, R));
      UPARSEWORD(line, icol, istart, istop, 2, j, r, IOUT, in);
      require_word(in, line, istart, istop, entry_value_text(3, R));
      for (int f = 4; f <= V; ++f) {
        float v = 0.0f;
        UPARSEWORD(line, icol, istart, istop, 3, n, v, IOUT, in);
        require_word(in, line, istart, istop, entry_value_text(f, R));
        RLIST(f, ii) = v;
      }
    } else {
      // Both vals and the 9F10.0 of the format end at nine values, which with the three indices
      // makes field 12 the last one possible.
      if (V > 12) {
        plat::wfmt(IOUT, "(1X,'A FIXED-FORMAT LIST HOLDS AT MOST 9 VALUES PER ENTRY, BUT ',I3,' ARE EXPECTED')",
                   V - 3);
        USTOPMSG(" ");
      }
      float vals[9] = {};
      plat::FmtReader rd(line, "(3I10,9F10.0)", 0);
      rd >> k >> i >> j;
      rd.items(vals, V - 3);
      if (rd.iostat() != 0) {
        plat::wfmt(IOUT, "(1X,'ERROR READING LIST ENTRY IN FILE ',A,':',/,1X,A)", plat::unit_file_name(in), line);
        USTOPMSG(" ");
      }
      for (int f = 4; f <= V; ++f) RLIST(f, ii) = vals[f - 4];
      // Each fixed field takes ten columns, so free-format parsing of the auxiliary values resumes
      // right after them: with V of 5, at column 51.
      icol = 10 * V + 1;
    }
    RLIST(1, ii) = static_cast<float>(k);
    RLIST(2, ii) = static_cast<float>(i);
    RLIST(3, ii) = static_cast<float>(j);
    // Scaling comes before the auxiliary fields are read, which keeps sfac off them. An ISCLOC1
    // above ISCLOC2 scales nothing.
    for (int f = ISCLOC1; f <= ISCLOC2; ++f) RLIST(f, ii) *= sfac;
    for (int f = V + 1; f <= R; ++f) {
      float v = 0.0f;
      UPARSEWORD(line, icol, istart, istop, 3, n, v, IOUT, in);
      require_word(in, line, istart, istop, entry_value_text(f, R));
      RLIST(f, ii) = v;
    }
    // The entry is echoed before its cell is checked, so a listing that ends in a grid message
    // shows the entry concerned just above it. Entries are numbered from 1 within the call: with
    // LSTBEG 11, entry 13 prints as 3.
    if (IPRFLG == 1) {
      plat::FmtWriter w(IOUT, "(1X,I6,I7,I7,I7,26G16.4)");
      w << (ii - LSTBEG + 1) << k << i << j;
      for (int f = 4; f <= R; ++f) w << RLIST(f, ii);
    }
    if (k < 1 || k > NLAY) {
      plat::wlist(IOUT, " Layer number in list is outside of the grid");
      USTOPMSG(" ");
    }
    if (i < 1 || i > NROW) {
      plat::wlist(IOUT, " Row number in list is outside of the grid");
      USTOPMSG(" ");
    }
    if (j < 1 || j > NCOL) {
      plat::wlist(IOUT, " Column number in list is outside of the grid");
      USTOPMSG(" ");
    }
  }
  // An EXTERNAL unit is left open here, so a later list can go on from where this one stopped
  // reading.
  if (close99) plat::close_unit(plat::OPENCLOSE_UNIT);
}
