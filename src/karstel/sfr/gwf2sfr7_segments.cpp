// Segment record sets of the streamflow-routing package (one period's segments or parameter
// instances), their listing, and the check of the links between segments.
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "karstel/sfr/sfr_input.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace {

namespace gb = karstel_grid_block;
namespace sn = sfr_stream_network;

// SEGDATA rows of the upstream-end record by ISFROPT and ICALC (first: period 1).
std::vector<int> upstream_rows(int isfropt, int icalc, bool first) {
  // Each list is in the order the values stand on the input line, so reordering one changes which
  // row a value lands in. An empty list means that the combination has no such line.
  switch (isfropt) {
    case 0:
      if (icalc == 0) return {6, 7, 8, 9, 10};
      if (icalc == 1) return {6, 7, 8, 9};
      return {6, 7, 8};
    case 1:
      if (icalc == 0) return {9, 10};
      if (icalc == 1) return {9};
      return {};
    case 2:
    case 3:
      if (icalc == 0) return {9, 10};
      if (icalc == 1 && first) return {9};
      return {};
    case 4:
    case 5: {
      if (icalc == 0) return {6, 7, 8, 9, 10};
      if (icalc >= 3) return {6, 7, 8};
      // After period 1 the end record carries the conductivity alone for ICALC 1 and 2. The other
      // rows are not read again and keep what the column already holds.
      if (!first) return {6};
      std::vector<int> r = icalc == 1 ? std::vector<int>{6, 7, 8, 9} : std::vector<int>{6, 7, 8};
      r.insert(r.end(), {18, 19, 20});
      if (isfropt == 5) r.push_back(21);
      return r;
    }
    default:
      return {};
  }
}

// The downstream value of a row lies a fixed distance on: rows 6 to 10 pair with 11 to 15 (offset
// 5), and rows 18 to 21 with 22 to 25 (offset 4). Rows 16 and 17 belong to the whole channel and
// must not be passed here.
int downstream_row(int r) { return r <= 10 ? r + 5 : r + 4; }

// Declared ahead because read_end_record calls it before its definition.
[[noreturn]] void segment_error(int IN, int IOUT, int nseg, const std::string& what, std::string_view problem);

void read_end_record(int IN, int IOUT, int col, int nseg, const std::vector<int>& rows, bool downstream,
                     const char* what) {
  // No rows means no line in the input. Returning before a reader is set up leaves the next record
  // to its own reader.
  if (rows.empty()) return;
  plat::ListReader rd(IN);
  // ROWS names upstream rows for both ends; the downstream call translates each one, so one list
  // serves two lines of the same layout.
  for (int r : rows) rd >> sn::SEGDATA(downstream ? downstream_row(r) : r, col);
  sfr_check_read(rd, IN, IOUT, what);
  // Row 6 holds the streambed conductivity of the end: below 0 it would reverse the leakage
  // against the head difference, and the flow iteration would fail every day.
  const int hc_row = downstream ? downstream_row(6) : 6;
  // Testing the first entry is enough to know that conductivity was read, since each list
  // containing row 6 starts with it. A new list must keep that order, or the sign check is
  // skipped.
  if (rows.front() == 6 && sn::SEGDATA(hc_row, col) < 0.0f)
    segment_error(IN, IOUT, nseg, "STREAMBED HYDRAULIC CONDUCTIVITY CANNOT BE NEGATIVE",
                  "NEGATIVE STREAMBED HYDRAULIC CONDUCTIVITY");
  // Row 7 holds the streambed thickness of the end: any value reads; the reach values
  // interpolated from it are reset to 1.0 below 1.0e-15, with a warning.
}

// Puts the segment number in front of WHAT for the listing and passes PROBLEM on as the stop
// reason. Callers carry on after a check as if the value were good, so this must not return.
[[noreturn]] void segment_error(int IN, int IOUT, int nseg, const std::string& what, std::string_view problem) {
  sfr_stop(IN, IOUT, {plat::sfmt("(1X,'*** ERROR ***  SEGMENT',I6,': ',A)", nseg, what)}, problem);
}

