// Layer-property flow package: phases not yet implemented in this system; each one does nothing.
#include "karstel/flow/gwf2lpf7.h"

void GWF2LPF7AR(int, int) {}
void GWF2LPF7AD(int, int) {}
void GWF2LPF7FORMULATE(int, int, int, int) {}
void GWF2LPF7BUDGETSTOR(int, int, int) {}
void GWF2LPF7BUDGETCH(int, int, int) {}
void GWF2LPF7BUDGETFLOW(int, int, int, int, int, int, int, int, int, int, int) {}
void GWF2LPF7DEALLOC(int) {}
void MNW2_PROPS_LPF(int, int) {}
