// Horizontal flow barrier package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void GWF2HFB7AR(int IN, int IGRID);
void GWF2HFB7FORMULATE(int IGRID);
void GWF2HFB7UPWCOND(int IGRID);
void GWF2HFB7DEALLOC(int IGRID);
