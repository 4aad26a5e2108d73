// Drain-return package: phases not yet implemented in this system; each one does nothing.
#include "karstel/boundary/gwf2drt7.h"

void GWF2DRT7AR(int, int) {}
void GWF2DRT7RP(int, int) {}
void GWF2DRT7FORMULATE(int) {}
void GWF2DRT7BUDGET(int, int, int) {}
void GWF2DRT7DEALLOC(int) {}
