// Array input under array-control records: CONSTANT, INTERNAL, EXTERNAL and OPEN/CLOSE in the
// free form, or unit, multiplier, format and print code in fixed columns. Values are read as
// text with a format or free, or as binary layers, scaled and echoed to the listing file.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <type_traits>

#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/utl7.h"
#include "platform/fchar.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

struct ArrayControl {
  int locat = 0;          // 0 constant, > 0 text unit, < 0 binary unit
  float cnstnt = 0.0f;    // multiplier (real readers)
  int iconst = 0;         // multiplier (integer reader)
  plat::Chr<20> fmtin;    // format text
  int iprn = -1;          // print code
  bool opened = false;    // unit 99 opened for this array
};

void stop_control_error(std::string_view name, int layer, const std::string& cntrl, int IOUT, bool with_layer) {
  if (with_layer && layer > 0) {
    plat::wfmt(IOUT, "(1X,/,1X,'ERROR READING ARRAY CONTROL RECORD FOR ',A,' FOR LAYER',I4,':')", name, layer);
  } else {
    plat::wfmt(IOUT, "(1X,/,1X,'ERROR READING ARRAY CONTROL RECORD FOR ',A,':')", name);
  }
  plat::wfmt(IOUT, "(1X,A)", cntrl);
  USTOPMSG(" ");
}

// Opens an OPEN/CLOSE file read-only on unit 99, at the path exactly as given; a unit 99 that is
// already in use or a file that cannot be opened stops the run with a message naming the file.
void open_close_file(const std::string& fname, bool binary, int IOUT) {
  if (plat::unit_is_open(plat::OPENCLOSE_UNIT)) {
    plat::wfmt(IOUT, "(1X,/,1X,'CANNOT OPEN ',A,' ON UNIT',I4,' BECAUSE UNIT IS ALREADY BEING USED')", fname,
               plat::OPENCLOSE_UNIT);
    USTOPMSG(" ");
  }
  const int ios = plat::open_unit(plat::OPENCLOSE_UNIT, fname,
                                  plat::input_options(binary ? plat::Form::Binary : plat::Form::Formatted));
  if (ios != 0) {
    plat::wfmt(IOUT, "(/,1X,'*** ERROR OPENING FILE \"',A,'\" ON UNIT ',I5,/,2X,'-- STOP EXECUTION')", fname,
               plat::OPENCLOSE_UNIT);
    USTOPMSG(" ");
  }
}

// The unit (negated for a binary array) and the print code (negative for no print) of a
// control record read from unit IN.
void check_control_codes(const ArrayControl& c, std::string_view name, int IN) {
  std::string_view shown = plat::rtrim(name);
  shown.remove_prefix(std::min(shown.find_first_not_of(' '), shown.size()));
  const std::string of = "OF THE ARRAY-CONTROL RECORD FOR " + std::string(shown);
  check_signed_code(IN, c.locat, "UNIT", of);
  check_signed_code(IN, c.iprn, "PRINT CODE", of);
}

// A text unit other than the input file itself and the OPEN/CLOSE unit is read on from where it
// stands; a calibration re-run puts it back.
void note_external(const ArrayControl& c, int IN) {
  if (c.locat > 0 && c.locat != IN && c.locat != plat::OPENCLOSE_UNIT) karstel_unit_table::note_external_text_read(c.locat);
}

