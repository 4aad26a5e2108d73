// Strongly implicit procedure solver: phase routines called by the KARSTEL set-up and daily
// drivers, and the solver's settings and work arrays. Each phase receives the grid number last;
// the one grid's data are kept here.
#pragma once

#include "platform/farray.h"

// Reads the SIP file on unit IN, echoes it to the listing, writes the outer-iteration limit into
// MXITER and computes the iteration parameters from the given seed.
void SIP7AR(int IN, int& MXITER, int IGRID);
// Makes the data of grid IGRID current; stops when that grid has no SIP data.
void SIP7SETPTR(int IGRID);
// One outer iteration: an approximate factorisation with the iteration's parameter, a forward
// and a backward sweep, and the head change added to HNEW. ICNVG becomes 1 when the largest change
// is within the closure; IERR becomes 1 when the solve failed (its reason is in the listing).
void SIP7SOLVE(int KITER, int& ICNVG, int KSTP, int KPER, int& IERR, int IGRID);
void SIP7DEALLOC(int IGRID);

// Iteration parameters 1 - w^((i-1)/(n-1)), i = 1..n, from the seed w.
void SIP7PARAMETERS(float WSEED, plat::Array1<float>& W);

namespace sip_solver_data {
inline int PARAMETER_COUNT = 0;
inline float ACCELERATION = 0.0f;
inline float HEAD_CLOSURE = 0.0f;  // largest head change of a converged iteration (read by MNW and SUB)
inline int SEED_SOURCE = 0;        // 0: parameters from WSEED; other: from the model at the first solve
inline int PRINT_INTERVAL = 0;
// Per cell, cell order: the factors toward the next column, row and layer of the sweep, and the
// head change of the last solve (0 at cells it does not solve for; read by SUB).
inline plat::Array1<float> EAST_FACTOR, ROW_FACTOR, LAYER_FACTOR, HEAD_CHANGE;
inline plat::Array1<float> ITERATION_PARAMETERS;
inline plat::Array1<float> MAX_CHANGE;       // signed largest change of each outer iteration
inline plat::Array2<int> MAX_CHANGE_CELL;    // (layer/row/column, outer iteration)
inline float WSEED = 0.0f;                   // seed of the parameters, read with the settings
inline int GRID = 0;                         // the grid whose data these are; 0 before the set-up
}  // namespace sip_solver_data

inline void reset_sip_solver_data() {
  using namespace sip_solver_data;
  PARAMETER_COUNT = 0;
  ACCELERATION = 0.0f;
  HEAD_CLOSURE = 0.0f;
  SEED_SOURCE = 0;
  PRINT_INTERVAL = 0;
  EAST_FACTOR = {};
  ROW_FACTOR = {};
  LAYER_FACTOR = {};
  HEAD_CHANGE = {};
  ITERATION_PARAMETERS = {};
  MAX_CHANGE = {};
  MAX_CHANGE_CELL = {};
  WSEED = 0.0f;
  GRID = 0;
}
