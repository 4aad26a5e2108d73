// Streamflow-routing package: set-up (options, item 1, reach records, first-period segments,
// parameters and the unsaturated zone beneath streams) and the reach checks.
#include "karstel/sfr/gwf2sfr7_ZKR.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "karstel/flow/flow_specific_yield.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/huf/gwf2huf7.h"
#include "karstel/sfr/sfr_input.h"
#include "karstel/sfr/sfr_unsat.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
namespace sn = sfr_stream_network;

// Sets up the stream network for a run: it reads the package input from one unit in sequence,
// sizes and fills the arrays held in sfr_stream_network, and stops the run on values it cannot
// accept. GWF2SFR7AR drives the work: the counts come first because they size the arrays, then the
// reach records, then the segment data, and after those the passes that combine reaches with
// segments. The helpers hand little to one another directly; they communicate through the shared
// network state, so a step moved ahead of the one that fills its arrays would work on initial
// values. GWF2SFR7FREE puts that state back.
constexpr const char* kVersion = "VERSION 1.0.5, 2012-04-05";
// Largest number of unsaturated-zone wave entries (waves x sub-columns x sets x reaches), and of
// routing entries (reaches x routing sub-steps), held.
constexpr long long kMaxWaveEntries = 200000000LL;

// True when the product of the positive FACTORS stays within LIMIT; each factor is compared
// with what the limit leaves before it multiplies, so the product itself never overflows.
bool product_within(std::initializer_list<long long> factors, long long limit) {
  // The running product stays between 1 and LIMIT, so the division below is defined. That holds
  // only for positive factors: a zero would make p zero and the next pass would divide by it,
  // which is why callers check or clamp their counts first.
  long long p = 1;
  for (const long long f : factors) {
    // Integer division rounds down without changing the answer. With a limit of 200 and factors
    // 10, 15 and 2, 10 passes, 15 passes against 200/10 = 20, and 2 fails against 200/150 = 1,
    // just as 300 exceeds 200.
    if (f > limit / p) return false;
    p *= f;
  }
  return true;
}

// The next word of LINE as an integer (missing: 0).
int next_int(std::string& line, int& lloc, int iout, int in) {
  int istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  // Conversion code 2 asks for an integer. lloc moves past the word just taken, so successive
  // calls walk along the line and the order of the calls is the order of the input fields.
  UPARSEWORD(line, lloc, istart, istop, 2, n, r, iout, in);
  return n;
}
// Works like next_int, but with conversion code 3 for a real number; the two share lloc and can be
// mixed along one line.
float next_real(std::string& line, int& lloc, int iout, int in) {
  int istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  UPARSEWORD(line, lloc, istart, istop, 3, n, r, iout, in);
  return r;
}
// Conversion code 1 takes the word as upper-case text, which is why keywords are compared in
// capitals. The result is a string of its own, so it outlives the reading of another record into
// the same line buffer.
std::string next_word(std::string& line, int& lloc, int iout, int in) {
  int istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  UPARSEWORD(line, lloc, istart, istop, 1, n, r, iout, in);
  return std::string(UWORD(line, istart, istop));
}

