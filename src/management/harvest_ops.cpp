#include "management/harvest_ops.h"

void mgt_harvest_grain(int&, int&, int&) {}

void mgt_harvest_residue(int&, float&) {}
