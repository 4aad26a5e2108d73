// Subsidence package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void GWF2SUB7SETUP(int IN, int IGRID);
void GWF2SUB7PERIODSTART(int KPER, int IGRID);
void GWF2SUB7FORMULATE(int KPER, int KITER, int IUNITSIP, int IGRID);
void GWF2SUB7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2SUB7OUTPUT(int KSTP, int KPER, int IUSUB, int IGRID);
void GWF2SUB7SAVERESTART(int IGRID);
void GWF2SUB7DEALLOC(int IGRID);
