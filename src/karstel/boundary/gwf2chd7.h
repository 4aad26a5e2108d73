// Time-variant specified head package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void GWF2CHD7AR(int IN, int IGRID);
void GWF2CHD7RP(int IN, int IGRID);
void GWF2CHD7AD(int KPER, int IGRID);
void GWF2CHD7DEALLOC(int IGRID);
