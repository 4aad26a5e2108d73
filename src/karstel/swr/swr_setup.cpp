// Set-up of the surface-water routing package: options, time stepping and solver settings, the
// scans of the stress periods, then the reaches, groups, solution space and tabular items, and
// last the flow-package check and the auxiliary arrays.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "karstel/flow/gwf2bcf7.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/huf/gwf2huf7.h"
#include "karstel/swr/gwf2swr7.h"
#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_routines.h"
#include "platform/format.h"
#include "platform/listio.h"

using namespace gwfswrmodule;
namespace gb = karstel_grid_block;

namespace {

// Words of one input line, parsed in order.
struct LineWords {
  std::string line;
  // icol starts at column 1 and is handed back to UPARSEWORD on each call, so values have to be
  // requested in the order they stand in the line. istart and istop mark the word found last.
  int icol = 1, istart = 0, istop = 0;
  int IN = 0, IOUT = 0;
  // The code 2 asks for an integer, which comes back in n; r only fills the argument list. The
  // other readers differ in this code alone: 3 for a real, 1 for an upper-case word.
  int integer() {
    int n = 0;
    float r = 0.0f;
    UPARSEWORD(line, icol, istart, istop, 2, n, r, IOUT, IN);
    return n;
  }
  float real() {
    int n = 0;
    float r = 0.0f;
    UPARSEWORD(line, icol, istart, istop, 3, n, r, IOUT, IN);
    return r;
  }
  // Trailing blanks are cut so that the result compares equal to the plain keywords in the option
  // table and in dataset 1A.
  std::string upper_word() {
    int n = 0;
    float r = 0.0f;
    UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
    return std::string(plat::rtrim(UWORD(line, istart, istop)));
  }
  std::string word() {
    int n = 0;
    float r = 0.0f;
    UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, IN);
    return std::string(plat::rtrim(UWORD(line, istart, istop)));
  }
};

// The banner goes out and comment lines are passed over before the data line is read. The returned
// object holds its own copy of the line with the cursor at the start, so the caller can pull
// optional trailing values as earlier ones call for them.
LineWords read_dataset_line(int IN, int IOUT, const char* label) {
  SSWR_DATASET_BANNER(label);
  SSWR_SKIP_COMMENTS(IN);
  LineWords w;
  w.IN = IN;
  w.IOUT = IOUT;
  INPUT_UNIT_IN_USE = IN;
  UREADCOMMENTS(IN, IOUT, w.line);
  return w;
}

// The package's version line, 64 characters.
std::string version_line() {
  std::string v = "VERSION 1.0 - REACHES, REACH GROUPS, STRUCTURES, TABULAR DATA";
  v.resize(64, ' ');
  return v;
}

// The label is padded or cut to exactly 42 characters, which puts the equal sign in column 43 of
// every label. "LENGTH CONVERSION FACTOR" has 24 characters and gets 18 blanks; a label longer
// than 42 would lose its end.
std::string label42(std::string_view label) {
  std::string s(label);
  s.resize(42, ' ');
  return s + "=";
}

// The formats differ by kind of value: I5 leaves five characters for an integer, G15.7 suits
// general reals, and E15.7 keeps the digits of very small tolerances.
void echo_int(int IOUT, std::string_view label, int v) { plat::wfmt(IOUT, "(1X,A,I5)", label42(label), v); }
void echo_real(int IOUT, std::string_view label, double v) { plat::wfmt(IOUT, "(1X,A,G15.7)", label42(label), v); }
void echo_tol(int IOUT, std::string_view label, double v) { plat::wfmt(IOUT, "(1X,A,E15.7)", label42(label), v); }
void echo_name(int IOUT, std::string_view label, std::string_view v) {
  plat::wfmt(IOUT, "(1X,A,1X,A)", label42(label), v);
}
// Prints a logical, true from 1 upward. Zero and negative flags both show as false.
void echo_switch(int IOUT, std::string_view label, int v) { plat::wfmt(IOUT, "(1X,A,L5)", label42(label), v >= 1); }

// The option table of dataset 1B.
struct OptionEntry {
  const char* keyword;
  bool reads_unit;
  // One-based table position of the option that excludes this one, or 0 if there is none. The
  // links go both ways, so 14 names 15 and 15 names 14.
  int partner;
  // 1 while the option is in effect. It falls back to 0 when the partner was given first.
  int found = 0;
  int unit = 0;
};

