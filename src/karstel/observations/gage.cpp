// Stream and lake gauges: the gauge list, the listing echo, the first lines of every gauge file
// and the records each gauge appends every time step (stream gauges every routing sub-step).
#include "karstel/observations/gage.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/utl7.h"
#include "karstel/lak/gwf2lak7.h"
#include "karstel/observations/gage_module.h"
#include "karstel/sfr/gwf2sfr7_ZKR.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
namespace lk = lak_lake_state;
namespace sn = sfr_stream_network;
using gage_module::gages;
using gage_module::NUMGAGE;

namespace {

// The column titles of the lake gauge files by output type; the variants with the
// unsaturated-zone columns replace the plain ones of types 1, 3 and 4.
const char* lake_title(int outtype, bool uzf) {
  // Every title must name the same columns in the same order as the matching branch of
  // lake_values: type 1 with the unsaturated zone has 14 titles after Stage(H), and its branch
  // fills 14 values. The null result for another type makes lake_headers end the file after its
  // first line.
  switch (outtype) {
    case 0:
      return "DATA: Time       Stage(H)         Volume ";
    case 1:
      return uzf ? "DATA: Time       Stage(H)         Volume        Precip.          Evap.     LAK-Runoff     "
                   "UZF-Runoff       GW-Inflw      GW-Outflw     LAK-to-UZF       SW-Inflw      SW-Outflw     "
                   "Withdrawal     Lake-Inflx    Total-Cond.    Percent-Err "
                 : "DATA: Time       Stage(H)         Volume        Precip.          Evap.         Runoff       "
                   "GW-Inflw      GW-Outflw       SW-Inflw      SW-Outflw     Withdrawal     Lake-Inflx    "
                   "Total-Cond.    Percent-Err ";
    case 2:
      return "DATA: Time       Stage(H)         Volume       Del-H-TS       Del-V-TS      Del-H-Cum      Del-V-Cum  "
             "Cum-Prcnt-Err ";
    case 3:
      return uzf ? "DATA: Time       Stage(H)         Volume        Precip.          Evap.     LAK-Runoff     "
                   "UZF-Runoff       GW-Inflw      GW-Outflw     LAK-to-UZF       SW-Inflw      SW-Outflw     "
                   "Withdrawal     Lake-Inflx    Total-Cond.       Del-H-TS       Del-V-TS      Del-H-Cum      "
                   "Del-V-Cum  Cum-Prcnt-Err "
                 : "DATA: Time       Stage(H)         Volume        Precip.          Evap.         Runoff       "
                   "GW-Inflw      GW-Outflw       SW-Inflw      SW-Outflw     Withdrawal     Lake-Inflx    "
                   "Total-Cond.       Del-H-TS       Del-V-TS      Del-H-Cum      Del-V-Cum  Cum-Prcnt-Err ";
    case 4:
      return uzf ? "DATA: Time       Stage(H)         Volume     Vol.Change        Precip.          Evap.     "
                   "LAK-Runoff     UZF-Runoff       GW-Inflw      GW-Outflw     LAK-to-UZF       SW-Inflw      "
                   "SW-Outflw     Withdrawal     Lake-Inflx    Total-Cond.    Percent-Err "
                 : "DATA: Time       Stage(H)         Volume     Vol.Change        Precip.          Evap.         "
                   "Runoff       GW-Inflw      GW-Outflw       SW-Inflw      SW-Outflw     Withdrawal     "
                   "Lake-Inflx     Total-Cond    Percent-Err ";
    default:
      return nullptr;
  }
}

// The column titles of the stream gauge files by output type.
const char* stream_title(int outtype, bool uzf) {
  // The column order here is the order in which GAGE_STREAM_RECORD fills its row, so the two
  // switches change together. Types 0 and 3 share one layout in both.
  switch (outtype) {
    case 0:
    case 3:
      return "DATA: Time           Stage            Flow";
    case 1:
      return uzf ? "DATA: Time           Stage            Flow           Depth           Width      Midpt-Flow         "
                   "Precip.              ET      SFR-Runoff      UZF-Runoff"
                 : "DATA: Time           Stage            Flow           Depth           Width      Midpt-Flow         "
                   "Precip.              ET          Runoff";
    case 2:
      return "DATA: Time           Stage            Flow     Conductance        HeadDiff       Hyd.Grad.";
    case 4:
      return uzf ? "DATA: Time           Stage            Flow           Depth           Width      Midpt-Flow         "
                   "Precip.              ET      SFR-Runoff      UZF-Runoff     Conductance        HeadDiff       "
                   "Hyd.Grad. "
                 : "DATA: Time           Stage            Flow           Depth           Width      Midpt-Flow         "
                   "Precip.              ET          Runoff     Conductance        HeadDiff       Hyd.Grad.";
    case 5:
      return "DATA: Time           Stage       Max.-Rate   Rate-Diverted   Upstream-Flow ";
    case 6:
      return "DATA: Time           Stage           Depth         GW-Head    Midpt-Flow       Stream-Loss        "
             "GW-Rech.  Chnge-UZ-Stor.   Vol.-UZ-Stor.";
    case 7:
      return "DATA: Time           Depth       Width-Ave.-Water-Content     Cell-Water-Content";
    default:
      return nullptr;
  }
}

// One lake record: time, the stage in fixed point and every further value after one blank.
void write_lake_line(int u, float time, double stage, const std::vector<float>& values) {
  // The 1P scale factor would carry over to the F field and print the stage ten times too large,
  // hence the explicit 0P. The repeat count of 100 leaves ample room for the longest row, the 18
  // values of type 3 with the unsaturated zone.
  plat::FmtWriter w(u, "(4X,1PE14.7,1X,0PF14.7,100(1X,1PE14.7))");
  w << time << stage;
  w.items(values.data(), static_cast<int>(values.size()));
}

// The values of lake k after the time and the stage, in the column order of its output type;
// an output type outside 0 to 4 has none (and writes nothing).
bool lake_values(int k, int outtype, bool uzf, float GI, float GO, float LI, float VP, std::vector<float>& v) {
  // Types 1 and 3 report volumes of the step, each a rate times DELT: a rate of 2 over a step of
  // 0.5 gives 1. LI arrives as a volume already and is therefore not multiplied; type 4 divides it
  // by DELT instead.
  const float DELT = gb::DELT;
  const double dDELT = DELT;
  // The product is formed in double precision and rounded once, at the cast.
  auto dvol = [&](double rate) { return static_cast<float>(rate * dDELT); };
  const float V = lk::LKVOL(k);
  const float PRV = dvol(lk::LKPRCPVOL(k)), EVV = dvol(lk::LKEVAPVOL(k)), LUV = dvol(lk::LKUZFSEEP(k)),
              WDV = dvol(lk::LKWDRVOL(k));
  // These terms are multiplied in single precision, unlike the four above.
  const float ROV = lk::LKRUNOFF(k) * DELT, RUV = lk::LKUZFRNF(k) * DELT, GIV = GI * DELT, GOV = GO * DELT,
              SIV = lk::LKSWIN(k) * DELT, SOV = lk::LKSWOUT(k) * DELT;
  const float TC = lk::LKTCOND(k), PE = lk::LKSTEPERR(k);
  // DVC is formed here as the present volume less LKVOLINIT; the other changes are taken as the
  // lake state holds them.
  const float DHT = lk::LKDSTG(k), DVT = lk::LKDVOL(k), DHC = lk::LKDSTGCUM(k), DVC = V - lk::LKVOLINIT(k),
              CPE = lk::LKCUMERR(k);
  // The caller may pass the same vector for one gauge after another, so the values of the previous
  // lake must go first, also when the type turns out to have no columns.
  v.clear();
  switch (outtype) {
    case 0:
      v = {V};
      return true;
    case 1:
      if (uzf)
        v = {V, PRV, EVV, ROV, RUV, GIV, GOV, LUV, SIV, SOV, WDV, LI, TC, PE};
      else
        v = {V, PRV, EVV, ROV, GIV, GOV, SIV, SOV, WDV, LI, TC, PE};
      return true;
    case 2:
      v = {V, DHT, DVT, DHC, DVC, CPE};
      return true;
    case 3:
      if (uzf)
        v = {V, PRV, EVV, ROV, RUV, GIV, GOV, LUV, SIV, SOV, WDV, LI, TC, DHT, DVT, DHC, DVC, CPE};
      else
        v = {V, PRV, EVV, ROV, GIV, GOV, SIV, SOV, WDV, LI, TC, DHT, DVT, DHC, DVC, CPE};
      return true;
    // Example for the volume change: V = 120, VP = 100 and DELT = 0.5 give a DV of 40 per unit of
    // time.
    case 4: {
      // A step of no length has no rates: its changes are reported as 0 rather than infinite.
      const float DV = DELT != 0.0f ? (V - VP) / DELT : 0.0f, LR = DELT != 0.0f ? LI / DELT : 0.0f;
      // The casts are needed because a braced list of floats accepts no narrowing from double.
      const float PR = static_cast<float>(lk::LKPRCPVOL(k)), EV = static_cast<float>(lk::LKEVAPVOL(k)),
                  LU = static_cast<float>(lk::LKUZFSEEP(k)), WD = static_cast<float>(lk::LKWDRVOL(k));
      if (uzf)
        v = {V, DV, PR, EV, lk::LKRUNOFF(k), lk::LKUZFRNF(k), GI, GO, LU, lk::LKSWIN(k), lk::LKSWOUT(k), WD, LR, TC, PE};
      else
        v = {V, DV, PR, EV, lk::LKRUNOFF(k), GI, GO, lk::LKSWIN(k), lk::LKSWOUT(k), WD, LR, TC, PE};
      return true;
    }
    default:
      return false;
  }
}

// The three warning lines of a gauge that writes nothing, to the listing.
void no_data_warning(int g, int u, const std::string& where, const std::string& tail) {
  const int IOUT = gb::ILISTUNIT;
  plat::write_line(IOUT, "");
  plat::wfmt(IOUT, "(2X,A,I3,A,A)", "*** WARNING ***   GAGE ", g, where, tail);
  plat::wfmt(IOUT, "(10X,A,I3)", "NO DATA WILL BE WRITTEN TO UNIT ", u);
  plat::write_line(IOUT, "");
}

// Writes the first lines of a lake gauge's file, or a warning to the listing when the lake cannot
// be reported. The entry is left unchanged, so GAGE_LAKE_RECORD has to repeat the test of the lake
// number.
void lake_headers(int g, const gage_module::GAGE_ENTRY& e, int ILAK, int IUZF) {
  const int u = std::abs(e.unit);
  const int k = -e.location;
  // Tested before NLAKES is consulted, so that an inactive lake package gets its own warning.
  if (ILAK <= 0) {
    no_data_warning(g, u, " SPECIFIED, YET LAKES", " NOT ACTIVE");
    return;
  }
  if (k > lk::NLAKES) {
    no_data_warning(g, u, " NOT LOCATED ON ACTIVE", " LAKE");
    return;
  }
  plat::wfmt(u, "(1X,'\"',A,I3,A,I3,A,'\"')", "GAGE No.", g, ":  Lake No. = ", k, " ");
  const char* title = lake_title(e.OUTTYPE, IUZF > 0);
  // A type without titles has no values either: the file keeps its identification line and
  // lake_values later returns false for every record.
  if (title == nullptr) return;
  plat::write_line(u, std::string(4, ' ') + "\"" + title + "\"");
  // The initial record: the stage as read, the volume the lake holds at it, zeros elsewhere.
  std::vector<float> v;
  // The call serves to get the right number of columns for the type. The zeros passed for flows
  // and old volume have no effect on the record, since the next line clears everything behind the
  // volume.
  lake_values(k, e.OUTTYPE, IUZF > 0, 0.0f, 0.0f, 0.0f, 0.0f, v);
  // Starts at 1 because v[0] holds the volume, which is kept.
  for (std::size_t n = 1; n < v.size(); ++n) v[n] = 0.0f;
  write_lake_line(u, 0.0f, static_cast<double>(lk::STGINIT(k)), v);
}

// Finds the gauge's reach in the network, settles its output type and writes the first lines of
// its file. It replaces the reach number in the entry, so it may run only once per list: a second
// pass would look for the network-wide number within the segment.
void stream_headers(int g, gage_module::GAGE_ENTRY& e, int IUZF) {
  const int u = std::abs(e.unit);
  const int s = e.location, r = e.reach;
  int l = 0;
  // The position n in the reach list is the network-wide number. For example, if reach 2 of
  // segment 3 stands at position 17, l becomes 17; 0 means that no entry matched.
  for (int n = 1; n <= sn::NSTRM; ++n) {
    if (sn::REACHCELL(4, n) == s && sn::REACHCELL(5, n) == r) {
      l = n;
      break;
    }
  }
  // The entry keeps located = false, which is what makes GAGE_STREAM_RECORD pass over it.
  if (l == 0) {
    no_data_warning(g, u, " NOT LOCATED ON ACTIVE", " STREAM REACH");
    return;
  }
  // From here on e.reach indexes the reach arrays; r still holds the number as read for the
  // messages below.
  e.reach = l;
  e.located = true;
  plat::wfmt(u, "(1X,'\"',A,I3,A,I3,A,I3,A,I3,A,I3,A,I3,A,'\"')", "GAGE No.", g, ":  K,I,J Coord. = ",
             sn::REACHCELL(1, l), ",", sn::REACHCELL(2, l), ",", sn::REACHCELL(3, l), ";  STREAM SEGMENT = ", s,
             ";  REACH = ", r, " ");
  // A gauge keeps type 5 only if its segment has an entry in SEGDIV, a source segment of at least
  // 1, a diversion type of 0 or less, and the gauge sits on reach 1. GAGE_STREAM_RECORD relies on
  // this and reads SEGDIV without testing it.
  if (e.OUTTYPE == 5) {
    // The allocation test must come first, as the bounds are asked of the array only after it.
    // Without an entry d stays 0 and the next test rejects the gauge.
    const bool has_div = sn::SEGDIV.allocated() && sn::SEGDIV.ubound(1) >= 2 && s <= sn::SEGDIV.ubound(2);
    const int d = has_div ? sn::SEGDIV(1, s) : 0;
    const int p = has_div ? sn::SEGDIV(2, s) : 0;
    if (d < 1 || p > 0) {
      plat::write_line(u, "");
      plat::wfmt(u, "(2X,A,I3,A,I3,A,A)", "*** WARNING ***  GAGE ", g, " ON STREAM SEGMENT ", s,
                 " NOT A DIVERSION AS THERE IS NO UPSTREAM SEGMENT OR ", " DIVERSION TYPE (IPRIOR)");
      plat::wfmt(u, "(10X,A)", " RESETTING OUTTYPE FROM 5 TO 0");
      // Changed in the entry itself, before the title is chosen, so that title and later records
      // both follow type 0.
      e.OUTTYPE = 0;
    } else if (r == 1) {
      plat::wfmt(u, "(1X,'\"',A,I3,A,I3,A,I3,A,'\"')", "STREAM SEGMENT ", s, " IS DIVERTED FROM SEGMENT ", d,
                 " DIVERSION TYPE IS IPRIOR OF ", p, " ");
    } else {
      plat::write_line(u, "");
      plat::wfmt(u, "(2X,A,I3,A,I3,A,I3,A,A)", "*** WARNING ***  GAGE ", g, " ON STREAM SEGMENT ", s, " REACH NO. ", r,
                 " IS NOT LOCATED ON FIRST REACH OF A", " DIVERSION");
      plat::wfmt(u, "(10X,A)", " RESETTING OUTTYPE FROM 5 TO 0");
      e.OUTTYPE = 0;
    }
  }
  // An unknown type gets no title, and its records are skipped in GAGE_STREAM_RECORD.
  const char* title = stream_title(e.OUTTYPE, IUZF > 0);
  if (title != nullptr) plat::write_line(u, std::string(5, ' ') + "\"" + title + "\"");
}

}  // namespace

