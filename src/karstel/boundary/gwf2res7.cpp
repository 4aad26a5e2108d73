// Reservoir package: phases not yet implemented in this system; each one does nothing.
#include "karstel/boundary/gwf2res7.h"

void GWF2RES7AR(int, int) {}
void GWF2RES7RP(int, int) {}
void GWF2RES7AD(int, int, int) {}
void GWF2RES7FORMULATE(int) {}
void GWF2RES7BUDGET(int, int, int) {}
void GWF2RES7DEALLOC(int) {}
