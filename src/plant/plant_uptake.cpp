#include "plant/plant_uptake.h"

#include <algorithm>
#include <cmath>

#include "constituents/salt_plant.h"
#include "control/run_needs_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "plant/plant_support.h"
#include "platform/numeric_routines.h"
#include "platform/value_memo.h"

namespace {
// The exponentials of the root-zone distributions of uptake and of light interception, by their
// arguments: plants of one record at the same root depth meet the same values layer by layer.
plat::ValueMemo n_uptake_exp_memo;
plat::ValueMemo p_uptake_exp_memo;
plat::ValueMemo water_uptake_exp_memo;
plat::ValueMemo light_exp_memo;
}  // namespace

using namespace plant_module;
using organic_mineral_mass_module::pl_mass;
using organic_mineral_mass_module::soil1;
using plant_support::plant_record;

namespace {

// Bottom of a plant's root zone (mm) of root depth root_dep: the bottom of the layer holding the root tips.
float root_zone_bottom(const soil_module::SOIL_PROFILE& sol, float root_dep) {
  float rd = std::max(10.1f, root_dep);
  if (sol.nly < 1) return rd;
  (void)sol.phys(sol.nly);
  const soil_module::SOIL_PHYSICAL_PROPERTIES* phys = &sol.phys(1);
  for (int ly = 0; ly < sol.nly; ++ly) {
    if (phys[ly].z > rd) {
      rd = phys[ly].z;
      break;
    }
  }
  return rd;
}

// Takes up to demand x share from the nutrient `field` of each root-zone layer's record of
// `pools`, the potential down to a layer's bottom following (1 - exp(-dist z / rd)) / norm;
// returns what the plant took. The layers are reached through plain pointers, their bounds
// checked once.
// root_zone is the bottom of the root zone when known, else 0 (a bottom is at least 10.1 mm).
template <class Pools, class Field>
float layer_uptake(plat::ValueMemo& memo, int j, int ipl, float demand, float share, float dist, float norm,
                   Pools& pools, Field field, float& root_zone) {
  const auto& sol = soil_module::soil(j);
  const auto& s = soil1(j);
  if (!(root_zone > 0.0f)) root_zone = root_zone_bottom(sol, pcom(j).growth(ipl).root_dep);
  const float rd = root_zone;
  float u = 0.0f;
  const int n = std::min(sol.nly, s.nly);
  if (n < 1) return std::max(0.0f, u);
  (void)sol.phys(n);
  (void)pools(n);
  const soil_module::SOIL_PHYSICAL_PROPERTIES* phys = &sol.phys(1);
  auto* layer = &pools(1);
  for (int ly = 0; ly < n; ++ly) {
    const float z = phys[ly].z;
    if (z > rd) break;
    float up = demand * share * (1.0f - plat::memo_exp(memo, -dist * z / rd)) / norm - u;
    float& avail = layer[ly].*field;
    up = std::min(up, avail);
    if (up < 0.0f) up = 0.0f;  // the cumulative potential never takes back what was taken
    avail -= up;
    u += up;
  }
  return std::max(0.0f, u);
}

}  // namespace

