// Readers of the structural practices.
#pragma once

void tiledrain_str_read();
void grassedww_str_read();
void filterstrip_str_read();
void bmpuser_str_read();
