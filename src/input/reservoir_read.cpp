#include "input/reservoir_read.h"

void read_weir_res() {}

void res_setup() {}
