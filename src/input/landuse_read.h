// Readers of the land-use management inputs.
#pragma once

void cntable_lum_read();
void cons_practice_lum_read();
void ovn_table_lum_read();
void landuse_lum_read();
