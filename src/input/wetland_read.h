// Wetland hydrology and HRU wetland inputs.
#pragma once

void read_hydrology_wet();
void wet_read();
