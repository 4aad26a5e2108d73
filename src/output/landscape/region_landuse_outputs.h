// Land-use tables of the landscape calibration regions. Nothing in the daily sequence calls
// the writer; it expects to run once a day after the HRU writers, in years past the warm-up.
#pragma once

void write_region_landuse_outputs();
