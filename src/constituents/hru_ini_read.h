// Initial constituents of HRUs.
#pragma once

void soil_plant_ini_cs_read();
void read_pest_hru_ini();
void path_hru_ini_read();
void hmet_hru_ini_read();
