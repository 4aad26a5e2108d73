// Streamflow-routing package: phases not yet implemented in this system; each one does nothing.
#include "karstel/sfr/gwf2sfr7_ZKR.h"

void GWF2SFR7AR(int, int, int, int, int, int, int, int, int, int) {}
void GWF2SFR7RP(int, int, int, int, int, int, int, int, int, int, int, int, int) {}
void GWF2SFR7TABINFLOW(int) {}
void GWF2SFR7FORM(int, int, int, int, int, int, int, int) {}
void GWF2SFR7BUDGET(int, int, int, int, int, int, int, int, int) {}
void GWF2SFR7FREE(int) {}
