// gwflow module state shared with the watershed readers.
#pragma once

#include "platform/farray.h"
#include "platform/unit_numbers.h"

namespace gwflow_module {

using plat::GWFLOW_RECORD_UNIT;

struct GWFLOW_CONTROL {
  int wetl_flag = 0;  // 1: groundwater-wetland exchange
};

inline GWFLOW_CONTROL gw_control;
// Wetland bed thickness, m, by wetland-hydrology record (one entry per HRU).
inline plat::Array1<float> wetl_bed_thk;

inline void reset_gwflow_module() {
  gw_control = {};
  wetl_bed_thk = {};
}

}  // namespace gwflow_module
