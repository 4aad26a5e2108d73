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
// Incomplete factor q of a, no fill outside the stencil.
void KV4N_GCG_FACTOR(const float* a, float* q);

// Views of the work-array segments.
float* kv4n_matrix();
float* kv4n_rhs();
