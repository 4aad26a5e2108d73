// Daily steps of the HRU land phase that are not built yet: the driver calls them in their
// places so that its order of steps is fixed. Each works on the current HRU.
#pragma once

// Temperature of every soil layer.
void soil_temperature();
// Split of the day's potential evapotranspiration into canopy, plant, snow and soil demand.
void et_split();
// Surface run-on (and the share frac of the tile inflow) onto an HRU without a wetland.
void hru_runon_inflow(int& iob, float& frac);
// Aquifer inflow into the bottom soil layer.
void hru_bottom_inflow_add(int& iob);
