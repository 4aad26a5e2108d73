#include "constituents/atmo_dep.h"

void atmo_dep_index() {}
