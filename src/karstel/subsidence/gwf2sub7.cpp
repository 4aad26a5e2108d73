// Subsidence package: phases not yet implemented in this system; each one does nothing.
#include "karstel/subsidence/gwf2sub7.h"

void GWF2SUB7SETUP(int, int) {}
void GWF2SUB7PERIODSTART(int, int) {}
void GWF2SUB7FORMULATE(int, int, int, int) {}
void GWF2SUB7BUDGET(int, int, int) {}
void GWF2SUB7OUTPUT(int, int, int, int) {}
void GWF2SUB7SAVERESTART(int) {}
void GWF2SUB7DEALLOC(int) {}
