// Structures of a stress period: dataset 12 gives each reach its structure count, dataset 13 every
// structure with its type's values, its coupling to a stream reach and, for operable structures,
// the operation line; the checks of connections, values and couplings, and their echoes.
#include <algorithm>
#include <cmath>
#include <string>

#include "karstel/framework/utl7.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_routines.h"
#include "platform/format.h"
#include "platform/units.h"

using namespace gwfswrmodule;

namespace {

// Reaches named in dataset 12 with structures, and invalid connections per reach.
plat::Array1<int> ISTRMARK, ISTRCERR;

// Structures counted in dataset 12 up to this total are sized without counting the lines left.
constexpr long long STRUCTURES_SIZED_UNCHECKED = 100000;

// Types that have an operation line in dataset 13 and count towards NSTROPR. Type 1 is among them
// although SWR_CALC_STRVALS passes over it: its discharge follows directly from STRCRIT and STRMAX
// in swr_structure_flow.
bool operable(int type) { return type == 1 || type == 3 || type == 8 || type == 9 || type == 10; }

// A cursor over one input line. Each call takes the next field and moves icol past it, so the
// order of the calls is the order of the fields, and a call added, dropped or moved shifts the
// meaning of what follows on the line.
struct Words {
  std::string line;
  int icol = 1, istart = 0, istop = 0, IU = 0;
  int integer() {
    int n = 0;
    float r = 0.0f;
    UPARSEWORD(line, icol, istart, istop, 2, n, r, swr_listing_unit(), IU);
    return n;
  }
  double real() {
    int n = 0;
    float r = 0.0f;
    UPARSEWORD(line, icol, istart, istop, 3, n, r, swr_listing_unit(), IU);
    // The parser delivers single precision, so the value goes through SSWR_R4_TO_R8, as the table
    // values of type 4 do.
    return SSWR_R4_TO_R8(r);
  }
  std::string word() {
    int n = 0;
    float r = 0.0f;
    UPARSEWORD(line, icol, istart, istop, 0, n, r, swr_listing_unit(), IU);
    return std::string(plat::rtrim(UWORD(line, istart, istop)));
  }
};

Words read_line(int IU) {
  SSWR_SKIP_COMMENTS(IU);
  // Records the unit actually being read, which differs from the package's own file when dataset
  // 13 is held elsewhere.
  INPUT_UNIT_IN_USE = IU;
  Words w;
  w.IU = IU;
  URDLINE(IU, w.line, KLINE, "ZID1 dataset 13");
  return w;
}

// The integer written right after a prefix of a word, as in TABDATA3 or REACH12.
int number_after(const std::string& word, std::size_t prefix) {
  int n = 0;
  const std::string rest = word.substr(prefix);
  std::size_t used = 0;
  try {
    n = std::stoi(rest, &used);
  } catch (...) {
    used = 0;
  }
  // The digits must run to the end of the word: TABDATA3 gives 3, while REACH12A uses two of three
  // characters and stops the run. A failed conversion arrives here with used = 0.
  if (used == 0 || used != rest.size()) swr_input_stop("ZID1 STRUCTURE WORD " + word + " HAS NO NUMBER AFTER ITS NAME");
  return n;
}

// Reads the operation line that follows an operable structure's own line. The fields are the
// operating variable, the observed reach, a second reach when the variable is FLOW, the
// comparison, the criterion, its band and rate, the maximum and the value. Type 1 leaves out the
// observed reaches, the comparison, the band and the rate.
void read_operation(int IU, TSTRUCT& s, int ISTRRCH, int type) {
  Words w = read_line(IU);
  const std::string otype = w.word();
  if (otype == "STAGE") s.CSTROTYP = 1;
  else if (otype == "FLOW") s.CSTROTYP = 2;
  else swr_input_stop("ERROR: UNRECOGNIZED STRUCTURE OPERATION VARIABLE.");
  if (type == 1) {
    // Type 1 watches its own reach and acts at high stage, so neither is read from the line.
    s.ISTRORCH = ISTRRCH;
    s.LOPR = 2;
  } else {
    s.ISTRORCH = w.integer();
    if (s.ISTRORCH < 1 || s.ISTRORCH > SWR->NREACHES)
      swr_input_stop("ISTRORCH MUST BE GREATER THAN 0 AND LESS THAN NREACHES + 1");
    if (s.CSTROTYP == 2) {
      s.ISTRORCHC = w.integer();
      if (s.ISTRORCHC < 1 || s.ISTRORCHC > SWR->NREACHES)
        swr_input_stop("ISTRORCHC MUST BE GREATER THAN 0 AND LESS THAN NREACHES + 1");
    }
    const std::string lopr = w.word();
    if (lopr == "LT") s.LOPR = 1;
    else if (lopr == "GE") s.LOPR = 2;
    else swr_input_stop("ERROR: UNRECOGNIZED STRUCTURE LOGICAL OPERAND (LOPR).");
  }
  const std::string crit = w.word();
  if (crit.find("TABDATA") != std::string::npos) {
    s.ISTRTSTYPE = 1;
    s.ISTRTABNUM = number_after(crit, crit.find("TABDATA") + 7);
    // A placeholder until SSWR_GET_STRGATE writes the series value for the step.
    s.STRCRIT = 0.0;
  } else if (crit.find("REACH") == std::string::npos) {
    float r = 0.0f;
    int n = 0, ic = 1, is = 0, ie = 0;
    std::string c = crit + " ";
    // The criterion was taken as a word because it may be a name. When it is a plain number it is
    // parsed again from a copy, with its own column counters so that the position in the line does
    // not move.
    UPARSEWORD(c, ic, is, ie, 3, n, r, swr_listing_unit(), IU);
    s.STRCRIT = SSWR_R4_TO_R8(r);
  } else {
    // The criterion becomes the stage of another reach, which can only be compared with a stage
    // and not with a flow.
    if (s.CSTROTYP != 1) swr_input_stop("SIMULATED ZID1 STAGE STRCRIT ONLY FOR CSTROTYP=STAGE");
    s.ISTRCRITRCH = number_after(crit, crit.find("REACH") + 5);
    if (s.ISTRCRITRCH < 1 || s.ISTRCRITRCH > SWR->NREACHES)
      swr_input_stop("STRCRIT REACH " + std::to_string(s.ISTRCRITRCH) + " OUTSIDE 1 TO NREACHES");
    s.STRCRIT = 0.0;
  }
  if (type > 1) {
    s.STRCRITC = w.real();
    s.STRRT = w.real();
  }
  s.STRMAX = w.real();
  const std::string val = w.word();
  if (type > 1 && val.find("TABDATA") != std::string::npos) {
    // A structure has one ISTRTSTYPE and one ISTRTABNUM, so a second series would overwrite the
    // first.
    if (s.ISTRTSTYPE == 1) swr_input_stop("ERROR: TIMESERIES SPECIFIED FOR STRCRIT AND STRVAL.");
    s.ISTRTSTYPE = 2;
    s.ISTRTABNUM = number_after(val, val.find("TABDATA") + 7);
  }
  if (s.ISTRTABNUM >= 1) {
    if (SWR->NTABFILES < 1) swr_input_stop("ERROR: TABULAR DATA MUST BE SPECIFIED TO USE EXTERNAL STRUCTURE DATA");
    // The number is compared with NTABFILES before TABITEM is indexed with it. Only tables of
    // ITABTYPE 5 are accepted for structures.
    if (s.ISTRTABNUM > SWR->NTABFILES || SWR->TABITEM(s.ISTRTABNUM).ITABTYPE != 5)
      swr_input_stop("ERROR: TABULAR STRUCTURE DATA MUST BE SPECIFIED AS ITABTYPE=5");
  }
}

void value_error(int R, int S, const char* name, double v) {
  plat::wfmt(swr_listing_unit(),
             "(//1X,'ERROR REACH ITEM',I10,' AT STRUCTURE ITEM',I10,' WITH SPECIFIED ',A10,' = ',F15.7,' IS LESS THAN ZERO')",
             R, S, name, v);
  // The listing already carries the full message, so the stop itself gets a blank text.
  swr_input_stop(" ");
}

std::string g10(double v) { return plat::sfmt("(G10.3)", v); }

// Prints up to five tables: general data, stage-discharge tables, operation data, SFR couplings
// and time series. Only reaches marked in dataset 12 appear, so structures carried over from an
// earlier period are not repeated.
void echo_structures() {
  const int IOUT = swr_listing_unit();
  static constexpr const char* BND[5] = {"NONE - CONNECTED REACHES", "ZERO-DEPTH GRADIENT BOUNDARY",
                                         "CRITICAL-DEPTH BOUNDARY", "EXTERNAL STRUCTURE BOUNDARY",
                                         "SFR PACKAGE INFLOW BOUNDARY"};
  plat::wfmt(IOUT, "(/1X,A)", "SURFACE-WATER ROUTING REACH STRUCTURE DATA ");
  std::string head = " ";
  for (const char* h : {"     REACH", " STRUCTURE", "  ISTRTYPE", "  ISTRCONN", "     STRCD", "    STRCD2", "    STRCD3",
                        "    STRINV", "   STRINV2", "    STRWID", "   STRWID2", "    STRLEN", "    STRMAN", "    STRVAL",
                        " FLOW DIR."})
    head += std::string(h) + " ";
  plat::write_line(IOUT, head + "BOUNDARY TYPE");
  plat::wfmt(IOUT, "(1X,A)", std::string(194, '-'));
  const std::string blank(10, ' ');
  for (int R = 1; R <= SWR->NREACHES; ++R) {
    if (ISTRMARK(R) == 0) continue;
    const TREACH& r = SWR->REACH(R);
    for (int S = 1; S <= r.NSTRUCT; ++S) {
      const TSTRUCT& s = r.STRUCT(S);
      const int t = s.ISTRTYPE;
      std::string f[11];
      // Entries 0 to 9 follow the heading from STRCD to STRVAL. Those a type does not fill stay
      // blank, which keeps the columns aligned.
      for (auto& x : f) x = blank;
      // For the other boundary kinds of type 2 STRINV is not a value the user gave, so it is not
      // shown.
      if (t == 2 && s.ISTRBND == 2) f[3] = g10(s.STRINV);
      if (t == 3) f[9] = g10(s.STRVAL);
      if (t == 5) {
        f[0] = g10(s.STRCD);
        f[1] = g10(s.STRCD2);
        f[3] = g10(s.STRINV);
        f[4] = g10(s.STRINV2);
        f[5] = g10(s.STRWID);
        if (s.STRWID2 > 0.0) f[6] = g10(s.STRWID2);
        f[7] = g10(s.STRLEN);
        f[8] = g10(s.STRMAN);
      }
      if (t == 6 || t == 8) {
        f[0] = g10(s.STRCD);
        f[2] = g10(s.STRCD3);
        f[3] = g10(s.STRINV);
        f[5] = g10(s.STRWID);
      }
      if (t == 7 || t == 9 || t == 10) {
        f[0] = g10(s.STRCD);
        f[1] = g10(s.STRCD2);
        f[2] = g10(s.STRCD3);
        f[3] = g10(s.STRINV);
        f[5] = g10(s.STRWID);
        f[9] = g10(s.STRVAL);
      }
      std::string dir = blank;
      if (t == 2) {
        dir = s.ISTRDIR == 1 ? " WEST CON." : s.ISTRDIR == 2 ? " EAST CON." : s.ISTRDIR == 3 ? "SOUTH CON."
              : s.ISTRDIR == 4                              ? "NORTH CON."
                                                            : "UNKN. CON.";
      } else if (t == 3) {
        dir = s.STRVAL < 0.0 ? "INFLOW STR" : "DISCH. STR";
      } else if (t >= 5 && t <= 10) {
        // The same sign rule as direction() in the flow routines: positive lets water only out of
        // the owning reach, negative only into it.
        dir = s.ISTRDIR > 0 ? "  D/S FLOW" : s.ISTRDIR < 0 ? "  U/S FLOW" : "BIDIR FLOW";
      }
      std::string text = plat::sfmt("(1X,4(I10,1X))", R, S, t, s.ISTRCONN);
      for (int k = 0; k < 10; ++k) text += f[k] + " ";
      text += dir + " ";
      std::string bnd(s.ISTRBND >= 1 && s.ISTRBND <= 5 ? BND[s.ISTRBND - 1] : "");
      bnd.resize(30, ' ');
      plat::write_line(IOUT, text + bnd);
    }
  }
  bool first = true;
  for (int R = 1; R <= SWR->NREACHES; ++R) {
    if (ISTRMARK(R) == 0) continue;
    const TREACH& r = SWR->REACH(R);
    for (int S = 1; S <= r.NSTRUCT; ++S) {
      const TSTRUCT& s = r.STRUCT(S);
      if (s.ISTRTYPE != 4) continue;
      // The heading waits for the first row, so a period without such structures prints no empty
      // table. The later tables use the same flag, reset before each.
      if (first)
        plat::wfmt(IOUT, "(/1X,A,/1X,6(A,1X),/1X,A)", "SURFACE-WATER STAGE-DISCHARGE STRUCTURE DATA ", "     REACH",
                   " STRUCTURE", "  ISTRTYPE", "  ISTRCONN", "   STRELEV", "      STRQ", std::string(66, '-'));
      first = false;
      for (int k = 1; k <= s.NSTRPTS; ++k)
        plat::wfmt(IOUT, "(1X,4(I10,1X),2(G10.3,1X))", R, S, s.ISTRTYPE, s.ISTRCONN, s.STRELEV(k), s.STRQ(k));
    }
  }
  if (!first) plat::wfmt(IOUT, "(/1X)");
  first = true;
  for (int R = 1; R <= SWR->NREACHES; ++R) {
    if (ISTRMARK(R) == 0) continue;
    const TREACH& r = SWR->REACH(R);
    for (int S = 1; S <= r.NSTRUCT; ++S) {
      const TSTRUCT& s = r.STRUCT(S);
      if (!operable(s.ISTRTYPE)) continue;
      if (first) {
        plat::wfmt(IOUT, "(/1X,A)", "SURFACE-WATER ROUTING STRUCTURE OPERATION DATA ");
        std::string h = " ";
        for (const char* x : {"     REACH", " STRUCTURE", "  ISTRTYPE", "  ISTRCONN", "O VARIABLE", "  ISTRORCH",
                              " ISTRORCHC", " OPR LOGIC", "   STRCRIT", "  STRCRITC", "     STRRT", "    STRMAX"})
          h += std::string(x) + " ";
        plat::write_line(IOUT, h);
        plat::wfmt(IOUT, "(1X,A)", std::string(132, '-'));
      }
      first = false;
      std::string text = plat::sfmt("(1X,4(I10,1X))", R, S, s.ISTRTYPE, s.ISTRCONN);
      text += (s.CSTROTYP == 1 ? std::string("     STAGE") : std::string("      FLOW")) + " ";
      text += plat::sfmt("(I10)", s.ISTRORCH) + " ";
      text += (s.CSTROTYP == 2 ? plat::sfmt("(I10)", s.ISTRORCHC) : blank) + " ";
      text += (s.LOPR == 1 ? std::string("      .LT.") : std::string("      .GE.")) + " ";
      text += g10(s.STRCRIT) + " ";
      text += (s.ISTRTYPE > 1 ? g10(s.STRCRITC) : blank) + " ";
      text += (s.ISTRTYPE > 1 ? g10(s.STRRT) : blank) + " ";
      text += g10(s.STRMAX) + " ";
      plat::write_line(IOUT, text);
    }
  }
  first = true;
  for (int R = 1; R <= SWR->NREACHES; ++R) {
    if (ISTRMARK(R) == 0) continue;
    const TREACH& r = SWR->REACH(R);
    for (int S = 1; S <= r.NSTRUCT; ++S) {
      const TSTRUCT& s = r.STRUCT(S);
      // A coupling whose stream reach was not found has had ISFRRCH set to zero and is left out
      // here.
      if (s.ISFRRCH < 1) continue;
      if (first)
        plat::wfmt(IOUT, "(/1X,A,/1X,7(A,1X),/1X,A)", "SURFACE-WATER SFR STRUCTURE CONNECTION DATA ", "     REACH",
                   " STRUCTURE", "  ISTRTYPE", "  ISTRCONN", "   ISFRSEG", "   ISFRRCH", "  ISFRSTRM", std::string(76, '-'));
      first = false;
      plat::wfmt(IOUT, "(1X,7(I10,1X))", R, S, s.ISTRTYPE, s.ISTRCONN, s.ISFRSEG, s.ISFRRCH, s.ISFRSTRM);
    }
  }
  first = true;
  for (int R = 1; R <= SWR->NREACHES; ++R) {
    if (ISTRMARK(R) == 0) continue;
    const TREACH& r = SWR->REACH(R);
    for (int S = 1; S <= r.NSTRUCT; ++S) {
      const TSTRUCT& s = r.STRUCT(S);
      if (s.ISTRTSTYPE < 1) continue;
      if (first)
        plat::wfmt(IOUT, "(/8X,A,/8X,A,/8X,A,/1X,A,/1X,4(A,1X),/1X,A)", "    SURFACE-WATER ROUTING     ",
                   " STRUCTURES USING TIMESERIES  ", "     DATA FOR OPERATION       ", std::string(43, '-'), "     REACH",
                   " STRUCTURE", " DATA TYPE", " TAB. FILE", std::string(43, '-'));
      first = false;
      plat::wfmt(IOUT, "(1X,I10,1X,I10,1X,A10,1X,I10)", R, S, s.ISTRTSTYPE == 1 ? "STRCRIT " : "STRVAL", s.ISTRTABNUM);
    }
  }
  if (!first) plat::wfmt(IOUT, "(1X,A)", std::string(43, '-'));
}

// Checks made on every period's structures, whatever the print flag.
void check_structures() {
  const int IOUT = swr_listing_unit();
  for (int R = 1; R <= SWR->NREACHES; ++R) {
    if (ISTRMARK(R) == 0) continue;
    const TREACH& r = SWR->REACH(R);
    int ntype11 = 0, nloc = 0, last = 0;
    for (int S = 1; S <= r.NSTRUCT; ++S) {
      const TSTRUCT& s = r.STRUCT(S);
      if (s.STRWID < 0.0) value_error(R, S, "STRWID", s.STRWID);
      if (s.STRCD < 0.0) value_error(R, S, "STRCD", s.STRCD);
      if (s.STRCD2 < 0.0) value_error(R, S, "STRCD2", s.STRCD2);
      if (s.STRCD3 < 0.0) value_error(R, S, "STRCD3", s.STRCD3);
      if (s.ISTRTYPE == 11) ++ntype11;
      if (s.ISFRRCH >= 1) {
        // Counts the changes of stream location along the list, not the distinct locations. Stream
        // reaches 4, 4, 7 give one error, and 4, 7, 4 give two.
        if (last != 0 && s.ISFRSTRM != last) ++nloc;
        if (s.ISFRSTRM != 0) last = s.ISFRSTRM;
      }
    }
    if (ntype11 > 1) {
      // One type 11 structure per reach is allowed, so the count reported is the number in excess.
      plat::wfmt(IOUT, "(//1X,A,1X,A,/3X,A,1X,I10)", "ZID1 ERROR: MORE THAN ONE SFR INFLOW STRUCTURE",
                 "(ISTRTYPE=11) SPECIFIED FOR AT LEAST ONE REACH", "NUMBER OF ISTRTYPE=11 ERRORS:", ntype11 - 1);
      swr_input_stop("ZID1 ERROR: MORE THAN ONE ISTRTYPE=11 SPECIFIED AT LEAST ONE REACH");
    }
    if (nloc > 0) {
      plat::wfmt(IOUT, "(//1X,A,1X,A,/3X,A,1X,I10)", "ZID1 ERROR: DIFFERENT SFR COUPLING LOCATIONS",
                 " SPECIFIED FOR SWR STRUCTURES IN AT LEAST ONE REACH", "NUMBER OF SFR COUPLING LOCATION ERRORS:", nloc);
      swr_input_stop("ZID1 ERROR: MORE THAN ONE SFR COUPLING LOCATION SPECIFIED AT LEAST ONE REACH");
    }
  }
}

}  // namespace

