// Segmented evapotranspiration package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void GWF2ETS7ALP(int IN, int IGRID);
void GWF2ETS7RPSS(int IN, int IGRID);
void GWF2ETS7FORMULATE(int IGRID);
void GWF2ETS7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2ETS7DEALLOC(int IGRID);
