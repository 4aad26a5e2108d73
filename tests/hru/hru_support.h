// One HRU with a layered soil, set up as the HRU set-up leaves it, for the daily-step tests.
#pragma once

#include <initializer_list>

struct LayerSpec {
  float d, fc, ul, st, ksat;
};

// Resets every module and builds nhru HRUs of area_ha hectares whose soil has the given layers
// (temperature 10 deg C, porosity 0.4); sets the current HRU to 1.
void hru_test_setup(int nhru, float area_ha, std::initializer_list<LayerSpec> layers,
                    int nstep = 1);
