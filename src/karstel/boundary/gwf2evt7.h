// Evapotranspiration package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

#include "karstel/boundary/karstel_areal_stress_arrays.h"

void GWF2EVT7AR(int IN, int IGRID);
void GWF2EVT7RPSS(int IN, int IGRID);
void GWF2EVT7FORMULATE(int IGRID);
void GWF2EVT7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2EVT7DEALLOC(int IGRID);
