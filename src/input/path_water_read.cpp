#include "input/path_water_read.h"

void path_water_ini_read() {}
