// Upstream-weighting flow package: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

#include "platform/farray.h"

void GWF2UPW1AR(int IN, int IGRID);
void GWF2UPW1SATUPD(int IFLAG, int IGRID);
void GWF2UPW1AD(int IGRID);
void GWF2UPW1FORMULATE(int KITER, int KSTP, int KPER, int IGRID);
void GWF2UPW1BUDGETSTOR(int KSTP, int KPER, int IGRID);
void GWF2UPW1BUDGETCH(int KSTP, int KPER, int IGRID);
void GWF2UPW1BUDGETFLOW(int KSTP, int KPER, int IDIR, int IBDRET, int IC1, int IC2, int IR1, int IR2, int IL1, int IL2, int IGRID);
void GWF2UPW1DEALLOC(int IGRID);
void MNW2_PROPS_UPW(int KPER, int IGRID);

// Per-layer layer type of the package (above 0 convertible); all 0 when the package is not used.
// The smoothed saturated fraction of each cell numbered by the Newton solver (by its number) and
// the switch that lets the solver give the dry-cell head to nearly dry cells after a time step.
namespace upw_property_block {
inline plat::Array1<int> LAYTYP;
inline plat::Array1<double> SAT_FRACTION;
inline int DRY_HEAD_SWITCH = 0;
}  // namespace upw_property_block

inline void reset_upw_property_block() {
  upw_property_block::LAYTYP.deallocate();
  upw_property_block::SAT_FRACTION.deallocate();
  upw_property_block::DRY_HEAD_SWITCH = 0;
}
