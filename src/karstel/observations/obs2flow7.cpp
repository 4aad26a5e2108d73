// Flow observations: measured flows between the aquifer and groups of river, general-head, drain
// and fixed-head cells, compared with the model's flows interpolated in time between the ends of
// the two steps around each observation. Positive flows leave the boundary and enter the aquifer.
#include <memory>
#include <string>

#include "karstel/boundary/gwf2drn7.h"
#include "karstel/boundary/gwf2ghb7.h"
#include "karstel/boundary/gwf2riv7.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "karstel/framework/utl7.h"
#include "karstel/observations/obs2bas7.h"
#include "karstel/observations/obs_module.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/units.h"

namespace gb = karstel_grid_block;
using obs_module::FLOW_OBS_STATE;

namespace {

// What differs between the members of the family.
struct MemberTexts {
  // Index of the member's record in flowobs and of its flag in flowobs_active. It also picks the
  // flow formula in flow_step and the segment-and-reach cell format in the reader.
  obs_module::FlowMember member;
  const char* banner;          // format of the banner, with the input unit
  const char* not_open;        // package missing
  const char* counts;          // format of the three count lines
  const char* save_on;         // format of the save-unit line
  const char* save_off;
  const char* data_heading;    // multiplier echo
  const char* group_heading;   // format of the group heading
  const char* obs_echo;        // format of an observation's echo
  // Printed with a list-directed write, so it is plain text while its neighbours are formats in
  // parentheses.
  const char* no_obs;          // observation count 0 or less
  // Written once per bad cell without stopping. The run stops with final_error after the last
  // group, so one run reports all the bad cells.
  const char* invalid_cell;
  const char* final_error;
  const char* list_word;       // in the not-found stop: "RIVER", "GHB", "DRAIN"
  const char* step_routine;    // in the not-found stop
  // Used only when flow_step finds a river head at or below the bed bottom, or a drain head at or
  // below the drain elevation.
  const char* bottom_word;     // in the bottom warning: "RIVER", "DRAIN"
  const char* title;
  // True only for the fixed-head member. Besides the layer range check, it makes the reader turn a
  // factor of 0 into 1.
  bool checks_layer;
};

// The values are matched to the fields by position, and nearly all are plain strings. Two swapped
// entries would still compile and print the wrong text, so a new field must go into the same place
// in all five tables.
const MemberTexts RIV_TEXTS = {
    obs_module::RIV_OBS,
    "(/,' OBS2RIV7 -- OBSERVATION PROCESS (RIVER FLOW ','OBSERVATIONS)',/,' VERSION 2, 02/28/2006',/,"
    "' INPUT READ FROM UNIT ',I4)",
    "(/,' RIVER PACKAGE OF GWF IS NOT OPEN')",
    "(/,' NUMBER OF FLOW-OBSERVATION RIVER-CELL GROUPS.....: ',I6,/,"
    "'   NUMBER OF CELLS IN RIVER-CELL GROUPS...........: ',I6,/,"
    "'   NUMBER OF RIVER-CELL FLOWS.....................: ',I6)",
    "(1X,'RIVER OBSERVATIONS WILL BE SAVED ON UNIT.........:',I7)",
    "(1X,'RIVER OBSERVATIONS WILL NOT BE SAVED IN A FILE')",
    "(/,' OBSERVED RIVER-CELL FLOW DATA',/,' -- TIME OFFSETS',' ARE MULTIPLIED BY: ',G12.5)",
    "(/,'   GROUP NUMBER: ',I6,'   BOUNDARY TYPE: ','RIV','   NUMBER OF CELLS IN GROUP: ',I6,/,"
    "'   NUMBER OF FLOW OBSERVATIONS: ',I6,//,40X,'OBSERVED',/,20X,'REFER.',13X,'RIVER FLOW',/,"
    "7X,'OBSERVATION',2X,'STRESS',4X,'TIME',5X,'GAIN (-) OR',/,2X,'OBS#    NAME',6X,'PERIOD   OFFSET',5X,'LOSS (+)')",
    "(I6,1X,A12,2X,I4,2X,G11.4,1X,G11.4)",
    " NUMBER OF OBSERVATIONS LESS THAN OR EQUAL TO 0",
    "(/,' ROW OR COLUMN NUMBER INVALID',' -- STOP EXECUTION (OBS2RIV7AR)',/)",
    "(/,1X,'ERROR: SEARCH ABOVE FOR ERROR MESSAGE(S)',/,' -- STOP EXECUTION (OBS2RIV7)')",
    "RIVER",
    "(OBS2RIV7SE)",
    "RIVER",
    "RIVER FLOW OBSERVATIONS",
    false};

// The bottom word stays empty because the general-head formula has no lower limit, so flow_step
// never sets its below flag for this member.
const MemberTexts GHB_TEXTS = {
    obs_module::GHB_OBS,
    "(/,' OBS2GHB7 -- OBSERVATION PROCESS (GHB FLOW ','OBSERVATIONS)',/,' VERSION 2, 02/28/2006',/,"
    "' INPUT READ FROM UNIT ',I4)",
    "(/,' GHB PACKAGE OF GWF IS NOT OPEN')",
    "(/,' NUMBER OF FLOW-OBSERVATION GHB-CELL GROUPS.....: ',I6,/,"
    "'   NUMBER OF CELLS IN GHB-CELL GROUPS...........: ',I6,/,"
    "'   NUMBER OF GHB-CELL FLOWS.....................: ',I6)",
    "(1X,'GHB OBSERVATIONS WILL BE SAVED ON UNIT.........:',I7)",
    "(1X,'GHB OBSERVATIONS WILL NOT BE SAVED IN A FILE')",
    "(/,' OBSERVED GHB-CELL FLOW DATA',/,' -- TIME OFFSETS',' ARE MULTIPLIED BY: ',G12.5)",
    "(/,'   GROUP NUMBER: ',I6,'   BOUNDARY TYPE: ','GHB','   NUMBER OF CELLS IN GROUP: ',I6,/,"
    "'   NUMBER OF FLOW OBSERVATIONS: ',I6,//,40X,'OBSERVED',/,20X,'REFER.',13X,'GHB FLOW',/,"
    "7X,'OBSERVATION',2X,'STRESS',4X,'TIME',5X,'GAIN (-) OR',/,2X,'OBS#    NAME',6X,'PERIOD   OFFSET',5X,'LOSS (+)')",
    "(I6,1X,A12,2X,I4,2X,G11.4,1X,G11.4)",
    " NUMBER OF OBSERVATIONS LESS THAN OR EQUAL TO 0",
    "(/,' ROW OR COLUMN NUMBER INVALID',' -- STOP EXECUTION (OBS2GHB7AR)',/)",
    "(/,1X,'ERROR: SEARCH ABOVE FOR ERROR MESSAGE(S)',/,' -- STOP EXECUTION (OBS2GHB7AR)')",
    "GHB",
    "(OBS2GHB7SE)",
    "",
    "GHB FLOW OBSERVATIONS",
    false};

// A drain uses the same warning texts as a river. In flow_step its limit is the drain elevation,
// not a separate bed bottom.
const MemberTexts DRN_TEXTS = {
    obs_module::DRN_OBS,
    "(/,' OBS2DRN7 -- OBSERVATION PROCESS (DRAIN FLOW ','OBSERVATIONS)',/,' VERSION 2, 02/28/2006',/,"
    "' INPUT READ FROM UNIT ',I4)",
    "(/,' DRAIN PACKAGE OF GWF IS NOT OPEN')",
    "(/,' NUMBER OF FLOW-OBSERVATION DRAIN-CELL GROUPS.....: ',I6,/,"
    "'   NUMBER OF CELLS IN DRAIN-CELL GROUPS...........: ',I6,/,"
    "'   NUMBER OF DRAIN-CELL FLOWS.....................: ',I6)",
    "(1X,'DRAIN OBSERVATIONS WILL BE SAVED ON UNIT.........:',I7)",
    "(1X,'DRAIN OBSERVATIONS WILL NOT BE SAVED IN A FILE')",
    "(/,' OBSERVED DRAIN-CELL FLOW DATA',/,' -- TIME OFFSETS',' ARE MULTIPLIED BY: ',G12.5)",
    "(/,'   GROUP NUMBER: ',I6,'   BOUNDARY TYPE: ','DRN','   NUMBER OF CELLS IN GROUP: ',I6,/,"
    "'   NUMBER OF FLOW OBSERVATIONS: ',I6,//,40X,'OBSERVED',/,20X,'REFER.',13X,'DRAIN FLOW',/,"
    "7X,'OBSERVATION',2X,'STRESS',4X,'TIME',5X,'GAIN (-) OR',/,2X,'OBS#    NAME',6X,'PERIOD   OFFSET',5X,'LOSS (+)')",
    "(I6,1X,A12,2X,I4,2X,G11.4,1X,G11.4)",
    " NUMBER OF OBSERVATIONS LESS THAN OR EQUAL TO 0",
    "(/,' ROW OR COLUMN NUMBER INVALID',' -- STOP EXECUTION (OBS2DRN7RP)',/)",
    "(/,1X,'ERROR: SEARCH ABOVE FOR ERROR MESSAGE(S)',/,' -- STOP EXECUTION (OBS2DRN7RP)')",
    "DRAIN",
    "(OBS2DRN7SE)",
    "DRAIN",
    "DRAIN FLOW OBSERVATIONS",
    false};

// The two bad-cell texts are empty because the reader leaves the stream branch before the row and
// column check, so its error flag is never raised for this member.
const MemberTexts STR_TEXTS = {
    obs_module::STR_OBS,
    "(/,' OBS2STR7 -- OBSERVATION PROCESS (STREAMFLOW ','OBSERVATIONS)',/,' VERSION 2, 08/05/2009',/,"
    "' INPUT READ FROM UNIT ',I4)",
    "(/,' STREAMFLOW PACKAGE OF GWF IS NOT OPEN')",
    "(/,' NUMBER OF FLOW-OBSERVATION STREAM-CELL GROUPS.....: ',I6,/,"
    "'   NUMBER OF CELLS IN STREAM-CELL GROUPS...........: ',I6,/,"
    "'   NUMBER OF STREAM-CELL FLOWS.....................: ',I6)",
    "(1X,'STREAM OBSERVATIONS WILL BE SAVED ON UNIT.........:',I7)",
    "(1X,'STREAM OBSERVATIONS WILL NOT BE SAVED IN A FILE')",
    "(/,' OBSERVED STREAM-CELL FLOW DATA',/,' -- TIME OFFSETS',' ARE MULTIPLIED BY: ',G12.5)",
    "(/,'   GROUP NUMBER: ',I6,'   BOUNDARY TYPE: ','STR','   NUMBER OF CELLS IN GROUP: ',I6,/,"
    "'   NUMBER OF FLOW OBSERVATIONS: ',I6,//,40X,'OBSERVED',/,20X,'REFER.',13X,'STREAMFLOW',/,"
    "7X,'OBSERVATION',2X,'STRESS',4X,'TIME',5X,'GAIN (-) OR',/,2X,'OBS#    NAME',6X,'PERIOD   OFFSET',5X,'LOSS (+)')",
    "(I6,1X,A12,2X,I4,2X,G11.4,1X,G11.4)",
    " NUMBER OF OBSERVATIONS LESS THAN OR EQUAL TO 0",
    "",
    "",
    "STREAM",
    "(OBS2STR7SE)",
    "",
    "STREAMFLOW OBSERVATIONS",
    false};

// The package text is empty because this member is read without a package unit. The search and
// bottom words are empty because OBS2CHD7SE takes its cells straight from the grid and walks no
// boundary list.
const MemberTexts CHD_TEXTS = {
    obs_module::CHD_OBS,
    "(/,' OBS2CHD7 -- CONSTANT-HEAD BOUNDARY FLOW OBSERVATIONS',/,"
    "' VERSION 2.0, 02/28/2006       INPUT READ FROM UNIT ',I3)",
    "",
    "(/,' NUMBER OF FLOW-OBSERVATION CONSTANT-HEAD-CELL GROUPS:',I5,/,"
    "'   NUMBER OF CELLS IN CONSTANT-HEAD-CELL GROUPS......:',I5,/,"
    "'   NUMBER OF CONSTANT-HEAD-CELL FLOWS................:',I5)",
    "(1X,'CH OBSERVATIONS WILL BE SAVED ON UNIT...............:',I5)",
    "(1X,'CH OBSERVATIONS WILL NOT BE SAVED IN A FILE')",
    "(/,' OBSERVED CONSTANT-HEAD-CELL FLOW DATA',/,' -- TIME OFFSETS ARE MULTIPLIED BY: ',G12.5)",
    "(/,'   GROUP NUMBER: ',I3,'   BOUNDARY TYPE: ','CHD','   NUMBER OF CELLS IN GROUP: ',I5,/,"
    "'   NUMBER OF FLOW OBSERVATIONS: ',I5,//,40X,'OBSERVED',/,20X,'REFER.',12X,'BOUNDARY FLOW',/,"
    "7X,'OBSERVATION',2X,'STRESS',4X,'TIME',5X,'GAIN (-) OR',/,2X,'OBS#    NAME',6X,'PERIOD   OFFSET',5X,'LOSS (+)')",
    "(1X,I5,1X,A12,2X,I4,2X,G11.4,1X,G11.4)",
    " NQTCH LESS THAN OR EQUAL TO 0",
    "(/,' ROW OR COLUMN NUMBER INVALID',' -- STOP EXECUTION (OBS2CHD7AR)',/)",
    "(/,' ERROR:  SEE ABOVE FOR ERROR MESSAGE AND \"STOP EXECUTION\" (OBS2CHD7AR)')",
    "",
    "",
    "",
    "CONSTANT HEAD FLOW OBSERVATIONS",
    true};

// Called first by the routines that use it, so a wrong grid number ends the run before any shared
// observation record is read or changed.
void check_grid(int IGRID) {
  if (IGRID == 1) return;
  USTOPMSG("FLOW OBSERVATIONS: GRID " + std::to_string(IGRID) + " DOES NOT EXIST; A RUN HOLDS GRID 1 ONLY");
}

// Reads the values of one input record into the caller's variables and stops the run when that
// fails. The text in what names the record in the message.
template <class... T>
void read_record(int IN, const char* what, T&... v) {
  // The comma fold runs left to right, so the values are filled in the order of the arguments. The
  // status is looked at only after end(): negative means the file ran out, positive means a value
  // could not be read.
  plat::ListReader rd(IN);
  (static_cast<void>(rd >> v), ...);
  rd.end();
  if (rd.iostat() < 0) stop_input_value(IN, std::string("END OF FILE WHILE READING ") + what);
  if (rd.iostat() > 0) stop_input_value(IN, std::string("CANNOT READ ") + what + ": " + rd.message());
}

// Reads, echoes and checks one member's observation input into its record.
void read_flow_observations(const MemberTexts& tx, int IN, int IUPACK, bool needs_package) {
  const int IOUT = gb::ILISTUNIT;
  FLOW_OBS_STATE& q = obs_module::flowobs[tx.member];
  // The record is emptied and its flag lowered before anything is read. The flag goes up again
  // only on the last line, after all checks, so the step and output phases never see half-read
  // tables.
  q = {};
  obs_module::flowobs_active[tx.member] = false;
  plat::wfmt(IOUT, tx.banner, IN);
  // The fixed-head caller passes false and a unit of 0, so this test does not apply to it.
  if (needs_package && IUPACK == 0) {
    plat::wfmt(IOUT, tx.not_open);
    USTOPMSG(" ");
  }
  std::string line;
  UREADCOMMENTS(IN, IOUT, line);
  int icol = 1, istart = 0, istop = 0;
  float r = 0.0f;
  // icol carries the position on the line from one call to the next, so the order of these calls
  // is the order in the file: groups, cells, observations, save unit.
  UPARSEWORD(line, icol, istart, istop, 2, q.NQ, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, q.NQC, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, q.NQT, r, IOUT, IN);
  UPARSEWORD(line, icol, istart, istop, 2, q.IUSAVE, r, IOUT, IN);
  plat::wfmt(IOUT, tx.counts, q.NQ, q.NQC, q.NQT);
  // At least one observation is required. Later code counts on this, for example when flow_output
  // sizes its array from NQT.
  if (q.NQT <= 0) {
    plat::wlist(IOUT, tx.no_obs);
    USTOPMSG(" ");
  }
  // A count of 0 groups passes here but still ends the run at the totals check below, because NQT
  // is at least 1 and no group would hold an observation.
  if (q.NQ < 0) stop_input_value(IN, "THE NUMBER OF CELL GROUPS IS NEGATIVE");
  // Each observation and each cell takes at least one record of the rest of the file.
  check_count_fits_file(IN, static_cast<long long>(q.NQT) + (q.NQC > 0 ? q.NQC : 0), 1,
                        "THE OBSERVATIONS AND CELLS COUNTED");
  // A save unit above 0 must already be open as a data file. Checking it here reports a wrong unit
  // before the simulation rather than at its end. 0 or less means no file is written.
  if (q.IUSAVE > 0 && !(karstel_unit_table::is_data_unit(q.IUSAVE) && plat::unit_is_open(q.IUSAVE)))
    stop_input_value(IN, "SAVE UNIT " + std::to_string(q.IUSAVE) + " IS NOT A DATA FILE OF THE NAME FILE");
  if (q.IUSAVE > 0) {
    plat::wfmt(IOUT, tx.save_on, q.IUSAVE);
  } else {
    plat::wfmt(IOUT, tx.save_off);
  }
  // A negative cell count is taken as 0, so any group that then lists a cell is stopped by the
  // check on the declared cells.
  const int ncells = q.NQC > 0 ? q.NQC : 0;
  allocate_for_file(IN, "THE FLOW-OBSERVATION TABLES", [&] {
    // The tables are indexed from 1. NQOB and NQCL have one entry per group, the tables up to NAM
    // one per observation, and QCLS one column of four values per cell. SIM must start at 0
    // because the step routines add to it.
    q.NQOB.allocate(1, q.NQ, 0);
    q.NQCL.allocate(1, q.NQ, 0);
    q.IOB.allocate(1, q.NQT, 0);
    q.SIM.allocate(1, q.NQT, 0.0f);
    q.OBS.allocate(1, q.NQT, 0.0f);
    q.FRAC.allocate(1, q.NQT, 0.0f);
    q.NAM.allocate(1, q.NQT);
    // The four rows hold layer, row, column and factor. For streams they hold segment, reach, 0
    // and factor.
    q.QCLS.allocate(1, 4, 1, ncells, 0.0f);
  });
  float tomult = 0.0f;
  read_record(IN, "THE TIME-OFFSET MULTIPLIER", tomult);
  plat::wfmt(IOUT, tx.data_heading, tomult);
  bool error = false;
  // Observations and cells already stored by earlier groups. They turn a group's local numbers
  // into table positions: after groups of 2 and 3 observations, the next one is stored at 6.
  int nt = 0, nc = 0;
  for (int g = 1; g <= q.NQ; ++g) {
    int nqob = 0, nqcl = 0;
    read_record(IN, "A GROUP RECORD (OBSERVATIONS, CELLS)", nqob, nqcl);
    plat::wfmt(IOUT, tx.group_heading, g, nqcl, nqob);
    // A negative cell count is a flag. With -3 the group has 3 cells, whose factors are still read
    // from the file but replaced by 1. The sign must be removed before the count is checked and
    // stored.
    const bool unit_factors = nqcl < 0;
    if (unit_factors) nqcl = -nqcl;
    // The groups together must hold exactly the declared counts: more would overrun the tables.
    if (nqob < 0 || nt + nqob > q.NQT)
      stop_input_value(IN, "GROUP " + std::to_string(g) + " TAKES THE OBSERVATIONS BEYOND THE DECLARED " +
                               std::to_string(q.NQT));
    if (nc + nqcl > ncells)
      stop_input_value(IN, "GROUP " + std::to_string(g) + " TAKES THE CELLS BEYOND THE DECLARED " + std::to_string(ncells));
    q.NQOB(g) = nqob;
    q.NQCL(g) = nqcl;
    for (int o = 1; o <= nqob; ++o) {
      const int k = nt + o;
      int irefsp = 0;
      float toffset = 0.0f, otime = 0.0f;
      read_record(IN, "AN OBSERVATION RECORD (NAME, IREFSP, TOFFSET, FLOW)", q.NAM(k), irefsp, toffset, q.OBS(k));
      plat::wfmt(IOUT, tx.obs_echo, k, q.NAM(k).view(), irefsp, toffset, q.OBS(k));
      // UOBSTI turns the reference period and offset into the pair IOB and FRAC that due_weight
      // works from. The 1 is passed because a flow inside the first transient step has no earlier
      // step to interpolate from. The time returned in otime is not needed here.
      UOBSTI(q.NAM(k), IOUT, gb::ISTEADY, gb::ITRANSIENT, gb::NPER, gb::NTSTEPS, irefsp, q.IOB(k), gb::PERLEN,
             q.FRAC(k), toffset, tomult, gb::TSMULT, 1, otime);
    }
    const bool stream = tx.member == obs_module::STR_OBS;
    plat::wfmt(IOUT, stream ? "(/,'     SEGMENT  REACH    FACTOR')" : "(/,'       LAYER  ROW  COLUMN    FACTOR')");
    for (int c = 1; c <= nqcl; ++c) {
      const int j = nc + c;
      if (stream) {
        // A stream cell is its segment and reach; the list search of each step finds it.
        read_record(IN, "A CELL RECORD (SEGMENT, REACH, FACTOR)", q.QCLS(1, j), q.QCLS(2, j), q.QCLS(4, j));
        q.QCLS(3, j) = 0.0f;
        if (unit_factors) q.QCLS(4, j) = 1.0f;
        plat::wfmt(IOUT, "(4X,F8.0,F6.0,F9.2)", q.QCLS(1, j), q.QCLS(2, j), q.QCLS(4, j));
        continue;
      }
      read_record(IN, "A CELL RECORD (LAYER, ROW, COLUMN, FACTOR)", q.QCLS(1, j), q.QCLS(2, j), q.QCLS(3, j),
                  q.QCLS(4, j));
      // For fixed-head cells a factor of 0 counts as 1. For the other members a 0 is kept, and the
      // cell then adds nothing to the observation.
      if (tx.checks_layer && q.QCLS(4, j) == 0.0f) q.QCLS(4, j) = 1.0f;
      if (unit_factors) q.QCLS(4, j) = 1.0f;
      plat::wfmt(IOUT, "(4X,F8.0,F6.0,F7.0,F9.2)", q.QCLS(1, j), q.QCLS(2, j), q.QCLS(3, j), q.QCLS(4, j));
      // The indices are stored as floats beside the factor, so they are cut back to integers here
      // and again at each use. A row given as 3.7 is treated as row 3.
      const int L = static_cast<int>(q.QCLS(1, j)), R = static_cast<int>(q.QCLS(2, j)),
                C = static_cast<int>(q.QCLS(3, j));
      // River, general-head and drain layers are not checked here. A wrong layer matches no entry
      // of the package's list and stops the run in flow_step when the observation falls due.
      const bool bad = C < 1 || C > gb::NCOL || R < 1 || R > gb::NROW || (tx.checks_layer && (L < 1 || L > gb::NLAY));
      if (bad) {
        plat::wfmt(IOUT, tx.invalid_cell);
        error = true;
      }
    }
    nt += nqob;
    nc += nqcl;
  }
  // Too many entries were already caught group by group, so this stops a file whose groups hold
  // fewer than declared. Otherwise the surplus observations would keep a blank time and no group.
  if (nt != q.NQT || nc != ncells)
    stop_input_value(IN, "THE GROUPS HOLD " + std::to_string(nt) + " OBSERVATIONS AND " + std::to_string(nc) +
                             " CELLS, NOT THE DECLARED " + std::to_string(q.NQT) + " AND " + std::to_string(ncells));
  if (error) {
    plat::wfmt(IOUT, tx.final_error);
    USTOPMSG(" ");
  }
  obs_module::flowobs_active[tx.member] = true;
}

// The weight of an observation's flow in the step that has just ended, or 0 when not due.
float due_weight(const FLOW_OBS_STATE& q, int k, int t) {
  // An observation between two steps gets its value in two parts. With IOB 5 and FRAC 0.25, step 5
  // gives 0.75 and step 6 gives 0.25. With FRAC 0, step 5 gives 1 and step 6 nothing.
  const int S = q.IOB(k);
  const float f = q.FRAC(k);
  if (S == t) return f > 0.0f ? 1.0f - f : 1.0f;
  if (S == t - 1 && f > 0.0f) return f;
  // A negative value means not due in step t. The callers test for below 0 and skip the
  // observation.
  return -1.0f;
}

// Adds the step's flows of the list-package members (river, general head, drain) to the
// observations that are due.
void flow_step(const MemberTexts& tx, const karstel_boundary_lists::BOUNDARY_LIST& list) {
  // Without observation input for this member the flag is down and the tables are empty, so the
  // step costs nothing.
  if (!obs_module::flowobs_active[tx.member]) return;
  const int IOUT = gb::ILISTUNIT;
  FLOW_OBS_STATE& q = obs_module::flowobs[tx.member];
  // The counter must already stand at the step whose heads are in HNEW, since due_weight compares
  // it with the stored step numbers.
  const int t = obs_module::OBS_STEP_COUNTER;
  const int n = list.NACT;
  bool warned = false;
  // Table positions before the current group. Both are moved on at the end of the group loop, also
  // when none of the group's observations is due, because the continue statements act only on the
  // inner loops.
  int k0 = 0, c0 = 0;
  for (int g = 1; g <= q.NQ; ++g) {
    const int ncl = q.NQCL(g);
    for (int o = 1; o <= q.NQOB(g); ++o) {
      const int k = k0 + o;
      const float w = due_weight(q, k, t);
      if (w < 0.0f) continue;
      int nbelow = 0, ndry = 0, p = 0;
      for (int c = 1; c <= ncl; ++c) {
        const int j = c0 + c;
        const int L = static_cast<int>(q.QCLS(1, j)), R = static_cast<int>(q.QCLS(2, j)),
                  C = static_cast<int>(q.QCLS(3, j));
        int found = 0;
        // The search starts just after the previous match and wraps round, visiting each entry at
        // most once. With 4 entries and a last match at 3 it looks at 4, 1, 2, 3. Cells in list
        // order are found at once, and a location listed twice in both group and package is
        // matched to its two entries in turn.
        for (int tries = 0, pos = p; n > 0 && tries < n; ++tries) {
          pos = pos + 1 > n ? 1 : pos + 1;
          if (static_cast<int>(list.ROWS(2, pos)) == R && static_cast<int>(list.ROWS(3, pos)) == C &&
              static_cast<int>(list.ROWS(1, pos)) == L) {
            found = pos;
            break;
          }
        }
        if (found == 0) {
          plat::wfmt(IOUT,
                     std::string("(' CELL ',I6,' OF ") + tx.list_word + " OBSERVATION CELL GROUP',I5,/,"
                         "' NOT FOUND IN CELLS LISTED FOR " + tx.list_word + " PACKAGE',/,' OBSERVATION NAME:',A,/,"
                         "' CELL LAYER, ROW, AND COLUMN:',3I8,/,'  -- STOP EXECUTION " + tx.step_routine + "')",
                     j, g, q.NAM(k).view(), L, R, C);
          // The code below indexes the list with found, which is 0 here, so it depends on this
          // call ending the run.
          USTOPMSG(" ");
        }
        // Set before the dry test, so a dry cell also moves the search start on and repeated
        // locations stay matched to successive entries.
        p = found;
        // The grid arrays take column, row, layer, the reverse of the order in QCLS. A cell with
        // IBOUND 0 adds no flow and is only counted.
        if (gb::IBOUND(C, R, L) == 0) {
          ++ndry;
          continue;
        }
        const double h = gb::HNEW(C, R, L);
        // Points at the entry's first value and relies on the first index running contiguously.
        // row[0] to row[2] are layer, row and column, so row[3] is ROWS(4, found).
        const float* row = &list.ROWS(1, found);
        float flow = 0.0f;
        bool below = false;
        if (tx.member == obs_module::RIV_OBS) {
          const float stage = row[3], cond = row[4], bot = row[5];
          // Above the bed bottom the flow follows the head: stage 10, conductance 5 and head 8
          // give 10 into the aquifer. With the bottom at 7 and a head of 6 it stays at 5 x (10 -
          // 7) = 15. A head exactly at the bottom gives the same flow either way but is listed as
          // below.
          if (h > static_cast<double>(bot)) {
            flow = static_cast<float>(static_cast<double>(cond) * (static_cast<double>(stage) - h));
          } else {
            flow = static_cast<float>(static_cast<double>(cond) * (static_cast<double>(stage) - static_cast<double>(bot)));
            below = true;
          }
        } else if (tx.member == obs_module::GHB_OBS) {
          const float head = row[3], cond = row[4];
          flow = static_cast<float>(static_cast<double>(cond) * (static_cast<double>(head) - h));
        } else {
          const float elev = row[3], cond = row[4];
          // A drain only takes water out, so its flow is negative or 0. With elevation 10,
          // conductance 5 and head 12 it is -10. At or below the elevation flow keeps its 0 and
          // the cell is listed.
          if (h > static_cast<double>(elev)) {
            flow = static_cast<float>(static_cast<double>(cond) * (static_cast<double>(elev) - h));
          } else {
            below = true;
          }
        }
        if (below) {
          // The long paragraph appears once per call, and the heading with the observation's name
          // once per observation, ahead of its first listed cell.
          if (!warned) {
            const std::string b = tx.bottom_word;
            plat::wfmt(IOUT, "(/,' HEADS AT " + b + " CELLS ARE BELOW THE',' BOTTOM OF THE " + b +
                                 " BED AT THE CELLS LISTED',/,' BELOW.  THESE CONDITIONS DIMINISH THE IMPACT',"
                                 "' OF THE OBSERVATION ON ESTIMATES OF',/,"
                                 "' ALL PARAMETERS EXCEPT THOSE THAT CONTROL THE HYDRAULIC',' CONDUCTIVITY OF THE',/,"
                                 "' " + b + " BED.  (SEE TEXT FOR MORE INFORMATION).')");
            warned = true;
          }
          if (nbelow == 0)
            plat::wfmt(IOUT, "(/,' OBS# ',I6,', ID ',A,', TIME STEP ',I5,/,'    LAYER   ROW  COLUMN')", k,
                       q.NAM(k).view(), t);
          ++nbelow;
          plat::wfmt(IOUT, "(3I7)", L, R, C);
        }
        // Adds to what an earlier step left, so this routine must run exactly once per time step.
        // A flow of 10 with factor 0.5 and weight 0.25 adds 1.25.
        q.SIM(k) = q.SIM(k) + flow * q.QCLS(4, j) * w;
      }
      if (nbelow > 0)
        plat::wfmt(IOUT, "(I7,' OF THE',I7,' CELLS USED TO SIMULATE THE',' GAIN OR LOSS ARE',/,22X,'AFFECTED.')",
                   nbelow, ncl);
      if (ndry == ncl) plat::wfmt(IOUT, "(' ALL CELLS INCLUDED IN THIS OBSERVATION ARE DRY')");
    }
    k0 += q.NQOB(g);
    c0 += ncl;
  }
}

// Adds the step's flows between the stream reaches and the aquifer to the streamflow
// observations that are due. A reach whose seepage is limited by its inflow, or whose cell's head
// is at or below its streambed bottom, is listed under a paragraph that explains the two cases.
void stream_step() {
  if (!obs_module::flowobs_active[obs_module::STR_OBS]) return;
  const int IOUT = gb::ILISTUNIT;
  FLOW_OBS_STATE& q = obs_module::flowobs[obs_module::STR_OBS];
  // Reaches come from the shared stream arrays, with segment and reach in slots 4 and 5 of
  // REACHCELL and layer, row and column in slots 1 to 3.
  const auto& st = karstel_boundary_lists::strnet;
  const int t = obs_module::OBS_STEP_COUNTER;
  const int n = st.NSTRACT;
  bool explained = false;
  int k0 = 0, c0 = 0;
  for (int g = 1; g <= q.NQ; ++g) {
    const int ncl = q.NQCL(g);
    for (int o = 1; o <= q.NQOB(g); ++o) {
      const int k = k0 + o;
      const float w = due_weight(q, k, t);
      if (w < 0.0f) continue;
      int naffected = 0, ndry = 0, p = 0;
      for (int c = 1; c <= ncl; ++c) {
        const int j = c0 + c;
        const int S = static_cast<int>(q.QCLS(1, j)), R = static_cast<int>(q.QCLS(2, j));
        int found = 0;
        // The same wrapping search as in flow_step, but matching segment and reach. The cell's
        // grid position is then taken from the reach found.
        for (int tries = 0, pos = p; n > 0 && tries < n; ++tries) {
          pos = pos + 1 > n ? 1 : pos + 1;
          if (st.REACHCELL(4, pos) == S && st.REACHCELL(5, pos) == R) {
            found = pos;
            break;
          }
        }
        if (found == 0) {
          plat::wfmt(IOUT,
                     "(' CELL ',I6,' OF STREAM OBSERVATION CELL GROUP',I5,/,"
                     "' NOT FOUND IN CELLS LISTED FOR STREAM PACKAGE',/,' OBSERVATION NAME:',A,/,"
                     "' STREAM SEGMENT AND REACH:',2I8,/,'  -- STOP EXECUTION (OBS2STR7SE)')",
                     j, g, q.NAM(k).view(), S, R);
          USTOPMSG(" ");
        }
        p = found;
        const int L = st.REACHCELL(1, found), IR = st.REACHCELL(2, found), IC = st.REACHCELL(3, found);
        if (gb::IBOUND(IC, IR, L) == 0) {
          ++ndry;
          continue;
        }
        const double qin = st.REACHVAL(10, found), leak = st.REACHVAL(11, found), cond = st.REACHVAL(3, found),
                     bot = st.REACHVAL(4, found);
        // With inflow the stage comes from slot 2, and without it from slot 5. The second case
        // matters only when leak is below 0, because with qin 0 and leak 0 or more the next test
        // already sets the flow to 0.
        const double stage = qin > 0.0 ? static_cast<double>(st.REACHVAL(2, found)) : st.REACHVAL(5, found);
        const double h = gb::HNEW(IC, IR, L);
        float flow = 0.0f;
        int mark = 0;  // 1 limited by the inflow (asterisk), 2 head at or below the bed bottom
        // Tested before the head, because a reach cannot lose more than flows into it. With qin 4
        // and leak 4 the observation gets 4, whatever conductance and head would give. A reach
        // with qin 0 and leak 0 also lands here and is listed with an asterisk.
        if (leak >= qin) {
          flow = static_cast<float>(qin);
          // The flow is worked out anew from stage and head, not taken from leak. Once the head is
          // at or below the bed bottom it stays at conductance times stage minus bottom, as for a
          // river.
          mark = 1;
        } else if (h > bot) {
          flow = static_cast<float>(cond * (stage - h));
        } else {
          flow = static_cast<float>(cond * (stage - bot));
          mark = 2;
        }
        if (mark != 0) {
          if (!explained) {
            plat::wfmt(IOUT, "(/,'For the cells listed below, one of two',' conditions exist, as indicated by the',/,"
                             "' absence or presence of an asterisk (*). If the',' observation is being used for',/,"
                             "' parameter estimation, these conditions can',' diminish the impact of the',/,"
                             "' observation for some parameters.',/,"
                             "'  No *: Aquifer head at the stream cell is',' below the bottom of the streambed.',/,"
                             "'  *   : Seepage to the aquifer is limited by',' available streamflow.')");
            explained = true;
          }
          if (naffected == 0)
            plat::wfmt(IOUT, "(/,' OBS# ',I6,', ID ',A,', TIME STEP ',I5,/,'   SEGMENT REACH')", k, q.NAM(k).view(),
                       t);
          ++naffected;
          if (mark == 1)
            plat::wfmt(IOUT, "(' *',I5,I7)", st.REACHCELL(4, found), st.REACHCELL(5, found));
          else
            plat::wfmt(IOUT, "(2I7)", st.REACHCELL(4, found), st.REACHCELL(5, found));
        }
        q.SIM(k) = q.SIM(k) + flow * q.QCLS(4, j) * w;
      }
      if (naffected > 0)
        plat::wfmt(IOUT, "(I7,' OF THE',I7,' CELLS USED TO SIMULATE THE',' GAIN OR LOSS ARE',/,22X,'AFFECTED.')",
                   naffected, ncl);
      if (ndry == ncl) plat::wfmt(IOUT, "(' ALL CELLS INCLUDED IN THIS OBSERVATION ARE DRY')");
    }
    k0 += q.NQOB(g);
    c0 += ncl;
  }
}

// Whether the run has passed every step an observation takes its flows from.
bool reached(const FLOW_OBS_STATE& q, int k) {
  // An observation with a fraction also needs the step after IOB: IOB 5 with FRAC 0.25 is complete
  // at step 6, with FRAC 0 at step 5. Before that SIM may hold only its first share and must not
  // be reported.
  const int last = q.IOB(k) + (q.FRAC(k) > 0.0f ? 1 : 0);
  return obs_module::OBS_STEP_COUNTER >= last;
}

void flow_output(const MemberTexts& tx) {
  if (!obs_module::flowobs_active[tx.member]) return;
  const int IOUT = gb::ILISTUNIT;
  FLOW_OBS_STATE& q = obs_module::flowobs[tx.member];
  plat::wfmt(IOUT, std::string("(1X,/,1X,'") + tx.title +
                       "',/,1X,'OBSERVATION       OBSERVED           SIMULATED',/,"
                       "1X,'  NAME              VALUE              VALUE','             DIFFERENCE',/,1X,68('-'))");
  // UOBSWRITE takes a pointer to bool, which std::vector<bool> cannot provide, hence the plain
  // array. It is indexed from 0 while the observation tables start at 1.
  std::unique_ptr<bool[]> done(new bool[static_cast<std::size_t>(q.NQT)]);
  double sum = 0.0;
  for (int k = 1; k <= q.NQT; ++k) {
    done[static_cast<std::size_t>(k - 1)] = reached(q, k);
    // The observed value is still listed, but the observation is kept out of the sum, since its
    // simulated value is missing or incomplete.
    if (!done[static_cast<std::size_t>(k - 1)]) {
      plat::wfmt(IOUT, "(1X,A12,1P,G20.11,A)", q.NAM(k).view(), q.OBS(k), "   NOT REACHED BY THE RUN");
      continue;
    }
    // Observed minus simulated: 10 against 8 gives 2 and adds 4 to the sum. The weights used in
    // the steps play no part here.
    const float d = q.OBS(k) - q.SIM(k);
    sum += static_cast<double>(d * d);
    plat::wfmt(IOUT, "(1X,A12,1P,3G20.11)", q.NAM(k).view(), q.OBS(k), q.SIM(k), d);
  }
  plat::wfmt(IOUT, "(1X,/,1X,'SUM OF SQUARED DIFFERENCE:',1PE15.5)", sum);
  // All observations are passed on, those not reached too, with done marking which are which. The
  // 0 leaves out the heading line.
  UOBSWRITE(q.IUSAVE, q.NQT, q.SIM.data(), q.OBS.data(), q.NAM.data(), 0, done.get());
}

// Replaces the record with an empty one and lowers the flag, so later step and output calls return
// at once. The output phase must come first, as the simulated values are lost here. Releasing a
// member twice, or one that was never read, changes nothing more.
void flow_release(obs_module::FlowMember m) {
  obs_module::flowobs[m] = {};
  obs_module::flowobs_active[m] = false;
}

}  // namespace

