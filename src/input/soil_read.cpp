#include "input/soil_read.h"

void soil_plant_ini_read() {}

void soils_sol_read() {}

void soils_lte_read() {}