// Works in two passes: lines are first collected in the table up to END, then the options in
// effect are listed and written to SWR. Nothing in SWR changes until the whole block has been
// read, so the order of the lines matters only between partners.
void read_options(int IN, int IOUT) {
  // The position in this table is the option's number: the partner links, the printed summary and
  // the switch below all rely on it, and END must stay at 25. An entry inserted in the middle
  // shifts all three.
  OptionEntry table[25] = {
      {"PRINT_SWR_TO_SCREEN", false, 0},
      {"SAVE_SWRDT", true, 0},
      {"SAVE_CONVERGENCE_HISTORY", true, 0},
      {"SAVE_RIVER_PACKAGE", true, 5},
      {"SAVE_RIVER_PACKAGE_ALL", true, 4},
      {"SAVE_AVERAGE_RESULTS", false, 0},
      {"USE_TABFILES", false, 0},
      {"USE_NONCONVERGENCE_CONTINUE", false, 0},
      {"USE_UPSTREAM_WEIGHTING", false, 0},
      {"USE_INEXACT_NEWTON", false, 0},
      {"USE_STEADYSTATE_STORAGE", false, 0},
      {"USE_LAGGED_OPR_DATA", false, 0},
      {"USE_LINEAR_DEPTH_SCALING", false, 0},
      {"USE_DIAGONAL_SCALING", false, 15},
      {"USE_L2NORM_SCALING", false, 14},
      {"USE_RCMREORDERING", false, 17},
      {"USE_RCMREORDERING_IF_IMPROVEMENT", false, 16},
      {"USE_STAGE_TRANSFORM", false, 0},
      {"USE_WEIGHTED_HEADS", false, 0},
      {"USE_IMPLICIT_NEWTON_CORRECTION", false, 21},
      {"USE_EXPLICIT_NEWTON_CORRECTION", false, 20},
      {"USE_ORIGINAL_2D_QM_FORMULATION", false, 23},
      {"USE_IMPLICIT_INVARIATE_QM", false, 22},
      {"USE_SOURCECELL_INVARIATE_QM", false, 0},
      {"END", false, 0},
  };
  SSWR_DATASET_BANNER("1B");
  int counted = 0;
  for (;;) {
    SSWR_SKIP_COMMENTS(IN);
    LineWords w;
    w.IN = IN;
    w.IOUT = IOUT;
    INPUT_UNIT_IN_USE = IN;
    UREADCOMMENTS(IN, IOUT, w.line);
    const std::string word = w.upper_word();
    int m = 0;
    for (int i = 1; i <= 25; ++i) {
      OptionEntry& e = table[i - 1];
      // An entry already found is passed over, so a keyword given twice falls through to the
      // unrecognized message and the first one stays in effect.
      if (e.found == 0 && word == e.keyword) {
        m = i;
        break;
      }
    }
    if (m == 0) {
      plat::ListWriter(IOUT) << "UNRECOGNIZED ZID1 OPTION: " << word;
      continue;
    }
    // END leaves before it is marked or counted, so it never shows up in the summary.
    if (m == 25) break;
    OptionEntry& e = table[m - 1];
    e.found = 1;
    ++counted;
    if (e.reads_unit) e.unit = w.integer();
    // Of two options that exclude each other the first one read wins. With USE_DIAGONAL_SCALING
    // followed by USE_L2NORM_SCALING, entry 15 sees entry 14 found, is cleared again, and
    // IJACSCALE ends as 1.
    if (e.partner > 0 && table[e.partner - 1].found == 1) {
      e.found = 0;
      --counted;
    }
  }
  // With no option in effect there is no summary to print and nothing to apply, so the values
  // already in SWR stand.
  if (counted < 1) return;
  plat::wfmt(IOUT, "(//1X,'SUMMARY OF ZID1 OPTIONS USED IN SIMULATION')");
  auto pad35 = [](const char* s) {
    std::string t(s);
    t.resize(35, ' ');
    return t;
  };
  plat::wfmt(IOUT, "(1X,A,1X,A,1X,A)", "OPTION", pad35("OPTION KEYWORD"), " FILE UNIT");
  plat::wfmt(IOUT, "(1X,A,1X,A,1X,A)", std::string(6, '-'), std::string(35, '-'), std::string(10, '-'));
  for (int i = 1; i <= 24; ++i) {
    const OptionEntry& e = table[i - 1];
    if (e.found != 1) continue;
    if (e.unit != 0)
      plat::wfmt(IOUT, "(1X,I6,1X,A,1X,I10)", i, pad35(e.keyword), e.unit);
    else
      plat::wfmt(IOUT, "(1X,I6,1X,A,1X,A)", i, pad35(e.keyword), "      NONE");
  }
  plat::wfmt(IOUT, "(1X,A)", std::string(53, '-'));
  for (int i = 1; i <= 24; ++i) {
    const OptionEntry& e = table[i - 1];
    if (e.found != 1) continue;
    switch (i) {
      case 1: SWR->IPRSCREEN = 1; break;
      case 2: SWR->IUSAVEDT = e.unit; break;
      case 3:
        // A negative unit is refused for the convergence history; the other unit options are
        // stored without a check of the sign.
        if (e.unit < 0) swr_input_stop("ZID1 ERROR: SAVE_CONVERGENCE_HISTORY UNITMUST BE ASCII");
        SWR->IUSAVECNV = e.unit;
        break;
      case 4: SWR->IURIVPKG = e.unit; break;
      case 5:
        // Options 4 and 5 share the unit variable, which is why they are partners. Only this one
        // also raises IRIVPKGALL.
        SWR->IURIVPKG = e.unit;
        SWR->IRIVPKGALL = 1;
        break;
      case 6: SWR->ISAVEAVG = 1; break;
      case 7: SWR->NTABFILES = 1; break;
      case 8: SWR->INCCONT = 1; break;
      case 9: SWR->IUPSTREAMWT = 1; break;
      case 10: SWR->INEXCTZKR = 1; break;
      case 11: SWR->ISSSTORAGE = 1; break;
      case 12: SWR->ILAGGEDOPR = 1; break;
      // 2 selects LINEAR in the table of echo_settings. Dataset 2, read later, sets it back to 0
      // when the minimum depth is zero.
      case 13: SWR->IDEPTHSCL = 2; break;
      case 14: SWR->IJACSCALE = 1; break;
      case 15: SWR->IJACSCALE = 2; break;
      case 16: SWR->IRCMORDER = 1; break;
      // The sign tells the two reordering options apart: 1 for the plain one, -1 for reordering on
      // improvement. INEWTONCORR below uses the sign in the same way for implicit and explicit.
      case 17: SWR->IRCMORDER = -1; break;
      case 18: SWR->ISTAGETRANS = 1; break;
      case 19: SWR->IWEIGHTHDS = 1; break;
      case 20: SWR->INEWTONCORR = 1; break;
      case 21: SWR->INEWTONCORR = -1; break;
      case 22: SWR->IQM2D = 0; break;
      // echo_settings adds 1 to this value to index its names, so -1 prints as IMPLICIT and 0 as
      // NONE.
      case 23: SWR->IQM2D = -1; break;
      case 24: SWR->IQMSRCCELL = 0; break;
      default: break;
    }
  }
}

