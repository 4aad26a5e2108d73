// Dispersion: the anisotropic dispersion tensor on the cell faces, its terms in the transport
// matrix and right-hand side, and the dispersive mass of fixed-concentration cells.
#pragma once

void KV4N_DSP_READ();
void KV4N_DSP_COEFFICIENTS();
void KV4N_DSP_FORMULATE(float* a, float* rhs);
void KV4N_DSP_BUDGET();