// Fills the gauge list in three stages: the count, one record per gauge with its unit checks, and
// the echo to the listing. Reach numbers stay local to their segment until GAGE_WRITE_HEADERS
// runs.
void GAGE_READ(int& IN, int ISFR, int ILAK, int) {
  const int IOUT = gb::ILISTUNIT;
  // Cleared first, so that the loops of the other routines find no gauge when the package is
  // turned off below.
  NUMGAGE = 0;
  if (ISFR <= 0 && ILAK <= 0) {
    plat::write_line(IOUT, " GAGE PACKAGE ACTIVE EVEN THOUGH SFR AND LAK PACKAGES ARE INACTIVE: GAGE PACKAGE IS "
                           "BEING TURNED OFF");
    IN = 0;
    return;
  }
  // Keeps the unit number for all later reads and messages, apart from the argument that doubles
  // as the on/off switch.
  const int gage_in = IN;
  {
    // The block ends this reader before each gauge record gets a reader of its own on the same
    // unit.
    plat::ListReader rd(gage_in);
    rd >> NUMGAGE;
    if (!rd.ok()) stop_input_value(gage_in, "THE NUMBER OF GAGES IS MISSING OR UNREADABLE");
  }
  // A negative count is treated like zero, and NUMGAGE is put back to 0 so that no loop or later
  // test sees it.
  if (NUMGAGE <= 0) {
    plat::write_line(IOUT, " NUMGAGE=0, SO GAGE IS BEING TURNED OFF");
    IN = 0;
    NUMGAGE = 0;
    return;
  }
  // Has to stay ahead of the allocation, which takes its size from the count.
  check_count_fits_file(gage_in, NUMGAGE, 1, "GAGES");
  gages.allocate(1, NUMGAGE);
  for (int n = 0; n < 3; ++n) plat::write_line(IOUT, "");
  if (NUMGAGE == 1) {
    plat::wfmt(IOUT, "(I4,A)", NUMGAGE, " GAGING STATION WAS SPECIFIED.");
    plat::write_line(IOUT, "     (Lakes are identified by a negative value of the Lake Number)");
    plat::write_line(IOUT, "     RECORDS WILL BE WRITTEN TO SEPARATE OUTPUT FILE REPRESENTED BY FOLLOWING UNIT NUMBER:");
  } else {
    plat::wfmt(IOUT, "(I4,A)", NUMGAGE, " GAGING STATIONS WERE SPECIFIED.");
    plat::write_line(IOUT, "     (Lakes are identified by a negative value of the Lake Number)");
    plat::write_line(IOUT,
                     "     RECORDS WILL BE WRITTEN TO SEPARATE OUTPUT FILES REPRESENTED BY FOLLOWING UNIT NUMBERS:");
    plat::write_line(IOUT, "");
  }
  bool any_stream = false, any_lake = false;
  for (int j = 1; j <= NUMGAGE; ++j) {
    auto& e = gages(j);
    // One read statement per gauge: its first value tells how many values follow, so a record
    // continued on the next line is read whole and never read again from a line in between.
    plat::ListReader rd(gage_in);
    rd >> e.location;
    if (!rd.ok()) stop_input_value(gage_in, "GAGE RECORD " + std::to_string(j) + " IS MISSING OR UNREADABLE");
    // The sign of the first value selects the layout. "3 2 41 1" is segment 3, reach 2, unit 41,
    // type 1; "-2 41" is lake 2 on unit 41 with type 0; "-2 -41 3" is lake 2 on unit 41 with type
    // 3.
    if (e.location > 0) {
      rd >> e.reach >> e.unit >> e.OUTTYPE;
      if (!rd.ok()) stop_input_value(gage_in, "GAGE RECORD " + std::to_string(j) + " IS INCOMPLETE OR UNREADABLE");
      any_stream = true;
    } else if (e.location == 0) {
      plat::write_line(IOUT, "");
      plat::write_line(IOUT, "*** ERROR *** Expected non-zero value for segment no.");
      plat::write_line(IOUT, std::string(25, ' ') + "EXECUTION STOPPING");
      USTOPMSG(" ");
    } else {
      // A negative unit says that the output type follows.
      rd >> e.unit;
      e.reach = 0;
      e.OUTTYPE = 0;
      // The unit's sign is looked at only after a successful read. The test that follows covers
      // both the unit and the type.
      if (rd.ok() && e.unit < 0) rd >> e.OUTTYPE;
      if (!rd.ok()) stop_input_value(gage_in, "GAGE RECORD " + std::to_string(j) + " IS INCOMPLETE OR UNREADABLE");
      any_lake = true;
    }
    rd.end();
    // Records go to a text data file that the name file opened for writing; an input, the
    // listing or a binary file would be damaged or refuse them once the run is under way.
    check_signed_code(gage_in, e.unit, "GAGE UNIT", "OF GAGE " + std::to_string(j));
    // The sign only marks the layout of a lake record; the file is the absolute value, so units
    // are tested and compared without it.
    const int u = std::abs(e.unit);
    if (!karstel_unit_table::is_data_unit(u) || !plat::unit_is_open(u))
      stop_input_value(gage_in, "GAGE UNIT " + std::to_string(u) + " OF GAGE " + std::to_string(j) +
                                    " IS NOT A TEXT FILE OPENED BY THE NAME FILE");
    // Each gage writes a file of its own: two on one unit would interleave their records.
    for (int g = 1; g < j; ++g) {
      // Only earlier entries have been read at this point, so each pair is compared once. Units 41
      // and -41 count as the same file.
      if (std::abs(gages(g).unit) == u)
        stop_input_value(gage_in, "GAGE UNIT " + std::to_string(u) + " OF GAGE " + std::to_string(j) +
                                      " IS THE UNIT OF GAGE " + std::to_string(g) + ": EACH GAGE WRITES A FILE OF ITS OWN");
    }
  }
  // A record after the gages the count announces would never be read: its gage would be lost.
  for (std::string rest; plat::read_line(gage_in, rest) == 0;) {
    // The carriage return is among the skipped characters so that an empty line with a CR LF
    // ending still counts as blank.
    const std::size_t at = rest.find_first_not_of(" \t\r");
    // Blank lines and lines starting with # may follow the last gauge. The npos test must precede
    // the look at rest[at].
    if (at == std::string::npos || rest[at] == '#') continue;
    stop_input_value(gage_in, "A RECORD FOLLOWS THE " + std::to_string(NUMGAGE) + (NUMGAGE == 1 ? " GAGE" : " GAGES") + " THE COUNT ANNOUNCES");
  }
  if (any_stream) {
    plat::write_line(IOUT, " Stream Gages:");
    plat::write_line(IOUT, "  GAGE #   SEGMENT   REACH   UNIT   OUTTYPE");
    for (int j = 1; j <= NUMGAGE; ++j) {
      const auto& e = gages(j);
      // The number j is the position in the whole list, so numbering may have gaps when lake
      // gauges stand in between. The reach is still the one read from the input.
      if (e.location > 0) plat::wfmt(IOUT, "(5I8)", j, e.location, e.reach, e.unit, e.OUTTYPE);
    }
  }
  if (any_lake) {
    plat::write_line(IOUT, " Lake Gages:");
    plat::write_line(IOUT, "  GAGE #    LAKE     UNIT   OUTTYPE");
    for (int j = 1; j <= NUMGAGE; ++j) {
      const auto& e = gages(j);
      if (e.location >= 0) continue;
      // The output type is echoed only where the record gave one.
      if (e.unit < 0)
        plat::wfmt(IOUT, "(4I8)", j, e.location, e.unit, e.OUTTYPE);
      else
        plat::wfmt(IOUT, "(3I8)", j, e.location, e.unit);
    }
  }
  for (int n = 0; n < 4; ++n) plat::write_line(IOUT, "");
}

