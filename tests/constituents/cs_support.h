// Fixtures of the other-constituent tests: the three constituents declared, and one HRU with its
// soil layers, nitrate pools and constituent records as the set-up leaves them.
#pragma once

#include <vector>

namespace cs_test {

// seo4, seo3 and boron in the constituent catalogue (and nothing else).
void declare_cs();

struct Layer {
  float thick;  // mm
  float st;     // soil water, mm
  float bd;     // Mg/m3
};

// HRU 1 of `area` ha with the given layers, made the current HRU; its constituent records,
// balances and a zero reaction set exist.
void one_hru(float area, const std::vector<Layer>& layers);

// Every layer record of HRU 1 (hru_soil_cs(1), already sized) holds the three constituents, at 0,
// and HRU 1 has its constituent balance.
void hru_layer_constituents();

}  // namespace cs_test
