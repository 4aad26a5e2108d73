// Multi-node well package, version 2, and well information: phases not yet implemented in this system; each one does nothing.
#include "karstel/mnw/gwf2mnw27.h"

void MNW2_READ_OPTIONS(int, int) {}
void MNWI_READ(int, int, int) {}
void MNW2_READ_STRESS(int, int, int, int, int, int, int, int, int) {}
void MNWI_PREP_SITES(int, int, int) {}
void MNW2_ADVANCE(int, int, int, int) {}
void MNW2_FORMULATE(int, int, int, int, int) {}
void MNW2_BUDGET(int, int, int, int) {}
void MNWI_WRITE(int, int, int, int) {}
void MNW2_DEALLOC(int) {}
void MNWI_DEALLOC(int) {}
