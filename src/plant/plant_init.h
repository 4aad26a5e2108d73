// Set-up of the HRUs' plant communities and soil nutrient pools.
#pragma once

// Builds every HRU's plant community from its land use.
void hru_plant_init_all();
// Fills the nutrient pools of the current HRU's soil layers for soil record isol.
void soil_nutrient_init(int isol);
