// Landscape calibration regions.
#pragma once

#include <string_view>

// Reads "ls_reg.ele" and "ls_reg.def": the land uses to calibrate and each region's HRUs with
// their areas. Needs the landscape units and the HRU areas.
void ls_reg_read();
// Gives each region of the water-balance soft data that holds no HRUs yet (every region but
// "basin" or a single one) the HRUs and areas of the landscape calibration region of the same
// name; a region without one is reported and keeps no HRUs.
void ls_reg_wb_regions_assign();
// Whether a landscape calibration region of the name holds HRU `hru`.
bool ls_region_holds(std::string_view name, int hru);
