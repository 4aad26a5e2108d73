// State of the HRU tests: fresh HRU records with their soils and per-HRU values, as the HRU
// set-up leaves them.
#pragma once

#include <initializer_list>

struct LayerSpec {
  float z, fc, ul, st, k;  // bottom depth (mm), field capacity, saturation, water (mm), conductivity (mm/h)
};

// Resets every module and builds nhru HRUs of area_ha hectares whose soil has the given layers
// (temperature 10 deg C, porosity 0.4); sets the current HRU to 1.
void hru_test_setup(int nhru, float area_ha, std::initializer_list<LayerSpec> layers, int nstep = 1);

namespace hru_test {

// Resets every module and creates n HRUs with default records, empty soils and zeroed values.
void make_hrus(int n);

}  // namespace hru_test