// Values that the channel relations divide by or take roots of.
void check_channel_values(int IN, int IOUT, int nseg, int col) {
  // Works on the stored column, not on the record just read, so widths, roughness or sections kept
  // from an earlier period are checked again with the new ICALC.
  const int icalc = sn::SEGFLAGS(1, col);
  // Written as not-greater-than rather than less-or-equal so that a NaN is refused too. Both ends
  // are tested, row 9 upstream and row 14 downstream.
  if (icalc == 1 && (!(sn::SEGDATA(9, col) > 0.0f) || !(sn::SEGDATA(14, col) > 0.0f)))
    segment_error(IN, IOUT, nseg, "STREAM WIDTH MUST BE GREATER THAN ZERO WHEN ICALC IS 1", "STREAM WIDTH NOT GREATER THAN ZERO");
  if (icalc == 3 && (!(sn::SEGDATA(9, col) > 0.0f) || sn::SEGDATA(10, col) == 0.0f))
    segment_error(IN, IOUT, nseg, "CDPTH MUST BE GREATER THAN ZERO AND FDPTH NOT ZERO WHEN ICALC IS 3",
                  "CDPTH NOT GREATER THAN ZERO OR FDPTH ZERO");
  if ((icalc == 1 || icalc == 2) && !(sn::SEGDATA(16, col) > 0.0f))
    segment_error(IN, IOUT, nseg, "CHANNEL ROUGHNESS MUST BE GREATER THAN ZERO WHEN ICALC IS 1 OR 2",
                  "CHANNEL ROUGHNESS NOT GREATER THAN ZERO");
  if (icalc == 2) {
    // Rows 1 to 8 are the X values and 9 to 16 the Z values. Equal neighbouring X values pass,
    // which allows a vertical wall: 0, 0, 5, 5 is accepted, 0, 5, 4 is not. Row 9 starts a new
    // quantity and is not compared with row 8.
    bool ok = sn::SEGDATA(17, col) > 0.0f && sn::SEGXSECT(1, col) == 0.0f;
    for (int r = 2; r <= 8; ++r) ok = ok && sn::SEGXSECT(r, col) >= sn::SEGXSECT(r - 1, col);
    for (int r = 9; r <= 16; ++r) ok = ok && sn::SEGXSECT(r, col) >= 0.0f;
    if (!ok)
      segment_error(IN, IOUT, nseg, "BANK ROUGHNESS MUST BE GREATER THAN ZERO, X1 ZERO, X VALUES NOT DECREASING AND Z VALUES NOT NEGATIVE",
                    "EIGHT-POINT CROSS-SECTION NOT VALID");
  }
  if (icalc == 4) {
    // The table is packed by the segment's own point count: flows in rows 1 to n, depths in n+1 to
    // 2n, widths in 2n+1 to 3n. With n = 3 the depths start at row 4 and the widths at row 7. The
    // caller has already limited n, so these indexes stay inside the array.
    const int n = sn::SEGFLAGS(2, col);
    bool ok = sn::SEGTABLE(1, col) > 0.0f && sn::SEGTABLE(n + 1, col) > 0.0f;
    for (int i = 2; i <= n; ++i)
      ok = ok && sn::SEGTABLE(i, col) > sn::SEGTABLE(i - 1, col) && sn::SEGTABLE(n + i, col) > sn::SEGTABLE(n + i - 1, col);
    // Widths need only be positive and may stay equal or shrink, unlike flows and depths. This
    // stops at once, so a table wrong in both ways is reported for its width.
    for (int i = 1; i <= n; ++i)
      if (!(sn::SEGTABLE(2 * n + i, col) > 0.0f))
        segment_error(IN, IOUT, nseg, "TABULATED STREAM WIDTHS MUST BE GREATER THAN ZERO", "TABULATED WIDTH NOT GREATER THAN ZERO");
    if (!ok)
      segment_error(IN, IOUT, nseg, "TABULATED FLOWS AND DEPTHS MUST BE GREATER THAN ZERO AND INCREASING",
                    "TABULATED FLOWS OR DEPTHS NOT INCREASING");
  }
}

