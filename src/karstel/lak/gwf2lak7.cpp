// Lake package: phases not yet implemented in this system; each one does nothing.
#include "karstel/lak/gwf2lak7.h"

void GWF2LAK7AR(int, int, int, int, int, int) {}
void GWF2LAK7RP(int, int, int, int, int, int, int, int, int, int, int, int) {}
void GWF2LAK7AD(int, int, int, int) {}
void GWF2LAK7SWITCH(int, int) {}
void GWF2LAK7FORM(int, int, int, int, int, int) {}
void GWF2LAK7BUDGET(int, int, int, int, int, int, int, int) {}
void GWF2LAK7DEALLOC(int, int) {}
