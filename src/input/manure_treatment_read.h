// Manure-allocation and treatment inputs.
#pragma once

void read_manure_allo_mnu();
void treatment_trt_read();
