// Well package: phases not yet implemented in this system; each one does nothing.
#include "karstel/boundary/gwf2wel7.h"

void GWF2WEL7AR(int, int, int) {}
void GWF2WEL7RP(int, int) {}
void GWF2WEL7FORMULATE(int, int) {}
void GWF2WEL7BUDGET(int, int, int, int) {}
void GWF2WEL7DEALLOC(int) {}
