#include "constituents/cs_read.h"

void cs_channel_ini_read() {}

void read_cs_hru_ini() {}

void cs_aqu_ini_read() {}

void read_cs_atmo_cli() {}

void read_cs_irrigation() {}

void cs_plants_boron_read() {}

void cs_uptake_read() {}

void cs_reactions_read() {}

void read_cs_urban() {}

void read_fertilizer_frt_cs() {}
