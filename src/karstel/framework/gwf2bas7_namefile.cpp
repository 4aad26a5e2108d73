// The name file: the first data line creates the listing file; every further line opens one
// file on the unit it names, with the open settings of its file type, and records a package
// file's unit in the slot of the unit table whose key equals the type.
#include <cstdio>
#include <iostream>
#include <string>

#include "karstel/framework/gwf2bas7.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "platform/fchar.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace {

// Each name file record is cut or blank-padded to this many characters before it is parsed.
constexpr int NAMELINE = 300;

// Returns the slot whose key equals the type, or 0 when there is none. The comparison is exact, so
// the caller passes the type already in upper case. Types longer than four characters are turned
// away before the search.
int slot_of(std::string_view type, int NIUNIT) {
  if (type.empty() || type.size() > 4) return 0;
  for (int i = 1; i <= NIUNIT; ++i) {
    const auto& key = karstel_unit_table::CUNIT(i);
    if (key.blank()) continue;
    if (key == type) return i;
  }
  return 0;
}

// Until the LIST line has been handled IOUT is 0, and the message can only go to the console.
void to_listing_or_screen(int IOUT, const std::string& fname, int iu) {
  plat::wfmt(IOUT > 0 ? IOUT : plat::CONSOLE,
             "(1X,/,1X,'CANNOT OPEN ',A,' ON UNIT',I4,' BECAUSE UNIT IS ALREADY BEING USED')", fname, iu);
}

}  // namespace

