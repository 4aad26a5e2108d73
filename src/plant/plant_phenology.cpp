/*
 * Advances single plants of an HRU through their year: harvest index, split of mass into parts,
 * dormancy, leaf fall and a fresh start. Phenology and canopy values live in pcom(j), organic
 * matter in pl_mass(j), and what a plant sheds goes to rsd1(j). The partition rebuilds the parts
 * from the whole-plant total, the harvest index, root share and leaf area, so those must be
 * current before it runs. It also adds the shared bm_grow, which must hold the growth of that very
 * plant. Dormancy and senescence take their losses from part, above-ground pool and total alike,
 * which keeps the three in step.
 */
#include "plant/plant_phenology.h"

#include <algorithm>
#include <cmath>

#include "climate/climate_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/plant_db.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_growth.h"
#include "plant/plant_module.h"
#include "plant/plant_support.h"
#include "platform/value_memo.h"

namespace {
// The exponential of the harvest index's heat-unit term, by its argument (plants of one kind reach
// the same stages). The water term's, of the season's water use, seldom repeats and is formed.
plat::ValueMemo harvest_stage_exp_memo;
}  // namespace

using namespace plant_module;
using organic_mineral_mass_module::ORGANIC_MASS;
using organic_mineral_mass_module::om_add;
using organic_mineral_mass_module::om_mul;
using organic_mineral_mass_module::om_sub;
using organic_mineral_mass_module::pl_mass;
using organic_mineral_mass_module::rsd1;
using plant_support::plant_record;

void plant_harvest_index(int j, int ipl, float pet, float transpired) {
  auto& pc = pcom(j);
  auto& gr = pc.growth(ipl);
  const auto& st = pc.status(ipl);
  const float f = st.phu_plant;
  // Up to half of maturity the water sums do not grow and hi stays as it is. Clearing hi_day makes
  // the first day beyond 0.5 add its whole index instead of a difference from an earlier cycle.
  if (f <= 0.5f) {
    gr.hi_day = 0.0f;
    return;
  }
  const float hid = plant_record(j, ipl).harvest_index;
  gr.pet_sum += pet;
  gr.et_sum += transpired;
  // Heat-unit curve, as a share of harv_idx: about 0.10 just above f = 0.5 and 0.97 at f = 1.
  float h = st.harv_idx * 100.0f * f / (100.0f * f + plat::memo_exp(harvest_stage_exp_memo, 11.1f - 10.0f * f));
  // Water shortage can take away at most half of h. With transpiration at 50 percent of PET, w /
  // (w + exp(1.715)) is 0.90, so h keeps 0.95 of its value. The test also avoids a division by
  // zero when no PET has been summed yet, as at set-out.
  if (gr.pet_sum > 1.0e-6f) {
    const float w = 100.0f * gr.et_sum / gr.pet_sum;
    h = (h - 0.5f * h) * w / (w + std::exp(6.13f - 0.0883f * w)) + 0.5f * h;
    h = std::min(hid, h);
  }
  // hi moves by the change of the curve since the previous day, so a drop in h lowers it too; it
  // stays between 0 and the record's harvest index.
  gr.hi = std::max(0.0f, std::min(hid, h - gr.hi_day + gr.hi));
  gr.hi_day = h;
}

namespace {

// Splits the whole-plant nitrogen (or phosphorus) over seed, leaf, stem and root by mass: the
// seed takes its yield fraction, the rest follows mass. In line in the partition, which calls it
// twice a day for every growing plant.
[[gnu::always_inline]] inline void split_nutrient(bool perennial, float frac_yield, float tot, float seed_m, float leaf_m, float stem_m,
                    float root_m, float& seed, float& leaf, float& stem, float& root) {
  // A perennial whose seed would need more than the plant holds gives the seed nothing and shares
  // the whole total among leaf, stem and root. Without vegetative mass it returns before the
  // division and writes none of the outputs.
  if (perennial) {
    const float v = leaf_m + stem_m + root_m;
    if (v <= 1.0e-9f) return;
    float sn = frac_yield * seed_m;
    float rest = tot - sn;
    if (rest < 0.0f) {
      sn = 0.0f;
      rest = tot;
    }
    seed = sn;
    leaf = rest * leaf_m / v;
    stem = rest * stem_m / v;
    root = rest * root_m / v;
    return;
  }
  float sn = frac_yield * seed_m;
  float rest = tot - sn;
  // An annual short of nutrient favours its seed: with 10 in the plant and 12 wanted, the seed
  // gets 9 and the other parts share 1.
  if (rest < 0.0f) {
    sn = 0.9f * tot;
    rest = 0.1f * tot;
  }
  seed = sn;
  const float m = leaf_m + stem_m + root_m;
  if (m > 1.0e-6f) {
    leaf = rest * leaf_m / m;
    stem = rest * stem_m / m;
    root = rest * root_m / m;
  } else {
    // A plant without vegetative mass keeps the rest in its roots.
    leaf = 0.0f;
    stem = 0.0f;
    root = rest;
  }
}

}  // namespace

