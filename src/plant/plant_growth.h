// Daily plant growth: heat units and nutrient demand, potential and actual biomass growth with
// its stresses, leaf area, canopy height and roots.
#pragma once

namespace hru_module {
struct HRU_DAY;
}

// The plant step of the HRU's day: under the day's weather and vapour-pressure deficit, with the
// day's potential evapotranspiration and the plants' transpiration, which the harvest index sums.
void plant_growth_daily(const hru_module::HRU_DAY& day);
// Heat units and nitrogen and phosphorus demand of HRU j's growing plants under the day's mean
// air temperature tave (deg C).
void plant_heat_units_demand(int j, float tave);
// Biomass growth of plant ipl under its stresses, the day's vapour-pressure deficit (kPa)
// and mean air temperature tave (deg C), with its nutrient uptake.
void plant_biomass_growth(int j, int ipl, float vap_deficit, float tave);
// Temperature stress of plant ipl from the day's mean air temperature tave (deg C).
void plant_temp_stress(int j, int ipl, float tave);
// Temperature stress factor for mean temperature tave, optimal topt and base tb (deg C).
float plant_temp_stress_factor(float tave, float topt, float tb);
// Leaf-area growth and canopy height of plant ipl.
void plant_leaf_area(int j, int ipl);
// Root depth, root share and root mass of plant ipl of HRU j.
void plant_root_canopy(int j, int ipl);
