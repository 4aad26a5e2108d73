// Water allocation.
#pragma once

void water_allocation_wro_read();
void wallo_control(int& iwallo);
