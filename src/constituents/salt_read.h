// Salt-ion inputs.
#pragma once

// Stops the run when salt ions are carried and they are not exactly the eight of the chemistry.
void salt_list_check();
void salt_channel_ini_read();
void salt_hru_ini_read();
void salt_aqu_ini_read();
void salt_irr_read();
void salt_plants_read();
void salt_atmo_cli_read();
void read_salt_road();
void read_salt_uptake();
void read_salt_urban();
void salt_fert_read();
