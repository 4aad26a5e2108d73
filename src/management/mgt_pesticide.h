// Pesticide applied to an HRU: the canopy's share onto the foliage, the rest into the soil.
#pragma once

// Share of an application that the canopy intercepts at community leaf-area index lai.
float pest_canopy_share(float lai);
// Places `amount` kg/ha of pesticide ipest on HRU j with application method iapp.
void pest_apply(int j, int ipest, float& amount, int iapp);
// Creates the pesticide pools of every HRU, all zero, when the constituent set has pesticides;
// pools that already exist for every HRU are kept.
void mgt_pest_pools_allocate();
