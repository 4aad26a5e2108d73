// Puddling: tillage of a paddy under ponded water.
#pragma once

// Mixes the soil of HRU j within the depth of tillage record itill together with its ponded
// water, which keeps the share of the mixed nutrients that matches its depth.
void mgt_puddle_mix(int j, int itill);