// Not repeatable within a day: each call adds bm_grow again. Nitrogen and phosphorus totals are
// only divided here, so uptake must already be in them.
void plant_mass_partition(int j, int ipl) {
  auto& pc = pcom(j);
  auto& pm = pl_mass(j);
  const auto& gr = pc.growth(ipl);
  const auto& st = pc.status(ipl);
  const auto& d = plant_record(j, ipl);
  auto& tot = pm.tot(ipl);
  auto& ab = pm.ab_gr(ipl);
  auto& leaf = pm.leaf(ipl);
  auto& stem = pm.stem(ipl);
  auto& seed = pm.seed(ipl);
  auto& root = pm.root(ipl);
  tot.mass += bm_grow.mass;
  tot.carbon += bm_grow.carbon;

  // Leaf share of the leaf and stem mass, 0.3 at full leaf area: an lai of 2 with lai_pot 4 gives
  // 0.15. A plant with no potential leaf area gets no leaf mass.
  const float w = st.lai_pot > 0.0f ? 0.3f * gr.lai / st.lai_pot : 0.0f;
  const float r = gr.root_frac;
  const int bits = plant_support::plant_bits(j, ipl);
  if (bits & plant_support::TUBER) {
    // Shares of the whole plant: tuber, leaf and stem make up the part that is not root.
    const float a = (1.0f - r) / (gr.hi + 1.0f);
    const float s = 1.0f - r - a;
    leaf.mass = w * a * tot.mass;
    stem.mass = (1.0f - w) * a * tot.mass;
    seed.mass = s * tot.mass;
  } else {
    // Example: of 1000 with r = 0.2, 800 is above ground; hi = 0.4 puts 320 in seed, and w = 0.15
    // splits the other 480 into 72 leaf and 408 stem.
    const float abm = (1.0f - r) * tot.mass;
    seed.mass = gr.hi * abm;
    leaf.mass = w * (1.0f - gr.hi) * abm;
    stem.mass = (1.0f - gr.hi) * (1.0f - w) * abm;
  }
  root.mass = r * tot.mass;
  // For a tuber plant this sum includes the tuber, since it is kept in the seed pool.
  ab.mass = leaf.mass + stem.mass + seed.mass;

  leaf.carbon = 0.41f * leaf.mass;
  stem.carbon = 0.46f * stem.mass;
  seed.carbon = 0.45f * seed.mass;
  root.carbon = 0.46f * root.mass;
  ab.carbon = leaf.carbon + stem.carbon + seed.carbon;
  tot.carbon = ab.carbon + root.carbon;

  const bool perennial = (bits & plant_support::PERENNIAL) != 0;
  split_nutrient(perennial, d.spare_19, tot.nitrogen, seed.mass, leaf.mass, stem.mass, root.mass, seed.nitrogen,
                 leaf.nitrogen, stem.nitrogen, root.nitrogen);
  split_nutrient(perennial, d.spare_20, tot.phosphorus, seed.mass, leaf.mass, stem.mass, root.mass, seed.phosphorus,
                 leaf.phosphorus, stem.phosphorus, root.phosphorus);
  ab.nitrogen = seed.nitrogen + leaf.nitrogen + stem.nitrogen;
  ab.phosphorus = seed.phosphorus + leaf.phosphorus + stem.phosphorus;
}

