// River package: phases not yet implemented in this system; each one does nothing.
#include "karstel/boundary/gwf2riv7.h"

void GWF2RIV7AR(int, int) {}
void GWF2RIV7RP(int, int) {}
void GWF2RIV7FORMULATE(int) {}
void GWF2RIV7BUDGET(int, int, int) {}
void GWF2RIV7DEALLOC(int) {}
