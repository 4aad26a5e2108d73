// The carbon-model parameter file.
#pragma once

// Reads "basins_carbon.tes" into the carbon parameter block; the last data line wins.
void carbon_params_read();
