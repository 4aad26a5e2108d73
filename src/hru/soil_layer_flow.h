// Water leaving the soil layers of the current HRU: lateral flow and percolation of one
// layer, saturation excess of the profile and the simple tile drawdown.
#pragma once

namespace hru_module {
struct HRU_DAY;
}

// Lateral flow and percolation out of layer ly of the water above field capacity held in
// day.sw_excess; results in day.latq_layer and day.perc_layer (mm).
void soil_layer_lat_perc(hru_module::HRU_DAY& day, const int& ly);
// Pushes water above saturation up the profile and out of a full profile as surface runoff.
void soil_sat_excess(const hru_module::HRU_DAY& day);
// Tile flow (qtile_day, mm) of a drain h mm above the profile bottom.
void hru_tile_flow(const hru_module::HRU_DAY& day, const float& h);
// Crack volume of every layer and of the profile (day.crack_volume, mm) from the soil's dryness.
void soil_crack_volume(hru_module::HRU_DAY& day);
