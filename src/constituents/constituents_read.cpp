#include "constituents/constituents_read.h"

void read_constituents_cs() {}