namespace {

// The leaves that fall from plant ipl when its leaf share r goes: their mass and carbon, and
// nitrogen and phosphorus at the plant's optimal fractions, never more than the leaves hold.
ORGANIC_MASS dropped_leaves(int j, int ipl, float r) {
  const auto& leaf = pl_mass(j).leaf(ipl);
  const auto& nf = pcom(j).nut_frac(ipl);
  ORGANIC_MASS y;
  y.mass = r * leaf.mass;
  y.carbon = r * leaf.carbon;
  // The inner maximum keeps the upper bound at or above 0, as clamp needs its bounds in order.
  y.nitrogen = std::clamp(nf.n * y.mass, 0.0f, std::max(0.0f, leaf.nitrogen));
  y.phosphorus = std::clamp(nf.p * y.mass, 0.0f, std::max(0.0f, leaf.phosphorus));
  return y;
}

// Moves organic matter x from a plant's above-ground part `part` to surface residue pool `to`.
void to_residue(int j, int ipl, ORGANIC_MASS& part, const ORGANIC_MASS& x, ORGANIC_MASS& to) {
  // x must not be the same object as part: part is reduced before x is added to the residue, which
  // would then receive the reduced value.
  auto& pm = pl_mass(j);
  pm.tot(ipl) = om_sub(pm.tot(ipl), x);
  pm.ab_gr(ipl) = om_sub(pm.ab_gr(ipl), x);
  part = om_sub(part, x);
  to = om_add(to, x);
}

}  // namespace

void plant_dormancy(int j, int ipl, float day_length) {
  auto& pc = pcom(j);
  auto& st = pc.status(ipl);
  const int ig = plant_support::hru_wgn(j);
  // Without a weather generator there are no day-length limits, and the plant's dormancy state
  // stays unchanged.
  if (ig == 0) return;
  const auto& wp = climate_module::wgn_pms(ig);
  const float day = day_length;
  const float dmin = wp.day_length_min;
  const float h = wp.dormancy_hours;

  // The plant's records are reached on the days it enters or leaves dormancy.
  if (plant_support::flag_is(st.dorm, 'n') && dmin > day - h) {
    const int bits = plant_support::plant_bits(j, ipl);
    if (bits & plant_support::PERENNIAL) {
      auto& gr = pc.growth(ipl);
      const auto& d = plant_record(j, ipl);
      auto& pm = pl_mass(j);
      auto& rsd = rsd1(j).tot(1);
      st.dorm = "y";
      // Some of the stems die off, the leaves fall to the dormancy minimum and all seed falls.
      const ORGANIC_MASS x = om_mul(d.biomass_dieoff, pm.stem(ipl));
      to_residue(j, ipl, pm.stem(ipl), x, rsd);
      const float l0 = gr.lai;
      gr.lai = d.lai_min_dormant;
      // Share of leaves lost, from the leaf area before the drop: 3 falling to 0.75 sheds 0.75 of
      // the leaf mass. A plant already below the minimum sheds none.
      const float r = l0 > 0.001f ? std::clamp((l0 - d.lai_min_dormant) / l0, 0.0f, 1.0f) : 0.0f;
      const ORGANIC_MASS y = dropped_leaves(j, ipl, r);
      to_residue(j, ipl, pm.leaf(ipl), y, rsd);
      // The copy is needed because to_residue changes the seed pool while it still reads the
      // amount to move.
      const ORGANIC_MASS s = pm.seed(ipl);
      to_residue(j, ipl, pm.seed(ipl), s, rsd);
      pm.seed(ipl) = {};
    } else if ((bits & plant_support::COLD_ANNUAL) && st.phu_plant < 0.75f) {
      st.dorm = "y";
      pc.stress(ipl).strsw = 1.0f;
    }
  } else if (plant_support::flag_is(st.dorm, 'y') && dmin <= day - h) {
    const int bits = plant_support::plant_bits(j, ipl);
    if (bits & plant_support::PERENNIAL) {
      st.dorm = "n";
      st.phu_plant = 0.0f;
      // Restarts the day count so that the 15-day leaf decline can run again in the new growth
      // cycle.
      pc.growth(ipl).decline_days = 0.0f;
    } else if (bits & plant_support::COLD_ANNUAL) {
      st.dorm = "n";
      st.phu_plant = 0.0f;
    }
  }
}

