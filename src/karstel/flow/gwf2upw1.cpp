// Upstream-weighting flow package: phases not yet implemented in this system; each one does nothing.
#include "karstel/flow/gwf2upw1.h"

void GWF2UPW1AR(int, int) {}
void GWF2UPW1SATUPD(int, int) {}
void GWF2UPW1AD(int) {}
void GWF2UPW1FORMULATE(int, int, int, int) {}
void GWF2UPW1BUDGETSTOR(int, int, int) {}
void GWF2UPW1BUDGETCH(int, int, int) {}
void GWF2UPW1BUDGETFLOW(int, int, int, int, int, int, int, int, int, int, int) {}
void GWF2UPW1DEALLOC(int) {}
void MNW2_PROPS_UPW(int, int) {}
