// GMRES linear solver of the Newton solver: its settings and factor store, the package reader,
// the restarted GMRES kernel with right incomplete-LU preconditioning and its two helpers.
#pragma once

#include "platform/farray.h"

// Reads (SPECIFIED option) or presets the settings and allocates the factor store of 4 x NNZ.
void GMRES7AR(int IN);

// Solves A x = RHS from the start vector SOL by restarted GMRES with right preconditioning by
// the incomplete factors M = L U; stops when the estimated 2-norm of b - A x falls to 0.001.
// RHS is used as work storage. IERR: 0 converged, 1 iteration limit ITMAX reached (tested
// after each cycle of KRYDIM steps), 2 work storage not obtained, 3 KRYDIM below 1.
// LINITS counts the Arnoldi steps; LINRES = TOL x residual estimate / 0.001.
void gmres(int N, int KRYDIM, plat::Array1<double>& RHS, plat::Array1<double>& SOL, double TOL, int ITMAX,
           const plat::Array1<double>& A, const plat::Array1<int>& JA, const plat::Array1<int>& IA,
           const plat::Array1<double>& PCVAL, const plat::Array1<int>& PCIDX, const plat::Array1<int>& PCUST,
           int& IERR, int& LINITS, double& LINRES);
// x = (L U)^-1 y with the factor store (x and y distinct, 0-based arrays of n values).
void lu_apply(const double* y, double* x, const plat::Array1<double>& PCVAL, const plat::Array1<int>& PCIDX,
              const plat::Array1<int>& PCUST, int n);
// y = A x (0-based arrays of n values).
void csr_matvec(const double* x, double* y, const plat::Array1<double>& A, const plat::Array1<int>& JA,
                const plat::Array1<int>& IA, int n);

namespace gmres_solver_block {
inline double GMTOL = 0.0;
inline int KRYDIM = 0, ILUTYPE = 0, ILUFILL = 0, ITINNER = 0, NPCSTOR = 0;
inline double ILUDROP = 0.0;
inline plat::Array1<double> PCVAL;
inline plat::Array1<int> PCIDX, PCUST;
}  // namespace gmres_solver_block

inline void reset_gmres_solver_block() {
  using namespace gmres_solver_block;
  GMTOL = 0.0;
  KRYDIM = 0;
  ILUTYPE = 0;
  ILUFILL = 0;
  ITINNER = 0;
  NPCSTOR = 0;
  ILUDROP = 0.0;
  PCVAL.deallocate();
  PCIDX.deallocate();
  PCUST.deallocate();
}
