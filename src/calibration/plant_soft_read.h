// The plant-growth calibration records, built from the plant-growth soft data and the
// plant-parameter regions once both files are read.
#pragma once

// Builds plant_cal_regions: per region of "plant_gro.sft" its HRUs and one crop record per plant
// line (target from the line's values), and the region's "plant_parms.sft" records, which must
// stand in the same region order. A crop whose parameter record is missing or names another
// parameter is reported in "diagnostics.out" and that parameter is not calibrated for it.
void plant_calib_init();
