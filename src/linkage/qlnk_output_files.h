// Opening and heading of the linkage output files, with their zeroed period sums.
#pragma once

// The groundwater balance files and grid files; creates and zeroes the head sums and flux grids
// and settles where the groundwater volume takes each cell's specific yield from (warning when
// some layers have none).
void qlnk_gw_outputs_open();
// The nitrate and phosphorus balance files, concentration grids and load grids (KV4N active);
// creates and zeroes the concentration sums and load grids.
void qlnk_transport_outputs_open();
// Sets every period sum of the linkage outputs (balance, head, concentration, flux and load
// sums and their day counts) back to 0, keeping the files and arrays: a re-run of the time loop
// calls it so that it starts from empty periods.
void qlnk_output_sums_zero();
