// Tabular data of the surface-water routing package: the item list of datasets 4C and 4D, the
// reader of a (time, value) series file and the reader of a reach stage file used as input.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "karstel/framework/utl7.h"
#include "karstel/swr/swr_input.h"
#include "karstel/swr/swr_routines.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

using namespace gwfswrmodule;

namespace {

// Blank lines count as comments, so a reader that skips comments never parses an empty line. A
// lone slash at the end of a line is not a comment, because the comparison needs both characters.
bool is_comment_text(const std::string& line) {
  const std::size_t b = line.find_first_not_of(" \t");
  if (b == std::string::npos) return true;
  return line[b] == '#' || line[b] == '!' || line.compare(b, 2, "//") == 0;
}

// The time already has its offset and scale applied, but the value is as read; read_points hands
// the value's offset and scale back for the caller to apply.
struct Point {
  float t, v;
};

// The (time, value) pairs of a series file up to and including the first time beyond the end
// of the simulation, with the header's offsets and scales applied to the times.
std::vector<Point> read_points(int IU, float TOTSIMTIME, double& voff, double& vscale) {
  const int u = IU < 0 ? -IU : IU;
  if (!plat::unit_is_open(u)) swr_input_stop("ZID1 TABULAR FILE UNIT " + std::to_string(u) + " IS NOT OPEN");
  double toff = 0.0, tscale = 1.0;
  voff = 0.0;
  vscale = 1.0;
  // Rewinding lets several items name the same unit, each reading it from the top.
  plat::rewind_unit(u);
  std::vector<Point> pts;
  const int saved = INPUT_UNIT_IN_USE;
  INPUT_UNIT_IN_USE = u;
  // The offset is added before scaling: TIMEOFFSET 10 and TIMESCALE 2 turn a time of 5 into 30.
  // Binary files have no keyword line, so their times keep offset 0 and scale 1.
  auto scaled_time = [&](float t) { return static_cast<float>((t + toff) * tscale); };
  if (IU < 0) {
    float rec[2];
    for (;;) {
      if (plat::read_bytes(u, rec, sizeof rec) != 0)
        swr_input_stop("ZID1 TABULAR FILE ENDS BEFORE A TIME BEYOND THE END OF THE SIMULATION");
      pts.push_back({scaled_time(rec[0]), rec[1]});
      // The first point beyond the simulation end is kept as the closing point of the series.
      // Reading stops there, so later data in the file is never looked at, and a file that ends
      // sooner stops the run.
      if (pts.back().t > TOTSIMTIME) break;
    }
  } else {
    std::string line;
    bool header_done = false;
    for (;;) {
      if (plat::read_line(u, line) != 0) {
        if (!header_done) swr_input_stop("COULD NOT READ FROM UNIT " + std::to_string(u));
        swr_input_stop("ZID1 TABULAR FILE ENDS BEFORE A TIME BEYOND THE END OF THE SIMULATION");
      }
      if (is_comment_text(line)) continue;
      line.resize(std::max<std::size_t>(line.size(), 1));
      int icol = 1, istart = 0, istop = 0, n = 0;
      float r = 0.0f;
      if (!header_done) {
        // Only the first line that is not a comment may hold keywords. The flag is set whether or
        // not it does, so a later line is always read as a time and a value.
        header_done = true;
        bool keyword = false;
        std::string copy = line + " ";
        for (;;) {
          UPARSEWORD(copy, icol, istart, istop, 0, n, r, swr_listing_unit(), u);
          const std::string w(plat::rtrim(UWORD(copy, istart, istop)));
          if (w == "TIMEOFFSET" || w == "TIMESCALE" || w == "OFFSET" || w == "SCALE") {
            keyword = true;
            UPARSEWORD(copy, icol, istart, istop, 3, n, r, swr_listing_unit(), u);
            if (w == "TIMEOFFSET") toff = r;
            if (w == "TIMESCALE") tscale = r;
            if (w == "OFFSET") voff = r;
            if (w == "SCALE") vscale = r;
          } else {
            // The first word that is not a keyword ends the scan, as does the blank at the end of
            // the line.
            break;
          }
        }
        // A keyword line carries no data point. Without a keyword the same line is the first
        // point, so the column goes back to 1 to parse it again.
        if (keyword) continue;
        icol = 1;
      }
      std::string copy = line + " ";
      float t = 0.0f, v = 0.0f;
      UPARSEWORD(copy, icol, istart, istop, 3, n, t, swr_listing_unit(), u);
      UPARSEWORD(copy, icol, istart, istop, 3, n, v, swr_listing_unit(), u);
      // After two parses the word limits mark the second word, so an empty one means the line had
      // a time alone.
      if (plat::rtrim(UWORD(copy, istart, istop)).empty()) swr_input_stop("ZID1 TABULAR FILE LINE HOLDS NO VALUE");
      pts.push_back({scaled_time(t), v});
      if (pts.back().t > TOTSIMTIME) break;
    }
  }
  INPUT_UNIT_IN_USE = saved;
  return pts;
}

}  // namespace

