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
// "om_water.ini", "pest_water.ini" and "path_water.ini" set of each name. "null" gives 0 (no
// set); a name that matches nothing gives 0 and a line in "diagnostics.out", as in
// " not found (res-init-pest)" for kind "res".
void res_init_set_resolve(int k, reservoir_module::RES_INIT_LINKS& links, const char* kind);