// Dataset 12 sets the counts, the structures are then allocated, and dataset 13 fills them in
// whatever order its lines come. Group totals, checks and echo follow once all lines are read.
// ISTRMARK stays allocated afterwards because swr_resolve_controlling_structures uses it to find
// the structures read in this period.
void swr_read_structures(int IN) {
  const int IOUT = swr_listing_unit();
  const int nr = SWR->NREACHES;
  ISTRMARK.allocate(1, std::max(nr, 1), 0);
  ISTRCERR.allocate(1, std::max(nr, 1), 0);
  SSWR_DATASET_BANNER("12");
  SSWR_SKIP_COMMENTS(IN);
  plat::Array1<float> rows;
  SSWR_READ_LIST(IN, IOUT, 2, SWR->IRDSTR, rows);
  long long total = 0;
  for (int i = 1; i <= SWR->IRDSTR; ++i) {
    swr_list_row(i);
    const int R = swr_list_int(rows(2 * i - 1));
    if (R < 1 || R > nr) {
      plat::wfmt(IOUT, "(//1X,A,/1X,'ERROR REACH ITEM',I10,' WITH SPECIFIED ',A10,' = ',I10,/3X,"
                       "' IS LESS THAN ZERO OR GREATER THAN NREACHES [',I10,']')",
                 "INPUT ITEM 12: SWR REACH STRUCTURE DEFINITION", i, "     REACH", R, nr);
      swr_input_stop(" ");
    }
    const int N = swr_list_int(rows(2 * i));
    // A count below one leaves the reach as it stands: the row neither marks it nor changes its
    // structures.
    if (N < 1) continue;
    TREACH& r = SWR->REACH(R);
    if (ISTRMARK(R) == 1) total -= r.NSTRUCT;  // a reach named twice takes its last count
    r.NSTRUCT = N;
    r.ISTROUT = 0;
    r.NSTROPR = 0;
    ISTRMARK(R) = 1;
    total += N;
  }
  swr_list_row(0);
  SSWR_DATASET_BANNER("13");
  SSWR_SKIP_COMMENTS(IN);
  int IU = IN, ICLOSE = 0;
  // May redirect reading to another unit through IU and set ICLOSE. The second call after the loop
  // then ends that redirection.
  SSWR_LIST_CONTROL(IN, IOUT, IU, ICLOSE);
  // Every structure has a line of its own in dataset 13: a large count is checked against the
  // lines its file still holds before the structures are sized.
  if (total > STRUCTURES_SIZED_UNCHECKED) check_count_fits_file(IU, total, 1, "NUMBER OF ZID1 STRUCTURES");
  // Sizing waits until all of dataset 12 is read, since a reach named again may have changed its
  // count.
  for (int R = 1; R <= nr; ++R)
    if (ISTRMARK(R) == 1) SWR->REACH(R).STRUCT.allocate(1, SWR->REACH(R).NSTRUCT);
  plat::Array1<int> seen;
  int nerr = 0;
  for (long long item = 1; item <= total; ++item) {
    Words w = read_line(IU);
    const int ISTRRCH = w.integer();
    if (ISTRRCH < 1 || ISTRRCH > nr) swr_input_stop("ISTRRCH.LT.1 OR .GT.NREACHES");
    TREACH& r = SWR->REACH(ISTRRCH);
    const int ISTRNUM = w.integer();
    // The structure number must fit the count of dataset 12, and the reach must have been named
    // there in this period. Otherwise a line could overwrite a structure kept from an earlier one.
    if (ISTRNUM < 1 || ISTRNUM > r.NSTRUCT || ISTRMARK(ISTRRCH) == 0)
      swr_input_stop("ISTRNUM.LT.1 OR .GT.REACH(ISTRRCH)%NSTRUCT");
    TSTRUCT& s = r.STRUCT(ISTRNUM);
    // Each structure is described once: a repeated line would leave another one undefined.
    if (s.ISTRBND != 0) swr_input_stop("STRUCTURE " + std::to_string(ISTRNUM) + " OF REACH " + std::to_string(ISTRRCH) +
                                       " IS DESCRIBED TWICE");
    s = TSTRUCT();
    const int conn = w.integer();
    s.ISTRCONN = conn;
    // ISTRBND also marks a structure as described. It is nonzero from here on, and both the test
    // for repeated lines and the final search for missing ones rely on that.
    s.ISTRBND = 1;
    if (conn < 1) {
      r.ISTROUT = 1;
      s.ISTRCONN = 0;
      // A structure without a connected reach starts as an external boundary. Type 2 changes this
      // to 2 or 3 below, and type 11 to 5.
      s.ISTRBND = 4;
    } else {
      bool found = false;
      for (int j = 1; j <= r.NCONN; ++j)
        if (r.ICONN(j) == conn) found = true;
      if (!found) {
        // Bad connections are only counted and listed here, and the run stops after the whole
        // dataset is read, so that one run shows them all.
        ++ISTRCERR(ISTRRCH);
        if (++nerr == 1)
          plat::wfmt(IOUT, "(//1X,A,/1X,A)", "SPECIFIED STRUCTURE CONNECTION ERRORS:", std::string(88, '-'));
        plat::wfmt(IOUT, "(1X,'INVALID STRUCTURE CONNECTION FOR REACH',1X,I5,1X,'STRUCTURE',1X,I5,1X,"
                         "'SPECIFIED CONNECTION',1X,I5)",
                   ISTRRCH, ISTRNUM, conn);
      }
    }
    const int signed_type = w.integer();
    // A minus sign is an input switch and not part of the type. For type 2 it says that STRINV is
    // given on the line, and for operable types it is refused further down.
    const int t = std::abs(signed_type);
    s.ISTRTYPE = t;
    if (t > 11) swr_input_stop("ISTRTYPE " + std::to_string(signed_type) + " MUST BE 0 TO 11");
    switch (t) {
      case 2:
        if (signed_type < 0) {
          s.STRINV = w.real();
        } else {
          // Without a given value STRINV sits just above the reach bottom, taken from the first
          // table elevation when there is a geometry table and from GBELEV when there is none.
          s.STRINV = (r.NGTAB > 0 ? r.GELEV(1) : r.GBELEV) + 1.0e-6;
        }
        if (s.ISTRCONN == 0) s.ISTRBND = signed_type < 0 ? 2 : 3;
        break;
      case 3:
        s.STRVAL = w.real();
        // Both arrays get the starting rate because SWR_CALC_STRVALS begins from STRCTRL0 on the
        // first step and from STRCTRLPREV on later ones.
        s.STRCTRL0[0] = s.STRCTRLPREV[0] = s.STRVAL;
        break;
      case 4: {
        s.NSTRPTS = w.integer();
        // Interpolation between stages needs two points at least.
        if (s.NSTRPTS < 2) swr_input_stop("NSTRPTS MUST BE AT LEAST 2");
        break;
      }
      case 5: {
        s.STRCD = w.real();
        s.STRCD2 = w.real();
        s.STRINV = w.real();
        s.STRINV2 = w.real();
        const double wid = w.real();
        s.STRWID = std::abs(wid);
        // A negative width announces a box culvert, whose height is the next field. -2.0 followed
        // by 1.5 is a box 2 wide and 1.5 high, while 2.0 alone is a pipe of diameter 2.
        // culvert_flow tells them apart by STRWID2 > 0.
        if (wid < 0.0) s.STRWID2 = w.real();
        s.STRLEN = w.real();
        s.STRMAN = w.real();
        s.ISTRDIR = w.integer();
        break;
      }
      case 6:
      case 8:
        s.STRCD = w.real();
        s.STRCD3 = w.real();
        s.STRINV = w.real();
        s.STRWID = w.real();
        s.STRVAL = w.real();
        s.ISTRDIR = w.integer();
        // Only the lower edge is set: for type 8 it is the movable crest, starting STRVAL above
        // STRINV.
        s.STRCTRL0[1] = s.STRCTRLPREV[1] = s.STRINV + s.STRVAL;
        break;
      case 7:
      case 9:
      case 10:
        s.STRCD = w.real();
        s.STRCD2 = w.real();
        s.STRCD3 = w.real();
        s.STRINV = w.real();
        s.STRWID = w.real();
        s.STRVAL = w.real();
        s.ISTRDIR = w.integer();
        // Upper edge first, then the sill. gate_flow receives their difference as the opening for
        // type 9, so STRVAL is the initial opening.
        s.STRCTRL0 = s.STRCTRLPREV = {s.STRINV + s.STRVAL, s.STRINV};
        break;
      case 11:
        if (s.ISTRCONN > 0) {
          plat::wfmt(IOUT, "(//1X,A,/1X,'            REACH:',1X,I10,1X,'STRUCTURE:',1X,I10)",
                     "ZID1 ERROR: ISTRCONN MUST BE 0 IF ISTRTYPE=11", ISTRRCH, ISTRNUM);
          // Stream inflow comes from the SFR package and not from another routing reach, so a
          // connected reach would contradict it.
          swr_input_stop("ZID1 ERROR: ISTRCONN MUST BE 0 IF ISTRTYPE=11");
        }
        s.ISTRBND = 5;
        if (SWR->IUNITSFR <= 0) {
          plat::wfmt(IOUT, "(//1X,A,1X,A,/1X,'            REACH:',1X,I10,1X,'STRUCTURE:',1X,I10)",
                     "ZID1 ERROR: THE SFR PACKAGE MUST BE ACTIVE", "IF ISTRTYPE=11", ISTRRCH, ISTRNUM);
          swr_input_stop("ZID1 ERROR: SFR MUST BE ACTIVE IF ISTRTYPE=11");
        }
        break;
      default:
        break;
    }
    // These fields are on the line only when the structure leaves the reach network and SFR is
    // active. They must be read after the fields of the type, because they come last.
    if (s.ISTRCONN == 0 && SWR->IUNITSFR > 0) {
      s.ISFRSEG = w.integer();
      // A segment number below one means no coupling, and then no reach number is read.
      if (s.ISFRSEG >= 1) {
        s.ISFRRCH = w.integer();
        namespace sf = sfr_stream_network;
        int found = 0;
        // Finds the stream reach whose segment and reach numbers both match, and takes the first.
        // Its index goes to ISFRSTRM, with which swr_structure_flow looks up the inflow.
        for (int l = 1; l <= sf::NSTRM && found == 0; ++l)
          if (sf::REACHCELL(4, l) == s.ISFRSEG && sf::REACHCELL(5, l) == s.ISFRRCH) found = l;
        if (found > 0) s.ISFRSTRM = found;
        else s.ISFRRCH = 0;
      }
    }
    if (t == 4) {
      SSWR_SKIP_COMMENTS(IU);
      plat::Array1<float> v;
      SSWR_READ_LIST(IU, IOUT, 2, s.NSTRPTS, v);
      // The list reader may have worked on another unit, so the record of the current one is put
      // back before the next line.
      INPUT_UNIT_IN_USE = IU;
      s.STRELEV.allocate(1, s.NSTRPTS, 0.0);
      s.STRQ.allocate(1, s.NSTRPTS, 0.0);
      for (int k = 1; k <= s.NSTRPTS; ++k) {
        // Stage and discharge alternate in the list: point 2 takes its stage from v(3) and its
        // discharge from v(4).
        s.STRELEV(k) = SSWR_R4_TO_R8(v(2 * k - 1));
        s.STRQ(k) = SSWR_R4_TO_R8(v(2 * k));
      }
    }
    // One slot per routing step for the types whose controls SWR_CALC_STRVALS moves, which checks
    // the step against this size before writing.
    if (t == 3 || t == 8 || t == 9 || t == 10) s.STRSTEPVAL.allocate(1, SWR->NTMAX, 0.0);
    s.STRCTRL = s.STRCTRL0;
    s.FRESH = true;
    if (SWR->ISWRPSTR != 0) s.STRSOLN.allocate(1, SWR->NPRINTMAX);
    if (operable(t)) {
      ++r.NSTROPR;
      if (signed_type < 0) swr_input_stop("OPERABLE STRUCTURE TYPE MUST BE GREATER  THAN 0");
      read_operation(IU, s, ISTRRCH, t);
    }
  }
  if (nerr >= 1) swr_input_stop("ERROR: INCONSISTENT STRUCTURE CONNECTIONS SEE LISTING FILE");
  if (ICLOSE != 0) SSWR_LIST_CONTROL(IN, IOUT, IU, ICLOSE);
  INPUT_UNIT_IN_USE = IN;
  for (int R = 1; R <= nr; ++R) {
    if (ISTRMARK(R) == 0) continue;
    const TREACH& r = SWR->REACH(R);
    for (int S = 1; S <= r.NSTRUCT; ++S)
      if (r.STRUCT(S).ISTRBND == 0)
        swr_input_stop("STRUCTURE " + std::to_string(S) + " OF REACH " + std::to_string(R) + " IS NOT DESCRIBED IN DATASET 13");
  }
  // The totals are rebuilt for all groups, so structures kept from an earlier period count too.
  // SSWR_GET_STRGATE and SWR_CALC_STRVALS skip a group whose NGSTRUCT is zero.
  for (int g = 1; g <= SWR->NRCHGRP; ++g) {
    TRCHGRP& grp = SWR->RCHGRP(g);
    grp.NGSTRUCT = 0;
    grp.IGSTROUT = 0;
    for (int k = 1; k <= grp.NRGREACH; ++k) {
      const TREACH& r = SWR->REACH(grp.REACH(k));
      grp.NGSTRUCT += r.NSTRUCT;
      if (r.ISTROUT == 1) grp.IGSTROUT = 1;
    }
  }
  // The checks run before the echo, so data that stop the run are not printed as tables first.
  check_structures();
  if (SWR->IPTFLG > 0) echo_structures();
}

