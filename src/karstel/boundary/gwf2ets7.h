// Segmented evapotranspiration package: a head-dependent loss from one cell of each vertical
// column whose rate falls from the maximum at the ET surface to 0 at the extinction depth along
// straight segments. Phase routines called by the KARSTEL set-up and daily drivers; each
// receives the grid number last. The arrays are in karstel_areal_stress_arrays.
#pragma once

#include "karstel/boundary/karstel_areal_stress_arrays.h"

void GWF2ETS7ALP(int IN, int IGRID);
void GWF2ETS7RPSS(int IN, int IGRID);
void GWF2ETS7FORMULATE(int IGRID);
void GWF2ETS7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2ETS7DEALLOC(int IGRID);
// The package keeps one grid's state; this checks that the grid is that one.
void SGWF2ETS7SETPTRS(int IGRID);
