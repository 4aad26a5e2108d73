// Recharge package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once


void GWF2RCH7AR(int IN, int IGRID);
void GWF2RCH7RPLL(int IN, int IGRID);
void GWF2RCH7FORMULATE(int IGRID);
void GWF2RCH7BUDGET(int KSTP, int KPER, int IGRID);
void GWF2RCH7DEALLOC(int IGRID);

// Recharge option: 1 top layer, 2 layer given per column, 3 highest active cell.
namespace karstel_areal_stress_arrays {
inline int NRCHOP = 1;
}  // namespace karstel_areal_stress_arrays
