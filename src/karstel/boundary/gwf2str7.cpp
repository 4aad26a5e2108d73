// Stream package. Reaches lie in list order, segment after segment, each segment's reaches in
// order. A segment's first reach takes its specified inflow, the water its diversion took from the
// source segment, or the outflows of its tributaries; later reaches take the outflow of the reach
// before. Leakage is C (Hs - h) into a cell whose head h stands above the streambed bottom B, and
// C (Hs - B) below it, never more than the reach's inflow.
#include "karstel/boundary/gwf2str7.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "karstel/boundary/boundary_frame.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/parameters.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"
#include "platform/listio.h"

namespace gb = karstel_grid_block;
namespace bl = karstel_boundary_lists;
using bl::strnet;

namespace {

// Labels the exchange between stream and aquifer, in the saved records and in the budget table.
const plat::Chr<16> TERM("  STREAM LEAKAGE");
// Labels the separate record of the flow leaving each reach downstream.
const plat::Chr<16> FLOWOUT("STREAM FLOW OUT ");
const char* LABEL =
    "                          NUMBER   NUMBER                   STAGE   CONDUCTANCE      ELEVATION      ELEVATION";
const char* ROWFMT = "(2X,I6,2I7,2I9,7X,G11.4,G12.4,G11.4,4X,2G13.4,20G16.4)";

// The reach's values of row l and its cell.
inline float& val(int v, int l) { return strnet.REACHVAL(v, l); }
// Columns of cell are 1 layer, 2 row, 3 column, 4 segment and 5 reach. Those of val are 1
// specified inflow, 2 stage, 3 conductance, 4 streambed bottom, 5 streambed top, 6 width, 7 slope,
// 8 roughness, 9 outflow, 10 inflow and 11 leakage; auxiliary values start at 12.
inline int cell(int v, int l) { return strnet.REACHCELL(v, l); }

void list_row(int IOUT, int l, bool aux) {
  plat::FmtWriter w(IOUT, ROWFMT);
  w << cell(1, l) << cell(2, l) << cell(3, l) << cell(4, l) << cell(5, l) << val(1, l) << val(2, l) << val(3, l)
    << val(4, l) << val(5, l);
  if (aux)
    for (int a = 0; a < std::min(strnet.NAUX, bl::MXAUXNAMES); ++a) w << val(12 + a, l);
}

// Does not return, so callers may rely on the condition they tested in the code that follows.
[[noreturn]] void bad_reach(int IOUT, int l, const char* problem) {
  plat::wfmt(IOUT, "(1X,/1X,'STREAM REACH ',I6,' (SEGMENT ',I6,', REACH ',I6,'): ',A,' -- STOP EXECUTION (GWF2STR7RP)')", l,
             cell(4, l), cell(5, l), problem);
  USTOPMSG(" ");
}

// Reads nlist reach rows into rows first.. (listed when IPRINT is 0).
void read_reaches(int nlist, int first, int IN, int IOUT, int IPRINT) {
  if (IPRINT == 0) {
    plat::wfmt(IOUT,
               "(/,4X,'LAYER   ROW    COL    SEGMENT   REACH   STREAMFLOW',6X,'STREAM    STREAMBED     STREAMBED BOT  "
               "STREAMBED TOP')");
    UPRINTLISTHDR(IOUT, LABEL, array_view(std::as_const(strnet.REACHAUXNAME)), bl::MXAUXNAMES, strnet.NAUX);
  }
  for (int l = first; l < first + nlist; ++l) {
    std::string line;
    URDLINE(IN, line, 300, "A STREAM REACH");
    int c[5] = {0, 0, 0, 0, 0};
    float v[5] = {0, 0, 0, 0, 0};
    // The five integers and five reals fill columns 1 to 80: 25 + 15 + 40.
    plat::FmtReader rd(line, "(5I5,F15.0,4F10.0)", 0);
    rd.items(c, 5);
    rd.items(v, 5);
    if (rd.iostat() > 0) stop_input_value(IN, "CANNOT READ A STREAM REACH IN ITS FIXED COLUMNS");
    for (int n = 0; n < 5; ++n) {
      strnet.REACHCELL(n + 1, l) = c[n];
      val(n + 1, l) = v[n];
    }
    // Auxiliary values are free-format words that begin just after the fixed columns.
    int icol = 81, istart = 0, istop = 0, nn = 0;
    float r = 0.0f;
    for (int a = 0; a < strnet.NAUX; ++a) {
      UPARSEWORD(line, icol, istart, istop, 3, nn, r, IOUT, IN);
      val(12 + a, l) = r;
    }
    // The row is listed before its numbers are checked, so a reach that stops the run can be seen
    // in the listing.
    if (IPRINT == 0) list_row(IOUT, l, true);
    if (c[0] < 1 || c[0] > gb::NLAY) {
      plat::wlist(IOUT, " Layer number in list is outside of the grid");
      USTOPMSG(" ");
    }
    if (c[1] < 1 || c[1] > gb::NROW) {
      plat::wlist(IOUT, " Row number in list is outside of the grid");
      USTOPMSG(" ");
    }
    if (c[2] < 1 || c[2] > gb::NCOL) {
      plat::wlist(IOUT, " Column number in list is outside of the grid");
      USTOPMSG(" ");
    }
    // The segment number indexes the segment tables, so it must lie within their size before
    // build_lookups and routing_pass use it.
    if (c[3] < 1 || c[3] > strnet.NSTRSEG) bad_reach(IOUT, l, "SEGMENT NUMBER OUTSIDE 1 TO THE NUMBER OF SEGMENTS");
    if (c[4] < 1) bad_reach(IOUT, l, "REACH NUMBER BELOW 1");
  }
}

// The order the routing relies on: segments in increasing order, each segment's reaches together,
// numbered 1, 2, ... in list order.
void check_reach_order(int IOUT) {
  // Segments may be absent: the pairs (1,1), (1,2), (3,1) pass, whereas (1,1), (1,3) stop the run.
  // Because segment numbers cannot fall, a segment cannot resume after another has begun.
  for (int l = 1; l <= strnet.NSTRACT; ++l) {
    const int seg = cell(4, l), rch = cell(5, l);
    if (l == 1 || seg != cell(4, l - 1)) {
      if (l > 1 && seg < cell(4, l - 1)) bad_reach(IOUT, l, "SEGMENTS MUST FOLLOW ONE ANOTHER IN INCREASING ORDER");
      if (rch != 1) bad_reach(IOUT, l, "THE FIRST REACH OF A SEGMENT MUST BE REACH 1");
    } else if (rch != cell(5, l - 1) + 1) {
      bad_reach(IOUT, l, "REACHES OF A SEGMENT MUST FOLLOW ONE ANOTHER IN ORDER");
    }
  }
}

// The routing look-ups: each segment's first row and, per source, its diversion segments.
void build_lookups() {
  const int ns = strnet.NSTRSEG;
  // A 0 that remains marks a segment without reaches in this period; routing_pass lets such a
  // diversion take nothing.
  strnet.SEGFIRSTROW.fill(0);
  for (int l = strnet.NSTRACT; l >= 1; --l)
    if (cell(5, l) == 1) strnet.SEGFIRSTROW(cell(4, l)) = l;
  strnet.DIVSTART.fill(0);
  // The count for source p is kept at p + 1, so the running sum below turns counts into starting
  // positions. DIVSTART has one element more than there are segments for this reason.
  for (int d = 1; d <= ns; ++d)
    if (strnet.SEGDIVSRC(d) > 0) ++strnet.DIVSTART(strnet.SEGDIVSRC(d) + 1);
  strnet.DIVSTART(1) = 1;
  // The diversions of p end up at positions DIVSTART(p) to DIVSTART(p + 1) - 1. With four
  // segments, of which 2 and 4 divert from 1, DIVSTART becomes 1, 3, 3, 3, 3 and DIVLIST starts 2,
  // 4.
  for (int p = 1; p <= ns; ++p) strnet.DIVSTART(p + 1) += strnet.DIVSTART(p);
  // The filling positions advance in a copy, which leaves DIVSTART intact for routing.
  std::vector<int> next(static_cast<std::size_t>(ns) + 1, 0);
  for (int p = 1; p <= ns; ++p) next[static_cast<std::size_t>(p)] = strnet.DIVSTART(p);
  // Going through the segments in increasing order makes lower-numbered diversions from a source
  // take their water first.
  for (int d = 1; d <= ns; ++d) {
    const int p = strnet.SEGDIVSRC(d);
    if (p > 0) strnet.DIVLIST(next[static_cast<std::size_t>(p)]++) = d;
  }
}

// Leakage of the reach just routed, for the formulation and the budget.
struct Leak {
  // Row of the reach in the active list, the second index of val and cell.
  int l;
  float qin, q, stage;  // inflow, leakage, stage the leakage used
  // When false, q is a fixed rate: the head is at or below the streambed bottom, the inflow limits
  // the leakage, or the cell is not active.
  bool headdep;         // the leakage follows the cell's head
};

// Carries the water once down the list, storing each reach's stage, inflow, leakage and outflow
// and handing the result to on_reach. The formulation, the budget and str_route share this pass,
// so they apply one set of rules. The order set by check_reach_order matters: a segment's outflow
// is settled when the next segment begins, so a tributary or source must be listed earlier to
// count with this pass's flow.
template <class OnReach>
void routing_pass(OnReach on_reach) {
  // The shortage marks describe a single pass, so they are cleared before any diversion is served.
  for (int s = 1; s <= strnet.NSTRSEG; ++s) strnet.SEGSHORT(s) = 0;
  for (int l = 1; l <= strnet.NSTRACT; ++l) {
    const int seg = cell(4, l), rch = cell(5, l);
    const float c = val(3, l), bot = val(4, l), top = val(5, l);
    float qin = 0.0f;
    int upstream = 0;
    if (rch <= 1) {
      qin = val(1, l);
      if (l > 1) {
        // Row l - 1 closes the segment above; its diversions take their water in order.
        upstream = cell(4, l - 1);
        // A reference, so the withdrawals below reduce the stored segment outflow directly.
        float& out = strnet.SEGOUTFLOW(upstream);
        out = val(9, l - 1);
        for (int n = strnet.DIVSTART(upstream); n < strnet.DIVSTART(upstream + 1); ++n) {
          const int d = strnet.DIVLIST(n);
          const int m = strnet.SEGFIRSTROW(d);
          // A diversion with no reach in the list has no request to read.
          if (m == 0) continue;
          const float request = val(1, m);
          const float avail = out > 0.0f ? out : 0.0f;
          float taken = request > 0.0f ? request : 0.0f;
          // With an outflow of 10 and requests of 6 and 7, the first diversion takes 6 and the
          // second gets the remaining 4. SEGSHORT then marks the source as unable to meet its
          // demands.
          if (taken > avail) {
            strnet.SEGSHORT(upstream) = 1;
            taken = avail;
          }
          out -= taken;
          // Kept by diversion number until the pass reaches that segment's first reach.
          strnet.SEGDIVTAKEN(d) = taken;
        }
      }
      // A diversion receives what it took from its source.
      if (strnet.SEGDIVSRC(seg) > 0 && qin >= 0.0f) qin = strnet.SEGDIVTAKEN(seg);
      // A negative specified inflow is the signal to add up the tributaries instead. Their
      // outflows are already net of diversions: two tributaries leaving 3 and 4 give an inflow of
      // 7.
      if (qin < 0.0f) {
        qin = 0.0f;
        for (int t = 1; t <= strnet.NSTRTRIB; ++t) {
          const int trib = strnet.SEGTRIB(seg, t);
          // A slot of 0 names no tributary and is passed over.
          if (trib > 0) qin += strnet.SEGOUTFLOW(trib);
        }
      }
    } else {
      // Within a segment the row above is the reach upstream, and it has already been routed in
      // this pass.
      qin = val(9, l - 1);
    }
    float stage = val(2, l);
    if (strnet.ISTRSTG > 0) {
      // Manning's formula for a wide rectangular channel, with the mean of the inflow and the
      // reach's last outflow as its discharge (none when that mean is negative).
      float flow = val(8, l) * 0.5f * (qin + val(9, l));
      // The variable already includes the roughness from column 8. A negative base raised to the
      // power 0.6 would be undefined, hence the floor at 0.
      if (flow < 0.0f) flow = 0.0f;
      // With roughness 0.03, inflow 12 and last outflow 8, flow is 0.3. A constant of 1, width 10
      // and slope 0.0001 divide it by 0.1, and 3 to the power 0.6 gives a depth of about 1.93. The
      // constant, width and slope must be above 0, which GWF2STR7AR and GWF2STR7RP enforce.
      const float depth = std::pow(flow / (strnet.STRCMAN * val(6, l) * std::sqrt(val(7, l))), 0.6f);
      stage = top + depth;
      // Stored so that the budget table can print the stage that was computed.
      val(2, l) = stage;
    }
    float q = 0.0f;
    bool headdep = false;
    const int k = cell(1, l), i = cell(2, l), j = cell(3, l);
    // Over an inactive or fixed-head cell the leakage stays 0 and the whole inflow passes on.
    if (gb::IBOUND(j, i, k) > 0) {
      // A reach without inflow exchanges water as if its surface lay at the streambed top. It can
      // then gain from a higher head, while a loss is cut to the inflow below. The stored stage is
      // not changed.
      if (qin <= 0.0f) stage = top;
      const float h = static_cast<float>(gb::HNEW(j, i, k));
      // At or below the streambed bottom the head no longer matters, so headdep stays false.
      if (h <= bot) {
        q = c * (stage - bot);
      } else {
        q = c * (stage - h);
        headdep = true;
      }
      // A reach cannot lose more than flows in: inflow 5, conductance 10, stage 4 and head 3 would
      // leak 10, and 5 is used. That amount no longer varies with the head, so headdep is
      // withdrawn and the formulation treats it as a fixed rate.
      if (qin < q) {
        q = qin;
        headdep = false;
      }
    }
    // The last reach of the segment above now shows its outflow after diversions. The next pass
    // recomputes it from the reach's own balance first, so the diversions are not subtracted
    // twice.
    if (rch == 1 && upstream > 0) val(9, l - 1) = strnet.SEGOUTFLOW(upstream);
    // Negative leakage is water gained from the aquifer, which makes the outflow larger than the
    // inflow.
    val(9, l) = qin - q;
    val(10, l) = qin;
    val(11, l) = q;
    on_reach(Leak{l, qin, q, stage, headdep});
  }
}

}  // namespace

