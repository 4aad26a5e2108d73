// Interbed-storage package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void GWF2IBS7SETUP(int IN, int IGRID);
void GWF2IBS7PERIODSTART(int KPER, int IGRID);
void GWF2IBS7FORMULATE(int KPER, int IGRID);
void GWF2IBS7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2IBS7OUTPUT(int KSTP, int KPER, int IUIBS, int IGRID);
void GWF2IBS7DEALLOC(int IGRID);
