// Evapotranspiration package: a head-dependent loss from one cell of each vertical column,
// falling linearly from the maximum rate at the ET surface to 0 at the extinction depth. Phase
// routines called by the KARSTEL set-up and daily drivers; each receives the grid number last.
// The arrays are in karstel_areal_stress_arrays.
#pragma once

#include "karstel/boundary/karstel_areal_stress_arrays.h"

void GWF2EVT7AR(int IN, int IGRID);
void GWF2EVT7RPSS(int IN, int IGRID);
void GWF2EVT7FORMULATE(int IGRID);
void GWF2EVT7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2EVT7DEALLOC(int IGRID);
