// Horizontal flow barrier package: phases not yet implemented in this system; each one does nothing.
#include "karstel/boundary/gwf2hfb7.h"

void GWF2HFB7AR(int, int) {}
void GWF2HFB7FORMULATE(int) {}
void GWF2HFB7UPWCOND(int) {}
void GWF2HFB7DEALLOC(int) {}
