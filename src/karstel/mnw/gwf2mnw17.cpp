// Multi-node well package, version 1: phases not yet implemented in this system; each one does nothing.
#include "karstel/mnw/gwf2mnw17.h"

void GWF2MNW17AR(int, int, int, int, int, int, int, int, std::string_view, int) {}
void GWF2MNW17RP(int, int, int, int, int, int, int) {}
void GWF2MNW17AD(int, int, int, int, int) {}
void GWF2MNW17FORM(int, int, int, int, int, int) {}
void GWF2MNW17BUDGET(int, int, int, int) {}
void GWF2MNW17CLOSE(int) {}
void GWF2MNW17FREE(int) {}
