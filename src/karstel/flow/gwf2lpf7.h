// Layer-property flow package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

void GWF2LPF7AR(int IN, int IGRID);
void GWF2LPF7AD(int KPER, int IGRID);
void GWF2LPF7FORMULATE(int KITER, int KSTP, int KPER, int IGRID);
void GWF2LPF7BUDGETSTOR(int KSTP, int KPER, int IGRID);
void GWF2LPF7BUDGETCH(int KSTP, int KPER, int IGRID);
void GWF2LPF7BUDGETFLOW(int KSTP, int KPER, int IDIR, int IBDRET, int IC1, int IC2, int IR1, int IR2, int IL1, int IL2, int IGRID);
void GWF2LPF7DEALLOC(int IGRID);
void MNW2_PROPS_LPF(int KPER, int IGRID);
