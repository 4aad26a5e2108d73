// Strongly implicit procedure solver: phases not yet implemented in this system; each one does nothing.
#include "karstel/solvers/sip7.h"

void SIP7AR(int, int&, int) {}
void SIP7SETPTR(int) {}
void SIP7SOLVE(int, int&, int, int, int) {}
void SIP7DEALLOC(int) {}
