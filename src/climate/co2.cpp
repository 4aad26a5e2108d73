#include "climate/co2.h"

void co2_yearly() {}
