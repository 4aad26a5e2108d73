// Hydrograph file: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void HYD_READ_BAS(int IN, int IGRID);
void HYD_COUNT_STR(int IN, int IGRID);
void HYD_COUNT_SFR(int IN, int IGRID);
void HYD_PREP_STR(int IN, int KPER, int IGRID);
void HYD_PREP_SFR(int IN, int KPER, int IGRID);
void HYD_STORE_BAS(int IHYDLOC, int IGRID);
// Interbed points of the interbed-storage and subsidence packages, read after the BAS points.
void HYD_READ_IBS(int IN, int IGRID);
void HYD_READ_SUB(int IN, int IGRID);
void HYD_STORE_IBS(int IHYDLOC, int IGRID);
void HYD_STORE_SUB(int IHYDLOC, int IGRID);
void HYD_STORE_STR(int IHYDLOC, int IGRID);
void HYD_STORE_SFR(int IHYDLOC, int IGRID);
void HYD_WRITE(int KSTP, int KPER, int IGRID);
void HYD_DEALLOC(int IGRID);
