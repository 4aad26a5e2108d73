#include "constituents/pest_read.h"

void pest_metab_read() {}