void OBS2RIV7AR(int IN, int IURIV, int IGRID) {
  check_grid(IGRID);
  read_flow_observations(RIV_TEXTS, IN, IURIV, true);
}
void OBS2GHB7AR(int IN, int IUGHB, int IGRID) {
  check_grid(IGRID);
  read_flow_observations(GHB_TEXTS, IN, IUGHB, true);
}
void OBS2DRN7RP(int IN, int IUDRN, int IGRID) {
  check_grid(IGRID);
  read_flow_observations(DRN_TEXTS, IN, IUDRN, true);
}
void OBS2CHD7AR(int IN, int IGRID) {
  check_grid(IGRID);
  // Fixed-head cells belong to no package, so the unit is given as 0 and the package test is
  // turned off.
  read_flow_observations(CHD_TEXTS, IN, 0, false);
}

void OBS2RIV7SE(int IGRID) {
  // The package's own routine receives the grid number here in place of check_grid, and it is
  // called before its list is used.
  SGWF2RIV7SETPTRS(IGRID);
  flow_step(RIV_TEXTS, karstel_boundary_lists::RIVLIST);
}
void OBS2GHB7SE(int IGRID) {
  SGWF2GHB7SETPTRS(IGRID);
  flow_step(GHB_TEXTS, karstel_boundary_lists::GHBLIST);
}
void OBS2DRN7SE(int IGRID) {
  SGWF2DRN7SETPTRS(IGRID);
  flow_step(DRN_TEXTS, karstel_boundary_lists::DRNLIST);
}

