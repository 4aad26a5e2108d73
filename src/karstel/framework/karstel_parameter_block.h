// Named parameters of every KARSTEL package of the grid, their cluster records and instance
// names, and the multiplier and zone arrays that clusters refer to.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace karstel_parameter_block {
inline constexpr int MXPAR = 2000;
inline constexpr int MXCLUSTER = 20000;
inline constexpr int MXINSTNAME = 50000;

inline int NPRMDEF = 0;       // entries in use
inline int NPRMCLUSTER = 0;   // cluster records in use
inline int NEXTINSTNAME = 1;  // next free instance name
inline int NPVAL = 0;         // names read from the parameter-value file

inline plat::Array1<plat::Chr<10>> PRMNAME;
inline plat::Array1<plat::Chr<4>> PRMTYPE;
inline plat::Array1<float> PRMVALUE;
inline plat::Array1<int> PRMACTIVE;   // -1 whole run, 0 inactive, k > 0 active with instance k
inline plat::Array2<int> PRMLOC;      // (1..4, entry): first, last, instances, first instance name
inline plat::Array2<int> PRMCLUSTER;  // (1..14, cluster): layer, mult, zone, last position, zones
inline plat::Array1<plat::Chr<10>> PRMINSTNAME;

// Multiplier and zone arrays, (column, row, array).
inline int MULTCOUNT = 0;
inline plat::Array1<plat::Chr<10>> MULTNAME;
inline plat::Array3<float> MULTARRAY;
inline int ZONECOUNT = 0;
inline plat::Array1<plat::Chr<10>> ZONENAME;
inline plat::Array3<int> ZONEARRAY;
}  // namespace karstel_parameter_block

// An empty store with no multiplier or zone arrays.
inline void reset_karstel_parameter_block() {
  using namespace karstel_parameter_block;
  NPRMDEF = 0;
  NPRMCLUSTER = 0;
  NEXTINSTNAME = 1;
  NPVAL = 0;
  PRMNAME.deallocate();
  PRMTYPE.deallocate();
  PRMVALUE.deallocate();
  PRMACTIVE.deallocate();
  PRMLOC.deallocate();
  PRMCLUSTER.deallocate();
  PRMINSTNAME.deallocate();
  MULTCOUNT = 0;
  MULTNAME.deallocate();
  MULTARRAY.deallocate();
  ZONECOUNT = 0;
  ZONENAME.deallocate();
  ZONEARRAY.deallocate();
}