// Option lines and item 1, the clamps and checks of the counts, and the network's arrays.
// Returns NPARSEG as read and clamped.
int read_item1(int IN, int IBCF, int IOUT) {
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int np = 0, mxl = 0;
  UPARLSTHDR(IN, IOUT, line, np, mxl);

  bool reachinput = false, transroute = false;
  int lloc = 1;
  // The keywords are positional: REACHINPUT counts only as the first word and TRANSROUTE only as
  // the second. When neither matches, the line is kept, because it is then already the next record
  // and is parsed again from column 1.
  const std::string w1 = next_word(line, lloc, IOUT, IN);
  const std::string w2 = next_word(line, lloc, IOUT, IN);
  if (w1 == "REACHINPUT") {
    reachinput = true;
    plat::wfmt(IOUT, "(1X,'Some stream information will be read by reach. ','This option replaces NSTRM<0')");
  } else {
    plat::wfmt(IOUT, "(1X,'Segment information will not be ',/1X,'read by reach')");
  }
  if (w2 == "TRANSROUTE") transroute = true;
  // A new record is fetched only when a keyword used up the current one. Fetching without a
  // keyword would lose the record that holds the counts.
  if (reachinput || transroute) URDLINE(IN, line, KLINE, "the SFR item 1");
  UPARLSTHDR(IN, IOUT, line, np, mxl);

  // Parsing restarts at column 1 because the keyword test above has already moved lloc.
  lloc = 1;
  if (next_word(line, lloc, IOUT, IN) == "TABFILES") {
    sn::NTABFIL = std::max(next_int(line, lloc, IOUT, IN), 0);
    sn::NTABROWMAX = std::max(next_int(line, lloc, IOUT, IN), 0);
    plat::wfmt(IOUT, "(1X,I10,' Specifed inflow files will be read ','with a maximum of ',I10,' row entries per file')",
               sn::NTABFIL, sn::NTABROWMAX);
    URDLINE(IN, line, KLINE, "the SFR item 1");
  } else {
    plat::wfmt(IOUT, "(1X,'No specifed inflow files')");
  }

  // A line that did not begin with TABFILES has had its first word consumed by the test, so lloc
  // goes back to 1 and that word is read again as NSTRM. The fields that follow are positional,
  // and their order must not change.
  lloc = 1;
  sn::NSTRM = next_int(line, lloc, IOUT, IN);
  sn::NSS = next_int(line, lloc, IOUT, IN);
  sn::NSFRPAR = next_int(line, lloc, IOUT, IN);
  int nparseg = next_int(line, lloc, IOUT, IN);
  sn::MANNCONST = next_real(line, lloc, IOUT, IN);
  sn::DLEAK = next_real(line, lloc, IOUT, IN);
  sn::ISFRCB = next_int(line, lloc, IOUT, IN);
  sn::ISFROUT = next_int(line, lloc, IOUT, IN);
  // The check comes before the sign is turned, since the most negative int has no positive
  // counterpart.
  check_signed_code(IN, sn::NSTRM, "NSTRM");
  // A negative count selects reach input just as the keyword does: -12 means 12 reaches with the
  // extra fields below. From here on NSTRM is a plain count.
  if (sn::NSTRM < 0) {
    sn::NSTRM = -sn::NSTRM;
    reachinput = true;
  }
  if (reachinput) {
    // Reach input and parameters exclude each other. Code further on with NSFRPAR above zero can
    // therefore rely on ISFROPT not having been read from this line.
    if (sn::NSFRPAR > 0) {
      plat::wfmt(IOUT, "(//,'KEYWORD \"REACHINPUT\" IS SPECIFIED AND NSFRPAR IS ','GREATER THAN  ZERO ',/1X,"
                       "' ALTERNATE SFR7 OPTIONS DO NOT ','SUPPORT PARAMETERS--PROGRAM STOPPING ')");
      USTOPMSG(" ");
    }
    sn::ISFROPT = next_int(line, lloc, IOUT, IN);
    // These three fields are present only for ISFROPT 2 and up. They come before the routing
    // fields, so reading them in another case would shift every later field on the line.
    if (sn::ISFROPT >= 2) {
      sn::IUNSATZ = 1;
      sn::NTRAILWAVE = next_int(line, lloc, IOUT, IN);
      sn::NUZCELL = next_int(line, lloc, IOUT, IN);
      sn::NSFRSETS = next_int(line, lloc, IOUT, IN);
    }
    if (transroute) {
      sn::IROUTE = next_int(line, lloc, IOUT, IN);
      if (sn::IROUTE > 0) {
        // At least one routing sub-step is kept because the count is also an array dimension of
        // the routing results.
        sn::NROUTESTEP = std::max(next_int(line, lloc, IOUT, IN), 1);
        sn::ROUTEWEIGHT = next_real(line, lloc, IOUT, IN);
        sn::ROUTETOL = std::max(next_real(line, lloc, IOUT, IN), 1.0e-6f);
        // A weight outside 0 to 1 is replaced by 1 rather than moved to the nearer bound: -0.2
        // becomes 1, not 0.
        if (sn::ROUTEWEIGHT < 0.0f || sn::ROUTEWEIGHT > 1.0f) sn::ROUTEWEIGHT = 1.0f;
      } else {
        // With routing off no further fields are read from the line, and these neutral values
        // still give the routing arrays one column per reach.
        sn::NROUTESTEP = 1;
        sn::ROUTEWEIGHT = 1.0f;
        sn::ROUTETOL = 1.0e-6f;
      }
    }
    // No reach-record form exists outside 0..5.
    if (sn::ISFROPT < 0 || sn::ISFROPT > 5) sfr_stop(IN, IOUT, {" ISFROPT MUST BE 0 TO 5"}, "ISFROPT OUTSIDE 0 TO 5");
  }
  sn::NSS = std::max(sn::NSS, 0);
  // Without parameters the segment count for them has no meaning and is cleared, whatever the line
  // held, so that no parameter columns are added below.
  if (sn::NSFRPAR <= 0) {
    sn::NSFRPAR = 0;
    nparseg = 0;
  }
  nparseg = std::max(nparseg, 0);
  // ISFROPT 2 and 4 carry no vertical conductivity in the stream input; it is taken from the flow
  // package by SGWF2SFR7REACHVK, which has branches for LPF, UPW and HUF only. ISFROPT 3 and 5
  // supply their own.
  if (IBCF > 0 && (sn::ISFROPT == 2 || sn::ISFROPT == 4)) {
    plat::wfmt(IOUT, "(//,'If the BCF Package is used and unsaturated ','flow is active then ISFROPT must equal 3 or 5. ',"
                     "'--PROGRAM STOPPING ',/)");
    USTOPMSG(" ");
  }
  // Every reach record takes a line at least and every segment at least one reach; a network
  // without reaches or segments has nothing to route.
  if (sn::NSTRM <= 0 || sn::NSS <= 0)
    sfr_stop(IN, IOUT, {" NUMBER OF STREAM REACHES AND NUMBER OF STREAM SEGMENTS MUST BE GREATER THAN ZERO"},
             "NSTRM AND NSS MUST BE GREATER THAN ZERO");
  if (sn::NSS > sn::NSTRM)
    sfr_stop(IN, IOUT, {" NUMBER OF STREAM SEGMENTS IS GREATER THAN NUMBER OF STREAM REACHES"},
             "NSS GREATER THAN NSTRM");
  // The count is compared with the file before it sizes an array, so a mistyped number is reported
  // as an input error and not met first as a huge allocation.
  check_count_fits_file(IN, sn::NSTRM, 1, "SFR REACHES (NSTRM)");
  if (sn::NTABFIL > sn::NSS)
    sfr_stop(IN, IOUT, {" NUMBER OF TABULAR INFLOW FILES IS GREATER THAN NUMBER OF STREAM SEGMENTS"},
             "NTABFILES GREATER THAN NSS");
  // For example, 10,000 reaches with 30,000 sub-steps make 300 million entries, above the limit of
  // 200 million, and stop here. Both factors are at least 1 by now, as product_within requires.
  if (sn::IROUTE > 0 && !product_within({sn::NSTRM, sn::NROUTESTEP}, kMaxWaveEntries))
    sfr_stop(IN, IOUT, {" NUMBER OF ROUTING ENTRIES (NSTRM*NROUTESTEP) IS TOO LARGE"}, "ROUTING ARRAYS TOO LARGE");
  // Every parameter entry is a segment record of a line at least: columns beyond the lines left
  // in the file could never be filled, so they are not set up.
  long long parcols = nparseg;
  // Only the column count is capped; the value returned to the caller keeps what was read. With 10
  // segments, NPARSEG 5000 and 40 lines left in the file, 50 columns are set up while the listing
  // still shows 5000.
  if (parcols > 0) parcols = std::min(parcols, remaining_lines(IN));
  // The sum is formed in long long, and its limit lies below the largest int, so the narrowing
  // cast that follows cannot lose digits.
  if (static_cast<long long>(sn::NSS) + parcols > 1000000000LL)
    sfr_stop(IN, IOUT, {" NUMBER OF PARAMETER SEGMENTS IS TOO LARGE"}, "NPARSEG TOO LARGE");
  // Columns 1 to NSS hold the segments in use and the columns after them hold the parameter
  // definitions. Arrays sized by NSEGCOL cover both; those sized by NSS cover only the segments in
  // use.
  sn::NSEGCOL = std::max(sn::NSS + static_cast<int>(parcols), 1);

  {
    // The keyword is expected directly after the last field consumed, so its place on the line
    // depends on which optional fields were read above.
    const std::string rest = next_word(line, lloc, IOUT, IN);
    if (rest == "IFACE") {
      sn::IFACEOPT = 1;
      plat::wfmt(IOUT, "(1X,'IFACE values will be read from reach records')");
    }
  }
  // This must be set before the allocation below, where it is the row dimension of SEGTABLE.
  sn::MAXTABROWS = 150;

  const int nstrm1 = std::max(sn::NSTRM, 1), nss1 = std::max(sn::NSS, 1), ncol = sn::NSEGCOL;
  // Array contents start from the fill values given here, and later steps depend on that:
  // read_reaches adds reach lengths onto SEGDATA(1, segment), which has to start at zero.
  allocate_for_file(IN, "SFR ARRAYS", [&] {
    sn::SEGDATA.allocate(1, 26, 1, ncol, 0.0f);
    sn::SEGFLAGS.allocate(1, 4, 1, ncol, 0);
    sn::SEGDIV.allocate(1, 2, 1, ncol, 0);
    sn::SEGOUT.allocate(1, ncol, 0);
    sn::SEGXSECT.allocate(1, 16, 1, ncol, 0.0f);
    sn::SEGTABLE.allocate(1, sn::MAXTABROWS, 1, ncol, 0.0f);
    sn::SEGDEFCOUNT.allocate(1, nss1, 0);
    sn::SEGOUTFLOW.allocate(1, nss1, 0.0f);
    sn::LAKEOUTCALC.allocate(1, nss1, 0.0f);
    sn::LAKESETFLOW.allocate(1, nss1, 0.0f);
    sn::LAKETABSTAGE.allocate(1, 200, 1, nss1, 0.0);
    sn::LAKETABFLOW.allocate(1, 200, 1, nss1, 0.0);
    sn::LAKETABDQDH.allocate(1, 200, 1, nss1, 0.0);
    sn::TABFILEINFO.allocate(1, 3, 1, nss1, 0);
    // Without tabular inflow the two tables shrink to one element, so they are allocated in either
    // case but take no space per segment.
    if (sn::NTABFIL > 0) {
      sn::TABTIME.allocate(1, std::max(sn::NTABROWMAX, 1), 1, nss1, 0.0f);
      sn::TABFLOW.allocate(1, std::max(sn::NTABROWMAX, 1), 1, nss1, 0.0f);
    } else {
      sn::TABTIME.allocate(1, 1, 1, 1, 0.0f);
      sn::TABFLOW.allocate(1, 1, 1, 1, 0.0f);
    }
    sn::REACHCELL.allocate(1, 6, 1, nstrm1, 0);
    sn::REACHDATA.allocate(1, 30, 1, nstrm1, 0.0f);
    sn::UZFREJECT.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
  });
  return nparseg;
}

