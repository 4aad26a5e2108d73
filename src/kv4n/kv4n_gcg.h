// Generalized conjugate gradient solver of the transport matrix of one species.
#pragma once

// Reads the solver input, echoes it, lays out and allocates the work arrays.
void KV4N_GCG_READ();
// One outer iteration: scaling, inner iterations, closure test, change table, solution written
// back into the species' concentrations. Sets ICONVG.
void KV4N_GCG_SOLVE(float* dcmax, int* dcloc, float* a, float* xconc, float* rhs, int* ixstat, float* q, float* wk);
// dst = M^-1 src and dst = M^-T src with the chosen preconditioner built on m (A, or its factor).
void KV4N_GCG_PRECOND(const float* m, const float* src, float* dst);
void KV4N_GCG_PRECOND_T(const float* m, const float* src, float* dst);
// Both at once, d1 = M^-1 s1 and d2 = M^-T s2, in the same operations as the two calls.
void KV4N_GCG_PRECOND_PAIR(const float* m, const float* s1, float* d1, const float* s2, float* d2);
// Incomplete factor q of a, no fill outside the stencil.
void KV4N_GCG_FACTOR(const float* a, float* q);
