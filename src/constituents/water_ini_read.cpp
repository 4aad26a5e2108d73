#include "constituents/water_ini_read.h"

void om_water_ini_read() {}

void pest_water_ini_read() {}
