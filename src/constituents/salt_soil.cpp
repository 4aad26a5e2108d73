#include "constituents/hru_soil_constituents.h"

void hru_salt_soil_alloc() {}
