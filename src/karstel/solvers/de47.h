// Direct solver: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void DE47AR(int IN, int& MXITER, int IGRID);
void DE47SETPTR(int IGRID);
void DE47SOLVE(int KITER, int& ICNVG, int KSTP, int KPER, int IGRID);
void DE47DEALLOC(int IGRID);
