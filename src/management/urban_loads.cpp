/*
 * Replaces the impervious share of an urban HRU's daily losses, in place, in the arrays that
 * already hold the soil's sediment and nutrient losses, so those must be computed first. The land
 * use picks storm regressions or a build-up and wash-off balance. The balance's only memory
 * between days is urban_dry_days, an equivalent number of build-up days. Wash-off and sweeping
 * both turn it into dirt, reduce the dirt and turn the rest back into days, so urban_dirt and
 * urban_build_days must stay inverses.
 */
#include "management/urban_loads.h"

#include <algorithm>
#include <cmath>

#include "climate/climate_module.h"
#include "hru/hru_module.h"
#include "input/urban_septic_db.h"
#include "management/urban_module.h"
#include "objects/objects_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"

namespace {

// One storm load equation: a and cf scale it, while b1, b2 and b3 are the powers of rain,
// impervious area and impervious percentage.
struct Regression {
  float a, b1, b2, b3, cf;
};

// By equation (suspended solids, total N, total P) and region 1 to 3.
constexpr Regression regression[3][3] = {
    {{1778.0f, 0.867f, 0.728f, 0.157f, 2.367f}, {812.0f, 1.236f, 0.436f, 0.202f, 1.938f},
     {97.7f, 1.002f, 1.009f, 0.837f, 2.818f}},
    {{20.2f, 0.825f, 1.07f, 0.479f, 1.258f}, {4.04f, 0.936f, 0.937f, 0.692f, 1.373f},
     {1.66f, 0.703f, 0.465f, 0.521f, 1.845f}},
    {{1.725f, 0.884f, 0.826f, 0.467f, 2.13f}, {0.697f, 1.008f, 0.628f, 0.469f, 1.79f},
     {1.618f, 0.954f, 0.789f, 0.289f, 2.247f}},
};

// Region of the weather generator of HRU j's station (1 when none is found).
int region_of(int j) {
  // Follows HRU, object, weather station and generator in turn. A broken link falls back to region
  // 1, but a stored region outside 1 to 3 is passed on and makes the regression return 0.
  const auto& ob = objects_module::spatial_object;
  const int iob = hru_module::hru(j).obj_no;
  if (!ob.in_bounds(iob)) return 1;
  const int iw = ob(iob).wst;
  if (!climate_module::wst.in_bounds(iw)) return 1;
  const int ig = climate_module::wst(iw).gage_ix.wgn;
  return climate_module::wgn.in_bounds(ig) ? climate_module::wgn(ig).urban_region : 1;
}

// The impervious share f of a day's loss by the urban load; the pervious share keeps its own.
void blend(float& loss, float urban, float f) { loss = loss * (1.0f - f) + urban * f; }

// The impervious share f of an urban HRU sends the street dirt's loads instead of the soil's:
// the soil keeps that share of the nitrogen and phosphorus its runoff and sediment took (kg/ha)
// back in its surface layer, and the dirt's nitrogen and phosphorus are booked as brought in
// from outside.
struct SoilLosses {
  // The callers fill this by position, so the field order must match their brace lists.
  float orgn, no3, orgp, solp;
};
// Needs the soil losses before blend changes them. With f = 0.4 and 5 kg/ha of nitrate, 2 go back
// to the soil here and blend later keeps the other 3.
void keep_impervious_share(int j, const SoilLosses& soil, float f, float urban_n, float urban_p) {
  namespace om = organic_mineral_mass_module;
  const auto& s1 = om::soil1;
  if (!s1.in_bounds(j) || !s1(j).mn.in_bounds(1) || !s1(j).mp.in_bounds(1) || !s1(j).hsta.in_bounds(1)) return;
  om::surface_layer_add(j, {f * soil.no3, 0.0f, f * soil.solp, f * soil.orgn, f * soil.orgp},
                        &om::SOIL_PROFILE_MASS1::hsta);
  nutrient_day_module::nb_book(j, &nutrient_day_module::NUTRIENT_BALANCE_DAY::urban_n, f * urban_n);
  nutrient_day_module::nb_book(j, &nutrient_day_module::NUTRIENT_BALANCE_DAY::urban_p, f * urban_p);
}

}  // namespace

float urban_dirt(float twash, float dirt_max, float dirt_half) {
  // The second test also keeps the divisor positive.
  if (dirt_max <= 0.0f || twash + dirt_half <= 0.0f) return 0.0f;
  return twash * dirt_max / (twash + dirt_half);
}

float urban_build_days(float d, float dirt_max, float dirt_half) {
  if (dirt_max <= 0.0f || d <= 0.0f) return 0.0f;
  // Dirt at the maximum would need endless days and divide by zero, so it is held just below.
  // Otherwise, with a maximum of 200 and a half time of 5, dirt 150 gives 5 * 150 / 50 = 15 days.
  if (d >= dirt_max) d = dirt_max * (1.0f - 1.0e-6f);
  return dirt_half * d / (dirt_max - d);
}

float urban_regression_load(int j, int ieq, float precip) {
  using namespace hru_module;
  if (!hru.in_bounds(j) || ieq < 2 || ieq > 4) return 0.0f;
  const int iu = hru(j).urban_db;
  if (!db_module::urban_db.in_bounds(iu)) return 0.0f;
  const int r = region_of(j);
  if (r < 1 || r > 3) return 0.0f;
  const Regression& c = regression[ieq - 2][r - 1];
  const float imp = db_module::urban_db(iu).imp_frac;
  const float p = std::max(0.0f, precip);
  // The equation works in inches, square miles and pounds, hence 25.4, 2.589 and 2.205. Without
  // impervious area the second power is 0, and so is the load.
  return c.a * c.cf * std::pow(p / 25.4f, c.b1) * std::pow(hru(j).km * imp / 2.589f, c.b2) *
         std::pow(100.0f * imp + 1.0f, c.b3) / 2.205f;
}

