// Storage estimate of the threshold incomplete factorisation of the surface-water routing
// Newton system.
#pragma once

#include "platform/farray.h"

// Storage length that the threshold factorisation (ilupc_ilut) with fill limit LFIL needs for the
// n x n pattern (IA, JA with nnz entries): the larger of a dry run on unit values and a bound that
// holds for any values of the pattern. IWK holds an initial capacity on entry (any positive value
// gives the same result) and the length on return.
void ilupc_iluk_symbolic(int n, int nnz, const plat::Array1<int>& JA, const plat::Array1<int>& IA, int LFIL, int& IWK);
