// Sink/source mixing: the mass carried by the groundwater model's boundary flows.
#pragma once

void KV4N_SSM_READ();
void KV4N_SSM_READ_STRESS();
void KV4N_SSM_FORMULATE(float* a, float* rhs);
void KV4N_SSM_BUDGET();
