// Surface-water routing package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void GWF2SWR7READPERIOD(int IN, int KPER, int IGRID);
void GWF2SWR7ADVANCE(int KPER, int IGRID, int IUSUB);
void GWF2SWR7SOLVE(int KITER, int KPER, int KSTP, int IGRID);
void GWF2SWR7CNVG(int KITER, int IGRID, int& ICNVG, int MXITER);
void GWF2SWR7BUDGET(int KSTP, int KPER, int IGRID);
void SSWR_PRINT_TIMES(int IGRID);
void GWF2SWR7FREE(int IGRID);
