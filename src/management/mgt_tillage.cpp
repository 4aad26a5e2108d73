#include "management/mgt_tillage.h"

#include <algorithm>

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "input/mgt_db.h"
#include "management/mgt_module.h"
#include "management/soil_mixing.h"
#include "management/tillage_factor.h"
#include "plant/carbon_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"

void mgt_tillage_mix(int j, float& eff, int til) {
  using namespace organic_mineral_mass_module;
  if (!soil_module::soil.in_bounds(j) || !soil1.in_bounds(j)) return;
  const auto& sol = soil_module::soil(j);
  if (sol.nly < 1) return;
  float e = 0.0f;
  float d = 0.0f;
  if (eff <= 1.0e-6f) {
    if (!db_module::tillage_db.in_bounds(til)) return;
    e = std::clamp(db_module::tillage_db(til).mix_eff, 0.0f, 1.0f);
    d = db_module::tillage_db(til).mix_depth;
  } else {
    e = std::min(eff, 1.0f);
    d = std::min(sol.phys(sol.nly).z, 50.0f);
  }
  mgt_module::till_eff = e;
  mgt_module::till_depth = d;

  // The layered carbon cycle counts the days since the mixing and its depth.
  if (basin_module::basin_codes.carbon_model == 2) {
    if (hru_module::tillage_switch.in_bounds(j)) hru_module::tillage_switch(j) = 1;
    if (carbon_module::tillage_days.in_bounds(j)) carbon_module::tillage_days(j) = 0;
    if (carbon_module::tillage_depth.in_bounds(j)) carbon_module::tillage_depth(j) = d;
  }
  if (d <= 0.0f) return;
  // The first layer ends at 10 mm: a shallower mixing reaches just into the second.
  if (d < 10.0f) d = 11.0f;
  mgt_module::till_depth = d;

  // Surface residue worked into the top two layers by their share of the depth, by tillage and
  // by the soil fauna's mixing alike.
  if (rsd1.in_bounds(j) && rsd1(j).tot.allocated()) {
    auto& s = soil1(j);
    const float z1 = std::min(sol.phys(1).z, d);
    const float f1 = sol.nly >= 2 && s.nly >= 2 ? z1 / d : 1.0f;
    const int npl = std::min(plant_module::pcom.in_bounds(j) ? plant_module::pcom(j).npl : 0, rsd1(j).tot.ubound());
    for (int ipl = 1; ipl <= npl; ++ipl) {
      auto& r = rsd1(j).tot(ipl);
      const ORGANIC_MASS in = om_mul(e, r);
      s.hsta(1) = om_add(s.hsta(1), om_mul(f1, in));
      if (f1 < 1.0f) s.hsta(2) = om_add(s.hsta(2), om_mul(1.0f - f1, in));
      r = om_sub(r, in);
    }
  }
  soil_layers_mix(j, e, d, nullptr, 0.0f);
  // The carbon model of code 1 speeds up decomposition in the tilled layers.
  if (basin_module::basin_codes.carbon_model == 1) tillage_layer_factor(j, eff, e, d);
}
