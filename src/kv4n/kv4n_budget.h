// Per-species mass budget of a transport step, and the budget report of a flow step's end.
#pragma once

void KV4N_STEP_BUDGET();
// The report of species ISPEC: the layer-1 grid of species 1, the saturated and unsaturated mass
// of variably-saturated transport at whole times and, with PRTFLAG, the mass budget listing.
void KV4N_BTN_BUDGET();
