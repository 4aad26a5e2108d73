// Transport step bookkeeping: the clock and step length, the solver load and the storage term.
#pragma once

void KV4N_STEP_ADVANCE();
void KV4N_SOLVER_LOAD(float* xconc, int* ixstat);
void KV4N_STORAGE_FORMULATE(float* a, float* rhs);
