// Dissolved pesticide moving with the soil water of the current HRU.
#pragma once

namespace hru_module {
struct HRU_DAY;
}

// Moves the dissolved part of each layer's pesticide with the water that left the layer today:
// surface runoff from the top layer, tile flow at the drain layer, lateral flow and percolation
// from every layer, the percolation of the bottom layer leaving the profile.
void pest_soil_water_move(const hru_module::HRU_DAY& day);
