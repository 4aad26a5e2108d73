// Control switches of the KV4N transport model.
#pragma once

namespace kv4n_module {

struct KV4N_CONTROL {
  int active = 0;  // 1 when "karstel_zt.nam" was found at set-up
  int KSTP = 0;      // flow time step within the current coupled day
  int KPER = 0;      // 0 in the first stress period, then the current period
  float DELT = 0.0f; // length of the current flow time step, model time units
  int MXCNH = 0;     // fixed-head cells in the cell status read at set-up
};

inline KV4N_CONTROL kv4n_control;

inline void reset_kv4n_module() {
  kv4n_control = {};
}

}  // namespace kv4n_module
