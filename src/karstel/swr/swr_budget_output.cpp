// Budget, output and end-of-run phases of the surface-water routing package.
#include "karstel/swr/gwf2swr7.h"

void GWF2SWR7BUDGET(int, int, int) {}
void SSWR_PRINT_TIMES(int) {}
void GWF2SWR7FREE(int) {}