// Nine integers in fixed order are followed by any number of keywords. The keyword loop ends at
// the first word it does not know, which includes the blank word at the end of the line, so
// anything behind such a word is ignored.
void read_dataset1a(int IN, int IOUT) {
  LineWords w = read_dataset_line(IN, IOUT, "1A");
  SWR->NREACHES = w.integer();
  SWR->ISURFONLY = w.integer();
  SWR->ISWRCBC = w.integer();
  SWR->ISWRPRGF = w.integer();
  SWR->ISWRPSTG = w.integer();
  SWR->ISWRPQAQ = w.integer();
  SWR->ISWRPQM = w.integer();
  SWR->ISWRPSTR = w.integer();
  SWR->IPRVELFRN = w.integer();
  // Zero reaches is accepted; the set-up routine therefore sizes its reach arrays with at least
  // one element.
  if (SWR->NREACHES < 0) swr_input_stop("NREACHES MUST NOT BE LESS THAN ZERO");
  // The counter and flag are cleared before the keywords are scanned, since the loop only ever
  // raises them.
  SWR->NAUXSWR = 0;
  SWR->IRDAUX = 0;
  SWR->IOPTBLOCK = 0;
  for (;;) {
    const std::string word = w.upper_word();
    if (word == "AUXILIARY" || word == "AUX") {
      // The name is taken from the line even when the table is full, so that it is not mistaken
      // for the next keyword. Names after the twentieth are dropped.
      const std::string name = w.upper_word();
      if (SWR->NAUXSWR < 20) {
        ++SWR->NAUXSWR;
        plat::Chr<16>& c = SWR->CAUXSWR[static_cast<std::size_t>(SWR->NAUXSWR - 1)];
        c = name;
        plat::wfmt(IOUT, "(1X,'AUXILIARY ZID1 VARIABLE: ',A)", c);
      }
    } else if (word == "SWROPTIONS") {
      // Only this flag makes the set-up routine read dataset 1B; without it the next line is taken
      // as dataset 2.
      SWR->IOPTBLOCK = 1;
      plat::wfmt(IOUT, "(1X,'ZID1 OPTIONS SPECIFIED IN DATASET 1B')");
    } else {
      break;
    }
  }
}

