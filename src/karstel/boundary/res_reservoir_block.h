// The reservoirs of the grid: which columns each reservoir covers, their land surfaces and beds,
// and the stages. Filled from the reservoir file, or by the watershed linkage when it supplies
// the reservoirs itself.
#pragma once

#include "platform/farray.h"

namespace res_reservoir_block {
inline int RESCOUNT = 0;    // reservoirs
inline int RESCBUNIT = 0;   // > 0 cell-by-cell unit of the leakage
inline int RESCONNOPT = 1;  // 1 top layer, 2 layer given per column, 3 highest active cell
inline int RESPRTFLAG = 0;  // > 0 the reservoir conditions table is listed every time step
inline int RESTABPTS = 0;   // points of each stage-volume table
inline plat::Array2<int> RESLOC;        // (column, row): reservoir of the column, 0 none
inline plat::Array2<int> RESLAYER;      // (column, row): connected layer under option 2
inline plat::Array2<float> RESLANDSURF; // (column, row): land surface, the reservoir floor
inline plat::Array2<float> RESBEDCOND;  // (column, row): bed conductance, L**2/T
inline plat::Array2<float> RESBEDBOT;   // (column, row): elevation of the bottom of the bed
inline plat::Array1<float> RESSTAGE;    // stage of each reservoir in the current time step
inline plat::Array2<float> RESPERSTAGE; // (1..2, reservoir): start and end stage of the period
inline plat::Array1<int> RESCELL;       // reservoirs of the linkage: the cell (row by row) of each
}  // namespace res_reservoir_block

inline void reset_res_reservoir_block() {
  using namespace res_reservoir_block;
  RESCOUNT = 0;
  RESCBUNIT = 0;
  RESCONNOPT = 1;
  RESPRTFLAG = 0;
  RESTABPTS = 0;
  RESLOC.deallocate();
  RESLAYER.deallocate();
  RESLANDSURF.deallocate();
  RESBEDCOND.deallocate();
  RESBEDBOT.deallocate();
  RESSTAGE.deallocate();
  RESPERSTAGE.deallocate();
  RESCELL.deallocate();
}
