/*
 * Mixes the ponded water's nutrients with the tilled soil and puts the water's part back into the
 * wet storage. The storage holds kg and the mixing works in kg/ha, so amounts are divided by the
 * HRU's area before soil_layers_mix and multiplied by it afterwards.
 */
#include "management/mgt_puddle.h"

#include <algorithm>

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/mgt_db.h"
#include "management/mgt_module.h"
#include "management/soil_mixing.h"
#include "plant/organic_mineral_mass_module.h"

void mgt_puddle_mix(int j, int itill) {
  using namespace hru_module;
  if (!soil_module::soil.in_bounds(j) || !organic_mineral_mass_module::soil1.in_bounds(j)) return;
  if (!db_module::tillage_db.in_bounds(itill) || !hru_wet_stor.in_bounds(j)) return;
  const float e = std::clamp(db_module::tillage_db(itill).mix_eff, 0.0f, 1.0f);
  float d = db_module::tillage_db(itill).mix_depth;
  if (d <= 0.0f) return;
  // A positive depth below 10 mm is raised to 11 mm, so 5 mm mixes as 11.
  if (d < 10.0f) d = 11.0f;
  const float a = hru(j).area_ha;
  if (a <= 0.0f) return;
  auto& wet = hru_wet_stor(j);
  // The water's nutrients per hectare join the mixed column.
  WATER_MIX_TOTALS w{wet.no3 / a, wet.nh3 / a, wet.solp / a, wet.orgn / a, wet.sedp / a};
  // Metres become millimetres: 0.05 m of water counts as 50 mm.
  const float dw = hru_wet_body.in_bounds(j) ? std::max(0.0f, hru_wet_body(j).depth * 1000.0f) : 0.0f;
  mgt_module::till_eff = e;
  mgt_module::till_depth = d;
  soil_layers_mix(j, e, d, &w, dw);
  wet.no3 = w.no3 * a;
  wet.nh3 = w.nh4 * a;
  wet.solp = w.lab * a;
  wet.orgn = w.orgn * a;
  wet.sedp = w.orgp * a;
}
