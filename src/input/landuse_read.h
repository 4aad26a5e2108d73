// Readers of the land-use management inputs.
#pragma once

void cntable_read();
void cons_practice_read();
void ovn_table_read();
void landuse_lum_read();