// Links of one segment that can be judged from its own record.
void check_own_links(int IN, int IOUT, int nseg, int outseg, int iupseg) {
  // Catches a self-link here because the network check compares with strict less-than and
  // greater-than and lets equal numbers through.
  if (outseg == nseg || iupseg == nseg)
    segment_error(IN, IOUT, nseg, "A SEGMENT CANNOT RECEIVE ITS OWN OUTFLOW OR DIVERT FROM ITSELF", "SELF-FED SEGMENT");
  // Only the upper bound is tested: 0 means no link and a negative number means a lake. With NSS =
  // 10, a link to 11 stops the run while -2 passes on to SGWF2SFR7LINKCHK.
  if (outseg > sn::NSS || iupseg > sn::NSS)
    segment_error(IN, IOUT, nseg, "OUTFLOW AND DIVERSION SEGMENTS MUST BE 0 THROUGH NSS OR A LAKE", "LINKED SEGMENT OUT OF RANGE");
}

// SEGDATA rows of the streambed line by ICALC, ISFROPT and period.
std::vector<int> streambed_rows(int icalc, int isfropt, bool first) {
  // The order here is print order, upstream and downstream values side by side, not the read order
  // of upstream_rows. SGWF2SFR7SEGLIST walks its heads forward only, so each list must follow the
  // order of those heads.
  if (icalc < 0) return {};
  if (isfropt == 0 || ((isfropt == 4 || isfropt == 5) && icalc == 0)) {
    switch (icalc) {
      case 0: return {6, 11, 7, 12, 8, 13, 9, 14, 10, 15};
      case 1: return {6, 11, 7, 12, 8, 13, 9, 14, 16};
      case 2: return {6, 11, 7, 12, 8, 13, 16, 17};
      default: return {6, 11, 7, 12, 8, 13};
    }
  }
  if (isfropt >= 1 && isfropt <= 3) {
    if (icalc == 0) return {9, 14, 10, 15};
    if (icalc == 1) return {9, 14, 16};
    if (icalc == 2) return {16, 17};
    return {};
  }
  if (isfropt == 4 || isfropt == 5) {
    if (icalc >= 3) return {};
    std::vector<int> r;
    // Rows 18 to 25 are listed only in period 1, the one period in which upstream_rows asks for
    // them.
    if (first) {
      r = icalc == 1 ? std::vector<int>{6, 11, 7, 12, 8, 13, 9, 14, 16} : std::vector<int>{6, 11, 7, 12, 8, 13, 16, 17};
      r.insert(r.end(), {18, 22, 19, 23, 20, 24});
      if (isfropt == 5) r.insert(r.end(), {21, 25});
      return r;
    }
    if (icalc == 1) return isfropt == 4 ? std::vector<int>{6, 11} : std::vector<int>{6, 11, 16};
    return {6, 11, 16, 17};
  }
  return {};
}

}  // namespace

