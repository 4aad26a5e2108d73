// Aquifer set-up and aquifer input files.
#pragma once

void aqu_setup();
void read_aquifer_aqu();
void read_initial_aqu_cs();
