// Initial pathogens in water bodies.
#pragma once

void path_water_ini_read();