// Reads NLST segments into SEGDATA and its companion arrays. The lines of a segment come in a
// fixed order: first line, upstream end, downstream end, cross-section or table, then one
// concentration line per solute. Which of them exist depends on ICALC, ISFROPT and the period, so
// a wrong choice here shifts the reading of everything after it.
void SGWF2SFR7SEGIN(int NLST, int LSTBEG, int IN, int IGWT, int, plat::Array1<int>& IDEFCOUNT, int,
                    int ISTEADY_MODE, int KPER, int NSOL) {
  const int IOUT = gb::ILISTUNIT;
  const bool period_mode = ISTEADY_MODE != 0;
  for (int iqseg = LSTBEG; iqseg <= LSTBEG + NLST - 1; ++iqseg) {
    int nseg = 0, icalc = 0, outseg = 0, iupseg = 0;
    plat::ListReader rd(IN);
    rd >> nseg >> icalc >> outseg >> iupseg;
    // The status is tested before the four numbers are used, because they steer the rest of the
    // read. On success the reader stays open: more fields follow on the same record.
    if (rd.iostat() != 0) sfr_check_read(rd, IN, IOUT, "SEGMENT RECORD (FIRST LINE)");
    // Must come before NSEG indexes any array. A negative number down to -NSS is accepted and its
    // sign dropped below.
    if (nseg == 0 || nseg < -sn::NSS || nseg > sn::NSS) {
      plat::wfmt(IOUT, "(1X,/1X,'SEGMENT NUMBER (NSEG) OUT OF RANGE: ',I6)", nseg);
      plat::wfmt(IOUT, period_mode ? "(1X,'READING ENTRY ',I6,' OF ITEM 6A')" : "(1X,'READING ENTRY ',I6,' OF ITEM 4A')",
                 iqseg - LSTBEG + 1);
      rd.end();
      sfr_stop(IN, IOUT, {}, "SEGMENT NUMBER OUT OF RANGE");
    }
    if (nseg < 0) nseg = -nseg;
    // Period data go to the column of the segment number, so records may come in any order:
    // segment 7 read first still fills column 7. A parameter instance fills columns from LSTBEG on
    // in reading order and keeps the segment number in SEGFLAGS row 3.
    int col = iqseg;
    if (period_mode) {
      col = nseg;
      // A repeated segment is not refused here: the later record overwrites the column and the
      // count goes to 2.
      IDEFCOUNT(nseg) += 1;
    } else {
      sn::SEGFLAGS(3, col) = nseg;
      // The length is not part of the record. It is copied from the segment's own column, which
      // must therefore be set before parameter instances are read.
      sn::SEGDATA(1, col) = sn::SEGDATA(1, nseg);
    }
    // A depth method outside 0..4 has no record layout: the rest of the set could not be read.
    if (icalc < 0 || icalc > 4) {
      rd.end();
      plat::wfmt(IOUT, "(1X,'icalc problem, < 0 or > 4')");
      sfr_stop(IN, IOUT, {}, "ICALC OUTSIDE 0 TO 4");
    }
    sn::SEGFLAGS(1, col) = icalc;
    sn::SEGOUT(col) = outseg;
    sn::SEGDIV(1, col) = iupseg;
    // The priority field is present only for a diversion from another segment; a lake source
    // (negative) has none. The fields from here on are read in the order they stand on the line,
    // so these statements cannot be swapped.
    if (iupseg > 0) rd >> sn::SEGDIV(2, col);
    if (icalc == 4) rd >> sn::SEGFLAGS(2, col);
    rd >> sn::SEGDATA(2, col) >> sn::SEGDATA(3, col) >> sn::SEGDATA(4, col) >> sn::SEGDATA(5, col);
    if (icalc == 1) rd >> sn::SEGDATA(16, col);
    if (icalc == 2) rd >> sn::SEGDATA(16, col) >> sn::SEGDATA(17, col);
    // For ICALC 3, rows 9, 10, 14 and 15 hold the power-law coefficients in place of widths and
    // depths. upstream_rows leaves 9 and 10 out for this method, so the end records do not
    // overwrite them.
    if (icalc == 3) rd >> sn::SEGDATA(9, col) >> sn::SEGDATA(10, col) >> sn::SEGDATA(14, col) >> sn::SEGDATA(15, col);
    sfr_check_read(rd, IN, IOUT, "SEGMENT RECORD (FIRST LINE)");
    check_own_links(IN, IOUT, nseg, outseg, iupseg);

    const bool first = KPER == 1;
    const std::vector<int> rows = upstream_rows(sn::ISFROPT, icalc, first);
    read_end_record(IN, IOUT, col, nseg, rows, false, "SEGMENT RECORD (UPSTREAM END)");
    read_end_record(IN, IOUT, col, nseg, rows, true, "SEGMENT RECORD (DOWNSTREAM END)");
    // With ISFROPT 2 or more the section is read in period 1 only; later periods go on with the
    // points already in the column.
    if (icalc == 2 && (first || sn::ISFROPT < 2)) {
      // Two records of eight values: the first fills rows 1 to 8 with X, the second rows 9 to 16
      // with Z.
      for (int half = 0; half < 2; ++half) {
        plat::ListReader rx(IN);
        for (int r = 1; r <= 8; ++r) rx >> sn::SEGXSECT(8 * half + r, col);
        sfr_check_read(rx, IN, IOUT, "EIGHT-POINT CROSS-SECTION");
      }
    }
    if (icalc == 4) {
      const int n = sn::SEGFLAGS(2, col);
      // The count came from the first line and sets both how much is read and where each block
      // starts, so it is checked before the table is touched.
      if (n < 2) {
        plat::wfmt(IOUT, "(/1X,'NUMBER OF POINTS USED TO RELATE ','STREAMFLOW WITH STREAM DEPTH AND WIDTH FOR ','SEGMENT ',I6,"
                         "' IS LESS THAN TWO',//1X,'PROGRAM STOPPING')",
                   nseg);
        sfr_stop(IN, IOUT, {}, "FEWER THAN TWO TABLE POINTS");
      }
      // Three blocks of n values share one column, which limits n to a third of its rows: 150 rows
      // would give the 50 points that the message spells out as fixed text.
      if (n > sn::MAXTABROWS / 3) {
        plat::wfmt(IOUT, "(/1X,'FOR SEGMENT ',I6,' NUMBER OF POINTS','USED TO RELATE STREAMFLOW WITH DEPTH AND ','WIDTH IS ',I5,"
                         "//1X,'WHICH IS MORE THAN ','MAXIMUM NUMBER OF 50 POINTS',//1X,'PROGRAM STOPPING')",
                   nseg, n);
        sfr_stop(IN, IOUT, {}, "MORE THAN 50 TABLE POINTS");
      }
      // One record each for flows, depths and widths. With n = 4, part 1 fills rows 5 to 8.
      for (int part = 0; part < 3; ++part) {
        plat::ListReader rt(IN);
        for (int i = 1; i <= n; ++i) rt >> sn::SEGTABLE(part * n + i, col);
        sfr_check_read(rt, IN, IOUT, "TABLE OF FLOW, DEPTH AND WIDTH");
      }
    }
    // Has to wait until here, since the values tested come from the first line, the end records
    // and the section or table.
    check_channel_values(IN, IOUT, nseg, col);
    if (IGWT > 0) {
      for (int s = 1; s <= NSOL; ++s) {
        plat::ListReader rc(IN);
        // A diversion or lake-fed segment has no inflow concentration, so its line carries two
        // values instead of three.
        if (sn::SEGDIV(1, col) == 0) rc >> sn::SEGCINFLOW(col, s);
        rc >> sn::SEGCRUNOFF(col, s) >> sn::SEGCPRECIP(col, s);
        sfr_check_read(rc, IN, IOUT, "SEGMENT SOLUTE CONCENTRATIONS");
      }
    }
  }
}

