// Aquifer arrays and "initial.aqu".
#pragma once

void aquifer_arrays_init();
void initial_aqu_read();
void aqu_setup();
