#include "input/hru_hydrology_read.h"

void topography_hyd_read() {}

void field_read() {}

void hydrology_hyd_read() {}
