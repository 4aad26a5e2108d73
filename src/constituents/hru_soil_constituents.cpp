#include "constituents/hru_soil_constituents.h"

void hru_cs_soil_init() {}

void hru_cs_init() {}
