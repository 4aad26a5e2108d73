// The HRU pesticide and pathogen balances of the day, which the HRU constituent steps fill and
// the pesticide and pathogen writers print. Fields are in the column order of their tables.
#pragma once

#include "platform/farray.h"

namespace pest_balance_module {

// One pesticide in one HRU, kg/ha. on_plant, soil and in_plant are the day's end stores; the
// other fields are amounts moved during the day.
struct LANDSCAPE_PEST_BALANCE {
  float on_plant = 0.f;  // store: on the plant foliage
  float soil = 0.f;      // store: in the soil
  float sed = 0.f;       // carried off with eroded sediment
  float surq = 0.f;      // carried off in surface runoff
  float latq = 0.f;      // carried off in lateral flow
  float tileq = 0.f;     // carried off in tile flow
  float perc = 0.f;      // percolated below the profile
  float apply_s = 0.f;   // applied to the soil
  float apply_f = 0.f;   // applied to the foliage
  float decay_s = 0.f;   // decayed in the soil
  float decay_f = 0.f;   // decayed on the foliage
  float wash = 0.f;      // washed off the foliage
  float metab_s = 0.f;   // formed as metabolite in the soil
  float metab_f = 0.f;   // formed as metabolite on the foliage
  float uptake = 0.f;    // taken up by the plants
  float in_plant = 0.f;  // store: inside the plants
};

// One pathogen in one HRU, in the pathogen unit. plant is the initial plant value; fields 9 to
// 11 have no column name: 10 is the day's die-off and 11 the day's wash-off.
struct PATHOGEN_BALANCE {
  float plant = 0.f;
  float soil = 0.f;
  float sed = 0.f;
  float surq = 0.f;
  float latq = 0.f;
  float perc = 0.f;
  float apply = 0.f;
  float decay = 0.f;
  float spare9 = 0.f;
  float die_off = 0.f;
  float wash = 0.f;
};

// (pesticide, HRU) and (pathogen, HRU): the day's balances, allocated at the HRU set-up when
// the lists hold pesticides or pathogens.
inline plat::Array2<LANDSCAPE_PEST_BALANCE> hru_pest_d;
inline plat::Array2<PATHOGEN_BALANCE> hru_path_d;

inline void reset_pest_balance_module() {
  hru_pest_d = {};
  hru_path_d = {};
}

}  // namespace pest_balance_module
