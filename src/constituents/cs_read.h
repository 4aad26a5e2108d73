// Other-constituent inputs.
#pragma once

#include "platform/farray.h"

void cs_channel_ini_read();
void read_cs_hru_ini();
void cs_aqu_ini_read();
void read_cs_atmo_cli();
void read_cs_irrigation();
void cs_plants_boron_read();
void cs_uptake_read();
void cs_reactions_read();
void read_cs_urban();
void read_fertilizer_frt_cs();
// "initial.cha_cs": the constituent sets of the channel initial records, by position.
void initial_cha_cs_read();
// Other-constituent masses (kg) of a channel's `volume` m3 of water at the concentrations of the
// "cs_channel.ini" set that "initial.cha_cs" gives channel initial record `init_set` (first
// equal name); a record or set not found leaves the masses as they are.
void cs_channel_initial(int init_set, float volume, plat::Array1<float>& cs);