// Opens every file of the name file and closes the name file itself at the end. IOUT, INBAS and
// the unit table are reset here, but MAXUNIT is only ever raised, so the caller must give it a
// starting value.
void SGWF2BAS7OPEN(int INUNIT, int& IOUT, int NIUNIT, std::string_view VERSION, int& INBAS, int& MAXUNIT,
                   std::string_view EDITION) {
  using karstel_unit_table::IUNIT;
  // A slot left at 0 means that no line of the name file gave that package a file.
  for (int i = 1; i <= NIUNIT; ++i) IUNIT(i) = 0;
  karstel_unit_table::DATAUNITS.clear();
  IOUT = 0;
  INBAS = 0;
  const int v = static_cast<int>(plat::rtrim(VERSION).size());
  // Centres the version line about column 40, the 8 being the length of "VERSION ". A version of 6
  // characters gives 40 - 14 / 2 = 33 blanks. One of 80 would give -4, which must become 0 because
  // the value is later cast to an unsigned length.
  int indent = 40 - (v + 8) / 2;
  if (indent < 0) indent = 0;
  int iopen = 0;  // 0 until the listing file exists, then 1 + files opened since
  std::string line;
  for (;;) {
    std::string rec;
    const int ios = plat::read_line(INUNIT, rec);
    if (ios != 0) break;
    // Cutting and then padding gives each line the same length, so line[0] exists even for an
    // empty record.
    if (static_cast<int>(rec.size()) > NAMELINE) rec.resize(NAMELINE);
    rec.resize(NAMELINE, ' ');
    line.swap(rec);
    if (plat::rtrim(line).empty()) continue;
    // Comment lines are echoed to the listing, but those ahead of the LIST line are dropped
    // because there is no listing yet.
    if (line[0] == '#') {
      if (iopen > 0 && IOUT > 0) plat::wfmt(IOUT, "(A)", line);
      continue;
    }
    int icol = 1, istart = 0, istop = 0, iu = 0;
    float r = 0.0f;
    int n = 0;
    // The type is read in upper case and the file name with mode 0, which keeps it as typed, since
    // file names can be case-sensitive.
    UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, INUNIT);
    const std::string filtyp(UWORD(line, istart, istop));
    UPARSEWORD(line, icol, istart, istop, 2, iu, r, IOUT, INUNIT);
    UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, INUNIT);
    const std::string fname(plat::rtrim(UWORD(line, istart, istop)));

    // A line without a unit or a file name opens nothing.
    if (iu <= 0 || iu == plat::CONSOLE || fname.empty()) {
      plat::wfmt(IOUT > 0 ? IOUT : plat::CONSOLE,
                 "(1X,/,1X,'NAME FILE LINE NEEDS A FILE TYPE, A POSITIVE UNIT AND A FILE NAME:',/,1X,A)",
                 plat::rtrim(line));
      USTOPMSG(" ");
    }
    // This test comes before the unit is opened, so two lines that name the same unit stop the run
    // instead of replacing the first file.
    if (plat::unit_is_open(iu)) {
      to_listing_or_screen(IOUT, fname, iu);
      USTOPMSG(" ");
    }
    if (iu > MAXUNIT) MAXUNIT = iu;

    plat::Chr<7> filstat("UNKNOWN");
    plat::Chr<20> filfmt("FORMATTED"), filacc("SEQUENTIAL"), filact;
    // The first data line must be LIST, because all later lines report to the listing. Errors in
    // this branch go to the console for the same reason.
    if (iopen == 0) {
      if (filtyp != "LIST") {
        plat::wlist(plat::CONSOLE, " FIRST ENTRY IN NAME FILE MUST BE ", "\"LIST\".");
        USTOPMSG(" ");
      }
      if (plat::open_unit(iu, fname, plat::output_options()) != 0) {
        plat::wfmt(plat::CONSOLE, "(/,1X,'*** ERROR CREATING LISTING FILE \"',A,'\" ON UNIT ',I5)", fname, iu);
        USTOPMSG(" ");
      }
      // The unit is kept twice: IOUT for the caller and ILISTUNIT for routines that take the
      // listing unit from the grid block.
      IOUT = iu;
      karstel_grid_block::ILISTUNIT = iu;
      // The listing's lines about a bad record are repeated by a stop that writes none itself.
      plat::watch_messages(iu);
      plat::wfmt(IOUT,
                 "(34X,'KARSTEL',A,/,6X,'GRIDDED',' FINITE-DIFFERENCE GROUNDWATER-FLOW MODEL',/,A,'VERSION ',A,/,"
                 "20X,'BASED ON KARSTEL-BASE VERSION ','1.9.01 05/01/2012',/)",
                 plat::Chr<10>(EDITION), std::string(static_cast<std::size_t>(indent), ' '), plat::rtrim(VERSION));
      plat::wfmt(IOUT, "(1X,'LIST FILE: ',A,/,25X,'UNIT ',I4)", fname, iu);
      iopen = 1;
      continue;
    }
    bool readonly = false;
    // The BAS6 unit goes back through INBAS and is not entered in the unit table.
    if (filtyp == "BAS6") {
      INBAS = iu;
      filstat = "OLD";
      filact = "READ";
      readonly = true;
    } else if (filtyp == "DATA(BINARY)" || filtyp == "DATAGLO(BINARY)") {
      filfmt = "BINARY";
    } else if (filtyp == "DATA" || filtyp == "DATAGLO") {
      filfmt = "FORMATTED";
      // Only formatted data files are entered in DATAUNITS; the binary ones are not.
      karstel_unit_table::DATAUNITS.push_back(iu);
    } else {
      const int slot = slot_of(filtyp, NIUNIT);
      if (slot == 0) {
        plat::wfmt(IOUT, "(1X,'ILLEGAL FILE TYPE IN NAME FILE: ',A)", filtyp);
        USTOPMSG(" ");
      }
      // If a type appears on two lines, the slot keeps the unit of the later one.
      IUNIT(slot) = iu;
      filstat = "OLD";
      filact = "READ";
      readonly = true;
    }
    // Only data files still have UNKNOWN here, so a REPLACE or OLD word after the name counts for
    // them alone. Any other word leaves the status unchanged.
    if (filstat == "UNKNOWN") {
      UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, INUNIT);
      const std::string_view w = UWORD(line, istart, istop);
      if (w == "REPLACE" || w == "OLD") filstat = w;
    }
    if (filact.blank()) filact = "READWRITE";
    plat::wfmt(IOUT,
               "(1X,/,1X,'OPENING ',A,/,1X,'FILE TYPE:',A,'   UNIT ',I4,3X,'STATUS:',A,/,1X,'FORMAT:',A,3X,"
               "'ACCESS:',A)",
               fname, filtyp, iu, filstat, filfmt, filacc);
    // The filstat, filfmt and filact texts serve the messages, while opt is what the open uses; a
    // change to one must be matched in the other.
    plat::OpenOptions opt;
    opt.form = filfmt == "BINARY" ? plat::Form::Binary : plat::Form::Formatted;
    if (readonly) {
      // The form chosen above is handed on, because this assignment replaces all the other
      // options.
      opt = plat::input_options(opt.form);
    } else {
      opt.action = plat::Action::ReadWrite;
      opt.status = filstat == "REPLACE" ? plat::Status::Replace
                   : filstat == "OLD"   ? plat::Status::Old
                                        : plat::Status::Unknown;
    }
    if (plat::open_unit(iu, fname, opt) != 0) {
      const char* f =
          "(/,1X,'*** ERROR OPENING FILE \"',A,'\" ON UNIT ',I5,/,7X,'SPECIFIED FILE STATUS: ',A,/,7X,"
          "'SPECIFIED FILE FORMAT: ',A,/,7X,'SPECIFIED FILE ACCESS: ',A,/,7X,'SPECIFIED FILE ACTION: ',A,/,2X,"
          "'-- STOP EXECUTION (SGWF2BAS7OPEN)')";
      plat::wfmt(plat::CONSOLE, f, fname, iu, filstat, filfmt, filacc, filact);
      plat::wfmt(IOUT, f, fname, iu, filstat, filfmt, filacc, filact);
      USTOPMSG(" ");
    }
    ++iopen;
  }
  // The first data line either creates the listing or stops the run, so a count of 0 here means
  // the file held nothing but blanks and comments.
  if (iopen == 0) {
    plat::wlist(plat::CONSOLE, " NAME FILE IS EMPTY.");
    USTOPMSG(" ");
  }
  if (INBAS == 0) {
    plat::wlist(IOUT, " BAS PACKAGE FILE HAS NOT BEEN OPENED.");
    USTOPMSG(" ");
  }
  plat::close_unit(INUNIT);
}

