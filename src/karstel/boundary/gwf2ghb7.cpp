// General-head boundary package: phases not yet implemented in this system; each one does nothing.
#include "karstel/boundary/gwf2ghb7.h"

void GWF2GHB7AR(int, int) {}
void GWF2GHB7RP(int, int) {}
void GWF2GHB7FORMULATE(int) {}
void GWF2GHB7BUDGET(int, int, int) {}
void GWF2GHB7DEALLOC(int) {}
