// Linear equilibrium sorption of seo4, seo3 and boron between an aquifer's water and its
// material (bulk density 2000 kg/m^3), on the water stored at the end of the previous day.
#include "water_bodies/aquifer_cs_sorption.h"

#include <algorithm>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_reactions_module.h"
#include "objects/objects_module.h"
#include "water_bodies/aquifer_module.h"

using namespace aquifer_module;

void aqu_cs_sorption(int iob) {
  const auto& ob = objects_module::spatial_object(iob);
  const int i = ob.num;
  const int ncs = constituent_mass_module::constituent_catalog.cs_list.num;
  if (ncs < 1 || !cs_aqu.in_bounds(i) || !aqu_cs_d.in_bounds(i)) return;
  const int n = std::min(ncs, 3);
  AQU_CONSTITUENTS& c = cs_aqu(i);
  auto& bal = aqu_cs_d(i);
  const float area = ob.area_ha;

  // Without an area there is neither water nor material; without a reaction set there is no
  // partition coefficient: the split stays as it is.
  const auto& sets = cs_reactions_module::aqu_cs_reaction_sets;
  if (area <= 0.f || !sets.in_bounds(i)) {
    for (int k = 1; k <= n; ++k) {
      bal(k).sorb = 0.f;
      bal(k).srbd = c.cs_sorb(k) * area;
    }
    return;
  }
  const auto& set = sets(i);
  const float kd[3] = {set.kd_seo4, set.kd_seo3, set.kd_born};  // L/kg

  const db_module::AQUIFER_PARAMETERS& prm = aqu_prm(i);
  const float vol = aqu_d(i).stor / 1000.f * 10000.f * area;                            // water, m^3
  const float solid = std::max(0.f, 10000.f * area * prm.dep_bot * (1.f - prm.sp_yld));  // material, m^3
  const float mat = 2000.f * solid;                                                     // material, kg

  for (int k = 1; k <= n; ++k) {
    // Masses in mg. The dissolved mass is the one held, so that water gone by the end of the
    // last day leaves its constituents to the material instead of losing them.
    const float before = c.cs(k) * 1.0e6f;
    const float total = c.cs_sorb(k) * 1.0e6f * area + before;
    const float dissolved = vol > 0.f ? total / (kd[k - 1] * mat / (1000.f * vol) + 1.f) : 0.f;
    const float sorbed = total - dissolved;
    c.cs_conc(k) = vol > 0.f ? dissolved / vol / 1000.f : 0.f;  // mg/L
    c.cs(k) = dissolved / 1.0e6f;                              // kg
    c.cs_sorb_conc(k) = mat > 0.f ? sorbed / mat : 0.f;        // mg per kg of material
    bal(k).sorb = (before - dissolved) / 1.0e6f;               // kg, positive onto the material
    bal(k).srbd = sorbed / 1.0e6f;                             // kg
    c.cs_sorb(k) = bal(k).srbd / area;                         // kg/ha
  }
}
