// Initial constituent concentrations of water bodies.
#pragma once

// "om_water.ini": per set a name and the 18 values of a hydrograph; sets 0..count, set 0 zero.
void om_water_ini_read();
// "pest_water.ini": per set a name line, a water line and a benthic line, each a label and
// one value per pesticide of the list.
void pest_water_ini_read();
