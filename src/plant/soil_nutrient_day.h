// The day's start for the plant and soil nutrient values of the HRUs.
#pragma once

// Zeroes the day's nutrient balance, nutrient losses, soil-carbon losses and carbon fluxes of
// every HRU, and the potential growth of the day.
void plant_daily_zero();
// Profile sums of HRU j: mineral N (nitrate and ammonium) and labile P, kg/ha.
void soil_mineral_totals(int j, float& soil_no3, float& soil_solp);
