// Lateral and tile inflow from other objects into the soil layers of the current HRU.
#pragma once

// Spreads the lateral inflow (mm) of object icmd over the layers by thickness.
void hru_lat_inflow_to_layers(int& icmd);
// Puts the share 1 - frac of the tile inflow of object icmd into the tile-drain layer.
void hru_tile_inflow_to_layer(int& icmd, float& frac);