// Must run after the option block, because it may override the depth scaling chosen there. The
// routing step lengths have to satisfy RTMIN <= RTINI <= RTMAX, and a run that breaks this stops
// here.
void read_dataset2(int IN, int IOUT) {
  LineWords w = read_dataset_line(IN, IOUT, "2");
  SWR->CONVLENGTH = SSWR_R4_TO_R8(w.real());
  SWR->CONVTIME = SSWR_R4_TO_R8(w.real());
  // Conversion factors divide the flow units: zero or negative ones give no usable rates.
  if (!(SWR->CONVLENGTH > 0.0)) swr_input_stop("CONVLENGTH MUST BE GREATER THAN ZERO");
  // Tests written as a negated "greater than" also stop on a NaN, which a plain "less than or
  // equal" would let through.
  if (!(SWR->CONVTIME > 0.0)) swr_input_stop("CONVTIME MUST BE GREATER THAN ZERO");
  const float RTINI = w.real();
  if (!(RTINI > 0.0f)) swr_input_stop("RTINI MUST BE GREATER THAN ZERO");
  SWR->SWRDT = RTINI;
  SWR->RTMIN = w.real();
  if (!(SWR->RTMIN > 0.0f)) swr_input_stop("RTMIN MUST BE GREATER THAN ZERO");
  SWR->RTMAX = w.real();
  if (!(SWR->RTMAX > 0.0f)) swr_input_stop("RTMAX MUST BE GREATER THAN ZERO");
  // RTMAX keeps the value from the input, while RTMAXRUN starts as a second copy of it.
  SWR->RTMAXRUN = SWR->RTMAX;
  SWR->RTPRINT = w.real();
  // A print increment shorter than the smallest routing step is switched off: RTMIN 60 with
  // RTPRINT 30 gives 0, and scan_print_times then skips its scan. This comes before the copies
  // below so that they hold the adjusted value.
  if (SWR->RTMIN > SWR->RTPRINT) SWR->RTPRINT = 0.0f;
  SWR->SWRPRNTIM = SWR->RTPRINT;
  SWR->SWRPRNTIM0 = SWR->RTPRINT;
  if (SWR->RTMIN > SWR->RTMAX) swr_input_stop("RTMAX MUST BE GREATER THAN OR EQUAL TO RTMIN");
  if (SWR->RTMIN > RTINI) swr_input_stop("RTINI MUST BE GREATER THAN OR EQUAL TO RTMIN");
  if (RTINI > SWR->RTMAX) swr_input_stop("RTINI MUST BE LESS THAN OR EQUAL TO RTMAX");
  SWR->RTMULT = w.real();
  if (SWR->RTMULT < 1.0f) swr_input_stop("RTMULT MUST BE GREATER THAN OR EQUAL TO 1");
  SWR->NTMULT = w.integer();
  if (SWR->NTMULT < 1) swr_input_stop("NTMULT MUST BE GREATER THAN OR EQUAL TO 1");
  SWR->GRADMIN = SSWR_R4_TO_R8(w.real());
  const float dmin = w.real();
  if (dmin < 0.0f) swr_input_stop("DMINDPTH MUST BE GREATER THAN OR EQUAL TO 0");
  SWR->DMINDPTH = SSWR_R4_TO_R8(dmin);
  // Without a minimum depth there is no range to scale over, so the choice made by option 13 is
  // cancelled.
  if (SWR->DMINDPTH == 0.0) SWR->IDEPTHSCL = 0;
  // Scaling ends at ten times the minimum depth: 0.001 gives 0.01.
  SWR->DSCALEDPTH = 10.0 * SWR->DMINDPTH;
  SWR->ISWRDTMODE = 0;
  SWR->DMAXRAIN = SWR->DMAXSTAGE = SWR->DMAXINFLOW = 0.0;
  // Steps can only adapt if there is room between the limits and a multiplier above 1. The three
  // change limits are read from the line in that case alone; otherwise they stay zero and the mode
  // remains 0. Negative limits are raised to zero.
  if (SWR->RTMAX > SWR->RTMIN && SWR->RTMULT > 1.0f) {
    SWR->ISWRDTMODE = 1;
    SWR->DMAXRAIN = std::max(0.0, SSWR_R4_TO_R8(w.real()));
    SWR->DMAXSTAGE = std::max(0.0, SSWR_R4_TO_R8(w.real()));
    SWR->DMAXINFLOW = std::max(0.0, SSWR_R4_TO_R8(w.real()));
  }
}

// How many values the line holds depends on the earlier ones: IPC is read for the iterative
// solvers 2 and 3, the two ILUT values for IPC 4, and IBTPRT for IBT of 2 or more. A value out of
// place shifts all that follow.
void read_dataset3(int IN, int IOUT) {
  LineWords w = read_dataset_line(IN, IOUT, "3");
  SWR->ISOLVER = w.integer();
  if (SWR->ISOLVER < 1) swr_input_stop("ISOLVER MUST MUST BE GREATER THAN 0");
  if (SWR->ISOLVER > 3) swr_input_stop("ISOLVER MUST NOT BE GREATER THAN 3");
  // The hexadecimal escape ends at 92 because S is not a hexadecimal digit; a letter from A to F
  // in its place would be taken into the number.
  static constexpr const char* SOLVERS[3] = {"LU DECOMPOSITION USING CROUT\x92S ALGORITHM",
                                             "BICONJUGATE GRADIENT STABILIZED", "GENERALIZED MINIMAL RESIDUAL"};
  // The range test above keeps this index within the three names.
  SWR->CSOLVER = SOLVERS[SWR->ISOLVER - 1];
  SWR->NOUTER = w.integer();
  if (SWR->NOUTER < 1) swr_input_stop("NOUTER MUST NOT EQUAL 0");
  SWR->NINNER = w.integer();
  // NINNER is read for the direct solver too, to keep the position in the line, but is checked
  // only when an iterative kernel will use it.
  if (SWR->ISOLVER >= 2 && SWR->NINNER < 1) swr_input_stop("NINNER MUST BE GREATER THAN 0 IF ISOLVER GREATER THAN 1");
  SWR->IBT = w.integer();
  SWR->TOLS = SSWR_R4_TO_R8(w.real());
  SWR->TOLR = SSWR_R4_TO_R8(w.real());
  SWR->TOLA = SSWR_R4_TO_R8(w.real());
  SWR->DAMPSS = SSWR_R4_TO_R8(w.real());
  SWR->DAMPTR = SSWR_R4_TO_R8(w.real());
  // Zero or negative dampening means none: the factor becomes 1 and the full step is taken.
  if (SWR->DAMPSS <= 0.0) SWR->DAMPSS = 1.0;
  if (SWR->DAMPTR <= 0.0) SWR->DAMPTR = 1.0;
  SWR->IPRSWR = w.integer();
  // Zero or negative frequencies become 999, which makes solver output rare.
  if (SWR->IPRSWR < 1) SWR->IPRSWR = 999;
  SWR->MUTSWR = w.integer();
  // The direct solver has no IPC in its line, so 0 is set first. echo_settings indexes its
  // preconditioner names with it in either case.
  SWR->IPC = 0;
  if (SWR->ISOLVER >= 2) {
    SWR->IPC = w.integer();
    if (SWR->IPC < 0) swr_input_stop("IPC MUST BE GREATER THAN OR EQUAL TO 0");
    if (SWR->IPC > 4) swr_input_stop("IPC MUST NOT BE GREATER THAN 4");
    if (SWR->IPC == 4) {
      SWR->NLEVELS = w.integer();
      SWR->DROPTOL = SSWR_R4_TO_R8(w.real());
      if (SWR->NLEVELS < 0) swr_input_stop("ILUT NLEVELS MUST BE GREATER THAN OR EQUAL TO 0");
      if (SWR->DROPTOL < 0.0) swr_input_stop("ILUT DROPTOL MUST BE GREATER THAN OR EQUAL TO 0.0D0");
    }
  }
  SWR->IBTPRT = 0;
  // From 2 upward IBT is the iteration limit of the line search. Smaller values turn the search
  // off, and the print frequency is then not in the line.
  if (SWR->IBT >= 2) SWR->IBTPRT = w.integer();
}

