// Control switches of the KV4N transport model, the flow terms that the groundwater model's link
// writers hand to it after every time step, and its sink/source cell lists.
#pragma once

#include "platform/farray.h"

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

// Logical switches are stored with all bits set for true.
inline constexpr int KV4N_TRUE = -1;

// Flow terms of the latest groundwater time step, volumetric as the link writers leave them:
// saturated thickness (1.0E30 for an inactive cell, -111 for a cell of a confined layer), flows
// across the right, front and lower faces (positive toward the higher column, row and layer),
// flow released from storage; presence switches of the point-source packages and the counts of
// their lists.
struct KV4N_FLOW_TERMS {
  plat::Array3<float> THKSAT, QXX, QYY, QZZ, STO;  // (column, row, layer)
  int HASWEL = 0, HASDRN = 0, HASRCH = 0, HASEVT = 0, HASRIV = 0, HASGHB = 0, HASCNH = 0;
  int NCNH = 0, NWEL = 0, NDRN = 0, NRIV = 0, NGHB = 0;
};
inline KV4N_FLOW_TERMS kv4n_flow;

// Cell lists of the sink/source package: rows of layer, row, column and rate (positive into the
// aquifer; for fixed-head cells positive out of the cell into the aquifer). They exist only while
// the sink/source package is active (lists_active); each holds as many rows as its capacity.
struct KV4N_SINK_SOURCE_LISTS {
  bool lists_active = false;
  plat::Array2<float> CNHLST, WELLST, DRNLST, RIVLST, GHBLST;  // (1..4, row)
  plat::Array2<int> RCHLAY;    // (column, row): recharge layer
  plat::Array2<float> RCHFLX;  // (column, row): recharge rate, volume per time
};
inline KV4N_SINK_SOURCE_LISTS kv4n_ssm;

inline void reset_kv4n_module() {
  kv4n_control = {};
  kv4n_flow = {};
  kv4n_ssm = {};
}

}  // namespace kv4n_module
