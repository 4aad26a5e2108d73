// Readers of the plant database, its growth curves, the transplant records and the plant
// communities.
#pragma once

void plants_plt_read();
void plant_curves_init();
void transplant_plt_read();
void plant_ini_read();