// Runs before GWF2SFR7AR corrects DLEAK and the trailing-wave count, so the listing shows the
// values as read. A correction appears as a separate message after it.
void echo_item1(int IOUT, int nparseg_echo) {
  plat::wfmt(IOUT, "(//1X,'NUMBER OF STREAM REACHES IS',I5,//1X,'NUMBER OF STREAM SEGMENTS IS',I5,//1X,"
                   "'NUMBER OF STREAM PARAMETERS IS',I5,//1X,'NUMBER OF STREAM SEGMENTS DEFINED USING PARAMETERS IS',I15,"
                   "//1X,'MAXIMUM ERROR FOR STREAM LEAKAGE RATES IS',1PE10.2,//1X,'CONSTANT FOR MANNINGS EQUATION IS',"
                   "E12.4,///)",
             sn::NSTRM, sn::NSS, sn::NSFRPAR, nparseg_echo, sn::DLEAK, sn::MANNCONST);
  if (sn::ISFROPT == 1)
    plat::wfmt(IOUT, "(//1X,'USING DATA INPUT MODIFIED FROM ORIGINAL SFR ','PROGRAM FOR VORN PACKAGE',/)");
  else if (sn::ISFROPT >= 2)
    plat::wfmt(IOUT, "(//1X,'OPTION FOR UNSATURATED FLOW BENEATH STREAMBEDS IS ','ACTIVE ',//)");
  if (sn::ISFRCB > 0)
    plat::wfmt(IOUT, "(1X,'FLOW TO AND FROM GROUND WATER FOR EACH STREAM REACH ','WILL BE SAVED ON UNIT',I5)", sn::ISFRCB);
  if (sn::ISFROUT > 0) plat::wfmt(IOUT, "(1X,'STREAM OUTPUT WILL BE WRITTEN TO FILE ON UNIT',I5)", sn::ISFROUT);
  if (sn::IROUTE > 0) plat::wfmt(IOUT, "(1X,'TRANSIENT STREAMFLOW ROUTING IS ACTIVE ')");
}

// Residual water content of reach l: saturated content less the specific yield beneath it.
void set_residual(int l, bool transient) {
  const int k = sn::REACHCELL(1, l), i = sn::REACHCELL(2, l), j = sn::REACHCELL(3, l);
  float sy = 0.0f;
  if (!transient) {
    // In a run without a transient period the residual is simply zero and no specific yield is
    // looked up.
    sn::UZTHRES(l) = 0.0;
  } else if (flow_cell_specific_yield(j, i, k, sy)) {
    // With a saturated content of 0.30 and a specific yield of 0.20 the residual is 0.10. When no
    // specific yield is found the stored value is left as it was, so a caller that needs a known
    // starting value must set it first. UZTHSAT and the reach's cell must already be stored.
    sn::UZTHRES(l) = static_cast<double>(static_cast<float>(sn::UZTHSAT(l)) - sy);
  }
}

// Writes the column titles that reach_line fills, choosing them by ISFROPT. The two functions have
// to be changed together. The dashed rule starts at 50 characters, or 58 with IFACE, and grows
// with the extra columns: ISFROPT 1 with IFACE gives 58 + 55 = 113.
void reach_header(int IOUT) {
  const std::string label = sn::IFACEOPT ? "   IFACE" : "        ";
  int ndash = sn::IFACEOPT ? 58 : 50;
  const std::string top = "(1X,/,/,3X,'STREAM NETWORK DESCRIPTION: ',/,/,";
  switch (sn::ISFROPT) {
    // ISFROPT 0, 4 and 5 share a layout because their reach records carry only the cell, the
    // numbering and the length.
    case 0:
    case 4:
    case 5:
      plat::wfmt(IOUT, top + "3X,'LAYER    ROW    COL   SEGMENT   REACH     LENGTH',/,26X,'NUMBER   NUMBER    IN CELL',A)", label);
      break;
    case 1:
      plat::wfmt(IOUT, top + "3X,'LAYER    ROW    COL   SEGMENT   REACH     LENGTH','     STREAMBED     STREAMBED   STREAMBED     STREAMBED',"
                             "/,26X,'NUMBER   NUMBER    IN CELL    TOP ELEV.    ','   SLOPE     THICKNESS','   HYDR. CONDUCT.',A)",
                 label);
      ndash += 55;
      break;
    case 2:
      plat::wfmt(IOUT, top + "3X,'LAYER  ROW   COL SEGMENT  REACH    LENGTH','    STREAMBED   STREAMBED   STREAMBED   ',"
                             "'STREAMBED   SATURATED   INITIAL','    RESIDUAL    BROOKS/COREY',/,20X,'NUMBER  NUMBER   IN CELL',"
                             "'    TOP ELEV.     SLOPE     THICKNESS   ','HYD. COND.  WAT.CONT.  WAT.CONT.   ','WAT.CONT.     EPSILON',A)",
                 label);
      ndash += 90;
      break;
    case 3:
      plat::wfmt(IOUT, top + "3X,'LAYER  ROW   COL SEGMENT  REACH   LENGTH     ','STREAMBED   STREAMBED   STREAMBED  STREAMBED',"
                             "'    SATURATED    INITIAL','    RESIDUAL  BROOKS/COREY  SAT. VERT.',/,20X,'NUMBER  NUMBER  IN CELL     ',"
                             "'TOP ELEV.     SLOPE     THICKNESS  ','HYD. COND.   WAT.CONT.   WAT.CONT.   ','WAT.CONT.    EPSILON    HYD. COND.',A)",
                 label);
      ndash += 101;
      break;
    default:
      break;
  }
  plat::write_line(IOUT, "   " + std::string(static_cast<std::size_t>(ndash), '-'));
}

