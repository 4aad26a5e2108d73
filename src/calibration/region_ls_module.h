// Landscape calibration regions of "ls_reg.def": each region's HRUs with their areas. The
// regions of the water-balance soft data take their HRUs from the region of the same name, and
// the "region" conditions of "calibration.cal" test an HRU's place in them.
#pragma once

#include <vector>

#include "calibration/soft_calibration_module.h"
#include "platform/farray.h"

namespace region_ls_module {

struct LS_CALIB_REGION {
  calibration_module::CALIB_REGION_DEF def;  // name, area (ha, as read), HRUs and their areas (ha)
  std::vector<int> sorted_hrus;              // the same HRUs in ascending order, for look-ups
};

inline plat::Array1<LS_CALIB_REGION> ls_regions;  // 1..ls_region_count
inline int ls_region_count = 0;

inline void reset_region_ls_module() {
  ls_regions = {};
  ls_region_count = 0;
}

}  // namespace region_ls_module
