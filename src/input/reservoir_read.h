// Reservoir set-up and reservoir input files.
#pragma once

void read_weir_res();
void res_setup();
