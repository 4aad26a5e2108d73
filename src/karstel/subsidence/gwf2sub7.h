// Subsidence package: phase routines called by the KARSTEL set-up and daily drivers, and the
// package's data. Each phase receives the grid number last; the one grid's data are kept here.
#pragma once

#include "platform/farray.h"

void GWF2SUB7SETUP(int IN, int IGRID);
void GWF2SUB7PERIODSTART(int KPER, int IGRID);
void GWF2SUB7FORMULATE(int KPER, int KITER, int IUNITSIP, int IGRID);
void GWF2SUB7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2SUB7OUTPUT(int KSTP, int KPER, int IUSUB, int IGRID);
void GWF2SUB7SAVERESTART(int IGRID);
void GWF2SUB7DEALLOC(int IGRID);
// Records the package's data as those of grid IGRID; makes them current (stops when that grid has
// no SUB data).
void SGWF2SUB7SAVEPTRS(int IGRID);
void SGWF2SUB7SETPTRS(int IGRID);

// The equations of one delay-bed string in correction form, from the boundary head HB, the
// conductance term C (vertical conductivity over the node spacing), the storage term A (node
// spacing over the step length), the elastic and inelastic specific storages and the string's
// current, previous-step and preconsolidation heads (NN values from position p of HNODE, HNODEO,
// HPCNOD); fills DBDIAG, DBOFFD and DBRHS.
void SGWF2SUB7DBEQNS(float HB, float C, float A, float SE, float SV, int NN, int p);
// Solves the tridiagonal system held in DBDIAG, DBOFFD and DBRHS for N nodes; the solution
// replaces DBRHS.
void SGWF2SUB7DBSOLVE(int N);

// No-delay interbeds respond to their cell's head at once; delay interbeds drain slowly through a
// string of NN nodes from the bed's boundary (node 1) to its mid-plane (node NN). Per-cell arrays
// are (column, row, system); node strings are numbered system by system, row by row, column by
// column over the delay cells (RNB of 1 or more).
namespace sub_interbed_data {
inline int ISBCBU = 0;   // cell-by-cell unit (> 0 saves), 0 when not a binary file of the name file
inline int ITDBMN = 0;   // outer iterations that always re-solve the strings
inline int NSYSND = 0;   // no-delay systems
inline int NSYSDL = 0;   // delay systems
inline int NMATZN = 0;   // material zones
inline int NN = 0;       // nodes per string
inline int NDBNOD = 0;   // nodes of all strings
inline int IRSTSV = 0;   // restart unit written at the end of the run (> 0), 0 when none
inline float DBEXTR = 0.0f;  // weight of the solver's head change in the boundary head
inline float DBRELX = 0.0f;  // weight of the solved node-head changes
inline int LDLSYS = 0;   // delay systems present
inline int LNDSYS = 0;   // no-delay systems present
inline plat::Array1<int> ISBPRF, ISBSVU;  // print code and save unit of the six array items
inline plat::Array2<int> LSBOUT;          // (1..13, run-wide time step) output flags
inline plat::Array1<int> LSBLAY;          // per model layer, output work flags
inline plat::Array1<int> NDSLST;          // output work list of no-delay systems
inline plat::Array1<int> NSTPBF;          // time steps of the periods before each period
inline plat::Array1<int> LAYND, LAYDL;    // model layer of each system
inline plat::Array3<int> IDBZON;          // material zone of each delay cell
inline plat::Array3<float> RNB;           // number of delay beds
inline plat::Array1<float> HNODE, HNODEO, HPCNOD;  // node heads, previous-step heads, preconsolidation heads
inline plat::Array3<float> DZ;            // node spacing
inline plat::Array3<float> HPCND;         // no-delay critical head
inline plat::Array3<float> SNDELA, SNDINL;  // no-delay storage capacities (coefficient x cell area)
inline plat::Array3<float> DBCOMP;        // delay-bed compaction
inline plat::Array1<float> DBDIAG, DBOFFD, DBRHS;  // equations of one string
inline plat::Array3<float> NDCOMP;        // no-delay compaction
inline plat::Array2<float> ZONPRP;        // (zone, 1..3): vertical conductivity, elastic and inelastic specific storage
inline plat::Array2<float> DBBUD;         // (delay system, 1..4): delay-bed budget
inline int SIPDHREAD = 0;                 // 1 once an outer iteration has run: SIP's head changes are its own
inline int SAVEWARNED[6] = {0, 0, 0, 0, 0, 0};  // one warning per save item without a binary unit
inline int OCWARNED = 0;                  // one warning for steps beyond the output control
inline int GRID = 0;                      // the grid whose data these are; 0 before the set-up
}  // namespace sub_interbed_data

inline void reset_sub_interbed_data() {
  using namespace sub_interbed_data;
  ISBCBU = ITDBMN = NSYSND = NSYSDL = NMATZN = NN = NDBNOD = IRSTSV = 0;
  DBEXTR = 0.0f;
  DBRELX = 0.0f;
  LDLSYS = 0;
  LNDSYS = 0;
  ISBPRF = {};
  ISBSVU = {};
  LSBOUT = {};
  LSBLAY = {};
  NDSLST = {};
  NSTPBF = {};
  LAYND = {};
  LAYDL = {};
  IDBZON = {};
  RNB = {};
  HNODE = {};
  HNODEO = {};
  HPCNOD = {};
  DZ = {};
  HPCND = {};
  SNDELA = {};
  SNDINL = {};
  DBCOMP = {};
  DBDIAG = {};
  DBOFFD = {};
  DBRHS = {};
  NDCOMP = {};
  ZONPRP = {};
  DBBUD = {};
  SIPDHREAD = 0;
  for (int& w : SAVEWARNED) w = 0;
  OCWARNED = 0;
  GRID = 0;
}
