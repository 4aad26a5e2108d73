#include "constituents/hru_soil_constituents.h"

void hru_cs_soil_init() {}

void path_hru_init() {}

void hru_salt_soil_alloc() {}

void hru_cs_init() {}
