// Stream package: phases not yet implemented in this system; each one does nothing.
#include "karstel/boundary/gwf2str7.h"

void GWF2STR7AR(int, int) {}
void GWF2STR7RP(int, int) {}
void GWF2STR7FORMULATE(int) {}
void GWF2STR7BUDGET(int, int, int) {}
void GWF2STR7DEALLOC(int) {}
