// Mixing of the soil layers within a depth, shared by tillage and puddling.
#pragma once

// Mixed totals of the five nutrient quantities that puddling exchanges with ponded water
// (nitrate, ammonium, labile P, organic N and organic P, kg/ha).
struct WATER_MIX_TOTALS {
  float no3 = 0.0f, nh4 = 0.0f, lab = 0.0f, orgn = 0.0f, orgp = 0.0f;
};

// Mixes fraction e of HRU j's soil within depth d (mm, at least the first layer). With
// `water`, the column also holds ponded water of depth dw (mm): the five water quantities
// start from its totals and are spread by depth over soil and water, the water's share
// returned in *water.
void soil_layers_mix(int j, float e, float d, WATER_MIX_TOTALS* water, float dw);
