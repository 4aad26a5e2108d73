// Evapotranspiration package: phases not yet implemented in this system; each one does nothing.
#include "karstel/boundary/gwf2evt7.h"

void GWF2EVT7AR(int, int) {}
void GWF2EVT7RPSS(int, int) {}
void GWF2EVT7FORMULATE(int) {}
void GWF2EVT7BUDGET(int, int, int) {}
void GWF2EVT7DEALLOC(int) {}