void plant_n_uptake(int j, int ipl, float& root_zone) {
  auto& ss = pcom(j).stress(ipl);
  const auto& gr = pcom(j).growth(ipl);
  const auto& d = plant_record(j, ipl);
  const float dem = n_demand(ipl);
  ss.strsn = 1.0f;
  if (dem < 1.0e-6f) return;
  const auto& bsn = basin_module::basin_parameters;
  const float norm = uptake_n_norm > 0.0f ? uptake_n_norm : 1.0f - std::exp(-bsn.n_updis);
  const float u = layer_uptake(n_uptake_exp_memo, j, ipl, dem, n_share, bsn.n_updis, norm, soil1(j).mn,
                               &organic_mineral_mass_module::MINERAL_NITROGEN::no3, root_zone);
  const bool fixer = d.n_fix_coef > 1.0e-6f;
  float fixed = 0.0f;
  if (fixer) {
    fixed = plant_n_fixation(j, ipl, u);
    // Fixed N enters the plant from the air: the day record keeps it apart from the uptake.
    if (nutrient_day_module::hnb_day.in_bounds(j)) nutrient_day_module::hnb_day(j).fixn += fixed;
  }
  const float b = u + fixed;
  hru_module::n_uptake_day(j) += b;
  if (nutrient_day_module::hnb_day.in_bounds(j)) nutrient_day_module::hnb_day(j).nuptake = hru_module::n_uptake_day(j);
  bm_grow.nitrogen = b;
  auto& pm = pl_mass(j);
  pm.tot(ipl).nitrogen += b;
  pm.ab_gr(ipl).nitrogen += (1.0f - gr.root_frac) * b;
  pm.root(ipl).nitrogen += gr.root_frac * b;
  if (fixer) {
    ss.strsn = 1.0f;
  } else {
    nutrient_stress_curve(pm.tot(ipl).nitrogen, n_opt(ipl), ss.strsn);
    const float v = dem > 1.0e-5f ? b / dem : 1.0f;
    ss.strsn = std::min(1.0f, std::max(ss.strsn, v));
  }
}

void plant_p_uptake(int j, int ipl, float& root_zone) {
  auto& ss = pcom(j).stress(ipl);
  const auto& gr = pcom(j).growth(ipl);
  const float dem = p_demand(ipl);
  ss.strsp = 1.0f;
  if (dem < 1.0e-6f) return;
  const auto& bsn = basin_module::basin_parameters;
  const float norm = uptake_p_norm > 0.0f ? uptake_p_norm : 1.0f - std::exp(-bsn.p_updis);
  const float u = layer_uptake(p_uptake_exp_memo, j, ipl, dem, p_share, bsn.p_updis, norm, soil1(j).mp,
                               &organic_mineral_mass_module::MINERAL_PHOSPHORUS::lab, root_zone);
  hru_module::p_uptake_day(j) += u;
  if (nutrient_day_module::hnb_day.in_bounds(j)) nutrient_day_module::hnb_day(j).puptake = hru_module::p_uptake_day(j);
  bm_grow.phosphorus = u;
  auto& pm = pl_mass(j);
  pm.tot(ipl).phosphorus += u;
  pm.ab_gr(ipl).phosphorus += (1.0f - gr.root_frac) * u;
  pm.root(ipl).phosphorus += gr.root_frac * u;
  nutrient_stress_curve(pm.tot(ipl).phosphorus, p_opt(ipl), ss.strsp);
}

float plant_n_fixation(int j, int ipl, float u) {
  const float dem = n_demand(ipl);
  if (u >= dem) return 0.0f;
  const float unmet = dem - u;
  const auto& sol = soil_module::soil(j);
  const float fw = sol.sumfc > 0.0f ? sol.sw / (0.85f * sol.sumfc) : 0.0f;
  float no3 = 0.0f;
  const auto& s = soil1(j);
  for (int ly = 1; ly <= s.nly; ++ly) no3 += s.mn(ly).no3;
  float fn = 0.0f;
  if (no3 <= 100.0f) {
    fn = 1.0f;
  } else if (no3 <= 300.0f) {
    fn = 1.5f - 0.005f * no3;
  }
  const float h = pcom(j).status(ipl).phu_plant;
  float fg = 0.0f;
  if (h <= 0.15f) {
    fg = 0.0f;
  } else if (h <= 0.30f) {
    fg = 6.67f * h - 1.0f;
  } else if (h <= 0.55f) {
    fg = 1.0f;
  } else if (h <= 0.75f) {
    fg = 3.75f - 5.0f * h;
  }
  const float f = std::max(0.0f, std::min({1.0f, fw, fn}) * fg) * unmet;
  const float k = plant_record(j, ipl).n_fix_coef;
  float fix = (1.0f - k) * unmet + k * std::min(6.0f, f);
  fix = std::min(fix, unmet);
  return std::min(basin_module::basin_parameters.n_fix_max, fix);
}

