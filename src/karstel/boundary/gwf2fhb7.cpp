// Specified flow and head package: phases not yet implemented in this system; each one does nothing.
#include "karstel/boundary/gwf2fhb7.h"

void GWF2FHB7AR(int, int) {}
void GWF2FHB7AD(int) {}
void GWF2FHB7FORMULATE(int) {}
void GWF2FHB7BUDGET(int, int, int) {}
void GWF2FHB7DEALLOC(int) {}