// Parses the control record. kind: 0 one-dimensional real, 1 layer real, 2 layer integer.
ArrayControl read_control(int kind, std::string_view name, int K, int IN, int IOUT) {
  ArrayControl c;
  std::string cntrl;
  URDLINE(IN, cntrl, KLINE, "ARRAY-CONTROL RECORD FOR " + std::string(plat::rtrim(name)));
  int icol = 1, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  UPARSEWORD(cntrl, icol, istart, istop, 1, n, r, IOUT, IN);
  const std::string key(UWORD(cntrl, istart, istop));
  std::string fname;
  bool openclose = false;
  if (key == "CONSTANT") {
    c.locat = 0;
  } else if (key == "INTERNAL") {
    c.locat = IN;
  } else if (key == "EXTERNAL") {
    UPARSEWORD(cntrl, icol, istart, istop, 2, c.locat, r, IOUT, IN);
    check_control_codes(c, name, IN);
  } else if (key == "OPEN/CLOSE") {
    UPARSEWORD(cntrl, icol, istart, istop, 0, n, r, IOUT, IN);
    fname = std::string(UWORD(cntrl, istart, istop));
    c.locat = plat::OPENCLOSE_UNIT;
    openclose = true;
    std::string shown = fname;
    shown.resize(200, ' ');
    plat::wfmt(IOUT, "(1X,/,1X,'OPENING FILE ON UNIT ',I4,':',/,1X,A)", plat::OPENCLOSE_UNIT, shown);
    if (kind == 0) {
      open_close_file(fname, false, IOUT);
      c.opened = true;
    }
  } else {
    // Fixed columns: unit, multiplier, format, print code.
    plat::FmtReader rd(cntrl, kind == 2 ? "(I10,I10,A20,I10)" : "(I10,F10.0,A20,I10)", 0);
    rd >> c.locat;
    if (kind == 2) rd >> c.iconst; else rd >> c.cnstnt;
    rd >> c.fmtin >> c.iprn;
    if (rd.iostat() != 0) stop_control_error(name, K, cntrl, IOUT, kind != 0);
    check_control_codes(c, name, IN);
    note_external(c, IN);
    return c;
  }
  // Free form: multiplier, then format and print code unless the array is constant. Each is
  // required: one the record does not hold would read as 0 (a constant array of zeros).
  std::string_view shown = plat::rtrim(name);
  shown.remove_prefix(std::min(shown.find_first_not_of(' '), shown.size()));
  const std::string of_record = " OF THE ARRAY-CONTROL RECORD FOR " + std::string(shown);
  if (kind == 2) {
    UPARSEWORD(cntrl, icol, istart, istop, 2, c.iconst, r, IOUT, IN);
  } else {
    UPARSEWORD(cntrl, icol, istart, istop, 3, n, c.cnstnt, IOUT, IN);
  }
  require_word(IN, cntrl, istart, istop, (c.locat == 0 ? "THE CONSTANT" : "THE MULTIPLIER") + of_record);
  const bool constant = kind == 0 ? c.locat <= 0 : c.locat == 0;
  if (constant) return c;
  UPARSEWORD(cntrl, icol, istart, istop, 1, n, r, IOUT, IN);
  require_word(IN, cntrl, istart, istop, "THE FORMAT" + of_record);
  c.fmtin = UWORD(cntrl, istart, istop);
  if (kind != 0) {
    const bool binary = c.fmtin == "(BINARY)";
    if (openclose) {
      open_close_file(fname, binary, IOUT);
      c.opened = true;
    }
    if (c.locat > 0 && binary) c.locat = -c.locat;
  }
  UPARSEWORD(cntrl, icol, istart, istop, 2, c.iprn, r, IOUT, IN);
  require_word(IN, cntrl, istart, istop, "THE PRINT CODE" + of_record);
  check_control_codes(c, name, IN);
  note_external(c, IN);
  return c;
}

[[noreturn]] void value_read_failure(int unit, const std::string& detail, std::string_view name, int IOUT) {
  std::string msg = "ERROR READING ARRAY " + std::string(plat::rtrim(name)) + " FROM FILE \"" +
                    plat::unit_file_name(unit) + "\" (UNIT " + std::to_string(unit) + ")";
  if (!detail.empty()) msg += ": " + detail;
  if (IOUT > 0 && plat::unit_is_open(IOUT)) plat::wfmt(IOUT, "(1X,A)", msg);
  plat::stop(msg);
}

template <class T>
void read_text_values(ArrayView<T> a, int unit, const plat::Chr<20>& fmtin, std::string_view name, int IOUT) {
  if (fmtin == "(FREE)") {
    plat::ListReader rd(unit);
    rd.items(a.data(), a.size());
    if (rd.iostat() != 0) {
      value_read_failure(unit, rd.iostat() < 0 ? std::string("END OF FILE") : rd.message(), name, IOUT);
    }
  } else {
    const std::string ctx = "array format for " + std::string(plat::rtrim(name));
    plat::FmtReader rd(unit, plat::format(fmtin.trim(), ctx));
    rd.items(a.data(), a.size());
    if (rd.iostat() != 0) {
      value_read_failure(unit, rd.iostat() < 0 ? std::string("END OF FILE") : rd.message(), name, IOUT);
    }
  }
}

void read_binary(void* dst, std::size_t bytes, int unit, std::string_view name, int IOUT) {
  const int ios = plat::read_bytes(unit, dst, bytes);
  if (ios != 0) value_read_failure(unit, ios < 0 ? "END OF FILE" : "UNREADABLE BINARY RECORD", name, IOUT);
  // A binary unit read on from where it stands: the bytes read, for a calibration re-run.
  if (unit != plat::OPENCLOSE_UNIT) karstel_unit_table::EXTERNALBINARYBYTES[unit] += static_cast<long long>(bytes);
}

