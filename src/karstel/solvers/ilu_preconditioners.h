// Incomplete LU factorisations of a compressed-row matrix (rows 1..N, 1-based positions and
// columns) into one factor store, the preconditioner of the restarted GMRES solver.
//
// Factor store: PCVAL(1..N) the inverted pivots 1/u(i,i); from position N+2 the off-diagonal
// factor entries row by row, each row's L entries (columns below i) first, then its U entries;
// PCIDX(1..N+1) the position of each row's first off-diagonal entry (PCIDX(N+1) one past the
// last), PCIDX from N+2 the column of each entry; PCUST(i) the position of row i's first U entry.
// L is unit lower triangular. The capacity of the store is the length of PCIDX.
//
// Error codes: 0 complete; -1 a row's L or U part longer than the matrix (wrong input); -2 the L
// part and -3 the U part of a row does not fit in the store; -4 negative fill limit; -5 a row of
// the matrix without a nonzero value (ilut) or an exactly zero pivot (iluk); -6 the working row
// could not be obtained.
#pragma once

#include "platform/farray.h"

// Threshold factorisation: at most LFIL L entries and LFIL-1 off-diagonal U entries per row, the
// largest in magnitude; multipliers of magnitude up to DROPTOL and U entries up to DROPTOL times
// the row's mean absolute value are dropped. An exactly zero pivot is replaced by
// (1e-4 + DROPTOL) times that mean.
void ilut(int N, const plat::Array1<double>& A, const plat::Array1<int>& JA, const plat::Array1<int>& IA,
          int LFIL, double DROPTOL, plat::Array1<double>& PCVAL, plat::Array1<int>& PCIDX,
          plat::Array1<int>& PCUST, int& IERR);
// Level-of-fill factorisation: keeps every entry whose fill level does not exceed LFIL.
void iluk(int N, const plat::Array1<double>& A, const plat::Array1<int>& JA, const plat::Array1<int>& IA,
          int LFIL, plat::Array1<double>& PCVAL, plat::Array1<int>& PCIDX, plat::Array1<int>& PCUST, int& IERR);

// Working storage of the factorisations, kept from call to call so that a factorisation in every
// outer iteration neither allocates nor clears large arrays: the working row (values, the column
// of each position, the position of each column, the fill level of each position) sized to the
// matrix, and the fill level of each U entry of the store sized to the store. Obtained at the
// first call that needs more room.
namespace ilu_work_storage {
inline plat::Array1<double> ROWVAL;
inline plat::Array1<int> ROWCOL, ROWPOS, ROWLEV, UPLEV;
}  // namespace ilu_work_storage

inline void reset_ilu_work_storage() {
  using namespace ilu_work_storage;
  ROWVAL = {};
  ROWCOL = {};
  ROWPOS = {};
  ROWLEV = {};
  UPLEV = {};
}

// Reorders entries 1..n of (value, column) so that none before ncut is smaller in magnitude than
// the one at ncut and none after it larger; nothing happens when ncut is outside 1..n.
void split_by_magnitude(double* value, int* column, int n, int ncut);
