// Control switches of the KV4N transport model.
#pragma once

namespace kv4n_module {

struct KV4N_CONTROL {
  int active = 0;  // 1 when "karstel_zt.nam" was found at set-up
  int KSTP = 0;      // flow time step within the current coupled day
  int KPER = 0;      // 0 in the first stress period, then the current period
  float DELT = 0.0f; // length of the current flow time step, model time units
  int MXCNH = 0;     // fixed-head cells in the cell status read at set-up
  // Most point sources of each kind, handed over by the boundary packages' set-ups so that the
  // sink-source set-up sizes its arrays: river rows (parameter entries included), general-head,
  // well and drain rows in force.
  int max_river_sources = 0;
  int max_ghb_sources = 0;
  int max_well_sources = 0;
  int max_drain_sources = 0;
};

inline KV4N_CONTROL kv4n_control;

inline void reset_kv4n_module() {
  kv4n_control = {};
}

}  // namespace kv4n_module
