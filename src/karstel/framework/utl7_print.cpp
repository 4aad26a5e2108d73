// Array printers of the listing file: column headings, rows wrapped onto continuation lines,
// vertical strips of columns, and labelled arrays built from multipliers, zones or parameters.
#include <algorithm>
#include <array>
#include <string>

#include "karstel/framework/utl7.h"
#include "platform/fchar.h"
#include "platform/format.h"

namespace {

// Each print code has two layouts: wrap for whole rows folded onto continuation lines, and strip
// for a block of columns. The _s, _c and _d members go to UCOLUMNHDR as left margin, columns per
// line and column width, so they have to agree with the format string beside them or the headings
// drift off the values.
struct RealCode {
  std::string wrap, strip;
  int per_line;
  int wrap_s, wrap_c, wrap_d;
  int strip_s, strip_c, strip_d;
};

// Layout of a real print code 1..21 (any other code prints as 12).
const RealCode& real_code(int code) {
  // Built once on first use and kept for the run, so returned references stay valid. Slot 0 is
  // unused, which lets the code index the table directly.
  static const std::array<RealCode, 22> table = [] {
    std::array<RealCode, 22> t{};
    // For code 12 this makes wrap (1X,I3,2X,1P,G11.4,9(1X,G11.4),:,/,(5X,10(1X,G11.4))). The colon
    // ends output when the values run out, so a row of exactly ten leaves no blank line behind it.
    auto g = [&t](int k, const char* item, int per, int d, int strip_s) {
      const std::string it(item);
      const std::string rest = std::to_string(per - 1);
      t[k].wrap = "(1X,I3,2X,1P," + it + "," + rest + "(1X," + it + "),:,/,(5X," + std::to_string(per) + "(1X," + it + ")))";
      t[k].strip = std::string("(1X,I3,") + (strip_s == 0 ? "2X" : "1X") + ",1P," + it + "," + rest + "(1X," + it + "))";
      t[k].per_line = per;
      t[k].wrap_s = 0, t[k].wrap_c = per, t[k].wrap_d = d;
      t[k].strip_s = strip_s, t[k].strip_c = per, t[k].strip_d = d;
    };
    auto f = [&t](int k, const std::string& item, int per, int d) {
      const std::string p = std::to_string(per);
      t[k].wrap = "(1X,I3,1X," + p + "(1X," + item + "),:,/,(5X," + p + "(1X," + item + ")))";
      t[k].strip = "(1X,I3,1X," + p + "(1X," + item + "))";
      t[k].per_line = per;
      t[k].wrap_s = 3, t[k].wrap_c = per, t[k].wrap_d = d;
      t[k].strip_s = 3, t[k].strip_c = per, t[k].strip_d = d;
    };
    g(1, "G10.3", 11, 11, 0);
    g(2, "G13.6", 9, 14, 0);
    // Codes 3 to 6 become F7.1 to F7.4, 7 to 11 become F5.0 to F5.4, and 13 to 18 become F6.0 to
    // F6.5.
    for (int k = 3; k <= 6; ++k) f(k, "F7." + std::to_string(k - 2), 15, 8);
    for (int k = 7; k <= 11; ++k) f(k, "F5." + std::to_string(k - 7), 20, 6);
    g(12, "G11.4", 10, 12, 0);
    for (int k = 13; k <= 18; ++k) f(k, "F6." + std::to_string(k - 13), 10, 7);
    g(19, "G12.5", 5, 13, 3);
    g(20, "G11.4", 6, 12, 3);
    g(21, "G9.2", 7, 10, 3);
    return t;
  }();
  if (code < 1 || code > 21) code = 12;
  return table[code];
}

void caption(std::string_view TEXT, int KSTP, int KPER, int ILAY, int IOUT) {
  const plat::Chr<16> text(TEXT);
  if (ILAY > 0) {
    plat::wfmt(IOUT,
               "('1',/,2X,A,' IN LAYER ',I3,' AT END OF TIME STEP ',I3,' IN STRESS PERIOD ',I4,/,2X,75('-'))",
               text, ILAY, KSTP, KPER);
  } else if (ILAY < 0) {
    plat::wfmt(IOUT, "('1',/,1X,A,' FOR CROSS SECTION AT END OF TIME STEP',I3,' IN STRESS PERIOD ',I4,/,1X,79('-'))",
               text, KSTP, KPER);
  }
}

// Rows lie one after another with the column varying fastest: with NCOL 10, row 3 is elements 20
// to 29. A new writer per row restarts the format, so the row number meets the I3 field.
void wrap_rows(ArrayView<const float> A, int NCOL, int NROW, const RealCode& rc, int IOUT) {
  UCOLUMNHDR(1, NCOL, rc.wrap_s, rc.wrap_c, rc.wrap_d, IOUT);
  const plat::Format& f = plat::format(rc.wrap);
  for (int i = 1; i <= NROW; ++i) {
    plat::FmtWriter w(IOUT, f);
    w << i;
    const ArrayView<const float> row = A.sub((i - 1) * NCOL, NCOL);
    w.items(row.data(), row.size());
  }
}

}  // namespace

