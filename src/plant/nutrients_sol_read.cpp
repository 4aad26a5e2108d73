#include "plant/nutrients_sol_read.h"

void nutrients_sol_read() {}
