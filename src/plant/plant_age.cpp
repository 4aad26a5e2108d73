#include "plant/plant_age.h"

void plant_age_year_end(int&) {}
