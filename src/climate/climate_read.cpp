#include "climate/climate_read.h"

void climate_read_all() {}
