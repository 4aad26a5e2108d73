#include "constituents/wetland_cs_read.h"

void wetland_wet_cs_read() {}
