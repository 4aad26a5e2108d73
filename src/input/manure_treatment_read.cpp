#include "input/manure_treatment_read.h"

void read_manure_allo_mnu() {}

void treatment_trt_read() {}
