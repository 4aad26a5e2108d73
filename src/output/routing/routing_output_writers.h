// Writers of the routing-object output tables.
#pragma once

#include "objects/hydrograph.h"

namespace objects_module {
struct SPATIAL_OBJECT;
}

void write_hydcon_output();
void write_object_prt_outputs();
void write_water_allo_outputs(int i);
void write_manure_allo_outputs(int i);
void write_manure_demand_outputs(int i);
// The day's manure movements (a source's production and withdrawal, a demand's withdrawals) are
// used up: on a day that is not printed (a warm-up year) nothing reports them, and a movement
// left standing would show on the first printed day.
void manure_allocation_day_end();
void write_wetland_outputs(int j);
void write_aquifer_outputs(int i);
void write_channel_outputs(int i);
void write_vk_chanmorph_outputs(int i);
void write_vk_channel_outputs(int i);
// The day's groundwater-linkage exchange of every vk channel is used up: on a day that is not
// printed (a warm-up year) nothing reports it, and the linkage adds the next day's onto it.
void vk_channel_exchange_day_end();
void write_reservoir_outputs(int i);
void write_recall_outputs(int i);
void write_ru_outputs(int i);
void write_hydin_outputs();
// Outflow link i of object o: link_hyd is the part of the object's outflow that goes along it.
void write_hydout_outputs(objects_module::SPATIAL_OBJECT& o, int i, const hydrograph_module::HYDROGRAPH& link_hyd);
// What the incoming links brought onto the HRU or routing unit o today.
void write_deposition_outputs(objects_module::SPATIAL_OBJECT& o);
// Flow-duration curve of a channel object: takes its outflow of the day; writes its line at the run's end.
void write_flow_duration_output(objects_module::SPATIAL_OBJECT& o);
void write_basin_aqu_outputs();
void write_basin_res_outputs();
void write_basin_cha_outputs();
void write_basin_vk_chamorph_outputs();
void write_basin_vk_cha_outputs();
void write_basin_psc_outputs();
