// Variably-saturated part of the transport: water content, saturation and the vertical flux of
// the unsaturated zone.
#pragma once

void KV4N_VST_ALLOC();
void KV4N_VST_STEP();
