// Transport steps of the KV4N model that the groundwater daily driver calls.
#pragma once

#include <string_view>

// Stress-period banner of the transport listing and the day's sink/source input.
void UPRTSTRESS();
// Saturated thickness and flows of the step, taken from the groundwater heads and flow terms.
void KV4N_FLOW_LINK();
// Transport of the species over the flow step.
void KV4N_TRANSPORT_STEP();
// Outer iterations of the current species within one transport step.
void KV4N_TRANSPORT_ITER();
// Closing output of the transport model after a failed groundwater step, then the stop with
// `reason` (what failed, where and when); does not return.
[[noreturn]] void KV4N_END_RUN(
    std::string_view reason = "PROGRAM TERMINATED: THE GROUNDWATER FLOW SOLUTION FAILED TO CONVERGE");
