// Head and flow observations: phases not yet implemented in this system; each one does nothing.
#include "karstel/observations/obs2bas7.h"

void OBS2BAS7AR(int, int) {}
void OBS2BAS7SE(int, int) {}
void OBS2BAS7OUTPUT(int, int) {}
void OBS2BAS7DEALLOC(int, int) {}
void OBS2DRN7RP(int, int, int) {}
void OBS2RIV7AR(int, int, int) {}
void OBS2GHB7AR(int, int, int) {}
void OBS2CHD7AR(int, int) {}
void OBS2DRN7SE(int) {}
void OBS2RIV7SE(int) {}
void OBS2GHB7SE(int) {}
void OBS2STR7SE(int) {}
void OBS2CHD7SE(int, int) {}
void OBS2DRN7OUTPUT(int) {}
void OBS2RIV7OUTPUT(int) {}
void OBS2GHB7OUTPUT(int) {}
void OBS2STR7OUTPUT(int) {}
void OBS2CHD7OUTPUT(int) {}
void OBS2DRN7DEALLOC(int) {}
void OBS2RIV7DEALLOC(int) {}
void OBS2GHB7DEALLOC(int) {}
void OBS2STR7DEALLOC(int) {}
void OBS2CHD7DEALLOC(int) {}
