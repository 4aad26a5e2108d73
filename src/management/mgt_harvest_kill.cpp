#include "management/mgt_harvest_kill.h"

#include <algorithm>

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/mgt_db.h"
#include "management/mgt_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "plant/plant_uptake.h"

using namespace organic_mineral_mass_module;

namespace {

// Spreads `m` over the soil layers of HRU j by the plant's root fractions (layer 1 when the
// fractions hold nothing).
void roots_to_soil(int j, int ipl, const ORGANIC_MASS& m) {
  auto& s = soil1(j);
  auto& sol = soil_module::soil(j);
  if (s.nly < 1 || m.mass <= 0.0f) {
    if (s.nly >= 1) s.rsd(1) = om_add(s.rsd(1), m);
    return;
  }
  pl_root_fraction(j, ipl);
  float placed = 0.0f;
  const int n = std::min(s.nly, sol.nly);
  for (int ly = 1; ly <= n; ++ly) {
    const float f = sol.ly(ly).rtfr;
    s.rsd(ly) = om_add(s.rsd(ly), om_mul(f, m));
    placed += f;
  }
  // Rounding of the fractions stays in the top layer, so the roots are returned whole.
  if (n >= 1 && placed != 1.0f) s.rsd(1) = om_add(s.rsd(1), om_mul(1.0f - placed, m));
}

void carbon_removed(int j, float c) {
  if (nutrient_day_module::pl_cflux.in_bounds(j)) nutrient_day_module::pl_cflux(j).harv_c += c;
  if (nutrient_day_module::rsd_cflux.in_bounds(j)) nutrient_day_module::rsd_cflux(j).harv_stov_c += c;
}

bool plant_ok(int j, int ipl) {
  return plant_module::pcom.in_bounds(j) && pl_mass.in_bounds(j) && soil1.in_bounds(j) && rsd1.in_bounds(j) &&
         ipl >= 1 && ipl <= plant_module::pcom(j).npl && pl_mass(j).tot.in_bounds(ipl) && rsd1(j).tot.allocated() &&
         rsd1(j).tot.ubound() >= 1;
}

void empty_plant(int j, int ipl) {
  auto& pm = pl_mass(j);
  for (auto* a : {&pm.tot, &pm.ab_gr, &pm.leaf, &pm.stem, &pm.seed, &pm.root}) (*a)(ipl) = {};
}

}  // namespace

void plant_pest_scale(int j, int ipl, float keep, float to_soil) {
  auto& pools = mgt_module::hru_pest;
  if (!pools.in_bounds(j)) return;
  auto& p = pools(j);
  if (!p.plant_in.allocated() || !p.plant_on.allocated() || ipl < p.plant_in.lbound(1) || ipl > p.plant_in.ubound(1) ||
      ipl > p.plant_on.ubound(1))
    return;
  keep = std::clamp(keep, 0.0f, 1.0f);
  to_soil = std::clamp(to_soil, 0.0f, 1.0f);
  const bool has_top = p.soil.allocated() && p.soil.lbound(1) <= 1 && p.soil.ubound(1) >= 1;
  const int np = std::min(p.plant_in.ubound(2), p.plant_on.ubound(2));
  for (int k = 1; k <= np; ++k) {
    const float out = (1.0f - keep) * (p.plant_in(ipl, k) + p.plant_on(ipl, k));
    p.plant_in(ipl, k) *= keep;
    p.plant_on(ipl, k) *= keep;
    if (has_top && k <= p.soil.ubound(2)) p.soil(1, k) += to_soil * out;
  }
}

void plant_kill(int j, int ipl) {
  using namespace plant_module;
  if (!plant_ok(j, ipl)) return;
  auto& pm = pl_mass(j);
  auto& pc = pcom(j);
  roots_to_soil(j, ipl, pm.root(ipl));
  // Everything above ground becomes surface residue: the whole plant less its roots.
  const ORGANIC_MASS above = om_sub(pm.tot(ipl), pm.root(ipl));
  rsd1(j).tot(1) = om_add(rsd1(j).tot(1), above);
  carbon_removed(j, above.carbon);
  plant_pest_scale(j, ipl, 0.0f, 1.0f);
  empty_plant(j, ipl);
  pc.growth(ipl) = {};
  pc.nut_frac(ipl) = {};
  pc.stress(ipl) = {};
  auto& st = pc.status(ipl);
  st.gro = "n";
  st.dorm = "n";
  st.phu_plant = 0.0f;
  st.cur_yrs_mat = 1;
}

