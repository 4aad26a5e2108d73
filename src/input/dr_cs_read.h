// Readers of the pesticide, heavy-metal and salt-ion delivery-ratio files.
#pragma once

void dr_read_pest();
void dr_read_hmet();
void dr_read_salt();
