// ZKR Newton solver: phases not yet implemented in this system; each one does nothing.
#include "karstel/solvers/gwf2zkr1.h"

void GWF2ZKR1AR(int, int&, int, int) {}
void GWF2ZKR1SOLVE(int, int&, int, int, int, int, int) {}
void GWF2ZKR1DRYHEAD() {}
void GWF2ZKR1DEALLOC(int) {}
void GMRES7DEALLOC(int) {}
void XMD7DEALLOC(int) {}
void SGWF2ZKR1SETPTRS(int) {}
void SGWF2ZKR1SAVEPTRS(int) {}
