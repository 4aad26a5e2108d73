// Strongly implicit procedure solver: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void SIP7AR(int IN, int& MXITER, int IGRID);
void SIP7SETPTR(int IGRID);
void SIP7SOLVE(int KITER, int& ICNVG, int KSTP, int KPER, int IGRID);
void SIP7DEALLOC(int IGRID);
