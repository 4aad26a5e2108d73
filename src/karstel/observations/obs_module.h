// State of the observation packages: the step counter they share, the head observations, and one
// record per member of the flow-observation family (river, general-head, drain, stream and
// fixed-head cells). Only grid 1 exists, so each package's record is the grid's record.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace obs_module {

// Time steps run so far; every observation package reads it after the head package advances it.
inline int OBS_STEP_COUNTER = 0;
inline bool counter_created = false;

struct HEAD_OBS_STATE {
  int NH = 0;       // head observations, every member of every series counted
  int MAXM = 0;     // most layers of one multilayer observation
  int MOBS = 0;     // multilayer observations
  int IUHOBSV = 0;  // observation-file unit; 0 or less: none
  float HOBDRY = 0.0f;  // value reported for an omitted observation
  // Per observation (1..NH): layer (minus the layer count for a multilayer observation), row,
  // column, step index, reference observation.
  plat::Array2<int> NDER;       // (1..5, 1..NH)
  plat::Array2<int> MLAY;       // (1..MAXM, 1..MOBS): layers, 0 after the last
  plat::Array1<int> IOFF;       // row direction
  plat::Array1<int> JOFF;       // column direction
  plat::Array1<int> IHOBWET;    // 1 in use, -1 omitted for the rest of the run
  plat::Array1<float> H;        // simulated equivalent
  plat::Array1<float> HOBS;     // observed head, or observed change
  plat::Array1<float> TOFF;     // fraction of the step after the step index
  plat::Array1<float> ROFF;     // offset from the cell centre along the column, in row widths
  plat::Array1<float> COFF;     // offset along the row, in column widths
  plat::Array1<float> OTIME;    // time from the start of the simulation; -1 until set
  plat::Array2<float> PR;       // (1..MAXM, 1..MOBS): layer proportions
  plat::Array2<float> RINT;     // (1..4, 1..NH): own, column, row and diagonal weights
  plat::Array1<plat::Chr<12>> OBSNAM;
};
inline HEAD_OBS_STATE hob;
inline bool hob_active = false;  // the state holds an input file's observations

// The members of the flow-observation family, in the order of the step driver.
enum FlowMember : int { DRN_OBS = 0, RIV_OBS = 1, GHB_OBS = 2, STR_OBS = 3, CHD_OBS = 4, NFLOWMEMBERS = 5 };

struct FLOW_OBS_STATE {
  int NQ = 0;       // cell groups
  int NQC = 0;      // cells over all groups
  int NQT = 0;      // observed flows over all groups
  int IUSAVE = 0;   // observation-file unit; 0 or less: none
  plat::Array1<int> NQOB;   // per group: observations
  plat::Array1<int> NQCL;   // per group: cells (absolute value)
  plat::Array1<int> IOB;    // per observation: step index
  plat::Array1<float> SIM;  // per observation: accumulated model flow
  plat::Array1<float> OBS;  // per observation: observed flow
  plat::Array1<float> FRAC; // per observation: fraction of the step after the step index
  plat::Array1<plat::Chr<12>> NAM;
  plat::Array2<float> QCLS; // (1..4, cell): layer, row, column, factor
};
inline FLOW_OBS_STATE flowobs[NFLOWMEMBERS];
inline bool flowobs_active[NFLOWMEMBERS] = {false, false, false, false, false};

}  // namespace obs_module

inline void reset_obs_module() {
  using namespace obs_module;
  OBS_STEP_COUNTER = 0;
  counter_created = false;
  hob = {};
  hob_active = false;
  for (int m = 0; m < NFLOWMEMBERS; ++m) {
    flowobs[m] = {};
    flowobs_active[m] = false;
  }
}
