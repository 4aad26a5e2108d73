// ZKR Newton solver slot. The solver itself is not part of this build yet: its set-up stops the
// run with a message, so a name file that selects it never reaches an outer-iteration loop
// whose count the solver would have to advance.
#include "karstel/solvers/gwf2zkr1.h"

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"

void GWF2ZKR1AR(int /*IN*/, int& /*MXITER*/, int /*IULAK*/, int /*IGRID*/) {
  plat::wfmt(karstel_grid_block::ILISTUNIT, "(1X,A)", "The ZKR solver is not included in this version of KARSTEL");
  USTOPMSG("The ZKR solver is not included in this version of KARSTEL");
}
void GWF2ZKR1SOLVE(int, int&, int, int, int, int, int) {}
void GWF2ZKR1DRYHEAD() {}
void GWF2ZKR1DEALLOC(int) {}
void GMRES7DEALLOC(int) {}
void XMD7DEALLOC(int) {}
