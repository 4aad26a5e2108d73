#include "management/crop_yield.h"

void crop_yield_basin_year_end() {}
