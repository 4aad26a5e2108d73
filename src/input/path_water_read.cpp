#include "input/path_water_read.h"

void pathogens_pth_read() {}

void path_water_ini_read() {}
