// Daily plant growth: heat units and nutrient demand, potential and actual biomass growth with
// its stresses, leaf area, canopy height and roots.
#pragma once

// The plant step of HRU j's day under the day's vapour-pressure deficit (kPa), with the day's
// potential evapotranspiration and the plants' transpiration (mm), which the harvest index sums.
void plant_growth_daily(int j, float vap_deficit, float pet, float transpired);
// Heat units and nitrogen and phosphorus demand of HRU j's growing plants.
void plant_heat_units_demand(int j);
// Biomass growth of the current plant under its stresses and the day's vapour-pressure deficit
// (kPa), with its nutrient uptake.
void plant_biomass_growth(int j, float vap_deficit);
// Temperature stress of the current plant from the day's mean air temperature.
void plant_temp_stress(int j);
// Temperature stress factor for mean temperature tave, optimal topt and base tb (deg C).
float plant_temp_stress_factor(float tave, float topt, float tb);
// Leaf-area growth and canopy height of the current plant.
void plant_leaf_area(int j);
// Root depth, root share and root mass of the current plant of HRU j.
void plant_root_canopy(int j);