void mgt_harvest_biomass(int j, int ipl, int iharv) {
  using namespace plant_module;
  mgt_module::pl_yield = {};
  if (!plant_ok(j, ipl) || !db_module::harvest_db.in_bounds(iharv)) return;
  const auto& h = db_module::harvest_db(iharv);
  auto& pm = pl_mass(j);
  auto& pc = pcom(j);
  auto& st = pc.status(ipl);
  const float eff = std::clamp(h.harv_eff, 0.0f, 1.0f);
  // Share of leaf, stem and seed taken off the plant: the harvest index times the efficiency.
  const float cut_frac = std::clamp(h.biomass_frac, 0.0f, 1.0f) * eff;
  const float tot0 = pm.tot(ipl).mass;
  const float ab0 = pm.ab_gr(ipl).mass;
  const ORGANIC_MASS seed = om_mul(cut_frac, pm.seed(ipl));
  const ORGANIC_MASS leaf = om_mul(cut_frac, pm.leaf(ipl));
  const ORGANIC_MASS stem = om_mul(cut_frac, pm.stem(ipl));
  const ORGANIC_MASS cut = om_add(om_add(seed, leaf), stem);
  // What is carried away: the cut as dry matter, less its moisture share.
  const ORGANIC_MASS yield = om_mul(1.0f - st.moist_frac, cut);
  // The plant's total and shoot lose the whole cut, so that they stay the sum of their pools; the
  // cut's moisture share, which is not carried away, joins the residue instead of staying unassigned.
  const ORGANIC_MASS left = om_sub(cut, yield);
  mgt_module::pl_yield = yield;
  carbon_removed(j, yield.carbon);
  const float r = tot0 > 0.0f ? cut_frac * ab0 / tot0 : 0.0f;
  // The plant keeps the share 1 - r of its pesticide (the share r leaves with the cut); keeping r
  // would make the pesticide of the plant left standing vanish with the harvest.
  plant_pest_scale(j, ipl, 1.0f - r, 1.0f - eff);
  pm.seed(ipl) = om_sub(pm.seed(ipl), seed);
  pm.leaf(ipl) = om_sub(pm.leaf(ipl), leaf);
  pm.stem(ipl) = om_sub(pm.stem(ipl), stem);
  pm.tot(ipl) = om_sub(pm.tot(ipl), cut);
  pm.ab_gr(ipl) = om_sub(pm.ab_gr(ipl), cut);
  // No harvest loss of (1 - eff) x yield is added to the residue: the efficiency already keeps the
  // uncut share on the plant, and the addition would be mass that no pool gives up.
  rsd1(j).tot(1) = om_add(rsd1(j).tot(1), left);
  auto& g = pc.growth(ipl);
  if (pm.tot(ipl).mass <= 0.001f) {
    // Too little is left to count as a plant: its crumbs join the residue.
    rsd1(j).tot(1) = om_add(rsd1(j).tot(1), pm.tot(ipl));
    empty_plant(j, ipl);
    g.lai = 0.0f;
    st.phu_plant = 0.0f;
  } else {
    const float f = 1.0f - 0.5f * cut_frac;
    st.phu_plant *= f;
    g.lai *= f;
    g.root_frac = pm.root(ipl).mass / pm.tot(ipl).mass;
  }
}

void mgt_harvest_tuber(int j, int ipl, int iharv) {
  using namespace plant_module;
  mgt_module::pl_yield = {};
  if (!plant_ok(j, ipl) || !db_module::harvest_db.in_bounds(iharv)) return;
  const auto& h = db_module::harvest_db(iharv);
  auto& pm = pl_mass(j);
  auto& st = pcom(j).status(ipl);
  const float eff = std::clamp(h.harv_eff, 0.0f, 1.0f);
  const float tot0 = pm.tot(ipl).mass;
  const ORGANIC_MASS lifted = om_mul(eff, pm.root(ipl));
  const ORGANIC_MASS yield = om_mul(1.0f - st.moist_frac, lifted);
  mgt_module::pl_yield = yield;
  carbon_removed(j, yield.carbon);
  // Roots left in the ground and the moisture share of the lifted roots return to the soil.
  roots_to_soil(j, ipl, om_sub(pm.root(ipl), yield));
  // The plant is emptied: the yield's share of its pesticide leaves with the yield, the rest
  // goes with the roots and shoot to the soil surface.
  const float r = tot0 > 0.0f ? std::clamp(yield.mass / tot0, 0.0f, 1.0f) : 0.0f;
  plant_pest_scale(j, ipl, 0.0f, 1.0f - r);
  rsd1(j).tot(1) = om_add(rsd1(j).tot(1), om_sub(pm.tot(ipl), pm.root(ipl)));
  empty_plant(j, ipl);
}