// Lists one reach from the stored arrays, not from the values just read, so it has to be called
// after they are filled. The IFACE format item and the IFACE argument are added together; adding
// one alone would put the format and its arguments out of step.
void reach_line(int IOUT, int l) {
  const int k = sn::REACHCELL(1, l), i = sn::REACHCELL(2, l), j = sn::REACHCELL(3, l);
  const int iseg = sn::REACHCELL(4, l), ireach = sn::REACHCELL(5, l), iface = sn::REACHCELL(6, l);
  const float len = sn::REACHDATA(1, l);
  const std::string face = sn::IFACEOPT ? ",I8)" : ")";
  switch (sn::ISFROPT) {
    case 0:
    case 4:
    case 5:
      if (sn::IFACEOPT)
        plat::wfmt(IOUT, "(2X,I5,2I7,I8,I9,3X,1PE11.4" + face, k, i, j, iseg, ireach, len, iface);
      else
        plat::wfmt(IOUT, "(2X,I5,2I7,I8,I9,3X,1PE11.4" + face, k, i, j, iseg, ireach, len);
      break;
    case 1: {
      const std::string f = "(2X,I6,2I7,I8,I9,3X,1PE11.4,4(2X,1PE11.4)" + face;
      if (sn::IFACEOPT)
        plat::wfmt(IOUT, f, k, i, j, iseg, ireach, len, sn::REACHDATA(3, l), sn::REACHDATA(2, l), sn::REACHDATA(8, l),
                   sn::REACHDATA(6, l), iface);
      else
        plat::wfmt(IOUT, f, k, i, j, iseg, ireach, len, sn::REACHDATA(3, l), sn::REACHDATA(2, l), sn::REACHDATA(8, l),
                   sn::REACHDATA(6, l));
      break;
    }
    case 2:
    case 3: {
      // The unsaturated arrays hold one value per reach whenever the records carry them.
      const int u = l;
      std::string f = "(3(1X,I5),1X,I5,3X,I5,1X,5(1X,1PE11.4),3(1X,0PE11.4),1X,1PE11.4";
      if (sn::ISFROPT == 3) f += ",1X,1PE11.4";
      f += face;
      const float sat = static_cast<float>(sn::UZTHSAT(u)), ini = static_cast<float>(sn::UZTHINI(u));
      const float res = static_cast<float>(sn::UZTHRES(u)), eps = static_cast<float>(sn::UZEPS(u));
      const float vk = sn::REACHUZVK(u);
      const float top = sn::REACHDATA(3, l), slope = sn::REACHDATA(2, l), thk = sn::REACHDATA(8, l),
                  hc = sn::REACHDATA(6, l);
      if (sn::ISFROPT == 3 && sn::IFACEOPT)
        plat::wfmt(IOUT, f, k, i, j, iseg, ireach, len, top, slope, thk, hc, sat, ini, res, eps, vk, iface);
      else if (sn::ISFROPT == 3)
        plat::wfmt(IOUT, f, k, i, j, iseg, ireach, len, top, slope, thk, hc, sat, ini, res, eps, vk);
      else if (sn::IFACEOPT)
        plat::wfmt(IOUT, f, k, i, j, iseg, ireach, len, top, slope, thk, hc, sat, ini, res, eps, iface);
      else
        plat::wfmt(IOUT, f, k, i, j, iseg, ireach, len, top, slope, thk, hc, sat, ini, res, eps);
      break;
    }
    default:
      break;
  }
}