// Checks links that need both ends known, so the columns of all NSS segments must be filled first.
// The run stops at the first bad link.
void SGWF2SFR7LINKCHK(int IN, int ILAK) {
  const int IOUT = gb::ILISTUNIT;
  for (int s = 1; s <= sn::NSS; ++s) {
    const int out = sn::SEGOUT(s), up = sn::SEGDIV(1, s);
    if ((out < 0 || up < 0) && ILAK <= 0)
      segment_error(IN, IOUT, s, "A LAKE IS LINKED BUT THE LAKE PACKAGE IS NOT ACTIVE", "LAKE LINK WITHOUT LAKE PACKAGE");
    // Segments are routed in number order: every source must be finished before its receiver.
    if (out > 0 && out < s)
      segment_error(IN, IOUT, s, plat::sfmt("(A,I6,A)", "OUTFLOW GOES TO SEGMENT", out, "; IT MUST BE A HIGHER SEGMENT NUMBER"),
                    "OUTFLOW TO A LOWER-NUMBERED SEGMENT");
    // Segment 5 diverting from segment 8 would be routed before the flow of 8 is known.
    if (up > 0 && up > s)
      segment_error(IN, IOUT, s, plat::sfmt("(A,I6,A)", "DIVERTS FROM SEGMENT", up, "; IT MUST BE A LOWER SEGMENT NUMBER"),
                    "DIVERSION FROM A HIGHER-NUMBERED SEGMENT");
    // A diversion or lake-fed segment takes its water from its source only: outflow sent to it
    // would be lost.
    if (out > 0 && sn::SEGDIV(1, out) != 0)
      segment_error(IN, IOUT, s,
                    plat::sfmt("(A,I6,A)", "OUTFLOW GOES TO SEGMENT", out, ", WHICH IS A DIVERSION OR LAKE-FED SEGMENT"),
                    "OUTFLOW TO A DIVERSION OR LAKE-FED SEGMENT");
  }
}

