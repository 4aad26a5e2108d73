// The pathogen database ("pathogens.pth"), indexed 0..pathogen_count; every record, element 0
// included, starts all zero with a blank name. Rates are per day.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

struct PATHOGEN_RECORD {
  plat::Chr<16> name;
  float die_soil = 0.f;      // die-off rate in the soil
  float grow_soil = 0.f;     // regrowth rate in the soil
  float spare_p4 = 0.f;
  float spare_p5 = 0.f;
  float part_frac = 0.f;     // share of the population that percolates; 1 - part_frac leaves with runoff and sediment
  float theta = 0.f;         // temperature factor of every rate: rate x theta^(T - 20)
  float washoff_frac = 0.f;  // share of the foliage population washed off on a day of 2.54 mm or more
  float die_foliar = 0.f;    // die-off rate on the foliage
  float grow_foliar = 0.f;   // regrowth rate on the foliage
  float spare_p11 = 0.f;
  float perc_kd = 0.f;       // partition coefficient dividing the percolation loss
  float spare_p13 = 0.f;
  float die_water = 0.f;     // net die-off rate in water bodies
  float spare_p15 = 0.f;
  float spare_p16 = 0.f;
  float spare_p17 = 0.f;
  float spare_p18 = 0.f;
  float pop_min = 0.f;       // lower bound of the soil and foliage populations
};

inline plat::Array1<PATHOGEN_RECORD, 0> pathogen_db;

inline void reset_pathogen_db() {
  pathogen_db = {};
}

}  // namespace db_module
