/*
 * The functions here have empty bodies: a call returns at once, writes no line and leaves the
 * period sums as they were.
 */
#include "output/routing/routing_output_writers.h"

void write_hydcon_output() {}
void write_object_prt_outputs() {}
// The int& parameter makes this overload distinct from the header's by-value declaration; the
// argument is neither read nor changed.
void write_water_allo_outputs(int&) {}
void write_manure_allo_outputs(int&) {}
void write_manure_demand_outputs(int&) {}
void write_wetland_outputs(int&) {}
void write_aquifer_outputs(int&) {}
void write_channel_outputs(int&) {}
void write_vk_chanmorph_outputs(int&) {}
void write_vk_channel_outputs(int&) {}
void write_reservoir_outputs(int&) {}
void write_recall_outputs(int&) {}
void write_ru_outputs(int&) {}
void write_deposition_outputs() {}
void write_flow_duration_output(const objects_module::SPATIAL_OBJECT&) {}
void write_basin_aqu_outputs() {}
void write_basin_res_outputs() {}
void write_basin_cha_outputs() {}
void write_basin_vk_chamorph_outputs() {}
void write_basin_vk_cha_outputs() {}
void write_basin_psc_outputs() {}
