// Opening and heading of the linkage output files, with their zeroed period sums.
#pragma once

// The groundwater balance files and grid files.
void qlnk_gw_outputs_open();
// The nitrate and phosphorus balance files, concentration grids and load grids (KV4N active).
void qlnk_transport_outputs_open();