float plant_water_uptake_layers(int j, int ipl) {
  auto& pc = pcom(j);
  auto& st = pc.status(ipl);
  auto& ss = pc.stress(ipl);
  auto& sol = soil_module::soil(j);
  const auto& d = plant_record(j, ipl);
  const float ep = ep_plant(ipl);
  const float rd = pc.growth(ipl).root_dep;

  // Aeration stress from the water-filled pores above field capacity.
  ss.strsa = 1.0f;
  if (sol.sw > sol.sumfc && sol.sumul > sol.sumfc) {
    const float sat = (sol.sw - sol.sumfc) / (sol.sumul - sol.sumfc);
    const float a = (sat - d.aeration_thresh) * 100.0f / (1.0001f - d.aeration_thresh);
    if (a > 0.0f) ss.strsa = 1.0f - a / (a + std::exp(2.9014f - 0.03867f * a));
  }
  if (!st.uptake_layer.allocated() || st.uptake_layer.ubound() < sol.nly) st.uptake_layer.allocate(1, sol.nly, 0.0f);
  // A plant without transpiration demand takes no water today, so its layer uptake is 0 rather
  // than yesterday's: the pesticide uptake of the day is carried by these amounts. So is that of
  // every layer below the root zone.
  if (ep <= 1.0e-6f) {
    for (int ly = 1; ly <= sol.nly; ++ly) st.uptake_layer(ly) = 0.0f;
    ss.strsw = 1.0f;
    return 0.0f;
  }
  constexpr float norm = 0.9999546f;  // 1 - exp(-10)
  float t = 0.0f;
  float pp = 0.0f;
  // Salt stress: the least salt factor of the layers lying wholly within the root zone.
  const bool salt_stress = plant_salt_stress_on();
  float salt_factor = 1.0f;
  float passed = 0.0f;
  // The profile's water, summed in a local from +0 layer by layer and stored once: a layer is
  // added once the roots have taken from it, the layers below the root zone after the walk.
  float sw = 0.0f;
  // The layers' records and the plant's layer uptake are reached through plain pointers, their
  // bounds checked once.
  const int nly = sol.nly;
  soil_module::SOIL_PHYSICAL_PROPERTIES* phys = nullptr;
  float* taken = nullptr;
  if (nly >= 1) {
    (void)sol.phys(nly);
    (void)st.uptake_layer(nly);
    phys = &sol.phys(1);
    taken = &st.uptake_layer(1);
  }
  int ly = 1;
  for (; ly <= nly; ++ly) {
    auto& p = phys[ly - 1];
    const float pot = rd <= 0.01f
                          ? ep / norm
                          : ep * (1.0f - plat::memo_exp(water_uptake_exp_memo, -10.0f * std::min(p.z, rd) / rd)) / norm;
    st.epco = 0.9f;
    float w = ly <= 2 ? pot : pot - (1.0f - st.epco) * pp;
    // A layer keeps at least 1e-6 mm (or what it holds, when less): the roots take only the
    // water above that, so the uptake booked is the water the layer lost.
    const float kept = std::min(p.st, 1.0e-6f);
    w = std::min(w, p.st - kept);
    float a = t + w > ep ? ep - t : w;
    a = std::min(a, p.st);
    a = std::max(a, 0.0f);
    t = std::min(ep, t + w);
    if (salt_stress) {
      passed += p.thick;
      if (rd > passed) salt_factor = std::min(salt_factor, soil_layer_salt_stress(j, ly, st.pl_db));
    }
    a = soil_module::take_above_floor(p.st, a);
    taken[ly - 1] = a;
    sw += p.st;
    pp = pot;
    if (p.z >= rd) {
      ++ly;
      break;
    }
  }
  for (; ly <= nly; ++ly) {
    taken[ly - 1] = 0.0f;
    sw += phys[ly - 1].st;
  }
  sol.sw = sw;
  ss.strss = salt_stress ? salt_factor : 1.0f;
  ss.strsw = t / ep;
  return t;
}

