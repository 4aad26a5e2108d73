// Multi-node well package, version 1: options, the auxiliary output files, the input-line and
// number readers every read of the package goes through, and the grid's save slot.
#include "karstel/mnw/gwf2mnw17.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/utl7.h"
#include "karstel/solvers/classic_solvers.h"
#include "karstel/solvers/gwf2zkr1.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
using namespace mnw1_well_data;

// Puts the shared well data back to its state before set-up, so a second set-up in the same
// process inherits no options, arrays or units. GWF2MNW17AR calls it first and only then
// allocates. Output files are not closed here: deallocating IAUXUNIT only forgets their unit
// numbers.
void reset_mnw1_well_data() {
  AUXPREFIX = "OUTput_MNW";
  nwell2 = 0;
  mxwel2 = 0;
  ICBMNW = 0;
  IPRTMNW = 0;
  ITCUTOFF = 9999;
  KREFSP = 1;
  POWLOSS = 0.0;
  HCLOSEMNW1 = 0.0;
  HREFMAX = 0.0;
  IAUXUNIT.deallocate();
  HREFCELL.deallocate();
  WELLNODE.deallocate();
  SITEID.deallocate();
  QWAVG.deallocate();
  SAVED_INPUT_UNIT = 0;
  SAVED_GRID = 0;
}

