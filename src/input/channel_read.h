// Channel input files.
#pragma once

void read_hydrology_cha();
void channel_cha_read();
void temperature_cha_read();
void initial_cha_read();
void read_nutrients_cha();
void hyd_sed_lte_read();
void cha_nut_read();
// "channel-lte.cha" into the degradation-channel table vk_lte, names resolved to record numbers.
void channel_lte_read();
