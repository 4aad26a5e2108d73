// Areal arrays of the recharge, evapotranspiration and segmented evapotranspiration packages:
// one value per vertical column of cells (column fastest). Rate arrays hold volumes per time
// (the rate read times the column's cell area) from the stress-period read on; the linkage
// writes the day's recharge and ET rates into RECH and EVTR. The daily driver reads the layer
// options to bracket the packages' formulate and budget phases.
#pragma once

#include "platform/farray.h"

namespace karstel_areal_stress_arrays {

// Recharge: option 1 top layer, 2 layer given per column, 3 highest active cell.
inline int NRCHOP = 1;
inline int IRCHCB = 0;   // cell-by-cell unit
inline int NPRCH = 0;    // parameters
inline int INIRCH = 0;   // print code of an array built from parameters
inline plat::Array2<float> RECH;  // (column, row)
inline plat::Array2<int> IRCH;    // (column, row) layer that receives the recharge
inline int NRCHREADS = 0;         // stress periods read

// Evapotranspiration: option 1 top layer, 2 layer given per column, 3 highest cell that is not
// a no-flow cell.
inline int NEVTOP = 1;
inline int IEVTCB = 0;
inline int NPEVT = 0;
inline int INIEVT = 0;
inline plat::Array2<float> SURF;  // ET surface
inline plat::Array2<float> EVTR;  // maximum ET rate
inline plat::Array2<float> EXDP;  // extinction depth
inline plat::Array2<int> IEVT;    // layer of the ET cell
inline int NEVTREADS = 0;         // stress periods read
// The ET rate of every ET cell of the latest budget (out of the aquifer negative), 0 elsewhere;
// the linkage's daily groundwater-ET output reads it.
inline plat::Array3<float> CELLET;

// Segmented evapotranspiration.
inline int NETSOP = 1;
inline int IETSCB = 0;
inline int NPETS = 0;
inline int IETSPF = 20;
inline int NETSEG = 1;            // segments of the rate curve
inline plat::Array2<float> ETSS;  // ET surface
inline plat::Array2<float> ETSR;  // maximum ET rate
inline plat::Array2<float> ETSX;  // extinction depth
inline plat::Array3<float> PXDP;  // (column, row, end point): depth as a proportion of ETSX
inline plat::Array3<float> PETM;  // (column, row, end point): rate as a proportion of ETSR
inline plat::Array2<int> IETS;    // layer of the ET cell
inline int NETSREADS = 0;         // stress periods read

}  // namespace karstel_areal_stress_arrays

inline void reset_karstel_areal_stress_arrays() {
  using namespace karstel_areal_stress_arrays;
  NRCHOP = 1;
  IRCHCB = 0;
  NPRCH = 0;
  INIRCH = 0;
  RECH.deallocate();
  IRCH.deallocate();
  NRCHREADS = 0;
  NEVTOP = 1;
  IEVTCB = 0;
  NPEVT = 0;
  INIEVT = 0;
  SURF.deallocate();
  EVTR.deallocate();
  EXDP.deallocate();
  IEVT.deallocate();
  NEVTREADS = 0;
  CELLET.deallocate();
  NETSOP = 1;
  IETSCB = 0;
  NPETS = 0;
  IETSPF = 20;
  NETSEG = 1;
  ETSS.deallocate();
  ETSR.deallocate();
  ETSX.deallocate();
  PXDP.deallocate();
  PETM.deallocate();
  IETS.deallocate();
  NETSREADS = 0;
}
