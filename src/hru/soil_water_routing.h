// Movement of the day's water through the soil layers of the current HRU.
#pragma once

namespace hru_module {
struct HRU_DAY;
}

// Routes the day's infiltration (with wetland seepage or irrigation and septic effluent) down
// the layers with percolation, lateral flow, saturation excess, the water table and tile flow.
void soil_water_route(hru_module::HRU_DAY& day);
// Crack flow: fills the layers from the bottom with water that runs down the soil cracks.
void soil_fill_from_below(hru_module::HRU_DAY& day);