// Has to run before the tolerances are converted in the set-up routine, so that the listing shows
// them as entered. The name tables are indexed directly with the flags, so a new flag value needs
// a new entry here.
void echo_settings(int IOUT) {
  static constexpr const char* WEIGHTING[2] = {"CENTRAL", "UPSTREAM"};
  static constexpr const char* DEPTHSCALING[3] = {"NONE", "SIGMOID", "LINEAR"};
  static constexpr const char* QM2D[3] = {"IMPLICIT", "NONE", "EXPLICIT"};
  static constexpr const char* PRECOND[5] = {"NONE", "JACOBI", "INCOMPLETE LU", "MOD. INCOMPLETE LU",
                                             "INCOMPLETE LU THRES."};
  static constexpr const char* SCALING[3] = {"NO SCALING", "SYMMETRIC SCALING", "L2-NORM SCALING"};
  auto name20 = [](const char* s) {
    std::string t(s);
    t.resize(20, ' ');
    return t;
  };
  plat::wfmt(IOUT, "(1X)");
  echo_int(IOUT, "NUMBER OF REACHES", SWR->NREACHES);
  echo_int(IOUT, "SURFACE WATER ONLY SIMULATION (>0=TRUE)", SWR->ISURFONLY);
  echo_real(IOUT, "LENGTH CONVERSION FACTOR", SWR->CONVLENGTH);
  echo_real(IOUT, "TIME CONVERSION FACTOR", SWR->CONVTIME);
  echo_real(IOUT, "MINIMUM GRADIENT FOR FLOW", SWR->GRADMIN);
  echo_real(IOUT, "MAXIMUM DEPTH FOR SCALING REACH OUTFLOW", SWR->DSCALEDPTH);
  echo_real(IOUT, "MINIMUM DEPTH FOR REACH OUTFLOW", SWR->DMINDPTH);
  echo_name(IOUT, "DIFFUSIVE-WAVE APPROX. SPATIAL WEIGHTING", name20(WEIGHTING[SWR->IUPSTREAMWT]));
  echo_name(IOUT, "DEPTH SCALING", name20(DEPTHSCALING[SWR->IDEPTHSCL]));
  // IQM2D runs from -1 to 1 and is moved up by one to index the names.
  echo_name(IOUT, "TWO-DIMENSIONAL COORD.-INVARIANT APPROACH", name20(QM2D[SWR->IQM2D + 1]));
  echo_real(IOUT, "MINIMUM ROUTING TIME STEP LENGTH", SWR->RTMIN);
  echo_real(IOUT, "MAXIMUM ROUTING TIME STEP LENGTH", SWR->RTMAX);
  echo_real(IOUT, "INITIAL ROUTING TIME STEP LENGTH", SWR->SWRDT);
  echo_real(IOUT, "OUTPUT PRINT INCREMENT", SWR->RTPRINT);
  echo_real(IOUT, "ADAPTIVE TIME STEP INCREMENT (RTMULT)", SWR->RTMULT);
  echo_int(IOUT, "ADAPTIVE TIME STEP INCREMENT FREQUENCY", SWR->NTMULT);
  echo_real(IOUT, "MAXIMUM RAINFALL      PER ROUTING STEP", SWR->DMAXRAIN);
  echo_real(IOUT, "MAXIMUM STAGE  CHANGE PER ROUTING STEP", SWR->DMAXSTAGE);
  echo_real(IOUT, "MAXIMUM INFLOW CHANGE PER ROUTING STEP", SWR->DMAXINFLOW);
  plat::wfmt(IOUT, "(1X)");
  echo_int(IOUT, "CBC OUTPUT UNIT (ISWRCBC)", SWR->ISWRCBC);
  echo_int(IOUT, "GROUP FLOW TERMS OUTPUT UNIT (ISWRPRGF)", SWR->ISWRPRGF);
  echo_int(IOUT, "REACH STAGE OUTPUT UNIT (ISWRPSTG)", SWR->ISWRPSTG);
  echo_int(IOUT, "REACH AQ-RCH FLOW OUTPUT UNIT (ISWRPQAQ)", SWR->ISWRPQAQ);
  echo_int(IOUT, "REACH LATERAL FLOW OUTPUT UNIT (ISWRPQM)", SWR->ISWRPQM);
  echo_int(IOUT, "STRUCTURE FLOW OUTPUT UNIT (ISWRPSTR)", SWR->ISWRPSTR);
  echo_switch(IOUT, "SUMMARY VELOCITY AND FROUDE INFORMATION", SWR->IPRVELFRN);

  plat::wfmt(IOUT, "(//15X,'---',1X,'SWR SOLVER PARAMETERS',1X,'---')");
  plat::wfmt(IOUT, "(1X,'SOLVER =',1X,A)", SWR->CSOLVER);
  echo_name(IOUT, "PRECONDITIONER", name20(PRECOND[SWR->IPC]));
  echo_name(IOUT, "JACOBIAN SCALING", name20(SCALING[SWR->IJACSCALE]));
  echo_int(IOUT, "MAXIMUM NUMBER OF OUTER ITERATIONS", SWR->NOUTER);
  echo_int(IOUT, "MAXIMUM NUMBER OF INNER ITERATIONS", SWR->NINNER);
  echo_switch(IOUT, "NON-CONVERGENCE CONT.OF SWR AND KARSTEL", SWR->INCCONT);
  if (SWR->IPC == 4) {
    echo_int(IOUT, "NUMBER OF LEVELS FOR ILUT (NLEVELS)", SWR->NLEVELS);
    echo_tol(IOUT, "DROP TOLERANCE FOR ILUT (DROPTOL)", SWR->DROPTOL);
  }
  echo_tol(IOUT, "MAXIMUM STAGE    TOLERANCE (TOLS)", SWR->TOLS);
  echo_tol(IOUT, "MAXIMUM ROOT     TOLERANCE (TOLR)", SWR->TOLR);
  echo_switch(IOUT, "INEXACT NEWTON APPROACH (INEXCTZKR)", SWR->INEXCTZKR);
  echo_tol(IOUT, "MAXIMUM AQ-RCH FLOW TOLERANCE (TOLA)", SWR->TOLA);
  echo_real(IOUT, "STEADY-STATE DAMPENING PARAMETER (DAMPSS)", SWR->DAMPSS);
  echo_real(IOUT, "TRANSIENT DAMPENING PARAMETER (DAMPTR)", SWR->DAMPTR);
  echo_switch(IOUT, "PSEUDO-TRANSIENT CONTINUATION APPROACH", SWR->ISSSTORAGE);
  echo_int(IOUT, "SOLVER OUTPUT FREQUENCY (IPRSWR)", SWR->IPRSWR);
  echo_int(IOUT, "CONVERGENCE PRINTING FLAG (MUTSWR)", SWR->MUTSWR);
  plat::wfmt(IOUT, "(1X,A)", "  0 - MAXIMUM RESIDUAL EACH SWR TIMESTEP");
  plat::wfmt(IOUT, "(1X,A)", "  1 - TOTAL NUMBER OF ITERATIONS EACH SWR TIMESTEP");
  plat::wfmt(IOUT, "(1X,A)", "  2 - NO PRINTING");
  plat::wfmt(IOUT, "(1X,A)", "  3 - PRINTING IF CONVERGENCE FAILS");
  echo_switch(IOUT, "BACKTRACKING ALLOWED", SWR->IBT >= 2 ? 1 : 0);
  if (SWR->IBT >= 2) {
    echo_int(IOUT, "MAXIMUM BACKTRACKING ITERATIONS (IBT)", SWR->IBT);
    echo_int(IOUT, "BACKTRACKING OUTPUT FREQUENCY  (IBTPRT)", SWR->IBTPRT);
  }
}

