#include "management/water_allocation.h"

void water_allocation_wro_read() {}

void wallo_control(int&) {}
