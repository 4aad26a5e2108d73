#include "plant/soil_n_p_cycles.h"

#include <algorithm>
#include <cmath>

#include "hru/hru_module.h"
#include "hru/soil_nutrient_exchange.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "input/chem_db.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "platform/value_memo.h"

namespace {
// The exponential of nitrification's depth factor, by its argument: the same in every HRU of a
// soil. The rates' exponentials, of a layer's temperature and water, and that of the labile P
// carried by percolation and tile flow are formed each time: their arguments seldom repeat.
plat::ValueMemo nitr_depth_exp_memo;
}  // namespace

namespace {

bool active_septic(int j) {
  const int isep = hru_module::sep_type.in_bounds(j) ? hru_module::sep_type(j) : 0;
  return isep > 0 && db_module::sep.in_bounds(isep) && db_module::sep(isep).opt == 1;
}

int septic_layer(int j) { return hru_module::sep_layer.in_bounds(j) ? hru_module::sep_layer(j) : 0; }

}  // namespace

void soil_nitrification_volatilization(int j) {
  const auto& sol = soil_module::soil(j);
  auto& s = organic_mineral_mass_module::soil1(j);
  const int nly = std::min(sol.nly, s.nly);
  const bool septic = active_septic(j);
  const int sl = septic_layer(j);
  if (nly < 1) return;
  // Every layer's physical record and mineral nitrogen are read; their bounds are checked once
  // and the layers reached through plain pointers, which the day's booking call leaves in place.
  const soil_module::SOIL_PHYSICAL_PROPERTIES* phys = &sol.phys(1);
  (void)sol.phys(nly);
  organic_mineral_mass_module::MINERAL_NITROGEN* mns = &s.mn(1);
  (void)s.mn(nly);
  for (int k = 1; k <= nly; ++k) {
    const auto& p = phys[k - 1];
    auto& mn = mns[k - 1];
    const float tf = (p.tmp - 5.0f) * 0.41f / 10.0f;
    if (!(mn.nh4 > 0.0f && tf >= 0.001f)) continue;
    // The layer an active septic system feeds keeps its ammonium.
    if (septic && k == sl) continue;
    const float wfn = p.st + p.wpmm >= 0.25f * p.fc + p.wpmm ? 1.0f : (p.fc > 0.0f ? p.st / (0.25f * p.fc) : 0.0f);
    const float zm = ((k > 1 ? phys[k - 2].z : 0.0f) + p.z) / 2.0f;
    const float dpf = 1.0f - zm / (zm + plat::memo_exp(nitr_depth_exp_memo, 4.706f - 0.0305f * zm));
    const float akv = tf * 0.15f * dpf;
    const float rnv = (1.0f - std::exp(-(wfn * tf + akv))) * mn.nh4;
    const float fn = 1.0f - std::exp(-wfn * tf);
    const float fv = 1.0f - std::exp(-akv);
    if (fn + fv <= 1.0e-6f) continue;
    const float rvol = fv * rnv / (fn + fv);
    const float rnit = std::max(0.0f, rnv - rvol);
    mn.no3 += rnit;
    mn.nh4 = std::max(1.0e-6f, mn.nh4 - rnit);
    const float nh4 = mn.nh4;
    mn.nh4 = std::max(1.0e-6f, mn.nh4 - rvol);
    nutrient_day_module::nb_book(j, &nutrient_day_module::NUTRIENT_BALANCE_DAY::volat_n, nh4 - mn.nh4);
  }
}

void soil_mineral_p_flux(int j) {
  auto& s = organic_mineral_mass_module::soil1(j);
  float lab_min_p = 0.0f;
  float act_sta_p = 0.0f;
  soil_mineral_p_exchange(basin_module::basin_parameters.psp, s.mp, lab_min_p, act_sta_p);
  if (nutrient_day_module::hnb_day.in_bounds(j)) {
    auto& nb = nutrient_day_module::hnb_day(j);
    nb.lab_min_p = lab_min_p;
    nb.act_sta_p = act_sta_p;
  }
}

void hru_solp_move(int j, float qtile, float runon_solp) {
  const auto& sol = soil_module::soil(j);
  auto& s = organic_mineral_mass_module::soil1(j);
  const auto& bsn = basin_module::basin_parameters;
  auto& ls = nutrient_day_module::hls_day(j);
  const int nly = std::min(sol.nly, s.nly);
  ls.surqsolp = 0.0f;
  ls.lchlabp = 0.0f;
  ls.tilelabp = 0.0f;
  hru_module::surqsolp(j) = 0.0f;
  // What leaves the profile bottom today; nothing when the bottom layer passes nothing on.
  nutrient_day_module::solp_recharge(j) = 0.0f;
  if (nly < 1) return;

  // Surface runoff carries the solution P of layer 1 and of the water that reached it. A wetland's
  // pond covers the soil: the runoff of such an HRU is the pond's release, whose soluble P the
  // wetland step books from the pond water, so it takes none from the soil.
  const auto& p1 = sol.phys(1);
  const bool ponded = hru_module::hru(j).db.surf_stor > 0;
  const float q = !ponded && hru_module::surq_gen.in_bounds(j) ? hru_module::surq_gen(j) : 0.0f;
  const float p_top = s.mp(1).lab + runon_solp;
  const float surqsolp = std::clamp(q * p_top / (bsn.phoskd * p1.bd * p1.z + 1.0f), 0.0f, std::max(0.0f, p_top));
  s.mp(1).lab = p_top - surqsolp;
  hru_module::surqsolp(j) = surqsolp;
  ls.surqsolp = surqsolp;

  // Leaching layer by layer and the tile flow of the drain layer; the septic layer keeps its P.
  const int sl = septic_layer(j);
  const int drain = hru_module::hru(j).drain_layer;
  // The layers are reached through plain pointers, their bounds checked once: the loop reads
  // every layer's mineral P (the bottom one at least as the receiver of the layer above) and the
  // physical record of every layer but the septic one.
  const soil_module::SOIL_PHYSICAL_PROPERTIES* phys = &sol.phys(1);
  organic_mineral_mass_module::MINERAL_PHOSPHORUS* mps = &s.mp(1);
  (void)s.mp(nly);
  // So are the layer records, whose percolation the same layers read.
  const soil_module::SOILAYER* lys = &sol.ly(1);
  if (const int last = sl == nly ? nly - 1 : nly; last >= 1) {
    (void)sol.phys(last);
    (void)sol.ly(last);
  }
  // The product 0.1 x pperco, formed first in every layer's sorption term, is formed once.
  const float pperco_tenth = 0.1f * bsn.pperco;
  // Layer k passes what percolates on to the layer below it, the bottom layer out of the profile.
  const auto leach = [&](int k, bool bottom) __attribute__((always_inline)) {
    if (k == sl) return;
    const auto& p = phys[k - 1];
    auto& lab = mps[k - 1].lab;
    const float den = 0.01f * p.st + pperco_tenth * p.bd;
    const float vap = labile_p_carried(lab, lys[k - 1].prk, den);
    lab -= vap;
    if (!bottom) {
      mps[k].lab += vap;
    } else {
      ls.lchlabp = vap;
      nutrient_day_module::solp_recharge(j) = vap;
    }
    if (k == drain) {
      const float tilep = labile_p_carried(lab, qtile, den);
      lab -= tilep;
      ls.tilelabp = tilep;
    }
  };
  for (int k = 1; k < nly; ++k) leach(k, false);
  leach(nly, true);
}