// Takes column, row, layer and adds up the six faces, positive out of the cell. It does not check
// that the cell is fixed-head; OBS2CHD7SE does that before calling.
double OBS2CHD7CELLFLOW(int J, int I, int K) {
  const double h = gb::HNEW(J, I, K);
  // A neighbour takes part when it is active, or fixed-head with flows between fixed heads on.
  auto counts = [](int j, int i, int k) {
    // IBOUND above 0 always takes part and 0 never does. A negative value, a fixed head, takes
    // part only when ICHTOCH is not 0.
    const int ib = gb::IBOUND(j, i, k);
    return ib != 0 && (ib > 0 || gb::ICHTOCH != 0);
  };
  // The head difference is taken in double and only then cut to float. Cutting the heads first
  // would lose small differences between large heads.
  auto face = [](double dh, float cond) { return static_cast<double>(static_cast<float>(dh) * cond); };
  // The top of a layer is the surface stored one index before its own bottom in BOTELEV.
  auto top = [](int j, int i, int k) { return gb::BOTELEV(j, i, gb::LBOTIDX(k) - 1); };
  double q[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  // A conductance is stored with the lower-numbered cell of its pair, so the face toward J - 1
  // uses entry J - 1 and the face toward J + 1 uses entry J. Rows and layers work alike. The edge
  // test comes first so that no index outside the grid is read.
  if (J > 1 && counts(J - 1, I, K)) q[0] = face(h - gb::HNEW(J - 1, I, K), gb::CONDROW(J - 1, I, K));
  if (J < gb::NCOL && counts(J + 1, I, K)) q[1] = face(h - gb::HNEW(J + 1, I, K), gb::CONDROW(J, I, K));
  if (I > 1 && counts(J, I - 1, K)) q[2] = face(h - gb::HNEW(J, I - 1, K), gb::CONDCOL(J, I - 1, K));
  if (I < gb::NROW && counts(J, I + 1, K)) q[3] = face(h - gb::HNEW(J, I + 1, K), gb::CONDCOL(J, I, K));
  if (K > 1 && counts(J, I, K - 1)) {
    double h1 = h;
    // Where LAYTRANHD is set and the head is below the cell's top, the cell above sees the top
    // instead. With top 50, head 47 and 60 above, the difference is -10, not -13. h itself stays
    // unchanged for the lower face.
    if (gb::LAYTRANHD(K) != 0 && top(J, I, K) > static_cast<float>(h)) h1 = static_cast<double>(top(J, I, K));
    q[4] = face(h1 - gb::HNEW(J, I, K - 1), gb::CONDVERT(J, I, K - 1));
  }
  if (K < gb::NLAY && counts(J, I, K + 1)) {
    double h2 = gb::HNEW(J, I, K + 1);
    // The same limit applied to the cell below: with head 45 here, and top 40 and head 35 below,
    // the difference is 5, not 10.
    if (gb::LAYTRANHD(K + 1) != 0 && top(J, I, K + 1) > static_cast<float>(h2))
      h2 = static_cast<double>(top(J, I, K + 1));
    q[5] = face(h - h2, gb::CONDVERT(J, I, K));
  }
  double sum = 0.0;
  for (double v : q) sum += v;
  return sum;
}

void OBS2CHD7SE(int KPER, int IGRID) {
  check_grid(IGRID);
  if (!obs_module::flowobs_active[obs_module::CHD_OBS]) return;
  const int IOUT = gb::ILISTUNIT;
  FLOW_OBS_STATE& q = obs_module::flowobs[obs_module::CHD_OBS];
  const int t = obs_module::OBS_STEP_COUNTER;
  int k0 = 0, c0 = 0;
  for (int g = 1; g <= q.NQ; ++g) {
    for (int o = 1; o <= q.NQOB(g); ++o) {
      const int k = k0 + o;
      const float w = due_weight(q, k, t);
      if (w < 0.0f) continue;
      for (int c = 1; c <= q.NQCL(g); ++c) {
        const int j = c0 + c;
        const int L = static_cast<int>(q.QCLS(1, j)), R = static_cast<int>(q.QCLS(2, j)),
                  C = static_cast<int>(q.QCLS(3, j));
        // Checked in each step an observation is due, not at input, because it depends on the
        // IBOUND values of that moment. Unlike in flow_step, an inactive cell stops the run here
        // instead of being passed over.
        if (gb::IBOUND(C, R, L) >= 0) {
          plat::wfmt(IOUT,
                     "(/,' *** ERROR: CONSTANT-HEAD FLOW OBSERVATION SPECIFIED FOR CELL (',I3,',',I5,',',I5,'),',/,"
                     "12X,'BUT THIS CELL IS NOT CONSTANT-HEAD IN STRESS PERIOD ',I4,/,12X,'-- STOP EXECUTION (OBS2CHD7SE)')",
                     L, R, C, KPER);
          USTOPMSG(" ");
        }
        // QCLS holds layer, row, column, while the function takes them in reverse.
        const double Q = OBS2CHD7CELLFLOW(C, R, L);
        // The sum is formed in double and cut to float once when stored. As in flow_step it adds
        // to the share of an earlier step, so one call per time step is required.
        q.SIM(k) = static_cast<float>(static_cast<double>(q.SIM(k)) +
                                      static_cast<double>(q.QCLS(4, j)) * Q * static_cast<double>(w));
      }
    }
    k0 += q.NQOB(g);
    c0 += q.NQCL(g);
  }
}

void OBS2DRN7OUTPUT(int IGRID) {
  check_grid(IGRID);
  flow_output(DRN_TEXTS);
}
void OBS2RIV7OUTPUT(int IGRID) {
  check_grid(IGRID);
  flow_output(RIV_TEXTS);
}
void OBS2GHB7OUTPUT(int IGRID) {
  check_grid(IGRID);
  flow_output(GHB_TEXTS);
}
void OBS2CHD7OUTPUT(int IGRID) {
  check_grid(IGRID);
  flow_output(CHD_TEXTS);
}

// The release routines ignore the grid number, so they do not stop the run on a wrong one.
void OBS2DRN7DEALLOC(int) { flow_release(obs_module::DRN_OBS); }
void OBS2RIV7DEALLOC(int) { flow_release(obs_module::RIV_OBS); }
void OBS2GHB7DEALLOC(int) { flow_release(obs_module::GHB_OBS); }
void OBS2CHD7DEALLOC(int) { flow_release(obs_module::CHD_OBS); }

// Stream-reach observations have no name-file key: no set-up reads them, so their phases find
// no observations.
void OBS2STR7READ(int IN, int IUSTR, int IGRID) {
  check_grid(IGRID);
  read_flow_observations(STR_TEXTS, IN, IUSTR, true);
}
void OBS2STR7SE(int IGRID) {
  check_grid(IGRID);
  stream_step();
}
void OBS2STR7OUTPUT(int IGRID) {
  check_grid(IGRID);
  flow_output(STR_TEXTS);
}
void OBS2STR7DEALLOC(int) { flow_release(obs_module::STR_OBS); }
