// Text input for every KARSTEL reader: line records, the word parser, comment lines,
// upper-casing and the stop after a fatal input error.
#include "karstel/framework/utl7.h"

#include <algorithm>
#include <climits>
#include <string>

#include "input/basin_module.h"
#include "input/database_counts_module.h"
#include "karstel/framework/karstel_grid_block.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace {

// The coupling code of codes.bsn decides how the KARSTEL inputs are read (the first line of the
// well file): a codes.bsn cut short before it leaves it at 0, and the fault lies there. The text
// added to a KARSTEL input stop in that case (empty otherwise).
std::string codes_bsn_cause() {
  if (basin_module::basin_codes.karstel_coupling != 0) return {};
  for (const std::string& note : database_counts_module::database_counts.short_input_notes) {
    if (note.rfind("codes.bsn", 0) != 0) continue;
    return "; the fault may lie in codes.bsn, which is cut short: its karstel code takes its default 0, so the "
           "KARSTEL inputs are read as for a model without water allocation (" + note + ")";
  }
  return {};
}

// A fatal error of the file layer (end of file, unreadable record): the message names the
// file, the unit and the line, and goes to the listing file when it is open.
[[noreturn]] void file_failure(int IN, std::string_view problem, std::string_view what) {
  std::string msg = "KARSTEL INPUT ERROR: ";
  msg += problem;
  msg += " IN FILE \"" + plat::unit_file_name(IN) + "\" (UNIT " + std::to_string(IN) + ", AFTER LINE " +
         std::to_string(plat::unit_line_number(IN)) + ")";
  if (!what.empty()) {
    msg += " WHILE READING ";
    msg += what;
  }
  const int iout = karstel_grid_block::ILISTUNIT;
  if (iout > 0 && plat::unit_is_open(iout)) plat::wfmt(iout, "(1X,A)", msg);
  plat::stop(msg + codes_bsn_cause());
}

}  // namespace

void stop_input_value(int IN, std::string_view problem) {
  std::string msg = "KARSTEL INPUT ERROR: ";
  msg += problem;
  msg += " IN FILE \"" + plat::unit_file_name(IN) + "\" (UNIT " + std::to_string(IN) + ", LINE " +
         std::to_string(plat::unit_line_number(IN)) + ")";
  const int iout = karstel_grid_block::ILISTUNIT;
  if (iout > 0 && plat::unit_is_open(iout)) plat::wfmt(iout, "(1X,A)", msg);
  plat::stop(msg + codes_bsn_cause());
}

long long remaining_lines(int IN) {
  const long here = plat::unit_line_number(IN);
  long long n = 0;
  std::string rec;
  while (plat::read_line(IN, rec) == 0) ++n;
  plat::rewind_unit(IN);
  for (long l = 0; l < here; ++l) plat::read_line(IN, rec);
  return n;
}

void check_count_fits_file(int IN, long long count, int lines_per_item, std::string_view what) {
  const long long left = remaining_lines(IN);
  if (count <= left / lines_per_item) return;
  stop_input_value(IN, std::string(what) + " " + std::to_string(count) + " NEEDS " +
                           (lines_per_item > 1 ? std::to_string(lines_per_item) + " LINES EACH, BUT ONLY "
                                               : std::string("A LINE EACH, BUT ONLY ")) +
                           std::to_string(left) + " LINES FOLLOW");
}

long long grid_list_limit() {
  namespace gb = karstel_grid_block;
  const long long cells = static_cast<long long>(gb::NCOL) * gb::NROW * gb::NLAY;
  return std::min(gb::MAXCELLS, std::max(kListRowsFloor, kListRowsPerCell * cells));
}

void check_grid_list_size(int IN, long long count, std::string_view WHAT, std::string_view UNITS) {
  namespace gb = karstel_grid_block;
  const long long limit = grid_list_limit();
  if (count <= limit) return;
  const long long cells = static_cast<long long>(gb::NCOL) * gb::NROW * gb::NLAY;
  const std::string units(UNITS);
  stop_input_value(IN, std::string(WHAT) + " OF " + std::to_string(count) + " " + units +
                           " IS TOO LARGE FOR A GRID OF " + std::to_string(cells) + " CELLS (AT MOST " +
                           std::to_string(limit) + " " + units + ")");
}

void check_signed_code(int IN, int value, std::string_view what, std::string_view where) {
  if (value != INT_MIN) return;
  std::string problem = std::string(what) + " " + std::to_string(value);
  if (!where.empty()) problem += " " + std::string(where);
  stop_input_value(IN, problem + " IS OUT OF RANGE");
}

void URDLINE(int IN, std::string& LINE, int L, std::string_view what) {
  std::string rec;
  const int ios = plat::read_line(IN, rec);
  if (ios < 0) file_failure(IN, "END OF FILE", what);
  if (ios > 0) file_failure(IN, "UNREADABLE RECORD", what);
  if (static_cast<int>(rec.size()) > L) rec.resize(static_cast<std::size_t>(L));
  rec.resize(static_cast<std::size_t>(L), ' ');
  LINE.swap(rec);
}

