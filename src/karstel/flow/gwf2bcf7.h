// Block-centred flow package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void GWF2BCF7AR(int IN, int IGRID);
void GWF2BCF7AD(int KPER, int IGRID);
void GWF2BCF7FORMULATE(int KITER, int KSTP, int KPER, int IGRID);
void GWF2BCF7BUDGETSTOR(int KSTP, int KPER, int IGRID);
void GWF2BCF7BUDGETCH(int KSTP, int KPER, int IGRID);
void GWF2BCF7BUDGETFLOW(int KSTP, int KPER, int IDIR, int IBDRET, int IC1, int IC2, int IR1, int IR2, int IL1, int IL2, int IGRID);
void GWF2BCF7DEALLOC(int IGRID);
void MNW2_PROPS_BCF(int KPER, int IGRID);
