// Symbolic level-of-fill factorisation of a compressed-row pattern for the surface-water
// routing preconditioner.
#pragma once

#include "platform/farray.h"

// Counts the entries of the level-of-fill factor of the n x n pattern (IA, JA with NNZ entries)
// for fill level LFIL; IWK holds the initial storage size on entry and the factor size on return.
// Not built yet: the routine leaves IWK as given.
void ilupc_iluk_symbolic(int n, int nnz, const plat::Array1<int>& JA, const plat::Array1<int>& IA, int LFIL, int& IWK);
