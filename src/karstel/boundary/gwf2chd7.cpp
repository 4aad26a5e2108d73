// Time-variant specified head package: phases not yet implemented in this system; each one does nothing.
#include "karstel/boundary/gwf2chd7.h"

void GWF2CHD7AR(int, int) {}
void GWF2CHD7RP(int, int) {}
void GWF2CHD7AD(int, int) {}
void GWF2CHD7DEALLOC(int) {}
