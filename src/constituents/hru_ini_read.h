// Initial constituents of HRUs.
#pragma once

void soil_plant_ini_cs_read();
// "pest_hru.ini", "path_hru.ini" and "hmet_hru.ini": the named initial sets of the HRUs, each
// value taken by the position of its constituent in the list. The soil-plant constituent sets
// then take the numbers of the sets of their names.
void read_pest_hru_ini();
void path_hru_ini_read();
void hmet_hru_ini_read();
