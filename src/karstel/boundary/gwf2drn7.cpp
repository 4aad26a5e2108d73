// Drain package: phases not yet implemented in this system; each one does nothing.
#include "karstel/boundary/gwf2drn7.h"

void GWF2DRN7AR(int, int) {}
void GWF2DRN7RP(int, int) {}
void GWF2DRN7FORMULATE(int) {}
void GWF2DRN7BUDGET(int, int, int) {}
void GWF2DRN7DEALLOC(int) {}
