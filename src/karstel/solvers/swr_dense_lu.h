// Direct solvers of the surface-water routing Newton systems: full Crout LU with scaled partial
// pivoting, and band LU with partial pivoting inside the band. Both copy the compressed-row matrix
// into caller-owned storage, solve, and damp the result against the entry value of X.
#pragma once

#include "platform/farray.h"

// IFLAG on return: 1 solved; -1 a row whose stored entries are all zero; -2 a zero pivot (the
// system is singular: X then holds no solution and the caller treats the attempt as failed).
// ICNT is raised by one on every call. Damping applies only when NOUTER >= 2.
void SSWR_LU_FULL(int& IFLAG, int& ICNT, int NOUTER, int n, int NNZ, double w, const plat::Array1<int>& IA,
                  const plat::Array1<int>& JA, const plat::Array1<double>& A, plat::Array2<double>& LUMAT,
                  plat::Array1<double>& X, const plat::Array1<double>& RHS, plat::Array1<double>& X0,
                  plat::Array1<int>& LUPIV, plat::Array1<double>& LUSCL);
// LUMAT (n, NBW) holds the band, LUMULT (n, NHALFB) the multipliers.
void SSWR_LU_BAND(int& IFLAG, int& ICNT, int NOUTER, int n, int NNZ, int NBW, int NHALFB, double w,
                  const plat::Array1<int>& IA, const plat::Array1<int>& JA, const plat::Array1<double>& A,
                  plat::Array2<double>& LUMAT, plat::Array2<double>& LUMULT, plat::Array1<double>& X,
                  const plat::Array1<double>& RHS, plat::Array1<double>& X0, plat::Array1<int>& LUPIV,
                  plat::Array1<double>& LUSCL);
// Forward and back substitution on x with the factors of SSWR_LU_BAND.
void SSWR_BAND_BACKSUB(int n, int NBW, int NHALFB, const plat::Array2<double>& LUMAT,
                       const plat::Array2<double>& LUMULT, const plat::Array1<int>& LUPIV, plat::Array1<double>& x);
