// Aquifer input files.
#pragma once

void read_aquifer_aqu();
void read_initial_aqu_cs();
