// Advection: upstream-weighted finite differences in the implicit transport matrix.
#pragma once

void KV4N_ADV_READ();
void KV4N_ADV_FORMULATE(float* a);
void KV4N_ADV_BUDGET();
// Net advective mass leaving cell (j, i, k) during the transport step (negative when it enters).
float KV4N_ADV_CELL_FLUX(int j, int i, int k);
