// Stream and lake gauges: phases not yet implemented in this system; each one does nothing.
#include "karstel/observations/gage.h"

void GAGE_READ(int, int, int, int) {}
void GAGE_WRITE_HEADERS(int, int, int, int, int) {}
void GAGE_DEALLOC(int) {}
