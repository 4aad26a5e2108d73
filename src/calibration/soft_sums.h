// Run-end averages of the soft-calibration sums.
#pragma once

// Divides the run sums of the water-balance land uses and the channel-sediment classes by the
// printed years of the run.
void soft_sums_end_average();
