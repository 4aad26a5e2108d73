// Plant-growth calibration: the crop sums of the time loop and the passes of the calibration.
#pragma once

// Clears the crop sums of every plant-calibration region: area, years, yield and the run sum.
void calsoft_plant_reset();
// Year-end step of the time loop: stores each HRU's aeration stress of the year and, in printed
// years, adds each crop's harvested yield (t) and area (ha) of the region's HRUs that grow it into
// its sums. The first year end of a run clears the sums of the run before.
void calsoft_plant_year_sum();
// A step of the end-of-run averaging (soft_sums_end_average): each crop's simulated yield (t/ha) is
// its summed yield per summed area.
void calsoft_plant_end_average();
// Clears the year count and the run sum of every crop of every plant-calibration region, keeping
// the summed area and yield; the hru_lte hydrology step calls it before each of its re-runs.
void calsoft_plant_run_sums_clear();

// The passes of the calibration, in the order they run.
enum class PlantPass { crop_perco, epco_first, epco, pest_stress, lai_first, lai, hi_first, hi };
// Compares every crop with its target and adjusts the plants of the crops out of tolerance, in
// the live and the saved records. True when anything changed (the caller then re-runs).
bool calsoft_plant_pass(PlantPass pass);