void plant_senescence(int j, int ipl) {
  auto& pc = pcom(j);
  auto& st = pc.status(ipl);
  auto& gr = pc.growth(ipl);
  const auto& d = plant_record(j, ipl);
  auto& pm = pl_mass(j);
  float r = 0.0f;
  const int bits = plant_support::plant_bits(j, ipl);
  if (bits & plant_support::ANNUAL) {
    // Both limits below 1 keep the divisor and the base of the power positive. With lai_peak 4,
    // phu_lai 0.7, phu_plant 0.85 and rate 1, the leaf area is 4 * 0.15 / 0.3 = 2. Annuals drop no
    // leaf mass to the residue here.
    if (st.phu_plant > d.lai_decline_hu && st.phu_plant < 1.0f && gr.phu_lai < 1.0f)
      gr.lai = gr.lai_peak * std::pow((1.0f - st.phu_plant) / (1.0f - gr.phu_lai), d.lai_decline_rate);
    return;
  }
  if (!(bits & plant_support::PERENNIAL)) return;
  if (bits & plant_support::TEMP_GRO) {
    if (st.phu_plant <= d.lai_decline_hu || gr.decline_days >= 15.0f) return;
    gr.decline_days += 1.0f;
    const float lmin = d.lai_min_dormant;
    // Straight line from the peak to the dormancy minimum over 15 days: from 3 to 0.75, day 5
    // gives 2.25 * 2/3 + 0.75 = 2.25.
    const float lnew = std::max(lmin, (gr.lai_peak - lmin) * (1.0f - gr.decline_days / 15.0f) + lmin);
    r = gr.lai > 0.05f ? std::clamp((gr.lai - lnew) / gr.lai, 0.0f, 1.0f) : 0.0f;
    gr.lai = lnew;
  } else if (bits & plant_support::MOISTURE_GRO) {
    const int ig = plant_support::hru_wgn(j);
    const float x = ig > 0 ? climate_module::wgn_pms(ig).p_pet_window : 1.0f;
    // Leaf life in months: longest in wet weather, shortening toward the shortest as it dries.
    const float t_long = d.leaf_turnover_min;
    const float t_short = d.leaf_turnover_max;
    float life = x < 0.5f ? std::exp(10.0f * x - 6.0f) * (t_long - t_short) + t_short : t_long;
    // The record's two limits are sorted first, because clamp requires the lower bound not to
    // exceed the upper.
    life = std::clamp(life, std::min(t_short, t_long), std::max(t_short, t_long));
    // Months become a daily rate at 30 days each: a life of 12 months gives 1/360 per day.
    st.leaf_turnover = life > 0.0f ? 1.0f / (30.0f * life) : 0.0f;
    gr.lai = std::max(0.0f, gr.lai - st.leaf_turnover);
    r = std::min(1.0f, st.leaf_turnover);
  } else {
    return;
  }
  const ORGANIC_MASS y = dropped_leaves(j, ipl, r);
  if (y.mass > 0.0f) {
    to_residue(j, ipl, pm.leaf(ipl), y, rsd1(j).tot(ipl));
    rsd1(j).tot(ipl).mass = std::max(0.0f, rsd1(j).tot(ipl).mass);
    // rsd_cflux is indexed under this same test, so it must cover the same HRUs as pl_cflux.
    if (nutrient_day_module::pl_cflux.in_bounds(j)) {
      nutrient_day_module::pl_cflux(j).drop_c += y.carbon;
      nutrient_day_module::rsd_cflux(j).plant_c += y.carbon;
    }
  }
}

void plant_year_end_biomass(int j, int ipl) {
  const auto& d = plant_record(j, ipl);
  auto& pm = pl_mass(j);
  const float m = pm.ab_gr(ipl).mass;
  // The factor 1000 brings the record's maximum to the units of the pools. With a maximum of 50, a
  // mass of 60000 and a die-off of 0.1, e is 1.1 * 10000 = 11000 and f about 0.18. When e reaches
  // the whole mass, nothing is cut.
  const float e = (1.0f + d.biomass_dieoff) * (m - 1000.0f * d.tree_biomass_max);
  if (!(e > 1.0e-6f && m > e)) return;
  // The share f of the plant above its maximum goes to its residue; the plant keeps 1 - f.
  const float f = std::min(1.0f, e / m);
  // Taken before the loop scales the total. The cut is a share of the whole plant, roots included.
  const ORGANIC_MASS cut = om_mul(f, pm.tot(ipl));
  for (auto* a : {&pm.tot, &pm.ab_gr, &pm.leaf, &pm.stem, &pm.seed, &pm.root}) (*a)(ipl) = om_mul(1.0f - f, (*a)(ipl));
  rsd1(j).tot(ipl) = om_add(rsd1(j).tot(ipl), cut);
}

void plant_set_growing(int j, int ipl) {
  auto& pc = pcom(j);
  auto& st = pc.status(ipl);
  auto& gr = pc.growth(ipl);
  auto& pm = pl_mass(j);
  st.gro = "y";
  st.dorm = "n";
  st.phu_plant = 0.0f;
  // Whatever the pools still hold is discarded, not sent to residue, so a caller that must keep
  // the mass has to move it first.
  for (auto* a : {&pm.tot, &pm.ab_gr, &pm.leaf, &pm.stem, &pm.seed, &pm.root}) (*a)(ipl) = {};
  gr.et_sum = gr.pet_sum = gr.lai_frac = gr.hi = gr.lai_peak = gr.phu_lai = 0.0f;
  pc.stress(ipl) = PLANT_STRESS{};
  auto& sol = soil_module::soil(j);
  // The soil's depth limit can only shrink here; a deeper-rooting plant does not raise it again.
  sol.zmx = std::min(sol.zmx, 1000.0f * plant_record(j, ipl).root_depth_max);
}