namespace {

// Width every input record is cut or padded to, and also the column SMNW1_READNUMBERS reports when
// it finds too few numbers.
constexpr int LINELEN = 256;

// Changes characters one for one, so a position found in the capitalised copy is valid in the line
// as typed. The cast to unsigned char matters because toupper is undefined for negative char
// values.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// GWF2MNW17AR receives IN by value, so this slot is what carries a change of input unit beyond the
// call.
void set_package_unit(int IN) {
  namespace ut = karstel_unit_table;
  ut::IUNIT(static_cast<int>(ut::Slot::MNW1)) = IN;
}

// A line the package needed is missing: stop naming the file and the line reached.
[[noreturn]] void missing_line(int IN, std::string_view what) {
  stop_input_value(IN, "END OF FILE WHILE READING THE MNW1 " + std::string(what));
}

// Reads one value as the number reader's conversion does: sign, digits with an optional point,
// optional exponent after E or D.
bool convert_word(std::string_view w, double& out) {
  if (w.empty() || w.size() > 99) return false;
  std::size_t p = 0;
  if (w[p] == '+' || w[p] == '-') ++p;
  std::size_t digits = 0;
  while (p < w.size() && std::isdigit(static_cast<unsigned char>(w[p]))) ++p, ++digits;
  if (p < w.size() && w[p] == '.') {
    ++p;
    while (p < w.size() && std::isdigit(static_cast<unsigned char>(w[p]))) ++p, ++digits;
  }
  // At least one digit is needed before or after the point: "5.", ".5" and "-3" pass, while "."
  // and "+" do not.
  if (digits == 0) return false;
  std::string text(w.substr(0, p));
  if (p < w.size()) {
    // Anything but an exponent letter after the digits rejects the whole word, so "12abc" counts
    // as a word and not as 12.
    if (w[p] != 'E' && w[p] != 'e' && w[p] != 'D' && w[p] != 'd') return false;
    ++p;
    std::size_t q = p;
    if (q < w.size() && (w[q] == '+' || w[q] == '-')) ++q;
    std::size_t ed = 0;
    while (q < w.size() && std::isdigit(static_cast<unsigned char>(w[q]))) ++q, ++ed;
    if (ed == 0 || q != w.size()) return false;
    // strtod does not know the Fortran D exponent, so the letter is rewritten: "1.5D3" becomes
    // "1.5E3" and gives 1500.
    text += 'E';
    text += std::string(w.substr(p));
  }
  out = std::strtod(text.c_str(), nullptr);
  // An exponent too large for a double, as in "1E999", comes back infinite and is refused like any
  // other word.
  return std::isfinite(out);
}

// The options line: values and the reference period.
void read_options(int& IN) {
  std::string line;
  int istat = 0;
  SMNW1_READLINE(IN, line, istat);
  if (istat == -1) missing_line(IN, "OPTIONS LINE");
  UTOUPPER(line);
  plat::Array1<double> v;
  v.allocate(1, 6, 0.0);
  int nmiss = 0;
  KREFSP = 1;
  const auto ref = line.find("REF");
  if (ref != std::string::npos) {
    // A REF without a number keeps the first period as the reference.
    SMNW1_READNUMBERS(v, 1, line.substr(ref), nmiss);
    if (nmiss == 0) KREFSP = SMNW1_NINT(v(1));
    // The REF part is blanked to the end of the line so that its number is not taken for one of
    // the four positional values. In "500 -1 REF:3" the second read then finds two numbers, not
    // three.
    std::fill(line.begin() + static_cast<long>(ref), line.end(), ' ');
  }
  v.fill(0.0);
  SMNW1_READNUMBERS(v, 4, line, nmiss);
  if (nmiss >= 4) stop_input_value(IN, "NO NUMBER OF WELL-NODES ON THE MNW1 OPTIONS LINE");
  mxwel2 = SMNW1_NINT(v(1));
  // SMNW1_NINT clamps huge values to the largest int, so an entry such as 1E12 ends here too. The
  // bound also keeps mxwel2 + 1, used for the allocations, from overflowing.
  if (mxwel2 < 0 || mxwel2 > 10000000)
    stop_input_value(IN, "MNW1 NUMBER OF WELL-NODES " + std::to_string(mxwel2) + " OUT OF RANGE");
  // The number missing tells how many values were given. With "500 -1", nmiss is 2: ICBMNW becomes
  // -1, IPRTMNW stays 0 and ITCUTOFF stays 9999.
  if (nmiss >= 3) {
    ICBMNW = 0;
    IPRTMNW = 0;
    ITCUTOFF = 9999;
  } else {
    ICBMNW = SMNW1_NINT(v(2));
    IPRTMNW = nmiss <= 1 ? SMNW1_NINT(v(3)) : 0;
    ITCUTOFF = nmiss == 0 ? SMNW1_NINT(v(4)) : 9999;
  }
}

// An auxiliary-file line: the tag, the unit and the file name.
void auxiliary_file(int IN, const std::string& line, const std::string& up) {
  static constexpr const char* kTag[3] = {"WEL1", "BYNODE", "QSUM"};
  static constexpr int kUnit[3] = {plat::MNW1_WEL1_UNIT, plat::MNW1_BYNODE_UNIT, plat::MNW1_QSUM_UNIT};
  int tag = -1;
  std::size_t at = std::string::npos;
  for (int t = 0; t < 3; ++t) {
    at = up.find(kTag[t]);
    if (at != std::string::npos) {
      tag = t;
      break;
    }
  }
  if (tag < 0) return;
  // Skips the tag and the one separator after it: for "BYNODE:32 FILE:a.txt" the rest starts at
  // position 7, with "32".
  const std::size_t from = at + std::string_view(kTag[tag]).size() + 1;
  const std::string rest = from < line.size() ? line.substr(from) : std::string();
  plat::Array1<double> v;
  v.allocate(1, 3, 0.0);
  int nmiss = 0;
  SMNW1_READNUMBERS(v, 1, rest, nmiss);
  // A tag without a number asks for no file, and the line is passed over.
  if (nmiss != 0) return;
  // The unit written in the file only says that the file is wanted; the package writes it on a
  // unit of its own, so no file of the name file is ever closed or shared.
  const int unit = kUnit[tag];
  const bool alltime = rest.find("ALLTIME") != std::string::npos;
  const auto f = up.find("FILE:");
  // The caller passes only lines that contain "FILE:", so f is a valid position. The name starts
  // right after the colon and ends at the first blank.
  std::string name = line.substr(f + 5);
  name = name.substr(0, name.find(' '));
  if (name.empty()) stop_input_value(IN, "NO FILE NAME ON THE MNW1 FILE: LINE");
  // A second line with the same tag replaces the first file. Without this close, mnw1_open_output
  // would stop the run because the unit is still open.
  if (IAUXUNIT(tag + 1) != 0) plat::close_unit(std::abs(IAUXUNIT(tag + 1)));
  mnw1_open_output(unit, name, IN);
  IAUXUNIT(tag + 1) = alltime ? -unit : unit;
  std::string tag6(kTag[tag]);
  tag6.resize(6, ' ');
  std::string text = " A " + tag6 + " data input file will be written" + " to " + name + " on unit " +
                     plat::sfmt("(I4)", unit);
  if (text.size() > 79) text.resize(79);
  const int io = gb::ILISTUNIT;
  plat::wfmt(io, "(A)", "");
  plat::wfmt(io, "(1X,A)", text);
  // The heading repeats the first three options in their input order, so the options line must
  // have been read before.
  if (tag == 0) plat::wfmt(unit, "(3I10)", mxwel2, ICBMNW, IPRTMNW);
}

}  // namespace

