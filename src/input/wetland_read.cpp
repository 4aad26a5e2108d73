#include "input/wetland_read.h"

void read_hydrology_wet() {}

void wet_read() {}
