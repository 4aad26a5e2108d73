// Interbed-storage package: phases not yet implemented in this system; each one does nothing.
#include "karstel/subsidence/gwf2ibs7.h"

void GWF2IBS7SETUP(int, int) {}
void GWF2IBS7PERIODSTART(int, int) {}
void GWF2IBS7FORMULATE(int, int) {}
void GWF2IBS7BUDGET(int, int, int) {}
void GWF2IBS7OUTPUT(int, int, int, int) {}
void GWF2IBS7DEALLOC(int) {}
