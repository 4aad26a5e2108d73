// Preconditioned conjugate-gradient solver: phase routines called by the KARSTEL set-up and daily
// drivers, and the solver's settings and work arrays. Each phase receives the grid number last;
// the one grid's data are kept here.
#pragma once

#include "platform/farray.h"

// Reads the PCG file on unit IN, echoes it to the listing, writes the outer-iteration limit into
// MXITER and allocates the work arrays for grid IGRID.
void PCG7AR(int IN, int& MXITER, int IGRID);
// Makes the data of grid IGRID current; stops when that grid has no PCG data.
void SPCG7SETPTRS(int IGRID);
// One outer iteration: solves the equations formulated in the grid block for the head change by
// at most ITER1 inner iterations and updates HNEW. ICNVG becomes 1 when the step has converged;
// IERR becomes 1 when the solve failed (its reason is in the listing).
void PCG7AP(int KITER, int& ICNVG, int KSTP, int KPER, int& IERR, int IGRID);
void PCG7DEALLOC(int IGRID);

namespace pcg_solver_data {
// Settings of the input file.
inline int ITER1 = 0;                    // inner iterations per call at most
inline int PRECONDITIONER_TYPE = 0;      // 1 modified incomplete Cholesky, 2 polynomial, other plain
inline int POLYNOMIAL_BOUND_OPTION = 0;  // 2: bound 2.0; other: computed from the matrix
inline int PRINT_INTERVAL = 0;           // time steps between convergence tables
inline int PRINT_MODE = 0;               // 0 full, < 0 last ITER1, 1 summary, 3 unconverged only, else none
inline int INNER_TOTAL = 0;              // inner iterations of the time step so far
inline float HEAD_CLOSURE = 0.0f;        // head-change criterion (also used by the well packages)
inline float RESIDUAL_CLOSURE = 0.0f;
inline float RELAXATION_FACTOR = 0.0f;  // of the modified incomplete Cholesky factor
inline float STEADY_DAMPING = 0.0f;
inline float TRANSIENT_DAMPING = 0.0f;
inline int IHCOFADD = 0;  // not 0: the diagonal keeps a cell from being isolated; exact solutions are reported
// Work arrays (one value per cell, cell order) and the iteration records of a time step.
inline plat::Array1<double> WORK_VECTOR, PRECONDITIONED_RESIDUAL, SEARCH_DIRECTION, HEAD_AT_START;
inline plat::Array1<float> FACTOR_DIAGONAL, DIAGONAL_COPY;
// Reciprocals of the factor diagonal (0 where the factor is 0), formed once per factorisation so
// that the inner iterations multiply instead of divide.
inline plat::Array1<double> FACTOR_RECIPROCAL;
inline plat::Array2<int> MAX_HEAD_CHANGE_CELL, MAX_RESIDUAL_CELL;  // (layer/row/column, record)
inline plat::Array1<float> MAX_HEAD_CHANGE, MAX_RESIDUAL;
inline plat::Array1<int> FIRST_INNER_FLAG;
// State of the solve kept from call to call: the scaling switch, the polynomial bound and
// coefficients, and the cells of the last recorded head change and residual.
inline int SCALED_FLAG = 0;
inline float POLYNOMIAL_BOUND = 0.0f, POLY_C1 = 0.0f, POLY_C2 = 0.0f, POLY_C3 = 0.0f;
inline int HEAD_CHANGE_CELL = 0;  // cell number, 0 before any record
inline int RESIDUAL_CELL = 0;
inline int GRID = 0;  // the grid whose data these are; 0 before the set-up
}  // namespace pcg_solver_data

inline void reset_pcg_solver_data() {
  using namespace pcg_solver_data;
  ITER1 = 0;
  PRECONDITIONER_TYPE = 0;
  POLYNOMIAL_BOUND_OPTION = 0;
  PRINT_INTERVAL = 0;
  PRINT_MODE = 0;
  INNER_TOTAL = 0;
  HEAD_CLOSURE = 0.0f;
  RESIDUAL_CLOSURE = 0.0f;
  RELAXATION_FACTOR = 0.0f;
  STEADY_DAMPING = 0.0f;
  TRANSIENT_DAMPING = 0.0f;
  IHCOFADD = 0;
  WORK_VECTOR = {};
  PRECONDITIONED_RESIDUAL = {};
  SEARCH_DIRECTION = {};
  HEAD_AT_START = {};
  FACTOR_DIAGONAL = {};
  DIAGONAL_COPY = {};
  FACTOR_RECIPROCAL = {};
  MAX_HEAD_CHANGE_CELL = {};
  MAX_RESIDUAL_CELL = {};
  MAX_HEAD_CHANGE = {};
  MAX_RESIDUAL = {};
  FIRST_INNER_FLAG = {};
  SCALED_FLAG = 0;
  POLYNOMIAL_BOUND = 0.0f;
  POLY_C1 = 0.0f;
  POLY_C2 = 0.0f;
  POLY_C3 = 0.0f;
  HEAD_CHANGE_CELL = 0;
  RESIDUAL_CELL = 0;
  GRID = 0;
}