// Turns the reach number ISTRORCHC of each flow-operated structure into a position in a group's
// connection list, which SWR_CALC_STRVALS uses to index CONNFLOW. It needs ISTRMARK from
// swr_read_structures and the groups' IGCONN lists already filled.
void swr_resolve_controlling_structures() {
  for (int R = 1; R <= SWR->NREACHES; ++R) {
    if (!ISTRMARK.allocated() || ISTRMARK(R) == 0) continue;
    TREACH& r = SWR->REACH(R);
    const TRCHGRP& g = SWR->RCHGRP(r.IRG);
    for (int S = 1; S <= r.NSTRUCT; ++S) {
      TSTRUCT& s = r.STRUCT(S);
      if (s.CSTROTYP != 2) continue;
      for (int k = 1; k <= g.NGCONN; ++k)
        if (std::abs(g.IGCONN(k)) == s.ISTRORCHC) {
          // IGCONN entries can carry a sign, so they are compared by size, and the first match
          // wins. With no match the position keeps its value, and a position below 1 makes
          // SWR_CALC_STRVALS work with a flow of zero.
          s.ISTRORCHCPOS = k;
          break;
        }
    }
  }
  // The marks serve one period only. After this, another call without a new read changes no
  // structure, because the loop tests whether ISTRMARK is allocated.
  ISTRMARK.deallocate();
  ISTRCERR.deallocate();
}
