// Multi-node well package, version 2, and well information: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void MNW2_READ_OPTIONS(int IN, int IGRID);
void MNWI_READ(int IN, int IUMNW2, int IGRID);
void MNW2_READ_STRESS(int IN, int KPER, int IUSIP, int IUDE4, int IUNUSED, int IUPCG, int IGWT, int IUZKR, int IGRID);
void MNWI_PREP_SITES(int IN, int IUNUSED, int IGRID);
void MNW2_ADVANCE(int KSTP, int KPER, int IUPW, int IGRID);
void MNW2_FORMULATE(int KITER, int IUPW, int KSTP, int KPER, int IGRID);
void MNW2_BUDGET(int KSTP, int KPER, int IUPW, int IGRID);
void MNWI_WRITE(int NSTP, int KSTP, int KPER, int IGRID);
void MNW2_DEALLOC(int IGRID);
void MNWI_DEALLOC(int IGRID);
