// Subsidence package for water-table aquifers: phases not yet implemented in this system; each one does nothing.
#include "karstel/subsidence/gwf2swt7.h"

void GWF2SWT7SETUP(int, int) {}
void GWF2SWT7PERIODSTART(int, int) {}
void GWF2SWT7FORMULATE(int, int) {}
void GWF2SWT7BUDGET(int, int, int) {}
void GWF2SWT7OUTPUT(int, int, int) {}
void GWF2SWT7DEALLOC(int) {}
