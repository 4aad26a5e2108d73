// Hydrogeologic-unit flow package: phases not yet implemented in this system; each one does nothing.
#include "karstel/huf/gwf2huf7.h"

void GWF2HUF7AR(int, int, int, int) {}
void GWF2HUF7AD(int, int) {}
void GWF2HUF7FORM(int, int, int, int, int) {}
void GWF2HUF7BUDSTOR(int, int, int) {}
void GWF2HUF7BUDCHD(int, int, int, int) {}
void GWF2HUF7BUDFACE(int, int, int, int, int, int, int, int, int, int, int, int) {}
void GWF2HUF7OUT(int, int, int, int, int) {}
void GWF2HUF7DEALLOC(int) {}
void MNW2_PROPS_HUF(int, int) {}
