// Surface-water routing package: phase routines called by the KARSTEL set-up and daily drivers and
// the entry through which the unsaturated-zone package hands runoff to reaches. Each phase
// receives the grid number; the package's data are kept per grid.
#pragma once

void GWF2SWR7SETUP(int IN, int IUNITBCF, int IUNITLPF, int IUNITHUF, int IUNITUPW, int IUNITSFR, int IUNITZKR,
                   int IGRID);
void GWF2SWR7READPERIOD(int IN, int KPER, int IGRID);
void GWF2SWR7ADVANCE(int KPER, int IGRID, int IUSUB);
void GWF2SWR7SOLVE(int KITER, int KPER, int KSTP, int IGRID);
void GWF2SWR7CNVG(int KITER, int IGRID, int& ICNVG, int MXITER);
void GWF2SWR7BUDGET(int KSTP, int KPER, int IGRID);
void SSWR_PRINT_TIMES(int IGRID);
void GWF2SWR7FREE(int IGRID);
// Adds N flows to reach inflow slots: with ITYPE 1 NUMBERS are runoff-routing numbers, 100000 + R
// addressing reach R; with any other type they are reach numbers.
void GWF2SWR7UZFIN(int IGRID, int ITYPE, int N, const int* NUMBERS, const float* FLOWS);