void pl_grow_init(int j, int ipl, int t) {
  if (!db_module::transplants.in_bounds(t)) return;
  const auto& tr = db_module::transplants(t);
  auto& pc = pcom(j);
  auto& st = pc.status(ipl);
  auto& gr = pc.growth(ipl);
  auto& pm = pl_mass(j);
  const int k = hru_module::hru(j).plant_cov;
  const auto& coms = db_module::plant_communities;
  // Must come first: the record, curves and class bits used below are all found through pl_db.
  if (coms.in_bounds(k) && coms(k).plants.in_bounds(ipl)) st.pl_db = coms(k).plants(ipl).db_index;
  const auto& d = plant_record(j, ipl);
  const auto& cv = plant_support::plant_curve(j, ipl);
  const float h = tr.hu_frac;
  st.phu_plant = h;
  // Example: phu_mat 1500, phu_mat_yrs 15000, h = 0.3 and age_frac 0.2 give 0.03 + 0.2 = 0.23.
  st.phu_yrs = st.phu_mat_yrs > 0.0f ? st.phu_mat * h / st.phu_mat_yrs + tr.age_frac : tr.age_frac;
  gr.lai_frac = plant_support::scurve(h, cv.lai_c1, cv.lai_c2);
  gr.lai_frac_yrs = plant_support::scurve(st.phu_yrs, cv.lai_c1, cv.lai_c2);
  pm.tot(ipl).mass = tr.biomass;
  // Truncated, with a floor of 1: an age of 0.25 of 10 years counts as 2.
  st.cur_yrs_mat = std::max(1, static_cast<int>(tr.age_frac * static_cast<float>(d.years_to_maturity)));
  auto& nf = pc.nut_frac(ipl);
  // The fraction falls from the emergence to the mature value as heat units build up: 0.06 and
  // 0.02 with the curve at 0.5 give 0.04.
  nf.n = (d.n_frac_emerge - d.n_frac_mature) * (1.0f - plant_support::scurve(h, cv.n_c1, cv.n_c2)) + d.n_frac_mature;
  nf.p = (d.p_frac_emerge - d.p_frac_mature) * (1.0f - plant_support::scurve(h, cv.p_c1, cv.p_c2)) + d.p_frac_mature;
  pm.tot(ipl).nitrogen = nf.n * tr.biomass;
  pm.tot(ipl).phosphorus = nf.p * tr.biomass;
  st.lai_pot = d.lai_max;
  if (tr.population >= 1.0e-6f) st.lai_pot *= plant_support::scurve(tr.population, cv.pop_c1, cv.pop_c2);
  // The partition adds bm_grow to the total, so growth left from another plant would otherwise
  // enter this one. The harvest index follows before the partition because the latter reads hi.
  bm_grow = {};
  plant_root_canopy(j, ipl);
  plant_harvest_index_at_set_out(j, ipl);
  plant_mass_partition(j, ipl);
}

bool plant_moisture_triggered(const PLANT_STATUS& st) {
  return db_module::plant_db.in_bounds(st.pl_db) && db_module::plant_db(st.pl_db).growth_trigger == "moisture_gro";
}

// Unlike plant_set_growing, this leaves the mass pools, growth sums and stress values as they are.
void plant_start_growth(PLANT_STATUS& st) {
  st.phu_plant = 0.0f;
  st.gro = "y";
  st.dorm = "n";
}

void plant_moisture_start(int j) {
  if (!pcom.in_bounds(j)) return;
  auto& pc = pcom(j);
  const int ig = plant_support::hru_wgn(j);
  if (ig == 0 || !(climate_module::wgn_pms(ig).p_pet_window > 0.5f)) return;
  for (int ipl = 1; ipl <= pc.npl; ++ipl) {
    auto& st = pc.status(ipl);
    if (!plant_support::flag_is(st.monsoon, 'y') || !plant_moisture_triggered(st)) continue;
    plant_start_growth(st);
    // Clearing the flag makes the start happen once; otherwise each later wet call would set the
    // heat units back to 0.
    st.monsoon = "n";
  }
}