// Writes column numbers digit by digit, each ending at the right edge of its NDIG-wide slot. With
// no margin, 25 columns, NCPL 10 and NDIG 12, w is 120 and the lines hold 1-10, 11-20 and 21-25.
// Above 130 characters the numbers are left out and just the dotted rule is drawn, cut to 130.
void UCOLUMNHDR(int NCOLST, int NCOLEND, int NSPACE, int NCPL, int NDIG, int IOUT) {
  UWRITEFMT(IOUT, "(1X)");
  const int n = NCOLEND - NCOLST + 1;
  const int w = NSPACE + std::min(n, NCPL) * NDIG;
  if (w <= 130 && n > 0 && NCPL > 0) {
    const int nlines = (n - 1) / NCPL + 1;
    for (int k = 1; k <= nlines; ++k) {
      std::string buf(130, ' ');
      int p = NSPACE;
      const int first = NCOLST + (k - 1) * NCPL;
      const int last = std::min(NCOLST + k * NCPL - 1, NCOLEND);
      for (int j = first; j <= last; ++j) {
        p += NDIG;
        auto put = [&](int pos, char c) {
          if (pos >= 1 && pos <= 130) buf[static_cast<std::size_t>(pos - 1)] = c;
        };
        put(p, static_cast<char>('0' + j % 10));
        if (j >= 10) put(p - 1, static_cast<char>('0' + (j / 10) % 10));
        if (j >= 100) put(p - 2, static_cast<char>('0' + (j / 100) % 10));
        // There is room for four digits, so from 10000 on the thousands place shows X: 12345
        // prints as X345.
        if (j >= 1000) put(p - 3, j >= 10000 ? 'X' : static_cast<char>('0' + (j / 1000) % 10));
      }
      plat::wfmt(IOUT, "(1X,A)", std::string_view(buf).substr(0, static_cast<std::size_t>(std::min(p, 130))));
    }
  }
  plat::wfmt(IOUT, "(1X,A)", std::string(static_cast<std::size_t>(std::clamp(w, 0, 130)), '.'));
}

void UPRINT2DWRAP(ArrayView<const float> A, std::string_view TEXT, int KSTP, int KPER, int NCOL, int NROW, int ILAY,
                  int IPRN, int IOUT) {
  caption(TEXT, KSTP, KPER, ILAY, IOUT);
  wrap_rows(A, NCOL, NROW, real_code(IPRN), IOUT);
}

void UPRINT2DSTRIP(ArrayView<const float> A, std::string_view TEXT, int KSTP, int KPER, int NCOL, int NROW, int ILAY,
                   int IPRN, int IOUT) {
  const RealCode& rc = real_code(IPRN);
  const plat::Format& f = plat::format(rc.strip);
  const int c = rc.strip_c;
  // Each strip repeats the caption and headings and then runs through all rows. With 25 columns
  // and code 12 the strips are 1-10, 11-20 and 21-25; row 2 of the second one starts at element
  // 35.
  for (int first = 1; first <= NCOL; first += c) {
    const int last = std::min(first + c - 1, NCOL);
    caption(TEXT, KSTP, KPER, ILAY, IOUT);
    UCOLUMNHDR(first, last, rc.strip_s, rc.strip_c, rc.strip_d, IOUT);
    for (int i = 1; i <= NROW; ++i) {
      plat::FmtWriter w(IOUT, f);
      w << i;
      const ArrayView<const float> part = A.sub((i - 1) * NCOL + (first - 1), last - first + 1);
      w.items(part.data(), part.size());
    }
  }
}

void UPRINT2DLABEL(ArrayView<const float> A, int NCOL, int NROW, int ILAY, int IOUT, int IPRN, std::string_view ANAME) {
  const int n = NCOL > 0 && NROW > 0 ? NCOL * NROW : 0;
  bool same = true;
  // An array whose values are all equal is reported as one line instead of a table. An empty array
  // passes this test too and is reported as 0.
  for (int v = 1; v < n && same; ++v) same = A[v] == A[0];
  if (same) {
    const float value = n > 0 ? A[0] : 0.0f;
    if (ILAY > 0) {
      plat::wfmt(IOUT, "(1X,/,1X,A,' =',1P,G14.6,' FOR LAYER',I4)", ANAME, value, ILAY);
    } else if (ILAY == 0) {
      plat::wfmt(IOUT, "(1X,/,1X,A,' =',1P,G14.6)", ANAME, value);
    } else {
      plat::wfmt(IOUT, "(1X,/,1X,A,' =',1P,G14.6,' FOR CROSS SECTION')", ANAME, value);
    }
    return;
  }
  if (ILAY > 0) {
    plat::wfmt(IOUT, "(1X,/,/,11X,A,' FOR LAYER',I4)", ANAME, ILAY);
  } else if (ILAY == 0) {
    plat::wfmt(IOUT, "(1X,/,/,11X,A)", ANAME);
  } else {
    plat::wfmt(IOUT, "(1X,/,/,11X,A,' FOR CROSS SECTION')", ANAME);
  }
  // A negative print code keeps the title but drops the table; the one-line form for equal values
  // is printed whatever the code.
  if (IPRN < 0) return;
  wrap_rows(A, NCOL, NROW, real_code(IPRN), IOUT);
}