// Two passes over the same points: the first finds the length, the second fills the arrays. Points
// before time zero are collapsed into one, the last of them, which holds the value in force at the
// start. For times -5, -2, 3, 10 and an end of 8, count reaches 2, NDATA is 3 and the stored times
// are -2, 3, 10.
void SSWR_READ_TAB_FILE(int IU, float TOTSIMTIME, TTSDATA& SERIES) {
  double voff = 0.0, vscale = 1.0;
  const std::vector<Point> pts = read_points(IU, TOTSIMTIME, voff, vscale);
  int count = 0;
  for (const Point& p : pts) {
    if (p.t < 0.0f) count = 1;
    else if (p.t <= TOTSIMTIME) ++count;
    else break;
  }
  // The extra entry is for the closing point beyond the simulation end, which read_points
  // guarantees.
  SERIES.NDATA = count + 1;
  SERIES.TSTIMES.allocate(1, SERIES.NDATA, 0.0f);
  SERIES.TSVALUES.allocate(1, SERIES.NDATA, 0.0f);
  SERIES.ISEARCH = 1;
  int pos = 0;
  for (const Point& p : pts) {
    // A negative time rewrites entry 1 and must follow the same rule as the count above, or the
    // two passes would disagree on the length.
    pos = p.t < 0.0f ? 1 : pos + 1;
    SERIES.TSTIMES(pos) = p.t;
    SERIES.TSVALUES(pos) = static_cast<float>((p.v + voff) * vscale);
    if (pos == SERIES.NDATA) break;
  }
}

