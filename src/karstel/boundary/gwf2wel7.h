// Well package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

#include "karstel/boundary/karstel_boundary_lists.h"

void GWF2WEL7AR(int IN, int IUZKR, int IGRID);
void GWF2WEL7RP(int IN, int IGRID);
void GWF2WEL7FORMULATE(int IUZKR, int IGRID);
void GWF2WEL7BUDGET(int KSTP, int KPER, int IUZKR, int IGRID);
void GWF2WEL7DEALLOC(int IGRID);
