#include "constituents/salt_plant.h"

#include <algorithm>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/salt_chem.h"
#include "constituents/salt_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"

namespace {

using namespace salt_module;

int salt_count() { return constituent_mass_module::constituent_catalog.salt_list.num; }

}  // namespace

void plant_salt_uptake(int j, int ipl) {
  const int n = salt_count();
  if (n < 1 || salt_uptake_on != 1 || !salt_uptake_rate.allocated() || !plant_module::pcom.in_bounds(j)) return;
  const auto& pc = plant_module::pcom(j);
  const auto& pm = organic_mineral_mass_module::pl_mass;
  if (ipl < 1 || ipl > pc.npl || !pc.growth.in_bounds(ipl) || !pc.status.in_bounds(ipl)) return;
  if (!pm.in_bounds(j) || !pm(j).root.in_bounds(ipl)) return;
  // Each plant takes up with its own roots and its own rates.
  const float rd = pc.growth(ipl).root_dep;
  if (rd <= 0.0f || pm(j).root(ipl).mass <= 0.0f) return;
  const int p = pc.status(ipl).pl_db;
  if (p < salt_uptake_rate.lbound(1) || p > salt_uptake_rate.ubound(1)) return;
  if (!hru_cs_module::hru_soil_cs.in_bounds(j) || !soil_module::soil.in_bounds(j)) return;
  const auto& sol = soil_module::soil(j);
  auto& layers = hru_cs_module::hru_soil_cs(j);
  const int nly = std::min(sol.nly, layers.ubound());
  const int ni = std::min(n, salt_uptake_rate.ubound(2));
  auto& bal = hru_cs_module::hru_salt_bal;
  const bool booked = bal.in_bounds(j) && bal(j).ubound() >= ni;
  float depth = 0.0f;  // bottom of the layers passed, mm
  for (int l = 1; l <= nly; ++l) {
    const float thick = sol.phys(l).thick;
    depth += thick;
    // Share of the root zone in the layer: whole layers by thickness, the layer holding the root
    // tips by the part above them.
    float share;
    if (depth <= rd) {
      share = thick / rd;
    } else {
      share = (rd - depth + thick) / rd;
      if (share <= 0.0f) break;
    }
    auto& salt = layers(l).salt;
    for (int i = 1; i <= ni && i <= salt.ubound(); ++i) {
      const float w = std::max(0.0f, std::min(salt(i), share * salt_uptake_rate(p, i)));
      salt(i) -= w;
      if (booked) bal(j)(i).uptk += w;
    }
    if (depth > rd) break;
  }
}

bool plant_salt_stress_on() { return salt_stress_on == 1 && salt_count() > 0; }

float salt_stress_factor(float ec, int pl_db) {
  if (!salt_threshold.in_bounds(pl_db) || !salt_slope.in_bounds(pl_db)) return 1.0f;
  const float threshold = salt_threshold(pl_db);
  if (threshold == 0.0f) return 1.0f;
  const float t = threshold + (salt_threshold_shift == 1 ? 2.0f : 0.0f);
  if (!(ec > t)) return 1.0f;
  return std::clamp((100.0f - (ec - t) * salt_slope(pl_db)) / 100.0f, 0.0f, 1.0f);
}

float soil_layer_salt_stress(int hru, int layer, int pl_db) {
  const int n = salt_count();
  if (n < 1 || !hru_cs_module::hru_soil_cs.in_bounds(hru) || !soil_module::soil.in_bounds(hru)) return 1.0f;
  const auto& sol = soil_module::soil(hru);
  const auto& layers = hru_cs_module::hru_soil_cs(hru);
  if (layer < 1 || layer > sol.nly || !layers.in_bounds(layer)) return 1.0f;
  const auto& conc = layers(layer).salt_conc;
  const auto& p = sol.phys(layer);
  // Water content as a share of the layer's upper-limit water; the concentrations rise as the
  // layer dries below it.
  const float ratio = p.ul > 0.0f ? p.st / p.ul : 0.0f;
  for (int i = 1; i <= salt_ion_count; ++i)
    salt_work_conc[static_cast<std::size_t>(i - 1)] = i <= n && conc.in_bounds(i) ? ratio * conc(i) : 0.0f;
  if (ratio > 1.0e-5f) soil_layer_salt_chem(hru, layer, ratio);
  // Without a conductivity divisor the concentrations give no salinity to judge.
  if (!(salt_ec_factor > 0.0f)) return 1.0f;
  float sum = 0.0f;
  for (const float c : salt_work_conc) sum += c;
  return salt_stress_factor(sum / salt_ec_factor, pl_db);
}
