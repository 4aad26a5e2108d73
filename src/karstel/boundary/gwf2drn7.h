// Drain package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void GWF2DRN7AR(int IN, int IGRID);
void GWF2DRN7RP(int IN, int IGRID);
void GWF2DRN7FORMULATE(int IGRID);
void GWF2DRN7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2DRN7DEALLOC(int IGRID);
