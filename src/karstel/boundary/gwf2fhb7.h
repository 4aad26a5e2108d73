// Specified flow and head package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void GWF2FHB7AR(int IN, int IGRID);
void GWF2FHB7AD(int IGRID);
void GWF2FHB7FORMULATE(int IGRID);
void GWF2FHB7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2FHB7DEALLOC(int IGRID);
