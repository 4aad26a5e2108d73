// Soil files and soil-plant initial sets.
#pragma once

void soil_plant_ini_read();
void soils_sol_read();
void soils_lte_read();
