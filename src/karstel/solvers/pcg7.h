// Preconditioned conjugate-gradient solver: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void PCG7AR(int IN, int& MXITER, int IGRID);
void SPCG7SETPTRS(int IGRID);
void PCG7AP(int KITER, int& ICNVG, int KSTP, int KPER, int IGRID);
void PCG7DEALLOC(int IGRID);
