// Segmented evapotranspiration package: phases not yet implemented in this system; each one does nothing.
#include "karstel/boundary/gwf2ets7.h"

void GWF2ETS7ALP(int, int) {}
void GWF2ETS7RPSS(int, int) {}
void GWF2ETS7FORMULATE(int) {}
void GWF2ETS7BUDGET(int, int, int) {}
void GWF2ETS7DEALLOC(int) {}