// Takes the name from the first argument, or prompts until one is typed, then tries it as given
// and with ".nam" added. On return FNAME names a file that was found.
void UGETNAMEFILE(std::string& FNAME, int argc, char** argv) {
  FNAME.clear();
  if (argc > 1 && argv != nullptr && argv[1] != nullptr) FNAME = std::string(argv[1]).substr(0, 200);
  while (plat::rtrim(FNAME).empty()) {
    plat::wlist(plat::CONSOLE, " Enter the name of the NAME FILE: ");
    // Flushing makes the prompt visible before the program waits for input.
    plat::flush_all_units();
    std::string typed;
    // Without this stop, the end of standard input would leave the name blank and repeat the
    // prompt forever.
    if (!std::getline(std::cin, typed)) USTOPMSG("No name file given");
    typed.resize(200, ' ');
    int icol = 1, istart = 0, istop = 0, n = 0;
    float r = 0.0f;
    UPARSEWORD(typed, icol, istart, istop, 0, n, r, plat::CONSOLE, 0);
    FNAME = std::string(plat::rtrim(UWORD(typed, istart, istop)));
  }
  // The name up to its first blank is the base for the second try: "valley" is looked for as such
  // and then as "valley.nam". The first try uses the full name, so an argument with blanks inside
  // can still match.
  const std::string first = FNAME.substr(0, FNAME.find(' '));
  if (plat::file_exists(FNAME)) return;
  const std::string withnam = first + ".nam";
  if (plat::file_exists(withnam)) {
    FNAME = withnam;
    return;
  }
  plat::wfmt(plat::CONSOLE, "(1X,'Can''t find name file ',A,' or ',A)", first, withnam);
  USTOPMSG(" ");
}
