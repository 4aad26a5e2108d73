#include "karstel/solvers/ilupc_symbolic.h"

void ilupc_iluk_symbolic(int, int, const plat::Array1<int>&, const plat::Array1<int>&, int, int&) {}