// Length of the first time step of a period and the multiplier of the next ones.
float first_step_length(int kper) {
  // Step lengths form a geometric series that adds up to the period. PERLEN 100, multiplier 2 and
  // 3 steps give 100 * (1 - 2) / (1 - 8) = 14.29, followed by 28.57 and 57.14.
  const float perlen = gb::PERLEN(kper), mult = gb::TSMULT(kper);
  const int nstp = gb::NTSTEPS(kper);
  // A multiplier of 1 would make the formula below 0 / 0. Both branches also need at least one
  // step, which the callers test first.
  if (mult == 1.0f) return perlen / static_cast<float>(nstp);
  return perlen * (1.0f - mult) / (1.0f - std::pow(mult, static_cast<float>(nstp)));
}

// Finds the largest number of routing steps a single groundwater step can need, and checks that
// RTMAX fits into every groundwater step. It needs the limits from dataset 2 and must come before
// scan_print_times, which adds to NTMAX.
void scan_stress_periods(int IOUT) {
  SWR->NTMAX = 0;
  SWR->TOTSIMTIME = 0.0f;
  bool error = false;
  for (int kper = 1; kper <= gb::NPER; ++kper) {
    SWR->TOTSIMTIME += gb::PERLEN(kper);
    // A period without steps still counts in the total time above, but has no step length to work
    // out.
    if (gb::NTSTEPS(kper) <= 0) continue;
    float delt = first_step_length(kper);
    for (int kstp = 1; kstp <= gb::NTSTEPS(kper); ++kstp) {
      if (SWR->RTMAX > delt) {
        plat::wfmt(IOUT, "(1X,A,1X,I10,1X,A,1X,I10,1X,A,1X,G10.3,1X,A,1X,G10.3,1X,A)", "KARSTEL STRESS PERIOD", kper,
                   "TIME STEP", kstp, ": RTMAX (", SWR->RTMAX, ") EXCEEDS DELT (", delt, ")");
        // The scan goes on after a misfit, so the listing shows all steps that are too short
        // before the run stops.
        error = true;
      }
      // The count of SWR steps in single precision, as the step lengths themselves.
      const float steps = std::ceil(delt / SWR->RTMIN) + 1.0f;
      // A count the per-step storage cannot be sized by stops here instead of overflowing.
      if (!(steps <= 1.0e7f)) swr_input_stop("RTMIN IS TOO SMALL FOR THE KARSTEL TIME STEPS: NTMAX EXCEEDS 10000000");
      SWR->NTMAX = std::max(SWR->NTMAX, static_cast<int>(steps));
      delt *= gb::TSMULT(kper);
    }
  }
  // NUMTIME takes the count before scan_print_times enlarges NTMAX, so the two differ from then
  // on.
  SWR->NUMTIME = SWR->NTMAX;
  SWR->NTMULTCNT = 1;
  SWR->NTMULTCNT0 = 1;
  if (error) {
    plat::ListWriter(IOUT) << "ZID1 ERROR: REDUCE RTMAX TO A VALUE LESS THAN ALL KARSTEL DELT VALUES";
    swr_input_stop("RTMAX EXCEEDS KARSTEL DELT");
  }
}

