#include "output/routing/routing_output_files.h"

void object_prt_read() {}

void open_channel_outputs() {}

void open_aquifer_outputs() {}

void open_vk_channel_outputs() {}

void open_lu_change_output() {}


void open_reservoir_outputs() {}

void open_wetland_outputs() {}

void open_water_allo_outputs() {}

void open_basin_routing_outputs() {}
