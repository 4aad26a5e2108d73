// Surface-water routing package: phases not yet implemented in this system; each one does nothing.
#include "karstel/swr/gwf2swr7.h"

void GWF2SWR7READPERIOD(int, int, int) {}
void GWF2SWR7ADVANCE(int, int, int) {}
void GWF2SWR7SOLVE(int, int, int, int) {}
void GWF2SWR7CNVG(int, int, int&, int) {}
void GWF2SWR7BUDGET(int, int, int) {}
void SSWR_PRINT_TIMES(int) {}
void GWF2SWR7FREE(int) {}