// Must run after GAGE_READ and before the first stream record, because only stream_headers sets
// `located` and the network-wide reach. A location of 0 cannot occur here: reading stops on it.
void GAGE_WRITE_HEADERS(int, int ILAK, int IUZF, int, int) {
  for (int g = 1; g <= NUMGAGE; ++g) {
    auto& e = gages(g);
    if (e.location < 0)
      lake_headers(g, e, ILAK, IUZF);
    else
      stream_headers(g, e, IUZF);
  }
}

// Builds one row per located stream gauge and writes it in a common format. Type 7 is the
// exception and writes its own lines. In the switch, `break` leads to the common write and
// `continue` goes on to the next gauge.
void GAGE_STREAM_RECORD(int, int IUZF, float time, int budget_flag, int) {
  const bool uzf = IUZF > 0;
  for (int g = 1; g <= NUMGAGE; ++g) {
    const auto& e = gages(g);
    if (e.location <= 0 || !e.located) continue;
    // Two indices are in use: l addresses arrays by reach of the network, s arrays by segment.
    const int l = e.reach, s = e.location, u = std::abs(e.unit);
    auto row = [&](int n) { return sn::REACHDATA(n, l); };
    const float ST = row(15), Q = row(9), QIN = row(10);
    // Depends on the segment's first flag: at 0 the depth is the difference of two reach values,
    // such as 101.5 - 100 = 1.5, otherwise the stored value in row 7 is taken.
    const float D = sn::SEGFLAGS(1, s) == 0 ? row(15) - row(3) : row(7);
    const float QM = sn::RCHSUM(1, l);
    std::vector<float> v;
    switch (e.OUTTYPE) {
      case 0:
      case 3:
        v = {ST, Q};
        break;
      case 1:
        v = {ST, Q, D, row(5), QM, row(14), row(13), row(12)};
        // The extra column goes last here, matching the title with UZF-Runoff at its end.
        if (uzf) v.push_back(row(24));
        break;
      case 2:
        v = {ST, Q, row(16), row(17), row(18)};
        break;
      case 4:
        v = {ST, Q, D, row(5), QM, row(14), row(13), row(12)};
        // Appended before the three values below, since the title puts UZF-Runoff ahead of
        // Conductance.
        if (uzf) v.push_back(row(24));
        v.insert(v.end(), {row(16), row(17), row(18)});
        break;
      case 5: {
        // The indexing needs no test: stream_headers has turned every type 5 gauge without a valid
        // diversion entry into type 0.
        const int d = sn::SEGDIV(1, s), p = sn::SEGDIV(2, s);
        // Flow ahead of the diversion: what entered the diversion plus what segment d passes on.
        // With QIN = 3 and an outflow of 7, U is 10. A d beyond the segment list adds 0.
        const float U = QIN + (sn::SEGQOUT.in_bounds(d) ? sn::SEGQOUT(d) : 0.0f);
        const float SG2 = sn::SEGDATA(2, s);
        // The maximum rate depends on the diversion type. With U = 10, type -2 and SG2 = 0.25 give
        // 2.5, type -3 and SG2 = 6 give 4, and the remaining types report SG2 itself.
        float M = SG2;
        if (p == -2) M = SG2 * U;
        if (p == -3) M = U - SG2;
        v = {ST, M, QIN, U};
        break;
      }
      case 6:
        // The depth is the stored one whatever the segment's flag says, unlike D in types 1 and 4.
        v = {ST, row(7), row(19), QM, row(11), row(21), row(22), row(23)};
        break;
      case 7: {
        // Leaves v empty, so the test after the switch drops the record.
        if (budget_flag == 0) break;
        // The time stands on a line of its own, followed by one line per profile point.
        plat::wfmt(u, "(4X,1PE14.7)", time);
        const int n = sn::NUZPROFILE;
        // Without a profile array that covers this reach and all n - 1 points, only the time line
        // is written. With NUZPROFILE = 11 there are 10 points.
        const bool profile = sn::UZPRDEP.allocated() && sn::UZPRDEP.ubound(1) >= n - 1 && l <= sn::UZPRDEP.ubound(2);
        for (int i = 1; profile && i <= n - 1; ++i)
          plat::wfmt(u, "(20X,1PE14.7,17X,E14.7,11X,E14.7)", sn::UZPRDEP(i, l), sn::UZPRTHA(i, l), sn::UZPRTH1(i, l));
        // The record is complete already; this moves on to the next gauge, past the common write.
        continue;
      }
      default:
        continue;
    }
    if (v.empty()) continue;
    // The 1P applies to the repeated E fields as well, since a scale factor holds until the next
    // one in the format.
    plat::FmtWriter w(u, "(4X,1PE14.7,100(2X,E14.7))");
    w << time;
    w.items(v.data(), static_cast<int>(v.size()));
  }
}

// Passes the caller's per-lake arrays, indexed by lake number, through lake_values, which picks
// the columns.
void GAGE_LAKE_RECORD(int, int IUZF, float time, const plat::Array1<float>& GWIN, const plat::Array1<float>& GWOUT,
                      const plat::Array1<float>& INFLX, const plat::Array1<float>& VOLOLD, int) {
  std::vector<float> v;
  for (int g = 1; g <= NUMGAGE; ++g) {
    const auto& e = gages(g);
    if (e.location >= 0) continue;
    const int k = -e.location;
    // The same limit as in lake_headers: a gauge refused there gets no records, and no array is
    // indexed beyond the last lake.
    if (k > lk::NLAKES) continue;
    if (!lake_values(k, e.OUTTYPE, IUZF > 0, GWIN(k), GWOUT(k), INFLX(k), VOLOLD(k), v)) continue;
    // The current stage is used here; the initial stage appears only in the record at time 0 that
    // lake_headers writes.
    write_lake_line(std::abs(e.unit), time, lk::STGCUR(k), v);
  }
}

// Leaves a count of 0, so the header and record routines do nothing until GAGE_READ fills the list
// again.
void GAGE_DEALLOC(int) { gage_module::reset_gage_module(); }
