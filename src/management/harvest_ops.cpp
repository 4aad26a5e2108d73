#include "management/harvest_ops.h"

#include <algorithm>

#include "hru/hru_module.h"
#include "input/mgt_db.h"
#include "input/plant_db.h"
#include "management/mgt_harvest_kill.h"
#include "management/mgt_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"

namespace om = organic_mineral_mass_module;
using om::om_add;
using om::om_mul;
using om::om_sub;

void mgt_harvest_grain(int j, int ipl, int iharv) {
  auto& pc = plant_module::pcom;
  auto& pm = om::pl_mass;
  if (!pc.in_bounds(j) || !pm.in_bounds(j) || ipl < 1 || ipl > pc(j).npl) return;
  if (!db_module::harvest_db.in_bounds(iharv)) return;
  auto& status = pc(j).status(ipl);
  auto& growth = pc(j).growth(ipl);
  if (db_module::plant_db.in_bounds(status.pl_db))
    growth.hi = std::max(growth.hi, db_module::plant_db(status.pl_db).harvest_index_min);
  mgt_module::harv_eff = db_module::harvest_db(iharv).harv_eff;
  const float eff = mgt_module::harv_eff;

  auto& m = pm(j);
  const float tot0 = m.tot(ipl).mass;
  const om::ORGANIC_MASS seed = m.seed(ipl);
  m.tot(ipl) = om_sub(m.tot(ipl), seed);
  m.ab_gr(ipl) = om_sub(m.ab_gr(ipl), seed);

  // The efficiency's share leaves as yield, less its reduction; what is not harvested and the
  // reduced part fall to the surface residue, so the seed pool is accounted for in full.
  const float red = std::clamp(status.yld_red, 0.0f, 1.0f);
  mgt_module::pl_yield = om_mul((1.0f - red) * eff, seed);
  const om::ORGANIC_MASS left = om_sub(seed, mgt_module::pl_yield);
  if (nutrient_day_module::pl_cflux.in_bounds(j))
    nutrient_day_module::pl_cflux(j).harv_c += mgt_module::pl_yield.carbon;
  if (om::soil1.in_bounds(j) && om::soil1(j).rsd.in_bounds(1)) om::soil1(j).rsd(1) = om_add(om::soil1(j).rsd(1), left);
  m.seed(ipl) = {};

  // The plant's pesticide follows the mass: the yield's share leaves the HRU with it, the share
  // of the seed left on the field goes to the soil surface, the rest stays on the plant.
  if (tot0 > 0.0f) {
    const float to_yield = std::clamp(mgt_module::pl_yield.mass / tot0, 0.0f, 1.0f);
    const float to_field = std::clamp(left.mass / tot0, 0.0f, 1.0f - to_yield);
    const float out = to_yield + to_field;
    plant_pest_scale(j, ipl, 1.0f - out, out > 0.0f ? to_field / out : 0.0f);
  }
}

void mgt_harvest_residue(int j, float& frac) {
  auto& rs = om::rsd1;
  if (!rs.in_bounds(j)) return;
  auto& r = rs(j);
  const int npl = plant_module::pcom.in_bounds(j) ? plant_module::pcom(j).npl : 0;
  for (int i = 1; i <= npl && r.tot.in_bounds(i); ++i) r.tot(i) = om_mul(frac, r.tot(i));
  r.tot_com = om_mul(frac, r.tot_com);
  r.meta = om_mul(frac, r.meta);
  r.str = om_mul(frac, r.str);
  r.lig = om_mul(frac, r.lig);
}
