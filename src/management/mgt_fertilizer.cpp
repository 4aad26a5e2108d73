// Placeholder of the fertilizer primitives until the management operations land; the manure
// allocation calls them.
#include "management/mgt_fertilizer.h"

void fert_to_soil_layers(int&, float&, int&) {}
void fert_to_ponded_water(int&, float&) {}
