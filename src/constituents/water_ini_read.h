// Initial constituent concentrations of water bodies.
#pragma once

void om_water_ini_read();
void pest_water_ini_read();
