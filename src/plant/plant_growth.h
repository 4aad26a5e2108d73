// Daily plant growth: heat units and nutrient demand, potential and actual biomass growth with
// its stresses, leaf area, canopy height and roots.
#pragma once

// The plant step of the current HRU's day.
void plant_growth_daily();
// Heat units and nitrogen and phosphorus demand of the current HRU's growing plants.
void plant_heat_units_demand();
// Biomass growth of the current plant under its stresses, with its nutrient uptake.
void plant_biomass_growth();
// Temperature stress of the current plant from the day's mean air temperature.
void plant_temp_stress();
// Temperature stress factor for mean temperature tave, optimal topt and base tb (deg C).
float plant_temp_stress_factor(float tave, float topt, float tb);
// Leaf-area growth and canopy height of the current plant.
void plant_leaf_area();
// Root depth, root share and root mass of the current plant of HRU j.
void plant_root_canopy(int& j);
