// Reservoir package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void GWF2RES7AR(int IN, int IGRID);
void GWF2RES7RP(int IN, int IGRID);
void GWF2RES7AD(int KSTP, int KPER, int IGRID);
void GWF2RES7FORMULATE(int IGRID);
void GWF2RES7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2RES7DEALLOC(int IGRID);