void urban_buildup_washoff(const hru_module::HRU_DAY& day) {
  const int j = day.ihru;
  using namespace hru_module;
  if (!hru.in_bounds(j)) return;
  const int iu = hru(j).urban_db;
  if (iu <= 0 || !db_module::urban_db.in_bounds(iu) || !urban_dry_days.in_bounds(j)) return;
  const auto& u = db_module::urban_db(iu);
  const float f = u.imp_frac;
  const float g = 1.0f - f;
  const float surfq = surq_gen(j);

  if (hru(j).urban_ro == "qern_reg") {
    if (day.w.precip <= 0.1f || surfq <= 0.1f) return;
    const float ss = urban_regression_load(j, 2, day.w.precip);
    const float tn = urban_regression_load(j, 3, day.w.precip);
    const float tp = urban_regression_load(j, 4, day.w.precip);
    const float ha = hru(j).km * 100.0f;
    if (ha <= 0.0f) return;
    // Must come before the blends, which overwrite the soil losses read here.
    keep_impervious_share(j, {sedorgn(j), surqno3(j), sedorgp(j), surqsolp(j)}, f, tn / ha, tp / ha);
    // All street sediment counts as silt. The other classes only shrink to the pervious share, so
    // the classes still add up to the yield.
    blend(sedyld(j), 0.001f * ss, f);
    blend(sed_sil(j), 0.001f * ss, f);
    for (auto* c : {&sed_san(j), &sed_cla(j), &sed_sag(j), &sed_lag(j)}) *c *= g;
    blend(sedorgn(j), 0.7f * tn / ha, f);
    blend(surqno3(j), 0.3f * tn / ha, f);
    blend(sedorgp(j), 0.75f * tp / ha, f);
    blend(surqsolp(j), 0.25f * tp / ha, f);
    return;
  }
  if (!(hru(j).urban_ro == "buildup_washoff")) return;

  float& twash = urban_dry_days(j);
  // A day with too little runoff only lengthens the build-up.
  if (surfq <= 0.1f) {
    twash += 1.0f;
    return;
  }
  const float d0 = urban_dirt(twash, u.dirt_max, u.dirt_half);
  // Wash-off duration from the half-hour rain share and the time of concentration, h.
  const float hhr = std::clamp(day.w.halfhr_frac, 0.001f, 0.99f);
  const float tc = tconc.in_bounds(j) ? tconc(j) : 0.0f;
  // The clamp on hhr keeps the logarithm finite and below zero. A share of 0.5 gives 4.605 / 1.386
  // = 3.3 h, plus the time of concentration.
  const float dur = std::min(24.0f, 4.605f / (-2.0f * std::log(1.0f - hhr)) + tc);
  const float km = hru(j).km;
  const float k = km > 0.0f ? day.peak_r * 3.6f / km * u.washoff_co * dur : 0.0f;
  float d1 = d0 * std::exp(-std::min(24.0f, k));
  if (d1 < 1.0e-6f) d1 = 0.0f;
  // Stores the days that match the dirt left, so the next build-up continues from there.
  twash = urban_build_days(d1, u.dirt_max, u.dirt_half);
  const float washed = std::max(0.0f, (d0 - d1) * u.curb_den);  // kg/ha
  const float sed = hru(j).area_ha * 0.001f * washed;            // t
  blend(sedyld(j), sed, f);
  blend(sed_sil(j), sed, f);
  for (auto* c : {&sed_san(j), &sed_cla(j), &sed_sag(j), &sed_lag(j)}) *c *= g;
  const float no3 = u.no3_conc * washed / 1.0e6f;
  const float tp = u.tp_conc * washed / 1.0e6f;
  keep_impervious_share(j, {sedorgn(j), surqno3(j), sedorgp(j), surqsolp(j)}, f, u.tn_conc * washed / 1.0e6f, tp);
  blend(surqno3(j), no3, f);
  // Organic N is what nitrate leaves of the total, so the two add up to the nitrogen booked above.
  blend(sedorgn(j), u.tn_conc * washed / 1.0e6f - no3, f);
  blend(sedorgp(j), 0.75f * tp, f);
  blend(surqsolp(j), 0.25f * tp, f);
}

void urban_sweep_dirt(int j) {
  using namespace hru_module;
  if (!hru.in_bounds(j) || !urban_dry_days.in_bounds(j)) return;
  const int iu = hru(j).urban_db;
  if (iu <= 0 || !db_module::urban_db.in_bounds(iu)) return;
  const auto& u = db_module::urban_db(iu);
  // With a maximum of 200, a half time of 5 and 15 days, the dirt is 150. Factors of 1 and 0.4
  // leave 90, which is stored as 5 * 90 / 110 = 4.1 days.
  float d = urban_dirt(urban_dry_days(j), u.dirt_max, u.dirt_half) *
            (1.0f - urban_module::sweep_eff * urban_module::sweep_frac);
  if (d < 1.0e-6f) d = 0.0f;
  urban_dry_days(j) = urban_build_days(d, u.dirt_max, u.dirt_half);
}
