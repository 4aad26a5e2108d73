// Reactions: sorption retardation and the kinetic decay of species 1.
#pragma once

// Reads the reaction input, echoes the options and sets the starting retardation factors.
void KV4N_RCT_READ();
// Retardation factors of the current species; rank selects its sorption parameter set.
void KV4N_RCT_RETARD(int rank);
// The reactions over one transport step.
void KV4N_RCT_STEP();
// The kinetic rate law: dcdt[ipos - 1] = -k1 * C * C / (k2 + C) in single precision, 0 for C <= 0.
// The three leading arguments are not read.
void KV4N_MONOD_RATE(const void*, const void*, const void*, const double* cval, double* dcdt, const int& ipos);
// The rate R of the law for a concentration, as the reaction step forms it.
float kv4n_monod(float c);
