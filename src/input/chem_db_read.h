// Readers of the pesticide, fertilizer and septic-structure databases.
#pragma once

void read_pesticide_pes();
void read_fertilizer_frt();
void read_septic_str();
