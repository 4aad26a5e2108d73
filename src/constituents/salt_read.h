// Salt-ion inputs.
#pragma once

#include "platform/farray.h"

// Stops the run when salt ions are carried and they are not exactly the eight of the chemistry.
void salt_list_check();
void salt_channel_ini_read();
// The starting salt of a channel's water (mass in kg and concentration in mg/L, one per ion): the
// "salt_channel.ini" record that the salt set of "initial.cha_cs" record init_set names, in
// `volume` m3 of water. No such record leaves the water as it is.
void salt_channel_initial(int init_set, float volume, plat::Array1<float>& salt, plat::Array1<float>& salt_conc);
void salt_hru_ini_read();
void salt_aqu_ini_read();
void salt_irr_read();
void salt_plants_read();
void salt_atmo_cli_read();
void read_salt_road();
void read_salt_uptake();
void read_salt_urban();
void salt_fert_read();
