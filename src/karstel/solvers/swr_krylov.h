// Krylov solvers of the surface-water routing Newton system and the small kernels they share.
// The system J x = b over the solved reach groups is held in compressed-row form (IA, JA, A,
// 1-based, the diagonal first in every row). Both solvers apply the preconditioner built by
// ilupc_ilut_factor (swr_ilu.h) from the same matrix, stop on an absolute residual tolerance
// (TOLR on every scaled equation) or, when eta > 0 on entry, on eta times the initial residual,
// update eta for the next Newton iteration and damp the result against the initial guess when
// NOUTER >= 2. No kernel allocates, writes a message or keeps state between calls.
//
// flag on return: 1 converged, 0 iteration limit reached (X holds the last iterate), -1 broken
// down (a vanishing inner product or rotation, or a non-finite value): X is then the last finite
// iterate, and the caller must treat the linear solve as not converged.
#pragma once

#include <array>

#include "platform/farray.h"

// out = M^-1 in for the preconditioner of kind IPC (0 none, 1 Jacobi, 2 ILU(0), 3 MILU(0),
// 4 ILUT in modified sparse-row form); in and out are distinct vectors of length n.
void SSWR_PRECOND_APPLY(int IPC, int n, int NNZ, const plat::Array1<int>& IA, const plat::Array1<int>& JA,
                        const plat::Array1<int>& JLU, const plat::Array1<int>& JU, const plat::Array1<double>& ALU,
                        const plat::Array1<double>& in, plat::Array1<double>& out);

// Right-preconditioned BiCGSTAB. BCGWORK holds, n each: BCGR, BCGRHAT, BCGP, BCGPHAT, BCGS,
// BCGSHAT, BCGV, BCGT. X: initial guess in, damped solution out; X0 receives X as it came in.
void SSWR_BICGSTAB(int IPC, int& flag, int& counter, int NOUTER, int NINNER, double TOLS, double TOLR, double& eta,
                   int n, int NNZ, double w, const plat::Array1<int>& IA, const plat::Array1<int>& JA,
                   const plat::Array1<double>& A, const plat::Array1<int>& JLU, const plat::Array1<int>& JU,
                   const plat::Array1<double>& ALU, plat::Array1<double>& X, const plat::Array1<double>& RHS,
                   plat::Array1<double>& X0, const plat::Array1<double>& SCLROW, const plat::Array1<double>& SCLCOL,
                   std::array<plat::Array1<double>, 8>& BCGWORK);

// Left-preconditioned GMRES restarted every NINNER steps, at most NINNER cycles. GMRWORK holds
// GMR, GMZ, GMZ0, GMAV (n each), GMCS, GMSN (NINNER each), GMG, GMY (NINNER+1 each); GMH is
// (NINNER+1) x NINNER, GMV is n x (NINNER+1).
void SSWR_GMRES(int IPC, int& flag, int& counter, int NOUTER, int NINNER, double TOLR, double& eta, int n, int NNZ,
                double w, const plat::Array1<int>& IA, const plat::Array1<int>& JA, const plat::Array1<double>& A,
                const plat::Array1<int>& JLU, const plat::Array1<int>& JU, const plat::Array1<double>& ALU,
                plat::Array1<double>& X, const plat::Array1<double>& RHS, plat::Array1<double>& X0,
                const plat::Array1<double>& SCLROW, std::array<plat::Array1<double>, 8>& GMRWORK,
                plat::Array2<double>& GMH, plat::Array2<double>& GMV);

// y = A x over rows 1..n; a row without entries gives 0; n <= 0 does nothing.
void SSWR_CSR_MATVEC(int n, int NNZ, const plat::Array1<int>& IA, const plat::Array1<int>& JA,
                     const plat::Array1<double>& A, const plat::Array1<double>& x, plat::Array1<double>& y);
// Euclidean norm of v(1..n); 0 when n <= 0.
double SSWR_NORM2(int n, const plat::Array1<double>& v);
// result = sqrt(sum (v(i) s)^2); 0 when n <= 0.
void SSWR_SCALED_NORM2(int n, const plat::Array1<double>& v, double s, double& result);
// Forcing term of the inexact Newton iteration: eta = min(1, max(0.9 eta^2, 0.9 (rnew/rold)^2)).
void SSWR_FORCING_TERM(double& eta, double rold, double rnew);
// Plane rotation of h(i), h(i+1) by cosine c and sine s.
void SSWR_GIVENS_ROTATE(int i, double c, double s, plat::Array1<double>& h);