// Every record is read into memory first, then one series is cut out for each reach listed in
// ITEM. The caller must already have allocated RCHSERIES and checked ITABRCH against 1 to
// NREACHES, since those numbers index the stage records directly.
void SSWR_READ_STAGE_FILE(int IU, float TOTSIMTIME, TTABS& ITEM) {
  const int IOUT = swr_listing_unit();
  const int u = IU < 0 ? -IU : IU;
  const int nr = SWR->NREACHES;
  if (!plat::unit_is_open(u)) swr_input_stop("ZID1 STAGE FILE UNIT " + std::to_string(u) + " IS NOT OPEN");
  plat::rewind_unit(u);
  // The unit in use is not put back here; swr_read_tabular_items resets it to its own input after
  // the call.
  INPUT_UNIT_IN_USE = u;
  std::vector<double> times;
  std::vector<std::vector<double>> stages;
  std::vector<double> st(static_cast<std::size_t>(std::max(nr, 1)));
  if (IU < 0) {
    std::int32_t count = 0;
    // A count that cannot be read becomes -1, which sends it to the mismatch stop below.
    if (plat::read_bytes(u, &count, sizeof count) != 0) count = -1;
    if (count != nr) {
      plat::wfmt(IOUT, "(//1X,A,I10,A,1X,A,I10,A,/1X,A)", "NUMBER OF REACHES IN ZID1 STAGE FILE (", count, ")",
                 "INCONSISTENT WITH NUMER OF ZID1 REACHES (", nr, ")", "SPECIFIED IN ZID1 DATASET 1");
      swr_input_stop("SWR STAGE FILE NOT CONSISTENT WITH NREACHES");
    }
    for (;;) {
      double head[2];
      std::int32_t ik[3];
      // A binary record is two doubles, three 32-bit integers and one stage for each reach. A
      // record cut short by the end of the file ends the loop and is dropped, since nothing is
      // stored until all three reads succeed.
      if (plat::read_bytes(u, head, sizeof head) != 0 || plat::read_bytes(u, ik, sizeof ik) != 0 ||
          plat::read_bytes(u, st.data(), sizeof(double) * static_cast<std::size_t>(nr)) != 0)
        break;
      times.push_back(head[0]);
      stages.push_back(st);
    }
  } else {
    std::string header;
    // The first line of a text file is column headings and is discarded.
    plat::read_line(u, header);
    for (;;) {
      plat::ListReader rd(u);
      double totime = 0.0, dt = 0.0;
      int kper = 0, kstp = 0, kswr = 0;
      rd >> totime >> dt >> kper >> kstp >> kswr;
      for (int i = 0; i < nr; ++i) rd >> st[static_cast<std::size_t>(i)];
      // As in the binary form, an incomplete last record is not kept. A read error ends the loop
      // in the same way, leaving the records before it.
      if (!rd.ok()) break;
      times.push_back(totime);
      stages.push_back(st);
    }
  }
  const int C = static_cast<int>(times.size());
  if (C < 1) {
    plat::wfmt(IOUT, "(//1X,A,1X,'(UNIT',I10,')')", "NO DATA READ FROM SPECIFIED ZID1 STAGE FILE", IU);
    swr_input_stop("NO DATA READ FROM SPECIFIED ZID1 STAGE FILE");
  }
  for (int j = 1; j <= ITEM.NTABRCH; ++j) {
    TTSDATA& s = ITEM.RCHSERIES(j);
    // Two entries are added to the C records, one at each end, so that the series covers the whole
    // simulation.
    s.NDATA = C + 2;
    s.ISEARCH = 1;
    s.TSTIMES.allocate(1, C + 2, 0.0f);
    s.TSVALUES.allocate(1, C + 2, 0.0f);
    for (int i = 1; i <= C; ++i) {
      s.TSTIMES(i + 1) = static_cast<float>(times[static_cast<std::size_t>(i - 1)]);
      s.TSVALUES(i + 1) =
          static_cast<float>(stages[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(ITEM.ITABRCH(j) - 1)]);
    }
    // The first stage is carried back to time 0, or to one unit before the first record if that is
    // earlier. The last is carried on to the simulation end or one unit past the last record,
    // whichever is later. Records at 10 and 20 with an end of 15 give 0, 10, 20, 21; with an end
    // of 100 the last time is 100.
    s.TSTIMES(1) = std::min(s.TSTIMES(2) - 1.0f, 0.0f);
    s.TSVALUES(1) = s.TSVALUES(2);
    s.TSTIMES(C + 2) = std::max(TOTSIMTIME, s.TSTIMES(C + 1) + 1.0f);
    s.TSVALUES(C + 2) = s.TSVALUES(C + 1);
  }
}

