// Cell lists of the list-driven boundary packages (rivers, general heads, drains, wells,
// time-variant specified heads, drains with return flow), the stream network, the specified
// flows and heads given at listed times, and the horizontal flow barriers. The daily driver,
// the linkage, the observations and the transport link read them.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace karstel_boundary_lists {

inline constexpr int MXAUXNAMES = 20;  // auxiliary names a list package stores

// One list package's rows and counters. Rows 1 to MXACT hold the rows in force (1 to NACT):
// the rows read for the stress period, then the rows copied from the parameters activated for
// it. Rows MXACT + 1 to MXROWS hold the parameters' entries as read at set-up. Each row holds
// layer, row and column as reals, the package's values, the auxiliary values and, for the
// packages that keep one, last the flow rate of the latest budget.
struct BOUNDARY_LIST {
  int NACT = 0;       // rows in force in the current stress period
  int NNONPAR = 0;    // rows read directly in the latest stress period that read rows
  int MXACT = 0;      // most rows in force at one time (0 when the file gives less)
  int NVALS = 0;      // values per row
  int MXROWS = 0;     // rows of the list: MXACT plus the entries reserved for parameters
  int ICB = 0;        // > 0 cell-by-cell unit; < 0 rates listed when ICBCFL is not 0
  int IPRINT = 1;     // 0 after "NOPRINT"
  int NPAR = 0;       // parameters defined in the file
  int IFIRSTPAR = 1;  // first row of the parameters' entries
  int NAUX = 0;       // auxiliary names
  int NPERREAD = 0;   // stress periods whose count record has been read
  plat::Array1<plat::Chr<16>> AUXNAME;  // 1..MXAUXNAMES
  plat::Array2<float> ROWS;             // (1..NVALS, 1..MXROWS)
  // Rows that the watershed linkage writes (water-allocation wells, linked drains): kept apart
  // from the list, so that no stress-period read overwrites them, and in force after rows 1 to
  // NACT. Together with those they never exceed MXACT.
  int NLINK = 0;
  plat::Array2<float> LINKROWS;  // (1..NVALS, 1..MXACT)
  // The rows in force in the order of their cells, for the formulate passes, which then visit the
  // grid arrays in ascending order: CELLOFROW(l) the position of the cell of row l in the grid
  // arrays (from 0, column fastest), ROWORDER(1..NORDERED) the rows sorted by it, rows of one
  // cell in list order. Rebuilt whenever the count of rows or the cell of a row has changed;
  // NORDERED is -1 before the first build.
  int NORDERED = -1;
  plat::Array1<int> CELLOFROW, ROWORDER;  // (1..MXACT)
};

inline BOUNDARY_LIST RIVLIST;  // layer, row, column, stage, conductance, bottom, aux, rate
inline BOUNDARY_LIST GHBLIST;  // layer, row, column, head, conductance, aux, rate
inline BOUNDARY_LIST DRNLIST;  // layer, row, column, elevation, conductance, aux, rate
inline BOUNDARY_LIST WELLIST;  // layer, row, column, rate, aux, applied rate
inline BOUNDARY_LIST CHDLIST;  // layer, row, column, start head, end head, aux
inline BOUNDARY_LIST DRTLIST;  // layer, row, column, elevation, conductance, [recipient layer,
                               // row, column, proportion], aux

// Wells: the fraction of a cell's thickness over which withdrawals are reduced near the cell
// bottom under the Newton solver, and the unit of the reduced-pumping report.
inline float PHIRAMP = 0.05f;
inline int IWELREPORT = 0;

// Drains with return flow: 4 with the return-flow option (columns 6 to 9 of a row), else 0; the
// rows in force with a recipient layer above 0; 1 after "NOPRINT".
inline int IDRTRETURN = 0;
inline int NDRTRETURN = 0;
inline int IDRTNOPRINT = 0;