void mnw1_open_output(int unit, const std::string& path, int IN) {
  if (plat::unit_is_open(unit))
    stop_input_value(IN, "MNW1 OUTPUT UNIT " + std::to_string(unit) + " IS ALREADY IN USE");
  // Read back at the end of the run for the per-site series.
  const plat::OpenOptions opt{plat::Status::Replace, plat::Form::Formatted, plat::Action::ReadWrite, false};
  if (plat::open_unit(unit, path, opt) != 0)
    stop_input_value(IN, "MNW1 CANNOT OPEN THE OUTPUT FILE \"" + path + "\"");
}

// Inverts the cell number, which counts columns fastest, then rows, then layers. With 10 columns
// and 5 rows, cell 73 gives c = 72, hence K = 72 / 50 + 1 = 2, I = 22 / 10 + 1 = 3 and J = 72 % 10
// + 1 = 3. Taking 1 off first keeps cell 50 in layer 1. The number must be at least 1; nothing is
// checked here.
void mnw1_cell_of(double nodecell, int& J, int& I, int& K) {
  const int nrc = gb::NROW * gb::NCOL;
  const int c = SMNW1_NINT(nodecell) - 1;
  K = c / nrc + 1;
  I = (c % nrc) / gb::NCOL + 1;
  J = c % gb::NCOL + 1;
}

int SMNW1_NINT(double X) {
  const double a = std::trunc(std::fabs(X) + 0.5);
  // Converting a double beyond the int range is undefined, so the magnitude is clamped first.
  // Working on the magnitude also makes -2.5 give -3, as 2.5 gives 3.
  const double c = std::min(a, 2147483647.0);
  const int n = static_cast<int>(c);
  return X < 0.0 ? -n : n;
}

// Scans word by word until N numbers are found or the line ends; words that are no numbers are
// counted and skipped. Entries of V that get no number keep their former value, so callers fill V
// beforehand and test NMISS.
void SMNW1_READNUMBERS(plat::Array1<double>& V, int N, const std::string& LINE, int& NMISS) {
  V(N + 1) = 0.0;
  std::string s = LINE.substr(0, std::min<std::size_t>(LINE.size(), LINELEN));
  // These separators count as blanks, so "REF:3" splits into the word "REF" and the number 3.
  for (char& c : s)
    if (c == '\t' || c == ',' || c == ':' || c == '=') c = ' ';
  int got = 0;
  int lastcol = LINELEN;
  std::size_t p = 0;
  while (got < N) {
    while (p < s.size() && s[p] == ' ') ++p;
    if (p >= s.size()) break;
    std::size_t e = p;
    while (e < s.size() && s[e] != ' ') ++e;
    double x = 0.0;
    if (convert_word(std::string_view(s).substr(p, e - p), x)) {
      V(++got) = x;
      lastcol = static_cast<int>(e);  // column of the word's last character, 1-based
    } else {
      V(N + 1) += 1.0;
    }
    p = e;
  }
  NMISS = N - got;
  V(N + 2) = got == N ? lastcol : LINELEN;
}