void SGWF2STR7SAVEPTRS(int IGRID) { boundary_frame::check_grid(IGRID, "STR"); }
void SGWF2STR7SETPTRS(int IGRID) { boundary_frame::check_grid(IGRID, "STR"); }

// Reads the header, sizes the stream tables and stores the parameter definitions. The reaches of a
// period, their channels and the links between segments come later, in GWF2STR7RP.
void GWF2STR7AR(int IN, int IGRID) {
  boundary_frame::check_grid(IGRID, "STR");
  const int IOUT = gb::ILISTUNIT;
  // Drops any earlier network, including its counts and options, before the new header is read.
  strnet = {};
  plat::wfmt(IOUT, "(1X,/1X,'STR -- STREAM PACKAGE, VERSION 7, 5/2/2005 ','INPUT READ FROM UNIT ',I4)", IN);
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int mxps = 0;
  UPARLSTHDR(IN, IOUT, line, strnet.NPAR, mxps);
  {
    int v[5] = {0, 0, 0, 0, 0};
    int cb[2] = {0, 0};
    // The eight fields of 10 fill columns 1 to 80, which is why the option words are looked for
    // from column 81.
    plat::FmtReader rd(line, "(5I10,F10.0,2I10)", 0);
    rd.items(v, 5);
    rd >> strnet.STRCMAN;
    rd.items(cb, 2);
    if (rd.iostat() > 0) stop_input_value(IN, "CANNOT READ THE STREAM HEADER RECORD IN ITS FIXED COLUMNS");
    // A negative maximum becomes 0. If no parameter rows are declared either, the list is empty
    // and GWF2STR7RP reads nothing.
    strnet.MXACTS = std::max(v[0], 0);
    strnet.NSTRSEG = std::max(v[1], 0);
    strnet.NSTRTRIB = v[2];
    strnet.NSTRDIV = v[3];
    strnet.ISTRSTG = v[4];
    strnet.ISTRCBL = cb[0];
    strnet.ISTRCBQ = cb[1];
  }
  plat::wfmt(IOUT, "(1X,'MAXIMUM OF ',I6,' ACTIVE STREAM NODES AT ONE TIME')", strnet.MXACTS);
  plat::wfmt(IOUT, "(1X,'NUMBER OF STREAM SEGMENTS IS ',I6)", strnet.NSTRSEG);
  plat::wfmt(IOUT, "(1X,'NUMBER OF STREAM TRIBUTARIES IS ',I6)", strnet.NSTRTRIB);
  if (strnet.NSTRDIV > 0) plat::wfmt(IOUT, "(1X,'DIVERSIONS FROM STREAMS HAVE BEEN SPECIFIED')");
  if (strnet.ISTRSTG > 0) {
    plat::wfmt(IOUT, "(1X,'STREAM STAGES WILL BE CALCULATED USING A CONSTANT OF ',F10.4)", strnet.STRCMAN);
    // The constant divides the flow in Manning's depth: at 0 or below every computed stage would
    // be infinite or undefined.
    if (!(strnet.STRCMAN > 0.0f)) {
      plat::wfmt(IOUT, "(1X,/1X,A)",
                 "THE CONSTANT OF MANNING'S FORMULA MUST BE ABOVE 0 WHEN STREAM STAGES ARE CALCULATED -- STOP EXECUTION "
                 "(GWF2STR7AR)");
      USTOPMSG(" ");
    }
  }
  if (strnet.ISTRCBL > 0)
    plat::wfmt(IOUT, "(1X,'CELL BUDGETS WILL BE SAVED ON UNITS ',I4,' AND ',I4)", strnet.ISTRCBL, strnet.ISTRCBQ);
  // Rows 1 to MXACTS hold the active reaches of a period; the parameter definitions stay behind
  // them for the whole run.
  strnet.IFIRSTPAR = strnet.MXACTS + 1;
  // The sums and products are formed in 64 bits and checked before they are narrowed. For example,
  // 100000 segments with 50000 tributary slots each would exceed a 32-bit integer.
  const long long rows = static_cast<long long>(strnet.MXACTS) + mxps;
  const long long slots = static_cast<long long>(strnet.NSTRSEG) * std::max(strnet.NSTRTRIB, 0);
  // Reaches lie in cells (several may share one), segments are made of reaches, and the
  // tributary table holds a slot per segment and tributary: each is bounded by the grid.
  check_grid_list_size(IN, rows, "STREAM LIST");
  check_grid_list_size(IN, strnet.NSTRSEG, "STREAM SEGMENT TABLE");
  check_grid_list_size(IN, slots, "STREAM TRIBUTARY TABLE", "SLOTS");
  strnet.MXSTRROW = static_cast<int>(rows);
  // Options: auxiliary names, from column 81.
  strnet.REACHAUXNAME.allocate(1, bl::MXAUXNAMES);
  int icol = 81, istart = 0, istop = 0, n = 0;
  float r = 0.0f;
  for (;;) {
    UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
    const std::string word(UWORD(line, istart, istop));
    // The first word that is not an auxiliary keyword ends the options.
    if (word != "AUXILIARY" && word != "AUX") break;
    UPARSEWORD(line, icol, istart, istop, 1, n, r, IOUT, IN);
    // A name beyond the limit is read past but not stored or counted, so NAUX stays within
    // REACHAUXNAME.
    if (strnet.NAUX < bl::MXAUXNAMES) {
      ++strnet.NAUX;
      strnet.REACHAUXNAME(strnet.NAUX) = UWORD(line, istart, istop);
      plat::wfmt(IOUT, "(1X,'AUXILIARY STREAM VARIABLE: ',A)", strnet.REACHAUXNAME(strnet.NAUX));
    }
  }
  // Eleven fixed values come before the auxiliary ones. The budget subtracts the same 11 to get
  // back the number of auxiliary values.
  strnet.NVALREACH = 11 + strnet.NAUX;
  const int ns = strnet.NSTRSEG;
  allocate_for_file(IN, "THE STREAM ARRAYS", [&] {
    strnet.REACHVAL.allocate(1, strnet.NVALREACH, 1, strnet.MXSTRROW, 0.0f);
    strnet.REACHCELL.allocate(1, 5, 1, strnet.MXSTRROW, 0);
    strnet.SEGTRIB.allocate(1, ns, 1, std::max(strnet.NSTRTRIB, 0), 0);
    strnet.SEGOUTFLOW.allocate(1, ns, 0.0f);
    strnet.SEGDIVSRC.allocate(1, ns, 0);
    strnet.SEGSHORT.allocate(1, ns, 0);
    strnet.SEGDIVTAKEN.allocate(1, ns, 0.0f);
    strnet.SEGFIRSTROW.allocate(1, ns, 0);
    // The extra element closes the range of the last segment's diversions.
    strnet.DIVSTART.allocate(1, ns + 1, 0);
    strnet.DIVLIST.allocate(1, ns, 0);
  });
  plat::wfmt(IOUT, "(1X,//1X,I5,' Stream parameters')", strnet.NPAR);
  int lstsum = strnet.IFIRSTPAR;
  for (int p = 1; p <= strnet.NPAR; ++p) {
    // UPARLSTRP moves lstsum past the rows of the parameter, so its first row is remembered
    // beforehand.
    const int lstbeg = lstsum;
    int ip = 0, numinst = 0;
    UPARLSTRP(lstsum, strnet.MXSTRROW, IN, IOUT, ip, "STR", "STR", 1, numinst);
    const int nlst = lstsum - lstbeg;
    if (numinst == 0) {
      read_reaches(nlst, lstbeg, IN, IOUT, 0);
    } else {
      // The rows are shared equally among the instances: 12 rows in 3 instances start at lstbeg,
      // lstbeg + 4 and lstbeg + 8.
      const int ninlst = nlst / numinst;
      for (int i = 1; i <= numinst; ++i) {
        UINSRP(i, IN, IOUT, ip, 1);
        read_reaches(ninlst, lstbeg + (i - 1) * ninlst, IN, IOUT, 0);
      }
    }
  }
  SGWF2STR7SAVEPTRS(IGRID);
}

