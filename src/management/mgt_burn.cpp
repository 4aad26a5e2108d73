#include "management/mgt_burn.h"

#include "hru/curve_number.h"
#include "hru/hru_module.h"
#include "input/basin_module.h"
#include "input/ops_db.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"

namespace om = organic_mineral_mass_module;

void mgt_burn(int j, int ipl, int iburn) {
  if (!db_module::fire_db.in_bounds(iburn) || !om::pl_mass.in_bounds(j) || !plant_module::pcom.in_bounds(j)) return;
  if (ipl < 1 || ipl > plant_module::pcom(j).npl) return;
  const auto& fire = db_module::fire_db(iburn);
  const float e = fire.fr_left;
  const bool layered = basin_module::basin_codes.carbon_model == 2;

  // The plant burns: the unburned share of its mass, carbon and nitrogen stays, its burned
  // phosphorus returns to the humus of the surface layer.
  auto& plant = om::pl_mass(j).tot(ipl);
  const float m = plant.mass;
  const float p = plant.phosphorus;
  plant.mass = e * m;
  plant.carbon = e * plant.carbon;
  plant.nitrogen = e * plant.nitrogen;
  plant.phosphorus = e * p;
  const bool has_layer1 = om::soil1.in_bounds(j) && om::soil1(j).hact.in_bounds(1) && om::soil1(j).rsd.in_bounds(1);
  if (has_layer1) om::soil1(j).hact(1).phosphorus += (1.0f - e) * p;
  if (layered && nutrient_day_module::pl_cflux.in_bounds(j)) nutrient_day_module::pl_cflux(j).emit_c += (1.0f - e) * m;

  // The curve number, the surface layer and the residue burn once per burn: with the first
  // plant of the community.
  if (ipl != 1) return;
  if (hru_module::cn2.in_bounds(j)) {
    float cnn = hru_module::cn2(j) + fire.cn2_chg;
    cn2_retention_update(cnn, j);
  }
  if (has_layer1) {
    om::soil1(j).hact(1).nitrogen *= e;
    om::soil1(j).rsd(1).nitrogen *= e;
  }
  if (!om::rsd1.in_bounds(j)) return;
  auto& r = om::rsd1(j);
  if (r.tot.in_bounds(1)) r.tot(1).nitrogen *= e;
  const float r0 = r.tot_com.mass;
  r.tot_com.mass *= e;
  if (layered) {
    r.meta.mass *= e;
    r.meta.carbon *= e;
    r.meta.nitrogen *= e;
    r.str.mass *= e;
    r.str.carbon *= e;
    r.str.nitrogen *= e;
    r.lig.carbon *= e;
    if (nutrient_day_module::rsd_cflux.in_bounds(j)) nutrient_day_module::rsd_cflux(j).emit_c += (1.0f - e) * r0;
  }
}