// Reach records (item 2), their listing and checks.
void read_reaches(int IN, int IOUT) {
  // The titles go out before the loop because reaches are listed as they are read, so the listing
  // shows how far the input got when a later record stops the run.
  reach_header(IOUT);
  const bool transient = std::abs(gb::ITRANSIENT) == 1;
  int jseg = 0, ireachcount = 0, kerr = 0;
  for (int l = 1; l <= sn::NSTRM; ++l) {
    int k = 0, i = 0, j = 0, iseg = 0, ireach = 0, iface = 0;
    float len = 0.0f, top = 0.0f, slope = 0.0f, thk = 0.0f, hc = 0.0f;
    double sat = 0.0, ini = 0.0, eps = 0.0;
    float vk = 0.0f;
    {
      plat::ListReader rd(IN);
      // Field order in the record is fixed, with each optional group directly after the previous
      // one: the bed values for ISFROPT 1 to 3, the water contents and epsilon for 2 and 3, the
      // vertical conductivity for 3, and IFACE last.
      rd >> k >> i >> j >> iseg >> ireach >> len;
      if (sn::ISFROPT >= 1 && sn::ISFROPT <= 3) rd >> top >> slope >> thk >> hc;
      if (sn::ISFROPT == 2 || sn::ISFROPT == 3) rd >> sat >> ini >> eps;
      if (sn::ISFROPT == 3) rd >> vk;
      if (sn::IFACEOPT) rd >> iface;
      sfr_check_read(rd, IN, IOUT, "REACH RECORD (ITEM 2)");
    }
    sn::REACHCELL(1, l) = k;
    sn::REACHCELL(2, l) = i;
    sn::REACHCELL(3, l) = j;
    sn::REACHCELL(4, l) = iseg;
    sn::REACHCELL(5, l) = ireach;
    sn::REACHCELL(6, l) = iface;
    sn::REACHDATA(1, l) = len;
    // This has to precede the uses of IBOUND, LAYTRANHD and the specific yield below, which are
    // indexed with these three numbers.
    if (k < 1 || k > gb::NLAY || i < 1 || i > gb::NROW || j < 1 || j > gb::NCOL)
      sfr_stop(IN, IOUT,
               {plat::sfmt("(1X,'CELL OF STREAM SEGMENT',I8,' REACH',I8,' (LAYER',I8,', ROW',I8,', COLUMN',I8,"
                           "') IS OUTSIDE THE GRID')",
                           iseg, ireach, k, i, j)},
               "REACH CELL OUTSIDE THE GRID");
    // Written as a negated comparison so that a NaN is refused as well. Positive lengths also keep
    // the summed segment length above zero, which the interpolation along segments divides by.
    if (!(len > 0.0f))
      sfr_stop(IN, IOUT,
               {plat::sfmt("(1X,'***ERROR***  LENGTH IS SPECIFIED LESS THAN OR EQUAL TO ZERO FOR SEGMENT',I8,' REACH',I8)",
                           iseg, ireach)},
               "REACH LENGTH NOT GREATER THAN ZERO");
    // A streambed conductivity below 0 would reverse the leakage against the head difference, and
    // the flow iteration would fail every day: it stops the run naming the line.
    if (sn::ISFROPT >= 1 && sn::ISFROPT <= 3 && hc < 0.0f)
      sfr_stop(IN, IOUT,
               {plat::sfmt("(1X,'***ERROR***  STREAMBED HYDRAULIC CONDUCTIVITY IS NEGATIVE FOR SEGMENT',I8,' REACH',I8)",
                           iseg, ireach)},
               "NEGATIVE STREAMBED HYDRAULIC CONDUCTIVITY");
    if (sn::ISFROPT >= 1 && sn::ISFROPT <= 3) {
      sn::REACHDATA(3, l) = top;
      sn::REACHDATA(2, l) = slope;
      sn::REACHDATA(8, l) = thk;
      sn::REACHDATA(6, l) = hc;
      // A thickness below 1.0e-15 is reset to 1.0 with the reach values (with a warning); the
      // bottom is formed with 1.0 already, so that it never lies above the top.
      sn::REACHDATA(4, l) = top - sfr_bed_thickness(thk);
      if (slope <= 0.0f) {
        plat::wfmt(IOUT, "(//1X,'***ERROR***  SLOPE IS SPECIFIED LESS THAN OR ','EQUAL TO ZERO FOR SEGMENT',I8,' REACH',I8,"
                         "/1X,'PROGRAM IS STOPPING')",
                   iseg, ireach);
        sfr_stop(IN, IOUT, {}, "STREAMBED SLOPE NOT GREATER THAN ZERO");
      }
    }
    if (sn::ISFROPT == 2 || sn::ISFROPT == 3) {
      sn::UZTHSAT(l) = sat;
      sn::UZTHINI(l) = ini;
      sn::UZEPS(l) = eps;
      if (sn::ISFROPT == 3) sn::REACHUZVK(l) = vk;
    }
    if (sn::IUNSATZ == 1) {
      if (sn::ISFROPT == 2 || sn::ISFROPT == 3) {
        // The negated tests again catch NaN for the water content and the conductivity. ISFROPT 4
        // and 5 have no such values yet; theirs are checked in unsaturated_along_segments once
        // they are interpolated.
        if (!(sat > 0.0) || eps < 1.0 || (sn::ISFROPT == 3 && !(vk > 0.0f)))
          sfr_stop(IN, IOUT,
                   {plat::sfmt("(1X,'***ERROR***  SATURATED WATER CONTENT, BROOKS-COREY EPSILON OR VERTICAL ','CONDUCTIVITY',"
                               "' OUT OF RANGE FOR SEGMENT',I8,' REACH',I8)",
                               iseg, ireach)},
                   "UNSATURATED-ZONE PROPERTY OUT OF RANGE");
      }
      if (gb::IBOUND(j, i, k) <= 0)
        plat::wfmt(IOUT, "(5X,'**WARNING** CELL BENEATH STREAM REACH IS INACTIVE',/5X,'CELL BELOW MUST HAVE THE SAME SPECIFIC YIELD',"
                         "/5X,'AND THE TOP ELEVATION OF ACTIVE CELL MUST ','EQUAL BOTTOM OF INACTIVE CELL',"
                         "/5X,'INACTIVE CELL IS BELOW STREAM REACH AND SEGMENT:',2I5)",
                   ireach, iseg);
      // Follows the storing of the cell and of UZTHSAT, both of which set_residual reads from the
      // arrays.
      if (sn::ISFROPT == 2 || sn::ISFROPT == 3) set_residual(l, transient);
    }
    // Listing stops once an altitude error has been found, so the error table is not broken up by
    // ordinary reach lines. The call comes before the numbering checks, so a record they reject is
    // normally listed first.
    if (kerr == 0) reach_line(IOUT, l);
    if (iseg < 1 || iseg > sn::NSS) {
      plat::wfmt(IOUT, "(1X,'SEGMENT MUST BE GREATER THAN 0 AND LESS THAN NSS')");
      sfr_stop(IN, IOUT, {}, "SEGMENT NUMBER OUT OF RANGE");
    }
    // A change of segment must be a step of exactly one. Segments 1, 1, 2 pass; after 1, a 3 moves
    // jseg to 2, which does not match, and the run stops. Returning to an earlier segment fails in
    // the same way.
    if (iseg != jseg) {
      ++jseg;
      ireachcount = 0;
      if (iseg != jseg) {
        plat::wfmt(IOUT, "(1X,'SEGMENTS MUST BE IN ORDER FROM 1 THROUGH NSS')");
        sfr_stop(IN, IOUT, {}, "SEGMENTS OUT OF ORDER");
      }
    }
    ++ireachcount;
    if (ireach != ireachcount) {
      plat::wfmt(IOUT, "(1X,'EACH SEGMENT MUST START WITH REACH 1, AND',/1X,'REACHES MUST BE NUMBERED CONSECUTIVELY')");
      sfr_stop(IN, IOUT, {}, "REACHES NOT NUMBERED CONSECUTIVELY");
    }
    // iseg has been range-checked above, so it is a valid column. The segment length builds up one
    // reach at a time: reaches of 40 and 60 leave 100.
    sn::SEGDATA(1, iseg) += len;
    // Overwritten by each reach of the segment. As reaches are numbered consecutively from 1, the
    // last value written is the number of reaches.
    sn::SEGFLAGS(4, iseg) = ireach;
    if (sn::ISFROPT >= 1 && sn::ISFROPT <= 3) {
      // kerr is only ever raised, so one bad reach is remembered to the end. SGWF2SFR7ALTCHK stops
      // the run itself at the last reach, which lets all altitude errors be listed in a single
      // run.
      if (SGWF2SFR7ALTCHK(gb::LAYTRANHD(k), l, kerr, IOUT) > 0) kerr = 1;
    }
  }
  // A segment without reaches would have no length to route over.
  if (jseg != sn::NSS) {
    // Segments were accepted strictly in order, so the missing ones are at the end and jseg + 1 is
    // the first of them. With NSS 5 and records ending at segment 3, the message names segment 4.
    plat::wfmt(IOUT, "(1X,'SEGMENT',I6,' HAS NO REACHES; EVERY SEGMENT FROM 1 THROUGH NSS MUST HAVE REACHES')", jseg + 1);
    sfr_stop(IN, IOUT, {}, "SEGMENT WITHOUT REACHES");
  }
}