// Builds the active reach list of a stress period and the tables that routing_pass follows. The
// records are read in file order: reaches, channels, tributaries, diversion sources.
void GWF2STR7RP(int IN, int IGRID) {
  SGWF2STR7SETPTRS(IGRID);
  if (strnet.MXSTRROW < 1) return;
  const int IOUT = gb::ILISTUNIT;
  int rec[3] = {0, 0, 0};
  boundary_frame::read_count_record(IN, 0, 3, rec, "THE STREAM PERIOD RECORD");
  const int istrcnt = rec[0], echo = rec[1];
  strnet.ISTRPRT = rec[2];
  const char* toomany = "(1X,/1X,'THE NUMBER OF ACTIVE STREAM CELLS (',I6,') IS GREATER THAN MXACTS(',I6,')')";
  if (strnet.NPAR == 0) {
    // Returning here keeps the reaches, channels, segment links and last flows of the period
    // before, and no further records are read.
    if (istrcnt < 0) {
      plat::wfmt(IOUT, "(/,'REUSING STREAM NODES FROM LAST STRESS PERIOD')");
      return;
    }
    strnet.NSTRACT = istrcnt;
    if (strnet.NSTRACT > strnet.MXACTS) {
      plat::wfmt(IOUT, toomany, strnet.NSTRACT, strnet.MXACTS);
      USTOPMSG(" ");
    }
    read_reaches(strnet.NSTRACT, 1, IN, IOUT, echo);
  } else {
    // With parameters the count just read is the number of parameters in use, and the active list
    // is rebuilt from empty.
    strnet.NSTRACT = 0;
    UPARTYPDEACT("STR");
    for (int p = 1; p <= istrcnt; ++p) {
      int ibeg = 0, iend = 0;
      float pv = 0.0f;
      UPARLSTLOC(IN, "STR", IOUT, "STR", ibeg, iend, pv);
      // The reaches of each parameter are appended after those of the parameters before it.
      const int first = strnet.NSTRACT + 1;
      strnet.NSTRACT += iend - ibeg + 1;
      // Checked before copying, because rows above MXACTS hold the definitions that later periods
      // copy again.
      if (strnet.NSTRACT > strnet.MXACTS) {
        plat::wfmt(IOUT, toomany, strnet.NSTRACT, strnet.MXACTS);
        USTOPMSG(" ");
      }
      if (echo == 0 && p == 1)
        plat::wfmt(IOUT,
                   "(/,4X,'LAYER   ROW    COL    SEGMENT   REACH   STREAMFLOW',6X,'STREAM    STREAMBED     STREAMBED "
                   "BOT  STREAMBED TOP',/,27X,'NUMBER   NUMBER                   STAGE   CONDUCTANCE',6X,'ELEVATION      "
                   "ELEVATION',/,3X,110('-'))");
      for (int m = ibeg; m <= iend; ++m) {
        const int l = first + m - ibeg;
        for (int v = 1; v <= 5; ++v) strnet.REACHCELL(v, l) = strnet.REACHCELL(v, m);
        // The definition's values, its auxiliary values included; the conductance times the
        // parameter's value.
        for (int v = 1; v <= strnet.NVALREACH; ++v) val(v, l) = val(v, m);
        // Scaled from the definition row m, which is left unchanged, so factors do not build up
        // over periods. A defined conductance of 4 with a parameter value of 0.5 becomes 2.
        val(3, l) = val(3, m) * pv;
        if (echo == 0) list_row(IOUT, l, false);
      }
    }
  }
  plat::wfmt(IOUT, "(1X,/1X,I6,' STREAM REACHES')", strnet.NSTRACT);
  // With no reaches, no channel, tributary or diversion records are read, and the formulation has
  // nothing to route.
  if (strnet.NSTRACT == 0) return;
  check_reach_order(IOUT);
  if (strnet.ISTRSTG > 0) {
    if (echo == 0)
      plat::wfmt(IOUT,
                 "(/,4X,'LAYER',3X,'ROW',4X,'COL   ',' SEGMENT',3X,'REACH',8X,'STREAM',13X,'STREAM',10X,'ROUGH',/,27X,"
                 "'NUMBER',3X,'NUMBER',8X,'WIDTH',14X,'SLOPE',10X,'COEF.',/,3X,110('-'))");
    // One channel record per active reach, in list order, so the reach list must be complete by
    // now.
    for (int l = 1; l <= strnet.NSTRACT; ++l) {
      std::string line;
      URDLINE(IN, line, KLINE, "THE CHANNEL RECORD OF A STREAM REACH");
      float w = 0.0f, s = 0.0f, rough = 0.0f;
      plat::FmtReader rd(line, "(3F10.0)", 0);
      rd >> w >> s >> rough;
      if (rd.iostat() > 0) stop_input_value(IN, "CANNOT READ A CHANNEL RECORD IN ITS FIELDS OF 10");
      val(6, l) = w;
      val(7, l) = s;
      val(8, l) = rough;
      if (echo == 0)
        plat::wfmt(IOUT, "(2X,I6,2I7,2I9,7X,G12.4,4X,G13.4,4X,G12.4)", cell(1, l), cell(2, l), cell(3, l), cell(4, l),
                   cell(5, l), w, s, rough);
      // The depth of Manning's formula needs a width, slope and roughness above 0.
      if (!(w > 0.0f && s > 0.0f && rough > 0.0f)) bad_reach(IOUT, l, "WIDTH, SLOPE AND ROUGHNESS MUST BE ABOVE 0");
    }
  }
  // Links of the last period are removed here, so a table that is not read below means no
  // tributaries or no diversions.
  strnet.SEGTRIB.fill(0);
  strnet.SEGDIVSRC.fill(0);
  const int ns = strnet.NSTRSEG;
  if (strnet.NSTRTRIB > 0) {
    if (echo == 0)
      plat::wfmt(IOUT, "(/,30X,'MAXIMUM NUMBER OF TRIBUTARY STREAMS IS ',I6,//,21X,'STREAM SEGMENT',15X,"
                       "'TRIBUTARY STREAM SEGMENT NUMBERS')",
                 strnet.NSTRTRIB);
    // Records are expected for every segment up to NSTRSEG, including those without reaches in
    // this period.
    for (int s = 1; s <= ns; ++s) {
      // Ten numbers fit on a record, so 23 tributaries take three records with 10, 10 and 3
      // numbers.
      for (int t0 = 1; t0 <= strnet.NSTRTRIB; t0 += 10) {
        std::string line;
        URDLINE(IN, line, KLINE, "THE TRIBUTARY SEGMENTS OF A SEGMENT");
        const int nline = std::min(10, strnet.NSTRTRIB - t0 + 1);
        int t[10] = {};
        plat::FmtReader rd(line, "(10I5)", 0);
        rd.items(t, nline);
        if (rd.iostat() > 0) stop_input_value(IN, "CANNOT READ TRIBUTARY SEGMENT NUMBERS IN FIELDS OF 5");
        for (int n = 0; n < nline; ++n) strnet.SEGTRIB(s, t0 + n) = t[n];
      }
      if (echo == 0) {
        plat::FmtWriter w(IOUT, "(19X,I6,20X,10I5)");
        w << s;
        for (int t = 1; t <= strnet.NSTRTRIB; ++t) w << strnet.SEGTRIB(s, t);
      }
      for (int t = 1; t <= strnet.NSTRTRIB; ++t) {
        const int trib = strnet.SEGTRIB(s, t);
        // A 0 is an unused slot and passes. Other values index the segment tables during routing.
        if (trib < 0 || trib > ns || trib == s) {
          plat::wfmt(IOUT, "(1X,/1X,'SEGMENT ',I6,' NAMES TRIBUTARY ',I6,', NOT ANOTHER SEGMENT OF 1 TO ',I6,"
                           "' -- STOP EXECUTION (GWF2STR7RP)')",
                     s, trib, ns);
          USTOPMSG(" ");
        }
      }
    }
    // A segment's outflow feeds one segment, once: naming it again would count its water twice.
    std::vector<int> named(static_cast<std::size_t>(ns) + 1, 0);
    for (int s = 1; s <= ns; ++s)
      for (int t = 1; t <= strnet.NSTRTRIB; ++t) {
        const int trib = strnet.SEGTRIB(s, t);
        if (trib == 0 || ++named[static_cast<std::size_t>(trib)] == 1) continue;
        plat::wfmt(IOUT, "(1X,/1X,'SEGMENT ',I6,' NAMES TRIBUTARY ',I6,', WHICH IS NAMED AS A TRIBUTARY ONCE ALREADY',"
                         "' -- STOP EXECUTION (GWF2STR7RP)')",
                   s, trib);
        USTOPMSG(" ");
      }
  }
  if (strnet.NSTRDIV > 0) {
    if (echo == 0) plat::wfmt(IOUT, "(/,10X,'DIVERSION SEGMENT NUMBER',10X,'UPSTREAM SEGMENT NUMBER')");
    // One record per segment; a source of 0 says that the segment is not a diversion.
    for (int s = 1; s <= ns; ++s) {
      std::string line;
      URDLINE(IN, line, KLINE, "THE SOURCE SEGMENT OF A DIVERSION");
      int src = 0;
      plat::FmtReader rd(line, "(I10)", 0);
      rd >> src;
      if (rd.iostat() > 0) stop_input_value(IN, "CANNOT READ A SOURCE SEGMENT IN ITS FIELD OF 10");
      strnet.SEGDIVSRC(s) = src;
      if (echo == 0) plat::wfmt(IOUT, "(19X,I6,27X,I6)", s, src);
      if (src < 0 || src > ns || src == s) {
        plat::wfmt(IOUT, "(1X,/1X,'SEGMENT ',I6,' DIVERTS FROM SEGMENT ',I6,', NOT ANOTHER SEGMENT OF 1 TO ',I6,"
                         "' -- STOP EXECUTION (GWF2STR7RP)')",
                   s, src, ns);
        USTOPMSG(" ");
      }
    }
  }
  // The computed stage averages the inflow with the last outflow, so flows of the old list must
  // not carry over to new reaches in the same rows.
  for (int l = 1; l <= strnet.NSTRACT; ++l) val(9, l) = val(10, l) = val(11, l) = 0.0f;
  // Needs the final reach rows and diversion sources, so it comes last.
  build_lookups();
}

