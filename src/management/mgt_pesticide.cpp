/*
 * Splits a pesticide application between the foliage and the top two soil layers by the
 * community's leaf area, and sizes the pools that receive it. The pools must exist before
 * pest_apply runs, which otherwise returns without placing anything.
 */
#include "management/mgt_pesticide.h"

#include <algorithm>
#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/mgt_db.h"
#include "management/mgt_module.h"
#include "plant/plant_module.h"

// At lai 0, erfc(-2) is about 1.99532 and the share is 0; at lai 1.5 it is about 0.47, and a dense
// canopy nears 1.99532 / 2.1 = 0.95. The max keeps rounding from making it negative.
float pest_canopy_share(float lai) {
  return std::max(0.0f, (1.99532f - std::erfc(1.333f * lai - 2.0f)) / 2.1f);
}

void mgt_pest_pools_allocate() {
  using namespace mgt_module;
  const int np = constituent_mass_module::constituent_catalog.pest_list.num;
  const int n = hru_module::hru.allocated() ? hru_module::hru.ubound() : 0;
  if (np <= 0 || n <= 0) return;
  // Pools made earlier (the HRU set-up gives them their starting amounts) are kept.
  if (hru_pest.allocated() && hru_pest.lbound() == 1 && hru_pest.ubound() == n) return;
  hru_pest.allocate(1, n);
  for (int j = 1; j <= n; ++j) {
    const int nly = soil_module::soil.in_bounds(j) ? std::max(1, soil_module::soil(j).nly) : 1;
    // Room for every plant the community may hold after a change of land use.
    const int npl = std::max(1, plant_module::n_demand.allocated() ? plant_module::n_demand.ubound() : 1);
    auto& p = hru_pest(j);
    p.soil.allocate(1, nly, 1, np, 0.0f);
    p.plant_in.allocate(1, npl, 1, np, 0.0f);
    p.plant_on.allocate(1, npl, 1, np, 0.0f);
    p.apply_s.allocate(1, np, 0.0f);
    p.apply_f.allocate(1, np, 0.0f);
  }
}

void pest_apply(int j, int ipest, float& amount, int iapp) {
  using namespace mgt_module;
  if (!hru_pest.in_bounds(j) || !plant_module::pcom.in_bounds(j)) return;
  auto& p = hru_pest(j);
  if (ipest < 1 || ipest > p.apply_s.ubound()) return;
  const auto& pc = plant_module::pcom(j);
  const float lai = pc.lai_sum;
  const float gc = pest_canopy_share(lai);
  // Below this leaf area the division by lai is avoided and the whole amount goes to the soil.
  if (lai > 1.0e-6f && pc.npl > 0) {
    for (int ipl = 1; ipl <= pc.npl && ipl <= p.plant_on.ubound(1); ++ipl)
      p.plant_on(ipl, ipest) += pc.growth(ipl).lai / lai * gc * amount;
  }
  const float sf = db_module::chem_app_db.in_bounds(iapp) ? db_module::chem_app_db(iapp).surf_frac : 1.0f;
  // With 2 kg/ha, a canopy share of 0.25 and a surface share of 0.8, the foliage gets 0.5, layer 1
  // gets 1.2 and layer 2 gets 0.3; a one-layer soil takes the whole 1.5.
  const float to_soil = lai > 1.0e-6f && pc.npl > 0 ? (1.0f - gc) * amount : amount;
  const int nly = p.soil.ubound(1);
  p.soil(1, ipest) += (nly >= 2 ? sf : 1.0f) * to_soil;
  if (nly >= 2) p.soil(2, ipest) += (1.0f - sf) * to_soil;
  p.apply_f(ipest) = amount - to_soil;
  p.apply_s(ipest) = to_soil;
}