// Unsaturated properties interpolated along segments with ICALC 1 or 2, and their checks.
void unsaturated_along_segments(int IN, int IOUT) {
  const bool transient = gb::ITRANSIENT == 1;
  int l = 0;
  for (int nseg = 1; nseg <= sn::NSS; ++nseg) {
    const int icalc = sn::SEGFLAGS(1, nseg);
    const int nreach = sn::SEGFLAGS(4, nseg);
    if (icalc != 1 && icalc != 2) {
      // l is the running reach number over the whole network. It must step over the reaches of a
      // skipped segment, or the next segment would write to the wrong reaches.
      l += nreach;
      continue;
    }
    const float seglen = sn::SEGDATA(1, nseg);
    float gsat = 0.0f, gini = 0.0f, geps = 0.0f, gvk = 0.0f;
    const bool interp = sn::ISFROPT == 4 || sn::ISFROPT == 5;
    if (interp) {
      // The slope is the value at the start of the segment less the value at its end, per unit
      // length, and is subtracted below. Falling from 0.40 to 0.30 over a length of 100 gives
      // 0.001.
      gsat = (sn::SEGDATA(18, nseg) - sn::SEGDATA(22, nseg)) / seglen;
      gini = (sn::SEGDATA(19, nseg) - sn::SEGDATA(23, nseg)) / seglen;
      geps = (sn::SEGDATA(20, nseg) - sn::SEGDATA(24, nseg)) / seglen;
      if (sn::ISFROPT == 5) gvk = (sn::SEGDATA(21, nseg) - sn::SEGDATA(25, nseg)) / seglen;
    }
    float s = 0.0f;
    for (int ir = 1; ir <= nreach; ++ir) {
      ++l;
      const float rlen = sn::REACHDATA(1, l);
      // Properties are taken at the reach midpoint, s being the length of the reaches before it.
      // With a slope of 0.001 from 0.40 and reaches 40 long, the first midpoint is 20 and gives
      // 0.38, the second is 60 and gives 0.34.
      const float d = s + 0.5f * rlen;
      if (interp) {
        sn::UZTHSAT(l) = sn::SEGDATA(18, nseg) - gsat * d;
        sn::UZTHINI(l) = sn::SEGDATA(19, nseg) - gini * d;
        sn::UZEPS(l) = sn::SEGDATA(20, nseg) - geps * d;
        if (sn::ISFROPT == 5) sn::REACHUZVK(l) = sn::SEGDATA(21, nseg) - gvk * d;
        // Cleared first because set_residual leaves the value alone when no specific yield is
        // found.
        sn::UZTHRES(l) = 0.0;
        set_residual(l, transient);
      }
      // From here on the checks also cover ISFROPT 2 and 3, whose values came with the reach
      // records. A saturated content that does not exceed the residual leaves no drainable water
      // content, so the run stops.
      if (sn::UZTHRES(l) >= sn::UZTHSAT(l)) {
        plat::wfmt(IOUT, "(1X,'RESIDUAL WATER CONTENT IS EQUAL OR GREATER THAN ','SATURATED WATER CONTENT. CHECK INPUT DATA FOR SPECIFIC',"
                         "' YIELD AND SATURATED WATER CONTENT')");
        sfr_stop(IN, IOUT, {}, "RESIDUAL WATER CONTENT NOT BELOW SATURATED WATER CONTENT");
      }
      if (sn::UZTHINI(l) > sn::UZTHSAT(l)) {
        plat::wfmt(IOUT, "(1X,'INITIAL WATER CONTENT IS GREATER THAN SATURATED ','WATER CONTENT. CHECK INPUT DATA')");
        sfr_stop(IN, IOUT, {}, "INITIAL WATER CONTENT ABOVE SATURATED WATER CONTENT");
      }
      if (interp && (sn::UZEPS(l) < 1.0 || (sn::ISFROPT == 5 && !(sn::REACHUZVK(l) > 0.0f))))
        sfr_stop(IN, IOUT,
                 {plat::sfmt("(1X,'***ERROR***  BROOKS-COREY EPSILON BELOW 1 OR VERTICAL CONDUCTIVITY NOT ABOVE ZERO ',"
                             "'FOR STREAM SEGMENT',I8,' REACH',I8)",
                             nseg, ir)},
                 "UNSATURATED-ZONE PROPERTY OUT OF RANGE");
      // An initial content that is too low is corrected, whereas one that is too high stops the
      // run above. Since the residual is already below saturation, the raised value also stays
      // within range.
      if (sn::UZTHRES(l) > sn::UZTHINI(l)) {
        plat::wfmt(IOUT, "(1X,'INITIAL WATER CONTENT IS LESS THAN RESIDUAL ','WATER CONTENT FOR STREAM SEGMENT: ',I5,' REACH: ',I5,"
                         "' INITIAL WATER CONTENT RESET TO RESIDUAL OF ',0PE12.5)",
                   nseg, ir, static_cast<float>(sn::UZTHRES(l)));
        sn::UZTHINI(l) = sn::UZTHRES(l);
      }
      s += rlen;
    }
  }
}

// Warnings for reaches in no-flow and fixed-head cells.
void cell_status_pass(int IOUT) {
  int nzero = 0;
  for (int l = 1; l <= sn::NSTRM; ++l) {
    const int k = sn::REACHCELL(1, l), i = sn::REACHCELL(2, l), j = sn::REACHCELL(3, l);
    const int iseg = sn::REACHCELL(4, l), ireach = sn::REACHCELL(5, l);
    const int ib = gb::IBOUND(j, i, k);
    if (ib == 0) {
      // Only the first such reach is described in full; the others are counted, and one summary
      // follows the loop. Fixed-head cells, in contrast, get a message per reach.
      if (++nzero == 1)
        plat::wfmt(IOUT, "(/1X,'*** WARNING *** FIRST OCCURRENCE WHERE A ','STREAM REACH IS ASSIGNED TO AN INACTIVE CELL IS SEGMENT',"
                         "I5,' REACH NO.',I5,/1X,' IBOUND ARRAY VALUE IS',I5,' AT LAYER',I5,'; ROW',I5,'; COLUMN',I5,'.')",
                   iseg, ireach, 0, k, i, j);
    } else if (ib < 0) {
      plat::wfmt(IOUT, "(/1X,'*** WARNING *** STREAM SEGMENT',I5,' REACH NO.',I5,' IS CONNECTED TO A CONSTANT HEAD CELL.',"
                       "/1X,'IBOUND ARRAY VALUE IS',I5,' AT ','LAYER',I5,'; ROW',I5,'; COLUMN',I5,'.',"
                       "/1X,'NO STREAM LEAKAGE WILL BE ALLOWED-- SUGGEST ','REMOVING STREAM REACH FROM CELL OR CHANGE CELL ',"
                       "'TO VARIABLE HEAD.',/)",
                 iseg, ireach, ib, k, i, j);
    }
  }
  if (nzero == 1)
    plat::wfmt(IOUT, "(/1X,'*** WARNING *** ONLY 1 STREAM REACH WAS ','ASSIGNED TO A CELL WHERE THE IBOUND ARRAY WAS ZERO.',"
                     "/1X,'PROGRAM SEARCHES FOR UPPERMOST ACTIVE CELL IN VERTICAL',' COLUMN,IF ALL CELLS ARE INACTIVE, STREAM LEAKAGE WILL',"
                     "' NOT BE ALLOWED. ',/)");
  else if (nzero > 1)
    plat::wfmt(IOUT, "(/1X,'*** WARNING *** A TOTAL OF',I6,'STREAM REACHES ','WERE ASSIGNED TO CELLS WHERE THE IBOUND ARRAY WAS ZERO.',"
                     "/1X,'PROGRAM SEARCHES FOR UPPERMOST ACTIVE CELL IN',' VERTICAL COLUMN FOR ALL OCCURRENCES.',"
                     "/1X,'IF ALL CELLS IN A VERTICAL COLUMN ARE INACTIVE,',' STREAM LEAKAGE WILL NOT BE ALLOWED FOR ASSOCIATED',"
                     "' STREAM REACH. ',/)",
               nzero);
}

}  // namespace

