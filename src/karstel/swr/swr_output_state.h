// State of the surface-water routing outputs, per grid, beside the package state: the sums of the
// open output interval of each averaged file (carried from one groundwater step to the next until
// the interval ends on an output time), the reach stages of the output times of the current
// groundwater step, the river-file cell counts and the cumulative subsidence of each reach.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "karstel/swr/swr_state.h"
#include "platform/farray.h"

namespace gwfswrmodule {

struct TSWROUTPUT {
  // Output steps of the current groundwater step (SWR step numbers) and the reach stages at them,
  // time-averaged over their intervals when averaging is on.
  int NOUTSTEP = 0;
  plat::Array1<int> OUTSTEP;
  plat::Array2<double> STGOUT;         // (reach, output step of the call)
  plat::Array1<double> STGOPEN;        // (reach) sums of the open interval
  plat::Array2<double> GRPOPEN;        // (1..13, group): stage and the twelve flow values
  plat::Array3<double> AQOPEN;         // (1..4, layer, reach): WETPERM, CONDUCT, HEADDIFF, QAQFLOW
  plat::Array1<plat::Array2<double>> LATOPEN;  // per group (1..2, connection): flow, velocity
  plat::Array1<plat::Array2<double>> STROPEN;  // per reach (1..4, structure): flow, gate values, opening
  int RIVCELLMAX = 0, RIVCELLS = 0;
  plat::Array1<double> CUMSUB;         // (reach) cumulative subsidence adjustment
  std::vector<double> LAYERQ;          // leakage of one reach per layer, work of the budget
  plat::Array1<double> STGCOL;         // (group) stages of one SWR step, work of the re-evaluations
  std::vector<double> FR0, FR1;        // Froude numbers of one group's connections, work of the summary
};

inline std::array<std::unique_ptr<TSWROUTPUT>, MAXGRIDS> OUTSAVE;
}  // namespace gwfswrmodule

inline void reset_swr_output_state() {
  for (auto& s : gwfswrmodule::OUTSAVE) s.reset();
}

// The output state of the current grid, created at first use.
gwfswrmodule::TSWROUTPUT& swr_output();
// Weight of one time unit of an SWR step in an averaged output value: 1/RTPRINT, or 1/DELT when
// output is at the end of each groundwater step.
double swr_average_weight();
// Time at the start of the groundwater step, single-precision difference carried as a double.
double swr_step_start_time();
// Keeps and puts back the state that the output writers re-evaluate (flow terms, exchange
// records, structure controls and discharges, the current SWR step, inflows handed to streams),
// so that writing outputs never changes what the next step starts from.
void swr_keep_solution_state();
void swr_restore_solution_state();