void close_if_opened(const ArrayControl& c) {
  if (c.opened) plat::close_unit(plat::OPENCLOSE_UNIT);
}

}  // namespace

void UREAD1DREAL(ArrayView<float> A, std::string_view ANAME, int JJ, int IN, int IOUT) {
  const plat::Chr<24> name(ANAME);
  ArrayControl c = read_control(0, name.view(), 0, IN, IOUT);
  if (c.locat <= 0) {
    for (int j = 0; j < JJ; ++j) A[j] = c.cnstnt;
    plat::wfmt(IOUT, "(1X,/,1X,A,' =',1P,G14.6)", name, c.cnstnt);
    close_if_opened(c);
    return;
  }
  plat::wfmt(IOUT, "(1X,/,/,/,11X,A,/,1X,'READING ON UNIT ',I4,' WITH FORMAT: ',A20)", name, c.locat, c.fmtin);
  read_text_values(A.sub(0, JJ), c.locat, c.fmtin, name.view(), IOUT);
  close_if_opened(c);
  if (c.cnstnt != 0.0f)
    for (int j = 0; j < JJ; ++j) A[j] *= c.cnstnt;
  if (c.iprn >= 0 && JJ > 0) {
    plat::FmtWriter w(IOUT, c.iprn == 0 ? "((1X,1P,G12.5,9(1X,G12.5)))" : "((1X,1P,G12.5,4(1X,G12.5)))");
    const ArrayView<float> a = A.sub(0, JJ);
    w.items(a.data(), a.size());
  }
}

namespace {

// The caption of an array read from a unit, then its values: text rows with the format (each
// row starting on a new line), or binary values, after the 44-byte header of a saved layer for
// reals. The binary captions of a real array without a layer number start one column further
// left than those of an integer array.
template <class T>
void read_layer(ArrayView<T> A, const plat::Chr<24>& name, int II, int JJ, int K, const ArrayControl& c, int IOUT) {
  constexpr bool real = std::is_same_v<T, float>;
  if (c.locat > 0) {
    if (K > 0) {
      plat::wfmt(IOUT, "(1X,/,/,/,11X,A,' FOR LAYER',I4,/,1X,'READING ON UNIT ',I4,' WITH FORMAT: ',A)", name, K,
                 c.locat, c.fmtin);
    } else if (K == 0) {
      plat::wfmt(IOUT, "(1X,/,/,/,11X,A,/,1X,'READING ON UNIT ',I4,' WITH FORMAT: ',A)", name, c.locat, c.fmtin);
    } else {
      plat::wfmt(IOUT, "(1X,/,/,/,11X,A,' FOR CROSS SECTION',/,1X,'READING ON UNIT ',I4,' WITH FORMAT: ',A)", name,
                 c.locat, c.fmtin);
    }
    for (int i = 1; i <= II; ++i) read_text_values(A.sub((i - 1) * JJ, JJ), c.locat, c.fmtin, name.view(), IOUT);
    return;
  }
  const int unit = -c.locat;
  if (K > 0) {
    plat::wfmt(IOUT, "(1X,/,/,/,11X,A,' FOR LAYER',I4,/,1X,'READING BINARY ON UNIT ',I4)", name, K, unit);
  } else if (K == 0) {
    plat::wfmt(IOUT, real ? "(1X,/,/,/,1X,A,/,1X,'READING BINARY ON UNIT ',I4)"
                          : "(1X,/,/,/,11X,A,/,1X,'READING BINARY ON UNIT ',I4)",
               name, unit);
  } else {
    plat::wfmt(IOUT, real ? "(1X,/,/,/,1X,A,' FOR CROSS SECTION',/,1X,'READING BINARY ON UNIT ',I4)"
                          : "(1X,/,/,/,11X,A,' FOR CROSS SECTION',/,1X,'READING BINARY ON UNIT ',I4)",
               name, unit);
  }
  if constexpr (real) {
    // Header of a saved layer (step, period, two times, text, columns, rows, layer): not used.
    unsigned char header[44];
    read_binary(header, sizeof header, unit, name.view(), IOUT);
  }
  static_assert(sizeof(T) == 4, "binary arrays hold 4-byte values");
  const ArrayView<T> values = A.sub(0, II > 0 && JJ > 0 ? II * JJ : 0);
  read_binary(values.data(), sizeof(T) * static_cast<std::size_t>(values.size()), unit, name.view(), IOUT);
}

}  // namespace

