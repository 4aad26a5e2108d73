#include "management/manure_allocation.h"

void manure_allo_daily(int&) {}
