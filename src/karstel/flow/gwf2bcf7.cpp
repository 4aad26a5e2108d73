// Block-centred flow package: phases not yet implemented in this system; each one does nothing.
#include "karstel/flow/gwf2bcf7.h"

void GWF2BCF7AR(int, int) {}
void GWF2BCF7AD(int, int) {}
void GWF2BCF7FORMULATE(int, int, int, int) {}
void GWF2BCF7BUDGETSTOR(int, int, int) {}
void GWF2BCF7BUDGETCH(int, int, int) {}
void GWF2BCF7BUDGETFLOW(int, int, int, int, int, int, int, int, int, int, int) {}
void GWF2BCF7DEALLOC(int) {}
void MNW2_PROPS_BCF(int, int) {}
