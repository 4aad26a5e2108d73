// Nitrification and ammonia volatilisation, and soluble phosphorus moving with water.
#pragma once

// Ammonium of every layer of the current HRU to nitrate and to the air.
void soil_nitrification_volatilization();
// Mineral phosphorus of every layer of the current HRU moving toward equilibrium between the
// labile, active and stable pools; the day's transfers go to the HRU's nutrient balance.
void soil_mineral_p_flux();
// Labile phosphorus of the current HRU leaving with surface runoff, percolation and tile flow.
void hru_solp_move();
