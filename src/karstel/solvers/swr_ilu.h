// Preparation of the surface-water routing Newton system for its linear solvers: scaling of the
// compressed-row system and the preconditioners (Jacobi, ILU(0), MILU(0), threshold ILUT).
// Rows are 1-based, the diagonal the first stored entry of each row, then the entries left of it
// and then those right of it, each in ascending column order; JU(i) is the first position of row
// i right of the diagonal (IA(i+1) when there is none).
//
// Factor layouts read by SSWR_PRECOND_APPLY (swr_krylov.h):
//   IPC 1: ALU(i) = 1/diagonal of row i (0 for a zero diagonal);
//   IPC 2, 3: ALU in the pattern of A: at IA(i) the reciprocal pivot, left of the diagonal the
//     multipliers of the unit lower factor, right of it the entries of U;
//   IPC 4: modified sparse-row factors: ALU(i) the reciprocal pivot, row i's off-diagonal entries
//     at JLU(i) .. JLU(i+1)-1 with their columns in JLU, JU(i) the first of them in U.
#pragma once

#include "platform/farray.h"

// job 0 scales the system (ISCALE 1 symmetric by the diagonal, 2 by row then column 2-norms) and
// X and RHS with it; any other job undoes it. SCLROW and SCLCOL keep the factors.
void ilupc_scale(int job, int ISCALE, int n, int NNZ, const plat::Array1<int>& IA, const plat::Array1<int>& JA,
                 plat::Array1<double>& A, plat::Array1<double>& X, plat::Array1<double>& RHS,
                 plat::Array1<double>& SCLROW, plat::Array1<double>& SCLCOL);

// Builds the preconditioner of kind IPC (0..4) from A. NNZPC is the length of ALU (and of JLU for
// ILUT). An ILUT failure writes "ILUT ERROR: " with its code to the console and stops the run.
void ilupc_ilut_factor(int IPC, int n, int NNZ, const plat::Array1<int>& IA, const plat::Array1<int>& JA,
                       const plat::Array1<double>& A, int NNZPC, plat::Array1<int>& JLU, plat::Array1<int>& JU,
                       plat::Array1<int>& JW, plat::Array1<double>& W, plat::Array1<double>& ALU, int NLEVELS,
                       double DROPTOL);

// Threshold ILU with at most lfil L and lfil-1 U entries per row; ierr 0 or the failure code
// (-1 inconsistent row, -2 / -3 L / U part does not fit in iwk, -4 lfil < 0, -5 zero row).
void ilupc_ilut(int n, const plat::Array1<double>& A, const plat::Array1<int>& JA, const plat::Array1<int>& IA,
                int lfil, double droptol, plat::Array1<double>& ALU, plat::Array1<int>& JLU, plat::Array1<int>& JU,
                int iwk, plat::Array1<double>& W, plat::Array1<int>& JW, int& ierr);

// ILU(0) (kind 2) or MILU(0) (kind 3) in the pattern of A. A zero or non-finite pivot abandons the
// factorisation for the Jacobi preconditioner in the same layout (reciprocal diagonals, no
// off-diagonal entries), so the application never divides by garbage.
void ilupc_ilu0(int kind, int n, int NNZ, const plat::Array1<int>& IA, const plat::Array1<int>& JA,
                const plat::Array1<int>& JU, const plat::Array1<double>& A, plat::Array1<double>& ALU);

// ALU(i) = 1/diagonal of row i, 0 for a zero diagonal.
void ilupc_jacobi(int n, int NNZ, const plat::Array1<int>& IA, const plat::Array1<double>& A,
                  plat::Array1<double>& ALU);

// Grows col and val to newlen (contents kept, new part zero); capacity becomes newlen.
void ilupc_grow_storage(int& capacity, int newlen, plat::Array1<int>& col, plat::Array1<double>& val);

// Column-to-position map of the ILU(0)/MILU(0) row being factored, grown to the order of the
// system at the first factorisation that needs it and kept, all zero between calls, so that the
// factorisation of every Newton iteration allocates nothing.
namespace swr_ilu_work {
inline plat::Array1<int> COLPOS;
}  // namespace swr_ilu_work
inline void reset_swr_ilu_work() { swr_ilu_work::COLPOS = {}; }

// Partial sort by magnitude: afterwards |values(i)| >= |values(ncut)| for i < ncut and <= for
// i > ncut (entries 1..m, indices moved with them); nothing happens when ncut is outside 1..m.
void ilupc_qsplit(plat::Array1<double>& values, plat::Array1<int>& indices, int m, int ncut);
