// Interbed-storage package: phase routines called by the KARSTEL set-up and daily drivers, and the
// package's data. Each phase receives the grid number last; the one grid's data are kept here.
#pragma once

#include "platform/farray.h"

void GWF2IBS7SETUP(int IN, int INSUB, int IGRID);
void GWF2IBS7PERIODSTART(int KPER, int IGRID);
void GWF2IBS7FORMULATE(int KPER, int IGRID);
void GWF2IBS7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2IBS7OUTPUT(int KSTP, int KPER, int IUIBS, int IGRID);
void GWF2IBS7DEALLOC(int IGRID);
// Records the package's data as those of grid IGRID; makes them current (stops when that grid has
// no IBS data).
void SGWF2IBS7SAVEPTRS(int IGRID);
void SGWF2IBS7SETPTRS(int IGRID);

// Interbed layer n is the n-th model layer whose flag is positive. Per-layer arrays are
// (column, row, interbed layer); storage capacities are volumes per unit head change (the
// coefficient times the cell area); compaction is positive, expansion negative.
namespace ibs_interbed_data {
inline int IBSCBU = 0;  // cell-by-cell unit (> 0 saves), 0 when not a binary file of the name file
inline int IBSOCR = 0;  // > 0: per-step output-control records are read
inline int ISUBPF = 0, ICOMPF = 0, IHCPF = 0;  // print-format codes
inline int ISUBSU = 0, ICOMSU = 0, IHCSU = 0;  // save units
inline int NIBLAY = 0;                         // number of interbed layers
inline plat::Array1<int> IBSFLG;               // per model layer, > 0: interbed layer
inline plat::Array1<int> LAYIB;                // model layer of each interbed layer
inline plat::Array3<float> HPCIB;              // critical (preconsolidation) head
inline plat::Array3<float> SIBELA;             // elastic storage capacity
inline plat::Array3<float> SIBINL;             // inelastic storage capacity
inline plat::Array3<float> COMPIB;             // compaction
inline int SAVEWARNED[3] = {0, 0, 0};          // one warning per save item without a binary unit
inline int OCWARNED = 0;                        // one warning for steps beyond the output-control records
inline int GRID = 0;                           // the grid whose data these are; 0 before the set-up
}  // namespace ibs_interbed_data

inline void reset_ibs_interbed_data() {
  using namespace ibs_interbed_data;
  IBSCBU = 0;
  IBSOCR = 0;
  ISUBPF = ICOMPF = IHCPF = 0;
  ISUBSU = ICOMSU = IHCSU = 0;
  NIBLAY = 0;
  IBSFLG = {};
  LAYIB = {};
  HPCIB = {};
  SIBELA = {};
  SIBINL = {};
  COMPIB = {};
  for (int& w : SAVEWARNED) w = 0;
  OCWARNED = 0;
  GRID = 0;
}