void SMNW1_READLINE(int& IN, std::string& LINE, int& ISTAT) {
  for (;;) {
    ISTAT = 0;
    std::string rec;
    const int rc = plat::read_line(IN, rec);
    bool end = rc != 0;
    if (!end) {
      if (rec.size() > LINELEN) rec.resize(LINELEN);
      // Padding lets rec[0] be tested on an empty record and keeps the later position arithmetic
      // inside the string.
      rec.resize(LINELEN, ' ');
      if (rec[0] == '#') continue;
      // Trailing remarks are blanked before the keyword tests, so a REDIRECT or <END> after "!"
      // has no effect.
      const auto bang = rec.find('!');
      if (bang != std::string::npos) std::fill(rec.begin() + static_cast<long>(bang), rec.end(), ' ');
      const std::string up = upper(rec);
      const auto colon = rec.find(':');
      if (up.find("REDIRECT") != std::string::npos && colon != std::string::npos) {
        std::string name = rec.substr(colon + 1, 128);
        const auto lead = name.find_first_not_of(' ');
        name = lead == std::string::npos ? std::string() : name.substr(lead);
        // Two blanks end the name, so a path may hold single blanks.
        name = name.substr(0, name.find("  "));
        while (!name.empty() && name.back() == ' ') name.pop_back();
        // SAVED_INPUT_UNIT has room for one return unit, so a nested redirect would lose the way
        // back to the main input.
        if (IN == plat::MNW1_REDIRECT_UNIT)
          stop_input_value(IN, "MNW1 INPUT IS ALREADY REDIRECTED; A REDIRECTED FILE CANNOT REDIRECT AGAIN");
        if (plat::unit_is_open(plat::MNW1_REDIRECT_UNIT))
          stop_input_value(IN, "MNW1 REDIRECT UNIT " + std::to_string(plat::MNW1_REDIRECT_UNIT) + " IS ALREADY IN USE");
        if (!plat::file_exists(name) ||
            plat::open_unit(plat::MNW1_REDIRECT_UNIT, name, plat::input_options()) != 0) {
          plat::wfmt(plat::CONSOLE, "(A)", "");
          plat::wfmt(plat::CONSOLE, "(A)", "  ERROR opening auxillary input file");
          plat::wfmt(plat::CONSOLE, "(A)", "");
          plat::wfmt(plat::CONSOLE, "(A,A,A)", "   The file:  ", name.substr(0, 40), " does not exist");
          plat::wfmt(plat::CONSOLE, "(A)", "");
          stop_input_value(IN, "MNW1 REDIRECTED FILE \"" + name + "\" CANNOT BE OPENED");
        }
        // The return unit must be saved before IN is overwritten. The loop then goes on, and the
        // caller gets the first usable line of the new file.
        SAVED_INPUT_UNIT = IN;
        IN = plat::MNW1_REDIRECT_UNIT;
        set_package_unit(IN);
        continue;
      }
      if (up.find("RETURN") != std::string::npos && up.find("CONTROL") != std::string::npos) {
        end = true;
      } else {
        const auto endm = up.find("<END>");
        if (endm != std::string::npos) {
          ISTAT = 1;
          std::fill(rec.begin() + static_cast<long>(endm) + 5, rec.end(), ' ');
        }
        // Tested last, so a line holding both marks returns 2.
        if (up.find("<STOP>") != std::string::npos) ISTAT = 2;
        LINE = rec;
        return;
      }
    }
    // End of the file (or RETURN CONTROL): back to the main input after a redirected file.
    if (LINE.size() < 3) LINE.resize(3, ' ');
    LINE.replace(0, 3, "EOF");
    // The end of a redirected file stays hidden from the caller: reading resumes in the main input
    // behind the REDIRECT line. Only the end of the main input returns -1.
    if (IN == plat::MNW1_REDIRECT_UNIT) {
      plat::close_unit(plat::MNW1_REDIRECT_UNIT);
      IN = SAVED_INPUT_UNIT;
      SAVED_INPUT_UNIT = plat::MNW1_REDIRECT_UNIT;
      set_package_unit(IN);
      continue;
    }
    ISTAT = -1;
    return;
  }
}

