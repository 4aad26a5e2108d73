#include "plant/plant_init.h"

void hru_plant_init_all() {}

void soil_nutrient_init(int) {}
