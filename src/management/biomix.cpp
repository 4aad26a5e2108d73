/*
 * Mixes one HRU's soil through the tillage routine, skipping unknown HRUs and negligible
 * efficiencies.
 */
#include "management/biomix.h"

#include "hru/hru_module.h"
#include "management/mgt_tillage.h"

void hru_biomix_year_end(int j) {
  if (!hru_module::hru.in_bounds(j)) return;
  float eff = hru_module::hru(j).biomix;
  if (eff <= 1.0e-6f) return;
  int none = 0;
  mgt_tillage_mix(j, eff, none);
}
