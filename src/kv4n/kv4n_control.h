// Control data of the KV4N transport model that the groundwater drivers set or read.
#pragma once

namespace kv4n_control {
inline int KV4NON = 0;    // 1 when the transport model takes part in the run
inline int KSTP = 0;      // flow time step within the current coupled day
inline int KPER = 0;      // 0 in the first stress period, then the current period
inline float DELT = 0.0f; // length of the current flow time step, model time units
inline int MXCNH = 0;     // fixed-head cells in the cell status read at set-up
}  // namespace kv4n_control

// Stress-period banner of the transport listing and the day's sink/source input.
void UPRTSTRESS();
// Saturated thickness and flows of the step, taken from the groundwater heads and flow terms.
void KV4N_FLOW_LINK();
// Transport of the species over the flow step.
void KV4N_TRANSPORT_STEP();
// Closing output of the transport model after a failed groundwater step.
void KV4N_END_RUN();
