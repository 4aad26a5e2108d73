// Preconditioned conjugate-gradient solver: phases not yet implemented in this system; each one does nothing.
#include "karstel/solvers/pcg7.h"

void PCG7AR(int, int&, int) {}
void SPCG7SETPTRS(int) {}
void PCG7AP(int, int&, int, int, int) {}
void PCG7DEALLOC(int) {}
