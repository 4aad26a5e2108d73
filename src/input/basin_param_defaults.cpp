#include "input/basin_param_defaults.h"

void basin_param_defaults() {}
