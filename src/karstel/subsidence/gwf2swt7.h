// Subsidence package for water-table aquifers: phase routines called by the KARSTEL set-up and
// daily drivers, the stress routines, and the package's data. Each phase receives the grid number
// last; the one grid's data are kept here.
#pragma once

#include "platform/farray.h"

void GWF2SWT7SETUP(int IN, int IGRID);
void GWF2SWT7PERIODSTART(int KPER, int IGRID);
void GWF2SWT7FORMULATE(int KPER, int IGRID);
void GWF2SWT7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2SWT7OUTPUT(int KSTP, int KPER, int IGRID);
void GWF2SWT7DEALLOC(int IGRID);
// Records the package's data as those of grid IGRID; makes them current (stops when that grid has
// no SWT data).
void SGWF2SWT7SAVEPTRS(int IGRID);
void SGWF2SWT7SETPTRS(int IGRID);

// Stresses from the current heads, as heights of water: the centre elevation of every cell (of
// its saturated part when the water table lies inside an active or fixed-head cell), the geostatic
// stress at every layer bottom from the stress at the top of layer 1 and the moist and saturated
// specific gravities, and the effective stress at every layer bottom (0 in no-flow cells). A
// negative effective stress stops the run naming the first such cell.
void SGWF2SWT7CENTERELEV();
void SGWF2SWT7GEOSTRESS();
void SGWF2SWT7EFFSTRESS();

// Per-system arrays are (column, row, system); per-layer arrays (column, row, layer); the
// geostatic arrays (column, row, surface 0..NLAY), surface 0 being the top of layer 1.
namespace swt_interbed_data {
inline int ISWTCBU = 0, NSWTOCR = 0, NSWTSYS = 0, ITHKVAR = 0, IVOIDVAR = 0, IPCSOFF = 0, ISSTOCI = 0;
inline int IPZCPR = 0, IPZCFM = 0, IPGSPR = 0, IPGSFM = 0, IPESPR = 0, IPESFM = 0, IPPCPR = 0, IPPCFM = 0;
inline int IPEQPR = 0, IPEQFM = 0;
inline plat::Array1<int> IOCFMT, IOCUNIT;  // print code and save unit of the 13 output items
inline plat::Array1<int> IOCREC;           // the 26 flags of one output-control record
inline plat::Array1<int> LHASIB;           // per layer: holds a system (output work flags)
inline plat::Array1<int> LAYSYS;           // model layer of each system
inline plat::Array1<int> ISTPOFF;          // time steps of the periods before each period
inline plat::Array2<int> SWOCFL;           // (1..26, run-wide time step) output flags
inline plat::Array2<float> SGSAT, SGMOIST;  // saturated and moist specific gravity
inline plat::Array3<float> PCSTRS, PCSOFFS;  // preconsolidation stress, its offsets as read
inline plat::Array3<float> THKSYS, CRTERM, CCTERM, COMPSYS, VOIDR;  // per system
inline plat::Array3<float> EFFSTR, EFFOLD;  // effective stress now and at the start of the step
inline plat::Array3<float> GEOSTR;          // geostatic stress (surfaces 0..NLAY)
inline plat::Array3<float> ZCNTR;           // centre elevations
inline plat::Array3<float> PCSINIT, GEOINIT, EFFINIT;  // references of the "change" outputs
inline int INUNIT = 0;    // the input unit while the set-up reads it (named by its stops), else 0
inline int INITDONE = 0;  // 1 once the initial stresses, products and references are derived
inline int SAVEWARNED[13] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
inline int OCWARNED = 0;
inline int GRID = 0;  // the grid whose data these are; 0 before the set-up
}  // namespace swt_interbed_data

inline void reset_swt_interbed_data() {
  using namespace swt_interbed_data;
  ISWTCBU = NSWTOCR = NSWTSYS = ITHKVAR = IVOIDVAR = IPCSOFF = ISSTOCI = 0;
  IPZCPR = IPZCFM = IPGSPR = IPGSFM = IPESPR = IPESFM = IPPCPR = IPPCFM = 0;
  IPEQPR = IPEQFM = 0;
  IOCFMT = {};
  IOCUNIT = {};
  IOCREC = {};
  LHASIB = {};
  LAYSYS = {};
  ISTPOFF = {};
  SWOCFL = {};
  SGSAT = {};
  SGMOIST = {};
  PCSTRS = {};
  PCSOFFS = {};
  THKSYS = {};
  CRTERM = {};
  CCTERM = {};
  COMPSYS = {};
  VOIDR = {};
  EFFSTR = {};
  EFFOLD = {};
  GEOSTR = {};
  ZCNTR = {};
  PCSINIT = {};
  GEOINIT = {};
  EFFINIT = {};
  INUNIT = 0;
  INITDONE = 0;
  for (int& w : SAVEWARNED) w = 0;
  OCWARNED = 0;
  GRID = 0;
}