// Finds the most print times that fall within one groundwater step, which sizes the print arrays.
// It starts at 1 so that they have a column even when printing is off.
void scan_print_times() {
  SWR->NPRINTMAX = 1;
  if (SWR->RTPRINT != 0.0f) {
    float finished = 0.0f, last = 0.0f;
    for (int kper = 1; kper <= gb::NPER; ++kper) {
      if (gb::NTSTEPS(kper) > 0) {
        float delt = first_step_length(kper);
        // Each period starts from the sum of the period lengths, so rounding from adding up step
        // lengths does not carry over into the next period.
        float elapsed = finished;
        for (int kstp = 1; kstp <= gb::NTSTEPS(kper); ++kstp) {
          elapsed += delt;
          int count = 0;
          // last is kept across steps and periods, so a partly elapsed increment carries on. With
          // RTPRINT 10 and steps of 25, the first step reaches 10 and 20 and counts 2; the second
          // reaches 30, 40 and 50 and counts 3.
          while (last + SWR->RTPRINT <= elapsed) {
            last += SWR->RTPRINT;
            ++count;
          }
          SWR->NPRINTMAX = std::max(SWR->NPRINTMAX, count);
          delt *= gb::TSMULT(kper);
        }
      }
      finished += gb::PERLEN(kper);
    }
  }
  // Storage grows by the print count plus one, even with printing off, where it grows by 2. A
  // second call would add this again.
  SWR->NTMAX = SWR->NTMAX + SWR->NPRINTMAX + 1;
}

// The first active package in the order BCF, LPF, HUF, UPW supplies the conductivity. CELLHK
// points at that package's own array and copies nothing, so later changes there are seen here and
// the array must outlive the pointer.
void check_flow_package(int IUNITBCF, int IUNITLPF, int IUNITHUF, int IUNITUPW, int IOUT) {
  if (IUNITBCF > 0) {
    for (int k = 1; k <= gb::NLAY; ++k) {
      const int lc = bcf_property_block::LAYCON(k);
      // One layer of another type stops the run, even if no reach lies in it.
      if (lc != 1 && lc != 3) {
        plat::wfmt(IOUT, "(//1X,A,1X,A//)", "SWR PROCESS REQUIRES LAYCON OF 1 OR 3 FOR",
                   "ALL LAYERS IF THE BCF PACKAGE IS USED");
        swr_input_stop("CONFINED AQUIFERS CANNOT BE SIMULATED WITH SWR");
      }
    }
    SWR->CELLHK = &bcf_property_block::HYD_COND_ROWS;
  } else if (IUNITLPF > 0) {
    SWR->CELLHK = &lpf_property_block::HK;
  } else if (IUNITHUF > 0) {
    // UPW is tested last and the other way round: below 1 no known flow package is active and the
    // run stops, otherwise the final branch takes its array.
    SWR->CELLHK = &huf_unit_properties::HUFHK;
  } else if (IUNITUPW < 1) {
    plat::wfmt(IOUT, "(//1X,A,1X,A//)", "SWR PROCESS REQUIRES USE OF THE BCF, LPF,", "OR HUF FLOW PACKAGES");
    swr_input_stop("FLOW PACKAGE SPECIFIED INCONSISTENT WITH SWR");
  } else {
    SWR->CELLHK = &upw_property_block::HK;
  }
  // The constant is single precision widened to double, so it differs slightly from a double 1e-7.
  if (SWR->IUNITZKR != 0) SWR->CONDTOL = static_cast<double>(1.0e-07f);
}

}  // namespace