void UPARSEWORD(std::string& LINE, int& ICOL, int& ISTART, int& ISTOP, int NCODE, int& N, float& R,
                int IOUT, int IN) {
  const int L = static_cast<int>(LINE.size());
  if (L < 1) {
    LINE.push_back(' ');  // an empty line becomes one blank
    ISTART = ISTOP = 1;
    ICOL = 2;
  }
  auto at = [&](int pos) -> char& { return LINE[static_cast<std::size_t>(pos - 1)]; };
  auto is_delim = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
  bool located = false;
  if (L >= 1) {
    at(L) = ' ';
    if (ICOL < 1 || ICOL > L - 1) {
      ISTART = ISTOP = L;
    } else {
      int p = ICOL;
      while (p <= L - 1 && is_delim(at(p))) ++p;
      if (p > L - 1) {
        ICOL = L;
        ISTART = ISTOP = L;
      } else if (at(p) == '\'') {
        int q = p + 1;
        while (q <= L - 1 && at(q) != '\'') ++q;
        ISTART = p + 1;
        ISTOP = q - 1;
        ICOL = q + 1;  // past the closing apostrophe, or L+1 when there is none
        located = true;
      } else {
        int q = p;
        while (q <= L - 1 && !is_delim(at(q))) ++q;
        ISTART = p;
        ISTOP = q - 1;
        ICOL = q + 1;
        located = true;
      }
      if (located && ISTOP < ISTART) {
        ISTART = ISTOP = L;
        located = false;
      }
    }
  }
  if (NCODE == 1 && located) {
    for (int k = ISTART; k <= ISTOP; ++k) {
      char& c = at(k);
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
  }
  if (NCODE != 2 && NCODE != 3) return;

  // Numbers: the word right-justified in a 30-character field, read as I30 or F30.0.
  const std::string word(UWORD(LINE, ISTART, ISTOP));
  bool ok = false;
  if (word.size() <= 30) {
    const std::string field = std::string(30 - word.size(), ' ') + word;
    if (NCODE == 2) {
      int v = 0;
      plat::FmtReader rd(field, "(I30)", 0);
      rd >> v;
      if (rd.iostat() == 0) {
        N = v;
        ok = true;
      }
    } else {
      float v = 0.0f;
      plat::FmtReader rd(field, "(F30.0)", 0);
      rd >> v;
      if (rd.iostat() == 0) {
        R = v;
        ok = true;
      }
    }
  }
  if (ok) return;
  if (IOUT < 0) {
    N = 0;
    R = 0.0f;
    at(L) = 'E';
    return;
  }
  const char* type = NCODE == 2 ? "AN INTEGER" : "A REAL NUMBER";
  const int unit = IOUT == 0 ? plat::CONSOLE : IOUT;
  if (IN > 0) {
    plat::wfmt(unit, "(1X,/,1X,'FILE UNIT ',I4,' : ERROR CONVERTING \"',A,'\" TO ',A,' IN LINE:',/,1X,A)", IN,
               word, type, LINE);
  } else {
    plat::wfmt(unit, "(1X,/,1X,'KEYBOARD INPUT : ERROR CONVERTING \"',A,'\" TO ',A,' IN LINE:',/,1X,A)",
               word, type, LINE);
  }
  USTOPMSG(" ");
}

void require_word(int IN, const std::string& LINE, int ISTART, int ISTOP, std::string_view what) {
  if (ISTART >= 1 && ISTOP >= ISTART && UWORD(LINE, ISTART, ISTOP).find_first_not_of(' ') != std::string_view::npos)
    return;
  stop_input_value(IN, "THE LINE ENDS BEFORE " + std::string(what));
}

void UREADCOMMENTS(int IN, int IOUT, std::string& LINE) {
  for (;;) {
    URDLINE(IN, LINE, KLINE);
    if (LINE[0] != '#') return;
    if (IOUT > 0) plat::wfmt(IOUT, "(1X,A)", plat::rtrim(LINE));
  }
}

void UTOUPPER(std::string& TEXT) {
  for (char& c : TEXT)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
}

std::string UTOUPPER_COPY(std::string_view TEXT) {
  std::string s(TEXT);
  UTOUPPER(s);
  return s;
}

void USTOPMSG(std::string_view STOPMESS) {
  // The stop reaches the console and "simulation.out" with the file and the line read last:
  // a blank stop message repeats the text just written about that line to the listing or the
  // console, which keeps its own copy.
  std::string msg(plat::rtrim(STOPMESS));
  while (!msg.empty() && msg.front() == ' ') msg.erase(0, 1);
  if (msg.empty()) {
    std::string text;
    for (const std::string& line : plat::messages_since_last_read()) text += (text.empty() ? "" : " ") + line;
    const std::string place = plat::last_record_read_place();
    msg = "KARSTEL stopped" + (place.empty() ? std::string() : " at " + place) + (text.empty() ? "" : ": " + text);
    const int iout = karstel_grid_block::ILISTUNIT;
    if (iout > 0 && plat::unit_is_open(iout)) msg += " (see \"" + plat::unit_file_name(iout) + "\")";
  }
  msg += codes_bsn_cause();
  plat::stop(msg, 1);
}

void UPRINTMSG(std::string_view TEXT1, std::string_view TEXT2, int IOUT) {
  UWRITELIST(IOUT);
  plat::wfmt(IOUT, "(1X,A)", TEXT1);
  plat::wfmt(IOUT, "(1X,A)", TEXT2);
}

void UWRITEFMT(int IOUT, std::string_view FMT) { plat::FmtWriter w(IOUT, plat::format(FMT)); }

void UWRITELIST(int IOUT) { plat::ListWriter w(IOUT); }
