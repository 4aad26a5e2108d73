#include "input/landuse_read.h"

void cntable_lum_read() {}

void cons_practice_lum_read() {}

void ovn_table_lum_read() {}

void landuse_lum_read() {}
