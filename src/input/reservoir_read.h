// The reservoir input files.
#pragma once

void read_hydrology_res();
void read_sediment_res();
void read_weir_res();
void read_cs_res();
void read_reservoir_res_cs();
void res_objects_assign();
