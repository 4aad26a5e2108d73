// HRU hydrology, topography and field inputs.
#pragma once

void topography_hyd_read();
void field_read();
void hydrology_hyd_read();