float hru_plant_water_uptake(int j, float eplant_max, float solar) {
  auto& pc = pcom(j);
  auto& pm = pl_mass(j);
  // The community's sums run in locals, plant by plant from +0 as the shared records would, and
  // are stored once.
  float lai_sum = 0.0f;
  float cht_mx = 0.0f;
  for (int ipl = 1; ipl <= pc.npl; ++ipl) {
    lai_sum += pc.growth(ipl).lai;
    cht_mx = std::max(cht_mx, pc.growth(ipl).cht);
  }
  pc.lai_sum = lai_sum;
  pc.cht_mx = cht_mx;
  using organic_mineral_mass_module::om_add;
  using organic_mineral_mass_module::ORGANIC_MASS;
  ORGANIC_MASS tot{}, ab_gr{};
  for (int ipl = 1; ipl <= pc.npl; ++ipl) {
    tot = om_add(tot, pm.tot(ipl));
    ab_gr = om_add(ab_gr, pm.ab_gr(ipl));
  }
  pm.tot_com = tot;
  pm.ab_gr_com = ab_gr;
  // The sums of the parts feed the plant carbon status lines alone.
  if (run_needs_module::run_needs.plant_part_sums) {
    ORGANIC_MASS leaf{}, stem{}, root{}, seed{};
    for (int ipl = 1; ipl <= pc.npl; ++ipl) {
      leaf = om_add(leaf, pm.leaf(ipl));
      stem = om_add(stem, pm.stem(ipl));
      root = om_add(root, pm.root(ipl));
      seed = om_add(seed, pm.seed(ipl));
    }
    pm.leaf_com = leaf;
    pm.stem_com = stem;
    pm.root_com = root;
    pm.seed_com = seed;
  }
  for (int ipl = 1; ipl <= pc.npl; ++ipl) {
    const auto& st = pc.status(ipl);
    const float lai = pc.growth(ipl).lai;
    par_plant(ipl) = 0.0f;
    ep_plant(ipl) = 0.0f;
    if (plant_support::flag_is(st.gro, 'y') && plant_support::flag_is(st.dorm, 'n'))
      par_plant(ipl) = 0.5f * solar *
                       (1.0f - plat::memo_exp(light_exp_memo, -plant_record(j, ipl).light_extinction * (lai + 0.05f)));
    // Every growing plant transpires by its share of the leaf area, a dormant one too.
    if (plant_support::flag_is(st.gro, 'y') && pc.lai_sum > 1.0e-6f) ep_plant(ipl) = eplant_max * lai / pc.lai_sum;
  }
  float transpired = 0.0f;
  for (int ipl = 1; ipl <= pc.npl; ++ipl) {
    if (!plant_support::flag_is(pc.status(ipl).gro, 'y')) {
      // A plant that is not growing takes no water today.
      auto& taken = pc.status(ipl).uptake_layer;
      if (taken.allocated()) taken.fill(0.0f);
      continue;
    }
    transpired += plant_water_uptake_layers(j, ipl);
  }
  return transpired;
}

float root_share_above(float x) {
  const float e = std::min(20.0f, -11.7f * x);
  return (0.0982906f * (1.0f - std::exp(e)) + 0.022f * x) / 0.12029f;
}

void pl_root_fraction(int j, int ipl) {
  auto& sol = soil_module::soil(j);
  const float rd = pcom(j).growth(ipl).root_dep;
  for (int ly = 1; ly <= sol.nly; ++ly) sol.ly(ly).rtfr = 0.0f;
  if (sol.nly < 1) return;
  if (rd < 1.0e-6f) {
    sol.ly(1).rtfr = 1.0f;
    return;
  }
  float total = 0.0f;
  for (int ly = 1; ly <= sol.nly; ++ly) {
    const float top = ly > 1 ? sol.phys(ly - 1).z : 0.0f;
    const float t = sol.phys(ly).z - top;
    const float zb = std::min(sol.phys(ly).z, rd);
    const float zt = zb - t;
    float share = root_share_above(zb / rd) - root_share_above(zt / rd);
    if (total + share > 1.0f) share = 1.0f - total;
    sol.ly(ly).rtfr = share;
    total += share;
    if (sol.phys(ly).z >= rd) break;
  }
  if (total > 0.0f)
    for (int ly = 1; ly <= sol.nly; ++ly) sol.ly(ly).rtfr /= total;
}