// Reads the input in fixed order: options, loss type, optional prefix, auxiliary files. The well
// arrays come afterwards because their size, mxwel2, is on the options line. IN may change at each
// read, when a redirected file starts or ends.
void GWF2MNW17AR(int IN, int IUSIP, int IUDE4, int IUZKR, int, int IUPCG, int, int, std::string_view FNAME,
                 int IGRID) {
  reset_mnw1_well_data();
  SAVED_INPUT_UNIT = plat::MNW1_REDIRECT_UNIT;
  IAUXUNIT.allocate(1, 3, 0);
  HREFCELL.allocate(1, gb::NCOL, 1, gb::NROW, 1, gb::NLAY, 0.0);
  const int io = gb::ILISTUNIT;
  plat::wfmt(io, "(A)", "");
  plat::wfmt(io, "(A,A)", " MNW1 -- MULTI-NODE WELL 1 PACKAGE, VERSION 7,", " 04/05/2012.");
  plat::wfmt(io, "(A,I4)", "    INPUT READ FROM UNIT", IN);

  read_options(IN);
  plat::wfmt(io, "(A,I7,A)", " MAXIMUM OF", mxwel2, " WELLS");
  if (ICBMNW > 0) plat::wfmt(io, "(A,I3)", " CELL-BY-CELL FLOWS WILL BE RECORDED ON UNIT", ICBMNW);
  if (ICBMNW < 0) plat::wfmt(io, "(A)", " CELL-BY-CELL FLOWS WILL BE PRINTED WHEN ICBCFL NOT 0");
  plat::wfmt(io, "(A,I4,A)", "  The heads at the beginning of SP:", KREFSP, " will be the default reference elevations.");
  plat::wfmt(io, "(A)", "");
  plat::wfmt(io, "(A,I4,A)", " Flow rates will not be estimated after the", ITCUTOFF, "th iteration");

  // Loss type.
  std::string line;
  int istat = 0;
  SMNW1_READLINE(IN, line, istat);
  if (istat == -1) missing_line(IN, "LOSS-TYPE LINE");
  UTOUPPER(line);
  POWLOSS = 0.0;
  // The test also matches "NONLINEAR", so "NONLINEAR:2.5" sets the power to 2.5 and a plain
  // "LINEAR" sets it to 1. With neither, POWLOSS stays 0, and mnw1_loss_cwc divides SKIN by its
  // transmissivity term instead of using it directly as a coefficient.
  if (line.find("LINEAR") != std::string::npos) {
    POWLOSS = 1.0;
    const auto colon = line.find(':');
    plat::Array1<double> v;
    v.allocate(1, 3, 0.0);
    int nmiss = 0;
    SMNW1_READNUMBERS(v, 1, colon == std::string::npos ? line : line.substr(colon + 1), nmiss);
    if (nmiss == 0) POWLOSS = v(1);
    if (POWLOSS > 3.6) {
      plat::wlist(plat::CONSOLE, "Power term of", POWLOSS, " exceeds maximum of", 3.6);
      plat::wlist(io, "Power term of", POWLOSS, " exceeds maximum of", 3.6);
      stop_input_value(IN, "MNW1 POWER TERM ABOVE 3.6");
    }
  }

  // Optional prefix of the per-site files.
  SMNW1_READLINE(IN, line, istat);
  std::string up = upper(line);
  const auto pre = up.find("PREFIX:");
  if (istat != -1 && pre != std::string::npos) {
    std::string text = line.substr(pre + 7);
    text = text.substr(0, text.find(' '));
    if (text.size() > 200) text.resize(200);
    AUXPREFIX = text;
    // The word FILEPREFIX in place of a prefix takes the start of FNAME up to its first dot:
    // "run1.nam" gives "run1".
    if (upper(text).find("FILEPREFIX") != std::string::npos) {
      std::string base(FNAME);
      base = base.substr(0, base.find('.'));
      AUXPREFIX = base;
    }
  } else {
    // The line was not a prefix, so it is given back for the auxiliary-file loop to read again.
    plat::backspace_unit(IN);
  }

  // Auxiliary output files.
  for (;;) {
    SMNW1_READLINE(IN, line, istat);
    up = upper(line);
    if (istat == -1 || up.find("FILE:") == std::string::npos) {
      // The first line without "FILE:" belongs to whatever is read next, so it is given back too.
      plat::backspace_unit(IN);
      break;
    }
    auxiliary_file(IN, line, up);
  }
  // The unit is negative for a file written every step, hence the abs before writing.
  if (IAUXUNIT(2) != 0)
    plat::wfmt(std::abs(IAUXUNIT(2)), "(A,27X,A,5X,A,8X,A,5X,A,5X,A,5X,A)", "SiteID", "Entry  NODE", "Total_Time", "Q",
               "H-Well", "H-Cell", "QW-Avg");
  if (IAUXUNIT(3) != 0)
    plat::wfmt(std::abs(IAUXUNIT(3)), "(A,31X,A,5X,A,10X,A,10X,A,10X,A,5X,A,5X,A)", "SiteID", "Entry", "Total_Time",
               "Qin", "Qout", "Qsum", "H-Well", "QW-Avg");

  WELLNODE.allocate(1, 18, 1, mxwel2 + 1, 0.0);
  SITEID.allocate(1, std::max(mxwel2, 1), plat::Chr<32>("NO-PRINT"));
  // The budget uses -1 for a node without a water-quality average, so that is the starting value.
  QWAVG.allocate(1, mxwel2 + 1, -1.0);
  HCLOSEMNW1 = classic_solver_head_closure(IUSIP, IUDE4, IUPCG);
  // This solver's own closure takes precedence over the one found for the classic solvers. The BCF
  // conductance later uses HCLOSEMNW1 as its threshold for negligible transmissivities.
  if (IUZKR != 0) HCLOSEMNW1 = zkr_solver_block::HEADCRIT;
  set_package_unit(IN);
  SGWF2MNW17PSV(IGRID);
}

void SGWF2MNW17PSV(int IGRID) { SAVED_GRID = IGRID; }

// Moves no data; it only stops a call made for another grid than the one saved. Before set-up
// SAVED_GRID is 0 and any grid passes.
void SGWF2MNW17SETPTR(int IGRID) {
  if (SAVED_GRID != 0 && IGRID != SAVED_GRID) USTOPMSG("MNW1 DATA OF GRID " + std::to_string(IGRID) + " NOT SET UP");
}

void GWF2MNW17FREE(int IGRID) {
  SGWF2MNW17SETPTR(IGRID);
  IAUXUNIT.deallocate();
  HREFCELL.deallocate();
  WELLNODE.deallocate();
  SITEID.deallocate();
  QWAVG.deallocate();
  // Zero counts keep loops over the well-nodes from touching the freed arrays. The scalar options
  // keep their values until reset_mnw1_well_data runs.
  nwell2 = 0;
  mxwel2 = 0;
}
