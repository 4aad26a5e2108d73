#include "input/snow_read.h"

void read_snow_sno() {}