// Lists the columns that SGWF2SFR7SEGIN filled and changes none of them. A set starting at column
// 1 is taken as period data, any later start as a parameter instance.
void SGWF2SFR7SEGLIST(int NLST, int LSTBEG, int IGWT, int KPER, int NSOL, int IOUTS) {
  const int IOUT = gb::ILISTUNIT;
  const bool first = KPER == 1;
  auto segno = [&](int col) { return LSTBEG == 1 ? col : sn::SEGFLAGS(3, col); };
  const int last = LSTBEG + NLST - 1;
  plat::wfmt(IOUT, "(1X,//20X,'INPUT DATA FOR EACH STREAM SEGMENT',/1X,93('-'),/)");
  plat::wfmt(IOUT, "(1X,'SEGMENT    SEG.     INFLOW   OVERLAND   ','STREAM    STREAM   ICALC  OUTFLOW  DIVERSION PRIORITY',"
                   "/4X,'NO.    LENGTH     RATE     RUNOFF      ','ET       PPT.    METH.  TO SEG.  FROM SEG.    NO.',/)");
  for (int col = LSTBEG; col <= last; ++col)
    plat::wfmt(IOUT, "(1X,I6,1X,1P,5E10.3,2X,I3,3X,I6,3X,I6,5X,I5)", segno(col), sn::SEGDATA(1, col), sn::SEGDATA(2, col),
               sn::SEGDATA(3, col), sn::SEGDATA(4, col), sn::SEGDATA(5, col), sn::SEGFLAGS(1, col), sn::SEGOUT(col),
               sn::SEGDIV(1, col), sn::SEGDIV(2, col));

  plat::wfmt(IOUT, "(/,1X,'STREAMBED PROPERTIES AND STREAM DIMENSIONS',/)");
  // The choice of heading here, the rows from streambed_rows and the head tables below must agree.
  // A change to one without the others puts values under the wrong heads.
  if (LSTBEG > 1)
    plat::wfmt(IOUT, "(1X,'SEGMENT  BED HYD. COND. FACTOR','   BED THICKNESS     ELEV.-TOP OF BED     WIDTH OF STREAM',"
                     "'     DEPTH OF STREAM    STREAM ROUGHNESS',/1X,'   No.     UPPER     LOWER     UPPER     LOWER     UPPER',"
                     "'     LOWER     UPPER     LOWER     UPPER     LOWER   CHANNEL      BANK',/)");
  else if (sn::ISFROPT == 0 || ((sn::ISFROPT == 4 || sn::ISFROPT == 5) && !first))
    plat::wfmt(IOUT, "(1X,' SEGMENT     BED HYD. COND.','   BED THICKNESS     ELEV.-TOP OF BED     WIDTH OF STREAM',"
                     "'     DEPTH OF STREAM    STREAM ROUGHNESS',/1X,'   No.     UPPER     LOWER     UPPER     LOWER     UPPER',"
                     "'     LOWER     UPPER     LOWER     UPPER     LOWER   CHANNEL      BANK',/)");
  else if (sn::ISFROPT >= 1 && sn::ISFROPT <= 3)
    plat::wfmt(IOUT, "(1X,' SEGMENT     WIDTH OF STREAM','     DEPTH OF STREAM    STREAM ROUGHNESS',"
                     "/1X,'   No.     UPPER     LOWER     UPPER     LOWER   CHANNEL      BANK',/)");
  else if (sn::ISFROPT == 4 || sn::ISFROPT == 5)
    plat::wfmt(IOUT, "(1X,' SEGMENT     BED HYD. COND.','   BED THICKNESS     ELEV.-TOP OF BED     WIDTH OF STREAM',"
                     "'     DEPTH OF STREAM    STREAM ROUGHNESS','  SAT. WATER CONT.    INT. WATER CONT.    BROOKS/',"
                     "'COREY EPS.',A,/1X,'   No.     UPPER     LOWER     UPPER     LOWER     UPPER',"
                     "'     LOWER     UPPER     LOWER     UPPER     LOWER   CHANNEL      BANK',/)",
               sn::ISFROPT == 5 ? "     UNSAT. HYD. COND." : "");
  for (int col = LSTBEG; col <= last; ++col) {
    // Parameter instances are listed as if ISFROPT were 0, matching the full heading chosen for
    // them above.
    const std::vector<int> rows = streambed_rows(sn::SEGFLAGS(1, col), LSTBEG > 1 ? 0 : sn::ISFROPT, first);
    if (sn::SEGFLAGS(1, col) < 0) continue;
    // Each value stands under its own head; a head without a value is left blank.
    static constexpr int kFullHeads[] = {6, 11, 7, 12, 8, 13, 9, 14, 10, 15, 16, 17, 18, 22, 19, 23, 20, 24, 21, 25};
    static constexpr int kShortHeads[] = {9, 14, 10, 15, 16, 17};
    // ISFROPT 1 to 3 reads no conductivity, thickness or elevation for the segment, so its heading
    // starts at the widths and has six columns.
    const bool short_heads = LSTBEG == 1 && sn::ISFROPT >= 1 && sn::ISFROPT <= 3;
    const int* head = short_heads ? kShortHeads : kFullHeads;
    const int nhead = short_heads ? 6 : 20;
    std::string line = plat::sfmt("(1X,I6)", segno(col));
    int h = 0;
    for (int r : rows) {
      // Pads ten blanks, the width of one printed value, for each head passed over. With ICALC 1
      // and the full heads, row 14 is followed by row 16: the heads of rows 10 and 15 get 20
      // blanks, then the roughness is printed.
      while (h < nhead && head[h] != r) {
        line += std::string(10, ' ');
        ++h;
      }
      line += plat::sfmt("(1P,E10.3)", sn::SEGDATA(r, col));
      ++h;
    }
    plat::write_line(IOUT, line);
  }

  // Found in advance so that a table's heading appears only when some segment in the set uses that
  // depth method.
  bool any2 = false, any3 = false, any4 = false;
  for (int col = LSTBEG; col <= last; ++col) {
    any2 = any2 || sn::SEGFLAGS(1, col) == 2;
    any3 = any3 || sn::SEGFLAGS(1, col) == 3;
    any4 = any4 || sn::SEGFLAGS(1, col) == 4;
  }
  if (any2) {
    plat::wfmt(IOUT, "(/,1X,'EIGHT POINT CROSS-SECTION DATA ','FOR SEGMENTS WITH ICALC = 2',/1X,' X VALUES',"
                     "' X VALUES START FROM LEFT SIDE LOOKING ','DOWNSTREAM',//1X,'SEGMENT NO.',"
                     "'      X1        X2        X3        X4        X5        X6        X7        X8')");
    for (int col = LSTBEG; col <= last; ++col)
      if (sn::SEGFLAGS(1, col) == 2) {
        std::string line = plat::sfmt("(1X,I8,3X)", segno(col));
        for (int r = 1; r <= 8; ++r) line += plat::sfmt("(1P,E10.3)", sn::SEGXSECT(r, col));
        plat::write_line(IOUT, line);
      }
    plat::wfmt(IOUT, "(/1X,' Z VALUES ARE RELATIVE TO STREAM','BED ELEVATION',//1X,'SEGMENT NO.',"
                     "'      Z1        Z2        Z3        Z4        Z5        Z6        Z7        Z8')");
    // A second pass over the segments, since the Z table follows the complete X table.
    for (int col = LSTBEG; col <= last; ++col)
      if (sn::SEGFLAGS(1, col) == 2) {
        std::string line = plat::sfmt("(1X,I8,3X)", segno(col));
        for (int r = 9; r <= 16; ++r) line += plat::sfmt("(1P,E10.3)", sn::SEGXSECT(r, col));
        plat::write_line(IOUT, line);
      }
  }
  if (any3) {
    plat::wfmt(IOUT, "(/1X,'STREAMFLOW RELATION WITH DEPTH IS ','BASED ON EQUATION Q = CDPTH*(DEPTH)**FDPTH',"
                     "/1X,'STREAMFLOW RELATION WITH WIDTH IS ','BASED ON EQUATION Q = AWDTH*(WIDTH)**BWDTH',"
                     "//1X,'SEGMENT NO.      CDPTH     FDPTH    ','AWDTH     BWDTH')");
    // These coefficients appear only here: streambed_rows leaves their rows out for ICALC 3, so
    // they are never printed as widths or depths.
    for (int col = LSTBEG; col <= last; ++col)
      if (sn::SEGFLAGS(1, col) == 3)
        plat::wfmt(IOUT, "(1X,I6,4X,1P,4E10.3)", segno(col), sn::SEGDATA(9, col), sn::SEGDATA(10, col), sn::SEGDATA(14, col),
                   sn::SEGDATA(15, col));
  }
  if (any4) {
    plat::wfmt(IOUT, "(/1X,'STREAMFLOW RELATION WITH DEPTH ','AND WIDTH IS BASED ON TABULATED VALUES',"
                     "//1X,'SEGMENT NO.   STREAMFLOW       DEPTH       ','WIDTH')");
    for (int col = LSTBEG; col <= last; ++col)
      if (sn::SEGFLAGS(1, col) == 4) {
        const int n = sn::SEGFLAGS(2, col);
        // One line per table point, gathering flow, depth and width from the three blocks at
        // offsets 0, n and 2n.
        for (int i = 1; i <= n; ++i)
          plat::wfmt(IOUT, "(1X,I6,5X,1P,3E12.4)", segno(col), sn::SEGTABLE(i, col), sn::SEGTABLE(n + i, col),
                     sn::SEGTABLE(2 * n + i, col));
      }
  }
  // Solute tables go to the solute listing unit when there is one, else to the listing.
  if (IGWT > 0) {
    const int iu = IOUTS > 0 ? IOUTS : IOUT;
    for (int s = 1; s <= NSOL; ++s) {
      plat::wfmt(iu, "(/1X,'DATA FOR EACH STREAM SEGMENT:',' SOLUTE No. ',I3,//1X,'SEGMENT          ',"
                     "'SOLUTE CONCENTRATION IN:    ',/1X,'NUMBER       SEGMENT INFLOW   OVERLAND FLOW','PRECIPITATION')",
                 s);
      for (int col = LSTBEG; col <= last; ++col) {
        // Follows the rule used in reading: without an inflow concentration of its own, a segment
        // shows N/A instead of a stale or unset number.
        if (sn::SEGDIV(1, col) == 0)
          plat::wfmt(iu, "(1X,I6,6X,1P,3E15.4)", segno(col), sn::SEGCINFLOW(col, s), sn::SEGCRUNOFF(col, s), sn::SEGCPRECIP(col, s));
        else
          plat::wfmt(iu, "(1X,I6,6X,'   N/A    ',5X,1P,2E15.4)", segno(col), sn::SEGCRUNOFF(col, s), sn::SEGCPRECIP(col, s));
      }
      plat::wfmt(iu, "(//)");
    }
  }
}