// Sets up the package from its input unit. The state is reset first, so nothing from an earlier
// set-up survives. Corrections to the counts must be finished before the arrays they size are
// allocated, and the records must be read in file order. The flow-package arguments matter as
// flags here: they decide which ISFROPT values are accepted and where vertical conductivity comes
// from.
void GWF2SFR7AR(int IN, int IBCF, int ILPF, int IHUF, int IGWT, int NSOL, int IOUTS, int IUPW, int IUZF, int IGRID) {
  const int IOUT = gb::ILISTUNIT;
  plat::wfmt(IOUT, "(1X,/1X,'SFR7 -- STREAMFLOW ROUTING PACKAGE, ',A,/,9X,'INPUT READ FROM UNIT',I4)", kVersion, IN);
  reset_sfr_stream_network();
  const int nparseg = read_item1(IN, IBCF, IOUT);
  echo_item1(IOUT, nparseg);
  if (sn::NSFRPAR > 0 && nparseg <= 0) {
    plat::wfmt(IOUT, "(//1X,'NO STREAM SEGMENTS DEFINED BY PARAMETERS--','NSFRPAR GT ZERO AND NPARSEG LE ZERO',//,"
                     "1X,'SFR PACKAGE BEING TURNED OFF',///)");
    // Clearing the unit number marks the package as off, and the zero counts make loops over
    // segments or reaches run no times. The return comes before the remaining input is read, so
    // the later arrays are not allocated on this path.
    karstel_unit_table::IUNIT(karstel_unit_table::slot_number(karstel_unit_table::Slot::SFR)) = 0;
    sn::NSS = 0;
    sn::NSTRM = 0;
    return;
  }
  if (sn::IUNSATZ == 1) {
    check_signed_code(IN, sn::NTRAILWAVE, "NTRAILWAVE");
    if (sn::NTRAILWAVE < 0) {
      plat::wfmt(IOUT, "(//1X,'NUMBER OF TRAILING WAVES IS LESS THAN ZERO','--SETTING VALUE TO A POSITIVE VALUE',///)");
      sn::NTRAILWAVE = -sn::NTRAILWAVE;
    }
    // Zero trailing waves switches unsaturated flow off instead of stopping the run. The test must
    // come before the size check below, which requires positive factors.
    if (sn::NTRAILWAVE == 0) {
      plat::wfmt(IOUT, "(//1X,'VERTICAL FLOW THROUGH UNSATURATED ZONE IS ','ACTIVE AND NUMBER OF TRAILING WAVES IS ZERO-- ',"
                       "' RESETTING UNSATURATED FLOW TO BE INACTIVE ',///)");
      sn::IUNSATZ = 0;
    }
  }
  if (sn::DLEAK <= 0.0f) {
    sn::DLEAK = 0.0001f;
    plat::wfmt(IOUT, "(//1X,'*** WARNING ***   DLEAK IS LESS THAN OR EQUAL',' TO ZERO --- DLEAK ASSIGNED A VALUE OF 0.0001',///)");
  }
  if (sn::IUNSATZ == 1) {
    if (sn::NUZCELL <= 0 || sn::NSFRSETS <= 0)
      sfr_stop(IN, IOUT, {" NUMBER OF UNSATURATED-ZONE CELLS AND OF WAVE SETS MUST BE GREATER THAN ZERO"},
               "NUZCELL AND NSFRSETS MUST BE GREATER THAN ZERO");
    if (!product_within({sn::NUZCELL, sn::NTRAILWAVE, sn::NSFRSETS, sn::NSTRM}, kMaxWaveEntries))
      sfr_stop(IN, IOUT, {" NUMBER OF UNSATURATED-ZONE WAVES (NTRAILWAVE*NUZCELL*NSFRSETS*NSTRM) IS TOO LARGE"},
               "UNSATURATED-ZONE WAVE ARRAYS TOO LARGE");
    sn::NUZREACH = sn::NSTRM;
    // The int product cannot overflow: the same factors times NSTRM, which is at least 1, have
    // just passed the limit. For example, 10 cells, 10 trailing waves and 20 sets make 2000 waves
    // per reach.
    sn::NUZWAVE = sn::NUZCELL * sn::NTRAILWAVE * sn::NSFRSETS;
    sn::NUZPROFILE = 21;
  } else {
    // Every dimension falls back to 1, so arrays sized by them are still allocated, with a single
    // entry, when unsaturated flow is off.
    sn::NUZREACH = sn::NUZWAVE = sn::NUZPROFILE = sn::NUZCELL = sn::NTRAILWAVE = sn::NSFRSETS = 1;
  }
  // With unsaturated flow switched off the reach records of ISFROPT 2 and 3 still carry their
  // unsaturated values; the arrays are sized by the reaches so that they are kept.
  const int nuz = sn::IUNSATZ == 1 || sn::ISFROPT >= 2 ? std::max(sn::NSTRM, 1) : 1;
  allocate_for_file(IN, "SFR UNSATURATED-ZONE ARRAYS", [&] {
    sn::UZTHSAT.allocate(1, nuz, 0.0);
    sn::UZTHRES.allocate(1, nuz, 0.0);
    sn::UZTHINI.allocate(1, nuz, 0.0);
    sn::UZEPS.allocate(1, nuz, 0.0);
    sn::REACHUZVK.allocate(1, nuz, 0.0f);
    const int nsol = std::max(NSOL, 1);
    // Concentrations take a column per segment only when transport is active; otherwise one column
    // is enough.
    const int ncolc = IGWT > 0 ? sn::NSEGCOL : 1;
    sn::SEGCINFLOW.allocate(1, ncolc, 1, nsol, 0.0f);
    sn::SEGCRUNOFF.allocate(1, ncolc, 1, nsol, 0.0f);
    sn::SEGCPRECIP.allocate(1, ncolc, 1, nsol, 0.0f);
    sn::UZBUDGET.allocate(1, 10, 0.0f);
  });
  // Needs the unsaturated arrays allocated just above, because the reach records of ISFROPT 2 and
  // 3 are stored in them.
  read_reaches(IN, IOUT);

  // Without parameters the segment data of the first stress period are read during set-up. That
  // has to happen before unsaturated_along_segments, which uses the ICALC codes and the end values
  // of each segment.
  if (sn::NSFRPAR == 0) {
    {
      plat::ListReader rd(IN);
      rd >> sn::NSEGPER >> sn::ISEGLIST >> sn::ISFRPRINT;
      sfr_check_read(rd, IN, IOUT, "ITEM 5 OF THE FIRST STRESS PERIOD");
    }
    sn::NPARPER = 0;
    SGWF2SFR7SEGIN(sn::NSS, 1, IN, IGWT, IUZF, sn::SEGDEFCOUNT, sn::NSS, 1, 1, NSOL);
    SGWF2SFR7LINKCHK(IN, karstel_unit_table::unit(karstel_unit_table::Slot::LAK));
  }
  if (sn::IUNSATZ == 1) unsaturated_along_segments(IN, IOUT);
  cell_status_pass(IOUT);

  if (sn::NSFRPAR > 0) {
    // Parameter definitions pass this one-element array where the first-period call passes
    // SEGDEFCOUNT, so the counts of the segments in use are not handed over for them.
    plat::Array1<int> nodefs(1, 1, 0);
    // Parameter columns begin right after the segments in use: with 10 segments the first is
    // column 11.
    int lstsum = sn::NSS + 1;
    for (int ip = 1; ip <= sn::NSFRPAR; ++ip) {
      int lstbeg = lstsum, iploc = 0, numinst = 0;
      UPARLSTRP(lstsum, sn::NSEGCOL, IN, IOUT, iploc, "SFR", "SFR", 1, numinst);
      int nlst = lstsum - lstbeg;
      // UPARLSTRP moves lstsum over all instances together, so the span is divided to get the size
      // of one. Six columns from 11 on with three instances give 2 each, starting at 11, 13 and
      // 15.
      if (numinst > 1) nlst /= numinst;
      const int npass = std::max(numinst, 1);
      for (int inst = 1; inst <= npass; ++inst) {
        // An instance name is read only for a parameter that has instances. One without them still
        // makes a single pass, as npass is at least 1.
        if (numinst > 0) UINSRP(inst, IN, IOUT, iploc, 1);
        SGWF2SFR7SEGIN(nlst, lstbeg, IN, IGWT, IUZF, nodefs, sn::NSS, 0, 1, NSOL);
        SGWF2SFR7SEGLIST(nlst, lstbeg, IGWT, 1, NSOL, IOUTS);
        lstbeg += nlst;
      }
    }
  }
  plat::wfmt(IOUT, "(//)");

  // NUZCELL and NUZREACH are final by now, and both are 1 when unsaturated flow is off. The wave
  // counts start at 1.
  sn::UZNWAVE.allocate(1, sn::NUZCELL, 1, sn::NUZREACH, 1);
  if (sn::IUNSATZ == 1) sfr_uz_allocate();
  {
    const int nstrm1 = std::max(sn::NSTRM, 1), nss1 = std::max(sn::NSS, 1);
    allocate_for_file(IN, "SFR REACH RESULT ARRAYS", [&] {
      sn::SEGQOUT.allocate(1, nss1, 0.0f);
      sn::SEGQDIV.allocate(1, nss1, 0.0f);
      sn::DIVSTART.allocate(1, nss1 + 1, 1);
      sn::DIVLIST.allocate(1, nss1, 0);
      sn::TRIBSTART.allocate(1, nss1 + 1, 1);
      sn::TRIBLIST.allocate(1, nss1, 0);
      sn::RCHSUM.allocate(1, 5, 1, nstrm1, 0.0f);
      sn::RCHLKAV.allocate(1, nstrm1, 0.0);
      sn::RCHUZRHS.allocate(1, nstrm1, 0.0);
      sn::RCHHEAD0.allocate(1, nstrm1, 0.0);
      sn::RTSTAGE.allocate(1, nstrm1, 1, sn::NROUTESTEP, 0.0);
      sn::RTWIDTH.allocate(1, nstrm1, 1, sn::NROUTESTEP, 0.0f);
      sn::RTWPER.allocate(1, nstrm1, 1, sn::NROUTESTEP, 0.0f);
    });
  }
  // ISFROPT 3 and 5 must not come here, since the call would overwrite the vertical conductivities
  // given in the stream input.
  if ((sn::ISFROPT == 2 || sn::ISFROPT == 4) && sn::IUNSATZ == 1 && sn::NSTRM > 0 && (ILPF > 0 || IHUF > 0 || IUPW > 0))
    SGWF2SFR7REACHVK(ILPF, IHUF, IUPW);
  SGWF2SFR7SAVEPTR(IGRID);
}

