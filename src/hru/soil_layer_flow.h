// Water leaving the soil layers of the current HRU: lateral flow and percolation of one
// layer, saturation excess of the profile and the simple tile drawdown.
#pragma once

// Lateral flow and percolation out of layer ly of the water above field capacity held in
// sw_excess; results in latq_layer and perc_layer (mm).
void soil_layer_lat_perc(const int& ly);
// Pushes water above saturation up the profile and out of a full profile as surface runoff.
void soil_sat_excess();
// Tile flow (qtile_day, mm) of a drain h mm above the profile bottom.
void hru_tile_flow(const float& h);
// Crack volume of every layer and of the profile (crack_volume, mm) from the soil's dryness.
void soil_crack_volume();
