// Direct solver: phases not yet implemented in this system; each one does nothing.
#include "karstel/solvers/de47.h"

void DE47AR(int, int&, int) {}
void DE47SETPTR(int) {}
void DE47SOLVE(int, int&, int, int, int) {}
void DE47DEALLOC(int) {}