// The stream network: reaches grouped into segments, routed in list order.
struct STREAM_NETWORK {
  int MXACTS = 0;    // most reaches in force at one time
  int NSTRSEG = 0;   // segments
  int NSTRTRIB = 0;  // tributary slots per segment
  int NSTRDIV = 0;   // > 0: each stress period carries the diversion table
  int ISTRSTG = 0;   // > 0: stages from Manning's formula; periods carry channel records
  float STRCMAN = 0.0f;  // constant of Manning's formula
  int ISTRCBL = 0;   // leakage budget unit (> 0 cell-by-cell unit, < 0 reach table)
  int ISTRCBQ = 0;   // flow-out budget unit
  int ISTRPRT = 0;   // third item of the latest period record; <= 0 lists the reach table
  int NSTRACT = 0;   // reaches in force
  int NVALREACH = 11;  // values per reach: 11 plus the auxiliary names
  int MXSTRROW = 0;  // reach rows: MXACTS plus the entries reserved for parameters
  int NPAR = 0;
  int IFIRSTPAR = 1;
  int NAUX = 0;
  plat::Array1<plat::Chr<16>> REACHAUXNAME;  // 1..MXAUXNAMES
  // Per reach: 1 specified inflow of a first reach, 2 stage, 3 conductance, 4 streambed bottom,
  // 5 streambed top, 6 width, 7 slope, 8 roughness, 9 flow out, 10 flow in, 11 leakage (into
  // the aquifer positive), 12 on auxiliary values.
  plat::Array2<float> REACHVAL;   // (1..NVALREACH, 1..MXSTRROW)
  plat::Array2<int> REACHCELL;    // (1..5, 1..MXSTRROW): layer, row, column, segment, reach
  plat::Array2<int> SEGTRIB;      // (1..NSTRSEG, 1..NSTRTRIB): tributary segments, 0 empty
  plat::Array1<int> SEGDIVSRC;    // segment each segment diverts from, 0 none
  plat::Array1<float> SEGOUTFLOW; // outflow of each segment after its diversions
  plat::Array1<int> SEGSHORT;     // 1 when a diversion asked more than its source still had
  plat::Array1<float> SEGDIVTAKEN;  // water each diversion segment received from its source
  // Routing look-ups built at each stress-period read, so that a pass is linear in the reaches:
  // the row of each segment's first reach (0 when the segment has none in force) and, per
  // source segment, its diversion segments in increasing order (DIVSTART(P) to DIVSTART(P+1)-1
  // of DIVLIST).
  plat::Array1<int> SEGFIRSTROW;
  plat::Array1<int> DIVSTART;
  plat::Array1<int> DIVLIST;
};
inline STREAM_NETWORK strnet;

// Flows and heads given at listed times.
struct SPECIFIED_FLOW_HEAD {
  int NBDTIM = 0;   // listed times
  int NFLW = 0;     // flow cells
  int NHED = 0;     // head cells
  int IFHBSS = 0;   // steady-state option flag
  int IFHBCB = 0;   // cell-by-cell unit
  int NFHBX1 = 0;   // flow auxiliary variables, 0 to 5
  int NFHBX2 = 0;   // head auxiliary variables, 0 to 5
  plat::Array1<plat::Chr<16>> AUXNAME;  // 1..10: 1-5 flow variables, 6-10 head variables
  plat::Array1<float> AUXWEIGHT;        // 1..10
  plat::Array1<float> BDTIM;            // 1..NBDTIM
  plat::Array2<int> FLWLOC;             // (1..4, cell): layer, row, column, IAUX code
  plat::Array3<float> FLWSERIES;        // (time, 1..1+NFHBX1, cell): flows, then aux values
  plat::Array2<float> FLWNOW;           // (1..1+NFHBX1, cell): flow of the step, aux values
  plat::Array2<int> HEDLOC;             // (1..4, cell)
  plat::Array3<float> HEDSERIES;        // (time, 1..1+NFHBX2, cell)
  plat::Array2<float> HEDAUXNOW;        // (1..NFHBX2, cell)
  plat::Array1<int> HEDIGNORED;         // 1 for a head cell given on a no-flow cell
};
inline SPECIFIED_FLOW_HEAD fhb;

// Horizontal flow barriers: layer, IROW1, ICOL1, IROW2, ICOL2, hydraulic characteristic per row.
struct FLOW_BARRIERS {
  int NHFBNP = 0;    // parameters
  int MXHFBP = 0;    // barriers the parameters define together
  int NHFBNOP = 0;   // barriers not defined by parameters
  int MXHFB = 0;     // rows of the list
  int NHFBNEXT = 0;  // next free row of the parameters' storage
  int NHFB = 0;      // barriers in force
  int IPRHFB = 1;    // 0 after NOPRINT
  plat::Array2<float> HFB;  // (1..6, 1..MXHFB)
};
inline FLOW_BARRIERS hfblist;

}  // namespace karstel_boundary_lists

inline void reset_karstel_boundary_lists() {
  using namespace karstel_boundary_lists;
  RIVLIST = {};
  GHBLIST = {};
  DRNLIST = {};
  WELLIST = {};
  CHDLIST = {};
  DRTLIST = {};
  PHIRAMP = 0.05f;
  IWELREPORT = 0;
  IDRTRETURN = 0;
  NDRTRETURN = 0;
  IDRTNOPRINT = 0;
  strnet = {};
  fhb = {};
  hfblist = {};
}