// Updates the stored stages and flows from the current heads without touching the flow equations
// or the budget.
void str_route() {
  routing_pass([](const Leak&) {});
}

// Routes the stream with the current heads and adds each reach's leakage to the equations. Routing
// and heads depend on each other, so the flows are worked out anew at every call.
void GWF2STR7FORMULATE(int IGRID) {
  SGWF2STR7SETPTRS(IGRID);
  if (strnet.NSTRACT <= 0) return;
  routing_pass([](const Leak& r) {
    const int k = cell(1, r.l), i = cell(2, r.l), j = cell(3, r.l);
    // A reach without inflow counts just when it gains water from the cell; otherwise it has
    // nothing to exchange.
    if (gb::IBOUND(j, i, k) <= 0 || !(r.qin > 0.0f || r.q < 0.0f)) return;
    if (r.headdep) {
      const float c = val(3, r.l);
      // With conductance 10, stage 4 and head 3, HCOEF takes -10 and RHSIDE -40, a net inflow of
      // 10. The stage is the one from Leak, since a dry reach uses its streambed top instead of
      // the stored stage.
      gb::HCOEF(j, i, k) -= static_cast<double>(c);
      gb::RHSIDE(j, i, k) -= static_cast<double>(c * r.stage);
    } else {
      // This covers leakage limited by the inflow and leakage to a head at or below the streambed
      // bottom.
      gb::RHSIDE(j, i, k) -= static_cast<double>(r.q);
    }
  });
}

