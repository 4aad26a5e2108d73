#include "input/structural_read.h"

void tiledrain_str_read() {}

void grassedww_str_read() {}

void filterstrip_str_read() {}

void bmpuser_str_read() {}