// NTABFILES comes in as a switch for reading the datasets and is then replaced by the count in 4C.
// Items may come in any order, but NTABFILES lines with ITAB in range and no repeats mean each
// item is defined exactly once, which the closing table relies on.
void swr_read_tabular_items(int IN) {
  const int IOUT = swr_listing_unit();
  SWR->ITABTIMESTEP = 0;
  if (SWR->NTABFILES != 0) {
    SSWR_DATASET_BANNER("4C");
    SSWR_SKIP_COMMENTS(IN);
    INPUT_UNIT_IN_USE = IN;
    std::string line;
    UREADCOMMENTS(IN, IOUT, line);
    int icol = 1, istart = 0, istop = 0, n = 0;
    float r = 0.0f;
    UPARSEWORD(line, icol, istart, istop, 2, n, r, IOUT, IN);
    SWR->NTABFILES = n < 1 ? 0 : n;
    // The count is checked before it sizes the arrays below.
    if (SWR->NTABFILES > 0) check_count_fits_file(IN, SWR->NTABFILES, 1, "NUMBER OF ZID1 TABULAR ITEMS");
  }
  if (SWR->NTABFILES < 1) {
    // One unused element keeps TABITEM allocated when there are no items.
    SWR->TABITEM.allocate(1, 1);
    return;
  }
  SWR->TABITEM.allocate(1, SWR->NTABFILES);
  plat::Array1<int> defined;
  defined.allocate(1, SWR->NTABFILES, 0);
  SSWR_DATASET_BANNER("4D");
  for (int item = 1; item <= SWR->NTABFILES; ++item) {
    SSWR_SKIP_COMMENTS(IN);
    INPUT_UNIT_IN_USE = IN;
    std::string line;
    UREADCOMMENTS(IN, IOUT, line);
    int icol = 1, istart = 0, istop = 0, n = 0;
    float r = 0.0f;
    UPARSEWORD(line, icol, istart, istop, 2, n, r, IOUT, IN);
    const int ITAB = n;
    if (ITAB < 1 || ITAB > SWR->NTABFILES)
      swr_input_stop("SWR 4D: ITAB " + std::to_string(ITAB) + " OUTSIDE 1 TO NTABFILES");
    if (defined(ITAB) != 0) swr_input_stop("SWR 4D: ITAB " + std::to_string(ITAB) + " DEFINED TWICE");
    defined(ITAB) = 1;
    TTABS& t = SWR->TABITEM(ITAB);
    UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, IN);
    const std::string ctype(plat::rtrim(UWORD(line, istart, istop)));
    if (ctype == "TIME") t.ITABTYPE = 0;
    else if (ctype == "RAIN") t.ITABTYPE = 1;
    else if (ctype == "EVAP") t.ITABTYPE = 2;
    else if (ctype == "LATFLOW") t.ITABTYPE = 3;
    else if (ctype == "STAGE") t.ITABTYPE = 4;
    else if (ctype == "STRUCTURE") t.ITABTYPE = 5;
    else if (ctype == "SWRSTAGE") {
      // Stages from a reach stage file have the same type as STAGE; ISWRSTAGEFILE alone selects
      // the other reader and the separate series per reach.
      t.ITABTYPE = 4;
      t.ISWRSTAGEFILE = 1;
    } else {
      swr_input_stop("TAB DATA ERROR: UNRECOGNIZED CTABTYPE");
    }
    UPARSEWORD(line, icol, istart, istop, 2, n, r, IOUT, IN);
    t.ITABUNIT = n;
    UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, IN);
    const std::string interp(plat::rtrim(UWORD(line, istart, istop)));
    // Any other word, or none, gives code 1, listed as NONE.
    t.TSERIES.INTERPCODE = interp == "AVERAGE" ? 2 : interp == "INTERPOLATE" ? 3 : 1;
    // Only rain, evaporation, lateral flow and stage items name reaches; TIME and STRUCTURE lines
    // end at the interpolation word.
    if (t.ITABTYPE >= 1 && t.ITABTYPE <= 4) {
      UPARSEWORD(line, icol, istart, istop, 0, n, r, IOUT, IN);
      const std::string w(plat::rtrim(UWORD(line, istart, istop)));
      if (w == "ALL") {
        t.NTABRCH = SWR->NREACHES;
        t.ITABRCH.allocate(1, std::max(t.NTABRCH, 1), 0);
        for (int k = 1; k <= t.NTABRCH; ++k) t.ITABRCH(k) = k;
      } else {
        int count = 0;
        {
          plat::ListReader rd(w);
          rd >> count;
          if (!rd.ok() || w.empty()) {
            plat::wfmt(IOUT, "(//1X,A,1X,I5)", "COULD NOT PARSE NTABRCH FOR TABULAR DATA ITEM", ITAB);
            swr_input_stop("SWR 4D: COULD NOT PARSE NTABRCH");
          }
        }
        if (count < 0 || count > SWR->NREACHES) swr_input_stop("SWR 4D: NTABRCH OUTSIDE 0 TO NREACHES");
        t.NTABRCH = count;
        t.ITABRCH.allocate(1, std::max(count, 1), 0);
        // The line is read again as a list so the reach numbers can run on over following lines,
        // which the single parsed line cannot supply. The five leading fields are read only to
        // move past them.
        plat::backspace_unit(IN);
        plat::ListReader rd(IN);
        std::string s1, s2;
        int i1 = 0, i2 = 0, i3 = 0;
        rd >> i1 >> s1 >> i2 >> s2 >> i3;
        for (int k = 1; k <= count; ++k) rd >> t.ITABRCH(k);
        if (!rd.ok()) swr_input_stop("SWR 4D: COULD NOT READ THE REACHES OF TABULAR DATA ITEM " + std::to_string(ITAB));
      }
      // Reach numbers are checked before any series is read, because the stage file reader uses
      // them as indexes.
      for (int k = 1; k <= t.NTABRCH; ++k)
        if (t.ITABRCH(k) < 1 || t.ITABRCH(k) > SWR->NREACHES)
          swr_input_stop("SWR 4D: REACH " + std::to_string(t.ITABRCH(k)) + " OUTSIDE 1 TO NREACHES");
    }
    if (t.ISWRSTAGEFILE == 0) {
      SSWR_READ_TAB_FILE(t.ITABUNIT, SWR->TOTSIMTIME, t.TSERIES);
    } else {
      t.RCHSERIES.allocate(1, std::max(t.NTABRCH, 1));
      // The stage file reader does not set INTERPCODE, so the item's choice is copied to each
      // reach series here.
      for (int k = 1; k <= t.NTABRCH; ++k) t.RCHSERIES(k).INTERPCODE = t.TSERIES.INTERPCODE;
      SSWR_READ_STAGE_FILE(t.ITABUNIT, SWR->TOTSIMTIME, t);
    }
    INPUT_UNIT_IN_USE = IN;
    if (t.ITABTYPE == 0) {
      // If more than one TIME item is given, the last one read sets ITABTIMESTEP.
      SWR->ITABTIMESTEP = ITAB;
      SWR->ISWRDTMODE = -1;
      // Specified step lengths divide the groundwater steps: each must be above zero.
      for (int k = 1; k <= t.TSERIES.NDATA; ++k)
        if (!(t.TSERIES.TSVALUES(k) > 0.0f)) swr_input_stop("SPECIFIED ZID1 TIME STEP LENGTHS MUST BE GREATER THAN ZERO");
      SSWR_MIN_TABTIME();
    }
  }
  static constexpr const char* TYPES[6] = {"SPECIFIED TIMESTEP", "RAINFALL", "EVAPORATION", "LATERAL INFLOW",
                                           "STAGE", "STRUCTURE DATA"};
  static constexpr const char* INTERP[3] = {"NONE", "AVERAGE", "INTERPOLATE"};
  plat::wfmt(IOUT, "(//1X,A,/1X,A,1X,A,1X,A,1X,A,/1X,A)", "SWR TABULAR DATA:", "TYPE                ", " FILE UNIT",
             "INTERPOLATION       ", "REACHES", std::string(82, '-'));
  for (int k = 1; k <= SWR->NTABFILES; ++k) {
    const TTABS& t = SWR->TABITEM(k);
    // Interpolation codes run from 1 to 3, the name table from 0, hence the shift by one.
    std::string type(TYPES[t.ITABTYPE]), interp(INTERP[t.TSERIES.INTERPCODE - 1]);
    type.resize(20, ' ');
    interp.resize(20, ' ');
    std::string text = plat::sfmt("(1X,A,1X,I10,1X,A)", type, t.ITABUNIT, interp);
    // An item without reaches skips the loop below, so its line is written here.
    if (t.NTABRCH == 0) plat::write_line(IOUT, text);
    for (int j = 1; j <= t.NTABRCH; ++j) {
      text += plat::sfmt("(1X,I5)", t.ITABRCH(j));
      // Five reaches go on a line, and blanks then stand in for the leading columns: 12 reaches
      // give lines of 5, 5 and 2.
      if (j % 5 == 0 || j == t.NTABRCH) {
        plat::write_line(IOUT, text);
        text = std::string(54, ' ');
      }
    }
  }
}
