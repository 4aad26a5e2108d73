// Run-end averages of the soft-calibration sums.
#pragma once

// Divides the run sums of the water-balance land uses and the channel-sediment classes by the
// printed years of the run, and sets each crop's simulated yield (t/ha) to its summed yield per
// summed area.
void soft_sums_end_average();
// Registers the soft-calibration sums that the time loop calls at each year's end and at the
// end of the run.
void calibration_register_time_loop_hooks();
