#include "constituents/cs_read.h"

void read_cs_atmo_cli() {}
