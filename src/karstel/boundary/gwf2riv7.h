// River package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void GWF2RIV7AR(int IN, int IGRID);
void GWF2RIV7RP(int IN, int IGRID);
void GWF2RIV7FORMULATE(int IGRID);
void GWF2RIV7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2RIV7DEALLOC(int IGRID);
