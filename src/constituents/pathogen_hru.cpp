#include "constituents/hru_soil_constituents.h"

void path_hru_init() {}
