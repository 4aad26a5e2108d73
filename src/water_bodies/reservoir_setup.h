// Reservoir arrays, "initial.res", "res_conds.dat", "reservoir.res"; the set-up driver.
#pragma once

void initial_res_read();
void res_conds_dat_read();
void res_allocate_init();
void reservoir_res_read();
void res_setup();