// Compares the bed bottom of one reach with the bottom of its cell and returns 1 when the bed lies
// lower. The caller passes the reaches in order and hands back the accumulated error flag, because
// both the table heading and the final stop depend on it.
int SGWF2SFR7ALTCHK(int LAYER_FLAG, int IREACH, int ERROR_FLAG, int IOUT) {
  const int k = sn::REACHCELL(1, IREACH), i = sn::REACHCELL(2, IREACH), j = sn::REACHCELL(3, IREACH);
  const int iseg = sn::REACHCELL(4, IREACH), ireach = sn::REACHCELL(5, IREACH);
  int result = 0;
  // Cells with a layer flag below 1, and cells that are inactive or have a fixed head, are not
  // compared and count as passing.
  if (LAYER_FLAG >= 1 && gb::IBOUND(j, i, k) >= 1) {
    const float bed = sn::REACHDATA(4, IREACH);
    const float bottom = gb::BOTELEV(j, i, gb::LBOTIDX(k));
    // A bed exactly at the cell bottom passes. A bed at 9.5 over a bottom at 10.0 gives -0.5 and
    // fails. The tolerance is far smaller than the spacing of float values at ordinary elevations,
    // so in practice a bed lower by one representable step is reported too.
    if (bed - bottom < -1.0e-12f) {
      // The flag is still zero only at the first failure, so the heading is written once.
      if (ERROR_FLAG == 0)
        plat::wfmt(IOUT, "(/,1X,'REACHES WITH ALTITUDE ERRORS:',/,'   LAY    ROW    COL    SEG  REACH      ','STR.ELEV.      CELL-BOT.')");
      plat::wfmt(IOUT, "(5I7,2F15.7)", k, i, j, iseg, ireach, bed, bottom);
      result = 1;
    }
  }
  // The stop comes after the last reach whenever any reach failed, even a last reach that is
  // passed over.
  if (IREACH == sn::NSTRM && (ERROR_FLAG == 1 || result == 1)) {
    plat::wfmt(IOUT, "(1X,'MODEL STOPPING DUE TO REACH ALTITUDE ERROR')");
    USTOPMSG(" ");
  }
  return result;
}

// Fills the vertical conductivity beneath each reach from the flow package in use, tried in the
// order LPF, UPW, HUF. The property arrays of that package must already be filled.
void SGWF2SFR7REACHVK(int ILPF, int IHUF, int IUPW) {
  const int IOUT = gb::ILISTUNIT;
  for (int l = 1; l <= sn::NSTRM; ++l) {
    const int k = sn::REACHCELL(1, l), i = sn::REACHCELL(2, l), j = sn::REACHCELL(3, l);
    // Reaches over inactive or fixed-head cells keep the value they had, which is the zero from
    // the allocation unless something else set it.
    if (gb::IBOUND(j, i, k) < 1) continue;
    // Vertical conductivity, or horizontal conductivity over the anisotropy ratio; a ratio of
    // 0 leaves the reach without conductivity rather than dividing by it.
    auto vertical = [&](const plat::Array1<int>& layvka, const plat::Array3<float>& hk, const plat::Array3<float>& vka) {
      if (layvka(k) == 0) return vka(j, i, k);
      // With a horizontal conductivity of 10 and a ratio of 5 the result is 2.
      return vka(j, i, k) > 0.0f ? hk(j, i, k) / vka(j, i, k) : 0.0f;
    };
    if (ILPF > 0) {
      namespace lp = lpf_property_block;
      sn::REACHUZVK(l) = vertical(lp::LAYVKA, lp::HK, lp::VKA);
      // An LPF layer type below 1 stops the run here. Only reaches in active cells are tested, so
      // such a layer is accepted if no active reach lies in it.
      if (lp::LAYTYP(k) < 1) {
        plat::write_line(IOUT, "PROGRAM TERMINATED-LAYTYP MUST BE GREATER THAN ZERO WHEN ISFROPT IS 2 OR 4.");
        USTOPMSG(" ");
      }
    } else if (IUPW > 0) {
      namespace up = upw_property_block;
      sn::REACHUZVK(l) = vertical(up::LAYVKA, up::HK, up::VKA);
    } else if (IHUF > 0) {
      // The cell's own effective vertical conductivity, from all its hydrogeologic units.
      namespace hu = huf_unit_properties;
      // The allocation test comes first because the upper bound is meaningful only for an
      // allocated array. A layer beyond that bound leaves the reach's value unchanged.
      if (hu::HUFVK.allocated() && k <= hu::HUFVK.ubound(3)) sn::REACHUZVK(l) = hu::HUFVK(j, i, k);
    }
  }
}

void SGWF2SFR7SAVEPTR(int) {}
void SGWF2SFR7SETPTR(int) {}

// Releases the grid's stream storage: every scalar and array of the network returns to its state
// before the set-up; the tabular-inflow file count and row limit, shared by all grids, stay.
void GWF2SFR7FREE(int IGRID) {
  SGWF2SFR7SETPTR(IGRID);
  // The copies must be taken before the reset and written back after it, or the two shared values
  // would be lost with the rest.
  const int ntabfil = sn::NTABFIL, ntabrowmax = sn::NTABROWMAX;
  reset_sfr_stream_network();
  sn::NTABFIL = ntabfil;
  sn::NTABROWMAX = ntabrowmax;
}
