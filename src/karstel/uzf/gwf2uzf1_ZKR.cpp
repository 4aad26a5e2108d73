// Unsaturated-zone flow package: phases not yet implemented in this system; each one does nothing.
#include "karstel/uzf/gwf2uzf1_ZKR.h"

void GWF2UZF1AR(int, int, int, int, int, int) {}
void GWF2UZF1RP(int, int, int, int) {}
void GWF2UZF1FM(int, int, int, int, int, int, int, int) {}
void GWF2UZF1BD(int, int, int, int, int) {}
void GWF2UZF1DA(int) {}