void UREAD2DREAL(ArrayView<float> A, std::string_view ANAME, int II, int JJ, int K, int IN, int IOUT) {
  const plat::Chr<24> name(ANAME);
  ArrayControl c = read_control(1, name.view(), K, IN, IOUT);
  const int n = II > 0 && JJ > 0 ? II * JJ : 0;
  if (c.locat == 0) {
    for (int v = 0; v < n; ++v) A[v] = c.cnstnt;
    if (K > 0) {
      plat::wfmt(IOUT, "(1X,/,1X,A,' =',1P,G14.6,' FOR LAYER',I4)", name, c.cnstnt, K);
    } else {
      plat::wfmt(IOUT, "(1X,/,1X,A,' =',1P,G14.6)", name, c.cnstnt);
    }
    close_if_opened(c);
    return;
  }
  read_layer(A, name, II, JJ, K, c, IOUT);
  close_if_opened(c);
  if (c.cnstnt != 0.0f)
    for (int v = 0; v < n; ++v) A[v] *= c.cnstnt;
  if (c.iprn >= 0) UPRINT2DWRAP(A.sub(0, n), name.view(), 0, 0, JJ, II, 0, c.iprn, IOUT);
}

void UREAD2DINT(ArrayView<int> IA, std::string_view ANAME, int II, int JJ, int K, int IN, int IOUT) {
  const plat::Chr<24> name(ANAME);
  ArrayControl c = read_control(2, name.view(), K, IN, IOUT);
  const int n = II > 0 && JJ > 0 ? II * JJ : 0;
  if (c.locat == 0) {
    for (int v = 0; v < n; ++v) IA[v] = c.iconst;
    if (K > 0) {
      plat::wfmt(IOUT, "(1X,/,1X,A,' =',I15,' FOR LAYER',I4)", name, c.iconst, K);
    } else {
      plat::wfmt(IOUT, "(1X,/,1X,A,' =',I15)", name, c.iconst);
    }
    close_if_opened(c);
    return;
  }
  read_layer(IA, name, II, JJ, K, c, IOUT);
  if (c.iconst != 0) {
    for (int v = 0; v < n; ++v) {
      // The product is formed in 64 bits: one outside the integer range is an input error.
      const long long p = static_cast<long long>(IA[v]) * c.iconst;
      if (p < INT_MIN || p > INT_MAX) {
        value_read_failure(c.locat > 0 ? c.locat : -c.locat,
                           "VALUE " + std::to_string(IA[v]) + " TIMES MULTIPLIER " + std::to_string(c.iconst) +
                               " IS OUTSIDE THE INTEGER RANGE",
                           name.view(), IOUT);
      }
      IA[v] = static_cast<int>(p);
    }
  }
  close_if_opened(c);
  if (c.iprn < 0) return;
  int code = c.iprn;
  if (code == 0 || code > 9) code = 6;
  struct IntCode {
    const char* fmt;
    int per_line, width;
  };
  static const IntCode codes[9] = {
      {"(1X,I3,1X,60(1X,I1),:,/,(5X,60(1X,I1)))", 60, 2},  {"(1X,I3,1X,40(1X,I2),:,/,(5X,40(1X,I2)))", 40, 3},
      {"(1X,I3,1X,30(1X,I3),:,/,(5X,30(1X,I3)))", 30, 4},  {"(1X,I3,1X,25(1X,I4),:,/,(5X,25(1X,I4)))", 25, 5},
      {"(1X,I3,1X,20(1X,I5),:,/,(5X,20(1X,I5)))", 20, 6},  {"(1X,I3,1X,10(1X,I11),:,/,(5X,10(1X,I11)))", 10, 12},
      {"(1X,I3,1X,25(1X,I2),:,/,(5X,25(1X,I2)))", 25, 3},  {"(1X,I3,1X,15(1X,I4),:,/,(5X,15(1X,I4)))", 15, 5},
      {"(1X,I3,1X,10(1X,I6),:,/,(5X,10(1X,I6)))", 10, 7}};
  const IntCode& ic = codes[code - 1];
  UCOLUMNHDR(1, JJ, 4, ic.per_line, ic.width, IOUT);
  for (int i = 1; i <= II; ++i) {
    plat::FmtWriter w(IOUT, ic.fmt);
    w << i;
    const ArrayView<int> row = IA.sub((i - 1) * JJ, JJ);
    w.items(row.data(), row.size());
  }
}
