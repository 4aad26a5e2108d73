#include "output/routing/routing_output_writers.h"

void write_vk_chanmorph_outputs(int&) {}
void write_vk_channel_outputs(int&) {}
void write_flow_duration_output(const objects_module::SPATIAL_OBJECT&) {}
void write_basin_vk_chamorph_outputs() {}
void write_basin_vk_cha_outputs() {}
