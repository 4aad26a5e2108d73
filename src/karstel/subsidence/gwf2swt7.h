// Subsidence package for water-table aquifers: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void GWF2SWT7SETUP(int IN, int IGRID);
void GWF2SWT7PERIODSTART(int KPER, int IGRID);
void GWF2SWT7FORMULATE(int KPER, int IGRID);
void GWF2SWT7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2SWT7OUTPUT(int KSTP, int KPER, int IGRID);
void GWF2SWT7DEALLOC(int IGRID);
