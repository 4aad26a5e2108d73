// ZKR Newton solver: phase routines called by the KARSTEL set-up and daily drivers. Each phase
// receives the grid number last; the package's own data are kept per grid.
#pragma once

#include "platform/farray.h"

void GWF2ZKR1AR(int IN, int& MXITER, int IULAK, int IGRID);
void GWF2ZKR1SOLVE(int KITER, int& ICNVG, int KSTP, int KPER, int MXITER, int IULAK, int IGRID);
void GWF2ZKR1DRYHEAD();
void GWF2ZKR1DEALLOC(int IGRID);
void GMRES7DEALLOC(int IGRID);
void XMD7DEALLOC(int IGRID);

// Fields of the Newton solver read by the drivers: outer-iteration count of the step, the
// CONTINUE switch, and the inner linear solver (1 GMRES, 2 XMD).
namespace zkr_solver_block {
inline int NOUTIT = 0;
inline int ICONTINUE = 0;
inline int LINSOLV = 1;
// The Newton matrix: the row of each numbered cell (0 for cells not numbered), the start of each
// row (its first entry is the row's diagonal) and the entries.
inline plat::Array3<int> IACTNUM;
inline plat::Array1<int> IROWST;
inline plat::Array1<double> AMAT;
}  // namespace zkr_solver_block

inline void reset_zkr_solver_block() {
  zkr_solver_block::NOUTIT = 0;
  zkr_solver_block::ICONTINUE = 0;
  zkr_solver_block::LINSOLV = 1;
  zkr_solver_block::IACTNUM.deallocate();
  zkr_solver_block::IROWST.deallocate();
  zkr_solver_block::AMAT.deallocate();
}