// Routes once more with the solved heads, so the stored flows that are saved and printed below
// agree with the budget totals.
void GWF2STR7BUDGET(int KSTP, int KPER, int IGRID) {
  SGWF2STR7SETPTRS(IGRID);
  const int IOUT = gb::ILISTUNIT;
  // 1 saves the leakage as a grid array, 2 as a list with one entry per reach, and 0 saves none.
  const int ibd = strnet.ISTRCBL > 0 ? gb::ICBCFL : 0;
  const int naux = gb::IAUXSAVE != 0 ? strnet.NVALREACH - 11 : 0;
  // The header announces NSTRACT entries and must come before them. routing_pass calls its
  // function for every row, inactive cells included, so the number written agrees.
  if (ibd == 2)
    UBDSV4(KSTP, KPER, TERM, naux, array_view(std::as_const(strnet.REACHAUXNAME)), strnet.ISTRCBL, gb::NCOL, gb::NROW,
           gb::NLAY, strnet.NSTRACT, IOUT, gb::DELT, gb::PERTIME, gb::TOTIM);
  float ratin = 0.0f, ratout = 0.0f;
  if (strnet.NSTRACT > 0) {
    if (ibd == 1) boundary_frame::clear_buff();
    routing_pass([&](const Leak& r) {
      const int k = cell(1, r.l), i = cell(2, r.l), j = cell(3, r.l);
      // Added rather than assigned, because several reaches may lie in one cell.
      if (ibd == 1) gb::BUFF(j, i, k) += r.q;
      if (r.q >= 0.0f)
        ratin += r.q;
      else
        ratout -= r.q;
      if (ibd == 2)
        UBUDLISTAUX(strnet.ISTRCBL, gb::NCOL, gb::NROW, j, i, k, r.q,
                    ArrayView<const float>(&strnet.REACHVAL(1, r.l), strnet.NVALREACH), strnet.NVALREACH, naux, 12);
    });
    if (ibd == 1)
      UBUDSV(KSTP, KPER, TERM, strnet.ISTRCBL, array_view(std::as_const(gb::BUFF)), gb::NCOL, gb::NROW, gb::NLAY, IOUT);
  }
  // Entered with zeros when there are no reaches, so the term still appears in the budget table.
  karstel_budget_table::enter_budget_term(TERM, ratin, ratout);
  // The outflows go to their own unit and do not depend on whether the leakage was saved. They are
  // read from column 9, after diversions, so the routing above must come first.
  if (gb::ICBCFL != 0 && strnet.ISTRCBQ > 0) {
    boundary_frame::clear_buff();
    for (int l = 1; l <= strnet.NSTRACT; ++l) {
      const int k = cell(1, l), i = cell(2, l), j = cell(3, l);
      // Reaches that share a cell have their outflows summed in the saved array.
      if (gb::IBOUND(j, i, k) > 0) gb::BUFF(j, i, k) += val(9, l);
    }
    UBUDSV(KSTP, KPER, FLOWOUT, strnet.ISTRCBQ, array_view(std::as_const(gb::BUFF)), gb::NCOL, gb::NROW, gb::NLAY, IOUT);
  }
  // A negative ISTRCBL asks for a printed table instead of a saved record, and a positive ISTRPRT
  // suppresses it for the period.
  if (strnet.ISTRCBL < 0 && gb::ICBCFL > 0 && strnet.ISTRPRT <= 0) {
    // The stage column is printed when the stages are computed; otherwise they are just the input
    // values.
    if (strnet.ISTRSTG > 0) {
      plat::wfmt(IOUT,
                 "(/,12X,'LAYER',6X,'ROW',5X,'COLUMN',5X,'STREAM',4X,'REACH',6X,'FLOW INTO',5X,'FLOW INTO',5X,"
                 "'FLOW OUT OF',5X,'HEAD IN',/,42X,'NUMBER',4X,'NUMBER',4X,'STREAM REACH',4X,'AQUIFER',6X,"
                 "'STREAM REACH',5X,'STREAM',//)");
    } else {
      plat::wfmt(IOUT,
                 "(/,12X,'LAYER',6X,'ROW',5X,'COLUMN',5X,'STREAM',4X,'REACH',6X,'FLOW INTO',5X,'FLOW INTO',5X,"
                 "'FLOW OUT OF',/,42X,'NUMBER',4X,'NUMBER',4X,'STREAM REACH',4X,'AQUIFER',6X,'STREAM REACH',//)");
    }
    for (int l = 1; l <= strnet.NSTRACT; ++l) {
      if (strnet.ISTRSTG > 0)
        plat::wfmt(IOUT, "(6X,5I10,4X,G14.7,1X,G14.7,1X,G14.7,2X,F9.2)", cell(1, l), cell(2, l), cell(3, l), cell(4, l),
                   cell(5, l), val(10, l), val(11, l), val(9, l), val(2, l));
      else
        plat::wfmt(IOUT, "(6X,5I10,4X,G14.7,1X,G14.7,1X,G14.7)", cell(1, l), cell(2, l), cell(3, l), cell(4, l), cell(5, l),
                   val(10, l), val(11, l), val(9, l));
    }
  }
}

void GWF2STR7DEALLOC(int IGRID) {
  SGWF2STR7SETPTRS(IGRID);
  strnet = {};
}
