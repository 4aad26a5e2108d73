// Hydrograph file: phases not yet implemented in this system; each one does nothing.
#include "karstel/observations/hydmod.h"

void HYD_READ_BAS(int, int) {}
void HYD_COUNT_STR(int, int) {}
void HYD_COUNT_SFR(int, int) {}
void HYD_PREP_STR(int, int, int) {}
void HYD_PREP_SFR(int, int, int) {}
void HYD_STORE_BAS(int, int) {}
void HYD_STORE_IBS(int, int) {}
void HYD_STORE_SUB(int, int) {}
void HYD_STORE_STR(int, int) {}
void HYD_STORE_SFR(int, int) {}
void HYD_WRITE(int, int, int) {}
void HYD_DEALLOC(int) {}
