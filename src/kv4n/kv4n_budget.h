// Per-species mass budget of a transport step.
#pragma once

void KV4N_STEP_BUDGET();
