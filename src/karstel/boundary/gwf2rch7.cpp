// Recharge package: phases not yet implemented in this system; each one does nothing.
#include "karstel/boundary/gwf2rch7.h"

void GWF2RCH7AR(int, int) {}
void GWF2RCH7RPLL(int, int) {}
void GWF2RCH7FORMULATE(int) {}
void GWF2RCH7BUDGET(int, int, int) {}
void GWF2RCH7DEALLOC(int) {}
