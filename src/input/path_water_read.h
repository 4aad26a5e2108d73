// Pathogen database and initial pathogens in water bodies.
#pragma once

void pathogens_pth_read();
void path_water_ini_read();
