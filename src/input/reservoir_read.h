// The reservoir input files.
#pragma once

void read_hydrology_res();
void read_sediment_res();
void read_weir_res();
void read_cs_res();
void read_reservoir_res_cs();
void res_objects_assign();

namespace reservoir_module {
struct RES_INIT_LINKS;
}
// Resolves the water initial sets named by "initial.res" set k into `links`: the first
// "om_water.ini", "pest_water.ini" and "path_water.ini" set of each name; a name that matches
// nothing leaves its position unchanged.
void res_init_set_resolve(int k, reservoir_module::RES_INIT_LINKS& links);
