// Direct solver (D4 ordering with band factorisation): phase routines called by the KARSTEL
// set-up and daily drivers, and the solver's settings, factors and records. Each phase receives
// the grid number last; the one grid's data are kept here.
#pragma once

#include "platform/farray.h"

// Reads the DE4 file on unit IN, echoes it to the listing, chooses the ordering direction, the
// iteration mode and the capacities, writes the outer-iteration limit into MXITER.
void DE47AR(int IN, int& MXITER, int IGRID);
// Makes the data of grid IGRID current; stops when that grid has no DE4 data.
void DE47SETPTR(int IGRID);
// One outer iteration: rebuilds and factorises the matrix when due, solves for the head
// correction (repeatedly in internal-iteration mode) and adds it to HNEW. ICNVG becomes 1 when
// the call counts as converged; IERR becomes 1 when the solve failed (its reason is in the listing).
void DE47SOLVE(int KITER, int& ICNVG, int KSTP, int KPER, int& IERR, int IGRID);
void DE47DEALLOC(int IGRID);

// Numbers the active cells along alternating diagonal planes (odd plane sums first) into
// IEQNUM, with the outer and inner index of the planes chosen by D4DIR (1 to 6); returns the
// counts of the upper part, the lower part and all equations.
void DE47ORDER(plat::Array3<int>& IEQNUM, const plat::Array3<int>& IBOUND, int NCOL, int NROW, int NLAY, int D4DIR,
               int& NUP, int& NLOW, int& NEQ);

namespace de4_solver_data {
inline int MXUP = 0;        // capacity for upper-part equations
inline int MXLOW = 0;       // capacity for lower-part equations
inline int D4MAXEQ = 0;     // MXUP + MXLOW
inline int MXBW = 0;        // capacity for the band width plus one
inline int D4ITMAX = 0;     // iteration limit, external or internal
inline int D4DIR = 0;       // ordering direction 1 to 6
inline int D4INNER = 0;     // internal iteration limit (1 unless internal iterations)
inline int IFREQ = 0;       // 1, 2: linear problem, rebuilt when DELT or the period changes; 3: every solve
inline int D4PRINT = 0;     // print interval in time steps
inline int D4PRFLAG = 0;    // 0 full printout, 1 counts only, 2 nothing, 3 tables when not converged
inline int D4TERMS = 0;     // entries per upper-part equation
inline int D4LASTBAND = 0;  // counts last written to the listing
inline int D4LASTNUP = 0;
inline int D4LASTNLOW = 0;
inline int D4NLOW = 0;  // equations of the current ordering: lower part, all, upper part
inline int D4NEQ = 0;
inline int D4NUP = 0;
inline int D4BAND = 0;           // band width plus one of AL
inline float D4ACCEL = 0.0f;     // scales every head correction
inline float D4HCLOSE = 0.0f;    // head-change closure (also used by the well packages)
inline float D4LASTDELT = 0.0f;  // time-step length at the last rebuild
inline plat::Array2<float> AUPPER;  // (entry, upper equation): diagonal, then couplings / multipliers
inline plat::Array2<int> IUPLINK;   // (entry, upper equation): entry count, then neighbour equations
inline plat::Array2<float> AL;      // (band row, lower equation): lower part in band storage, then its factor
inline plat::Array3<int> IEQNUM;    // equation number of each cell, 0 outside the system
inline plat::Array1<float> D4RHS;   // residuals, turned into corrections
inline plat::Array2<int> D4LCHG;    // (layer/row/column, iteration) of the largest change
inline plat::Array1<float> D4HCHG;  // signed largest change of each iteration
inline int D4ITER = 0;              // internal iterations of the current call
inline int GRID = 0;                // the grid whose data these are; 0 before the set-up
}  // namespace de4_solver_data

inline void reset_de4_solver_data() {
  using namespace de4_solver_data;
  MXUP = 0;
  MXLOW = 0;
  D4MAXEQ = 0;
  MXBW = 0;
  D4ITMAX = 0;
  D4DIR = 0;
  D4INNER = 0;
  IFREQ = 0;
  D4PRINT = 0;
  D4PRFLAG = 0;
  D4TERMS = 0;
  D4LASTBAND = 0;
  D4LASTNUP = 0;
  D4LASTNLOW = 0;
  D4NLOW = 0;
  D4NEQ = 0;
  D4NUP = 0;
  D4BAND = 0;
  D4ACCEL = 0.0f;
  D4HCLOSE = 0.0f;
  D4LASTDELT = 0.0f;
  AUPPER = {};
  IUPLINK = {};
  AL = {};
  IEQNUM = {};
  D4RHS = {};
  D4LCHG = {};
  D4HCHG = {};
  D4ITER = 0;
  GRID = 0;
}
