#include "input/landuse_read.h"

void cntable_read() {}

void cons_practice_read() {}

void ovn_table_read() {}

void landuse_lum_read() {}