// Builds the data of one grid from scratch. The order is fixed by dependencies: options before
// dataset 2, both datasets before the echo, the echo before the unit conversions, and the scans
// before any array sized by NTMAX or NPRINTMAX.
void GWF2SWR7SETUP(int IN, int IUNITBCF, int IUNITLPF, int IUNITHUF, int IUNITUPW, int IUNITSFR, int IUNITZKR,
                   int IGRID) {
  if (IGRID < 1 || IGRID > MAXGRIDS) USTOPMSG("ZID1 GRID NUMBER OUT OF RANGE");
  auto& slot = SWRSAVE[static_cast<std::size_t>(IGRID - 1)];
  // The slot owns the new module, and a module stored earlier for this grid is destroyed, so
  // pointers into it end here. SWR is only a plain pointer to the same object.
  slot = std::make_unique<GWFSWRMODULE>();
  SWR = slot.get();
  SWR->SWRCPUTOTAL = 0.0;
  SSWR_TIMER_START(SETUP);
  SWR->IUNITSFR = IUNITSFR;
  SWR->IUNITZKR = IUNITZKR;
  const int IOUT = swr_listing_unit();
  INPUT_UNIT_IN_USE = IN;

  plat::wfmt(IOUT, "(1X,/1X,A,/1X,A,/1X,'INPUT READ FROM UNIT ',I4)", "SWR -- SURFACE-WATER ROUTING PACKAGE,",
             version_line(), IN);
  read_dataset1a(IN, IOUT);
  if (SWR->IOPTBLOCK == 1) read_options(IN, IOUT);
  read_dataset2(IN, IOUT);
  read_dataset3(IN, IOUT);
  echo_settings(IOUT);
  // A tolerance below the double precision spacing at 1 is replaced by the marker -999. The
  // listing has already shown the entered value.
  if (SWR->TOLA < 2.220446049250313e-16) SWR->TOLA = -999.0;
  // The factors turn internal flows into input units per volume and per length. With CONVLENGTH 2
  // and CONVTIME 10 they are 1 / 80 = 0.0125 and 1 / 20 = 0.05.
  SWR->CONVFLOWVOL = 1.0 / (SWR->CONVLENGTH * SWR->CONVLENGTH * SWR->CONVLENGTH * SWR->CONVTIME);
  SWR->CONVFLOWLEN = 1.0 / (SWR->CONVLENGTH * SWR->CONVTIME);
  SWR->TOLS = SWR->TOLS / SWR->CONVLENGTH;
  // Group residuals are multiplied by the same factor, so both sides of the convergence test are
  // in the same units.
  SWR->TOLR = SWR->TOLR * SWR->CONVFLOWVOL;

  // With the groundwater cells switched off, every IBOUND value of the grid is overwritten; the
  // old ones are not kept.
  if (SWR->ISURFONLY > 0) {
    for (int k = 1; k <= gb::NLAY; ++k)
      for (int i = 1; i <= gb::NROW; ++i)
        for (int j = 1; j <= gb::NCOL; ++j) gb::IBOUND(j, i, k) = 0;
    plat::wfmt(IOUT, "(//1X,A,/1X,A)", "SURFACE WATER ONLY SIMULATION", "SETTING KARSTEL IBOUND TO ZERO FOR ALL CELLS");
  }
  scan_stress_periods(IOUT);
  scan_print_times();

  swr_read_reaches(IN);
  SSWR_CHECK_CONNECTIVITY();
  SSWR_BUILD_RCHGRP();
  // NTMAX has its final value only after both scans, and the allocation relies on it.
  SSWR_ALLO_SOLN(SWR->NTMAX);
  // Lower limits of 1 keep the arrays allocated when there are no reaches or groups. One column is
  // held for each print time of a groundwater step.
  SWR->RCHPRINTVAL.allocate(1, std::max(SWR->NREACHES, 1), 1, SWR->NPRINTMAX, 0.0);
  SWR->RCHGRPPRINTVAL.allocate(1, std::max(SWR->NRCHGRP, 1), 1, SWR->NPRINTMAX, 0.0);
  SWR->REACHBUDGET.allocate(1, 4, 1, std::max(SWR->NREACHES, 1), 0.0);
  SWR->SWRBDRATE.allocate(1, 2, 1, SWR->NSWRBUD, 0.0f);
  SWR->SWRBDCUM.allocate(1, 2, 1, SWR->NSWRBUD, 0.0f);
  SWR->ICELLRCH.allocate(1, std::max(gb::NCOL, 1), 1, std::max(gb::NROW, 1), 0);
  SWR->CELLRCHVAL.allocate(1, std::max(gb::NCOL, 1), 1, std::max(gb::NROW, 1), 0.0);
  swr_echo_reaches();
  swr_read_tabular_items(IN);

  check_flow_package(IUNITBCF, IUNITLPF, IUNITHUF, IUNITUPW, IOUT);
  // Without auxiliary variables the arrays still get one element, so they are allocated in either
  // case.
  if (SWR->NAUXSWR < 1) {
    SWR->AUXVALUE.allocate(1, 1, 1, 1, 0.0f);
    SWR->AUXWORK.allocate(1, 1, 0.0f);
  } else {
    SWR->AUXVALUE.allocate(1, SWR->NAUXSWR, 1, std::max(SWR->NREACHES, 1), 0.0f);
    SWR->AUXWORK.allocate(1, SWR->NAUXSWR, 0.0f);
  }
  SSWR_TIMER_STOP(SETUP);
  SGWF2SWR7STORE(IGRID);
}
