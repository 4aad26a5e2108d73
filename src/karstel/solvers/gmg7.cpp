// GMG solver slot: the set-up stops the run; the other phases do nothing.
#include "karstel/solvers/gmg7.h"

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/utl7.h"
#include "platform/format.h"

void GMG7AR(int /*IN*/, int& /*MXITER*/, int /*IGRID*/) {
  plat::wfmt(karstel_grid_block::ILISTUNIT, "(1X,A)", "The GMG solver is not included in this version of KARSTEL");
  USTOPMSG("The GMG solver is not included in this version of KARSTEL");
}
void GMG7SETPTR(int) {}
void GMG7SOLVE() {}
void GMG7DEALLOC(int) {}
