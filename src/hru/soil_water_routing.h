// Movement of the day's water through the soil layers of the current HRU.
#pragma once

// Routes the day's infiltration (with wetland seepage or irrigation and septic effluent) down
// the layers with percolation, lateral flow, saturation excess, the water table and tile flow.
void soil_water_route();
// Crack flow: fills the layers from the bottom with water that runs down the soil cracks.
void soil_fill_from_below();
