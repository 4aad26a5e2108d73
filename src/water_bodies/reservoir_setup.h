// Reservoir arrays, "initial.res", "res_conds.dat", "reservoir.res" and the initial volumes.
#pragma once

void initial_res_read();
void res_conds_dat_read();
void res_allocate_init();
void reservoir_res_read();
void reservoir_init_volumes();
void res_setup();
