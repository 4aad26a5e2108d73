/*
 * Turns one HRU's day of weather into a curve number, surface runoff, a peak rate, rain erosivity
 * and, with subdaily steps, detached sediment. Results pass between the functions through the
 * per-HRU arrays and the day record, so order matters. The curve number has to be set before the
 * runoff, because the daily equation and the subdaily infiltration both read it. The detachment
 * reads the runoff steps that the subdaily infiltration stores, and the peak rate needs the day's
 * surq_out to be filled in beforehand.
 */
#include "hru/hru_runoff.h"

#include <algorithm>
#include <cmath>

#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "hru/surface_cover.h"
#include "input/basin_module.h"
#include "input/urban_septic_db.h"

using namespace hru_module;

namespace {

// Highest curve number of the day: a retention of 3 mm.
constexpr float cn_max = 25400.0f / 257.0f;

// Directly connected impervious fraction of the current HRU's urban record, 0 when not urban.
float dcimp_fraction(int j) {
  const int u = hru(j).urban_db;
  // An index without a record counts as not urban; the fraction 0 then leaves the callers' runoff
  // unchanged.
  if (u < 1 || !db_module::urban_db.in_bounds(u)) return 0.0f;
  return db_module::urban_db(u).dcimp_frac;
}

}  // namespace

void hru_cn_of_day(const HRU_DAY& day) {
  const int j = day.ihru;
  const auto& soil = soil_module::soil(j);
  const float s = soil.sw;
  // The clamp keeps the exponential finite and above zero however the shape numbers and soil water
  // combine.
  const float x = std::clamp(cn_shape(1, j) - cn_shape(2, j) * s, -20.0f, 20.0f);
  const float e = std::exp(x);
  float r = cn_retention(j);
  // Retention falls as the soil wets: the full cn_retention at s = 0, half of it where s equals e.
  // The guard avoids dividing by a vanishing sum.
  if (s + e > 0.001f) r = cn_retention(j) * (1.0f - s / (s + e));
  // Frozen soil lowers the retention; a single-layer profile reads its only layer.
  const int lt = std::min(2, soil.nly);
  if (lt >= 1 && soil.phys(lt).tmp <= 0.0f)
    r = cn_retention(j) * (1.0f - std::exp(-basin_module::basin_parameters.frozen_cn_coef * r));
  // The floor of 3 mm caps the result at 25400 / 257 = 98.8, which is cn_max, so the runoff
  // equation's clamp never lowers it.
  cn_day(j) = 25400.0f / (std::max(3.0f, r) + 254.0f);
}

void hru_cn_runoff(const HRU_DAY& day) {
  const int j = day.ihru;
  if (basin_module::basin_codes.subdaily_runoff != 0) {
    hru_ga_runoff_subdaily(day);
    return;
  }
  // Retention from the curve number held within 1 and the highest curve number, so that an
  // unset curve number gives no runoff rather than an infinite retention.
  const float cnb = std::clamp(cn_day(j), 1.0f, cn_max);
  const float s = 25400.0f / cnb - 254.0f;
  const float p = day.precip_net;
  float q = 0.0f;
  // Rain up to 0.2 s gives no runoff. Curve number 80 has s = 63.5 mm, so 50 mm of rain yields
  // 37.3 * 37.3 / 100.8 = 13.8 mm.
  if (p - 0.2f * s > 0.0f) q = (p - 0.2f * s) * (p - 0.2f * s) / (p + 0.8f * s);
  if (hru(j).urban_db >= 1) {
    // The directly connected impervious part runs off at curve number 98.
    const float f = dcimp_fraction(j);
    float qi = 0.0f;
    if (p > 1.0367371f) qi = (p - 1.0367371f) * (p - 1.0367371f) / (p + 4.1469483f);
    q = q * (1.0f - f) + qi * f;
  }
  surq_gen(j) = q;
}

void hru_ga_runoff_subdaily(const HRU_DAY& day) {
  const int j = day.ihru;
  const auto& st = time_module::sim_time;
  const int n = std::max(1, st.step);
  const float dt = st.dtm > 0.0f ? st.dtm : 1440.0f / static_cast<float>(n);
  const auto& soil = soil_module::soil(j);
  if (soil.nly < 1) return;
  const auto& l1 = soil.phys(1);
  const auto& w = day.w;

  float ke = 56.82f * std::pow(l1.k, 0.286f) / (1.0f + 0.051f * std::exp(0.062f * cn_day(j))) - 2.0f;
  // A high curve number can push the expression below zero; the floor keeps infiltration possible.
  if (ke <= 0.0f) ke = 0.001f;

  float dthet = 0.0f;
  float rate = 0.0f;
  // A wet start uses up the flag and the rate saved by the previous call; both are set again at
  // the end of this one.
  if (ga_wet_start(j) == 1) {
    dthet = 0.00095f * l1.por;
    ga_wet_start(j) = 0;
    rate = ga_last_rate(j);
    ga_last_rate(j) = 0.0f;
  } else {
    float s = soil.sw;
    // Soil at or above sumfc keeps a deficit of 0.001 * 0.95 = 0.00095 of the porosity, the same
    // as a wet start.
    if (s >= soil.sumfc) s = 0.999f * soil.sumfc;
    dthet = soil.sumfc > 0.0f ? (1.0f - s / soil.sumfc) * 0.95f * l1.por : 0.0f;
    // High enough that the first step normally takes in all its rain.
    rate = 2000.0f;
  }
  const float psidt = dthet * wfsh(j);
  const float x = ke * dt / 60.0f;
  const bool urban = hru(j).urban_db >= 1;
  const float f = dcimp_fraction(j);

  float cumr = 0.0f, cuminf = 0.0f, excum = 0.0f;
  for (int k = 1; k <= n; ++k) {
    const float p = w.precip_steps.in_bounds(k) ? w.precip_steps(k) : 0.0f;
    cumr += p;
    const float rint = 60.0f * p / dt;
    float exinc = 0.0f;
    if (rate >= rint) {
      cuminf += p;
      // A negative excess left by an earlier step would inflate the next step's difference.
      excum = std::max(0.0f, excum);
    } else {
      // Cumulative infiltration at the end of the step by fixed-point iteration; without a
      // positive suction term the soil takes in exactly its conductivity's share.
      const float c = cuminf;
      float fnew = c + x;
      if (psidt > 0.0f && c + psidt > 0.0f) {
        // Solves F = c + x + psidt * ln((F + psidt) / (c + psidt)), stopping once two passes agree
        // within 0.001 mm or after 100 passes.
        float fi = x;
        for (int it = 0; it < 100; ++it) {
          const float arg = (fi + psidt) / (c + psidt);
          fnew = arg > 0.0f ? c + x + psidt * std::log(arg) : c + x;
          if (std::fabs(fnew - fi) <= 0.001f) break;
          fi = fnew;
        }
      }
      const float prev = excum;
      cuminf = fnew;
      excum = cumr - fnew;
      exinc = k == 1 ? std::max(0.0f, excum) : std::max(0.0f, excum - prev);
    }
    surq_gen_step(j, k) = exinc;
    float total = exinc;
    if (urban) {
      // urban_abst is the depth the impervious surface can still hold: rain uses it up, and drier
      // steps restore it by an equal share of the day's pet, up to the maximum.
      if (rint > 0.017f) {
        urban_abst(j) = std::max(0.0f, urban_abst(j) - p);
      } else {
        urban_abst(j) = std::min(basin_module::basin_parameters.urban_abst_max,
                                 urban_abst(j) + day.pet / static_cast<float>(n));
      }
      surq_gen_step(j, k) *= 1.0f - f;
      surq_steps(k) = std::max(0.0f, (p - urban_abst(j)) * f);
      total = surq_gen_step(j, k) + surq_steps(k);
    }
    surq_step(j, k) = total;
    // Adds to what surq_gen holds, so it must be 0 on entry to end as the day's sum.
    surq_gen(j) += total;
    // The capacity for the next step; the last step skips this, so the rate it started with is
    // what gets saved. The small term avoids dividing by zero before anything has infiltrated.
    if (k < n) rate = ke * (1.0f + psidt / (cuminf + 1e-6f));
  }
  ga_wet_start(j) = 1;
  ga_last_rate(j) = rate;
}

void hru_peak_rate(HRU_DAY& day) {
  const int j = day.ihru;
  // A time of concentration of 0 would give an infinite rate; it is taken as no peak.
  if (tconc(j) <= 0.0f) {
    day.peak_r = 0.0f;
    return;
  }
  day.peak_r = basin_module::basin_parameters.prf / 6578.6f * hru(j).area_ha * day.surq_out / tconc(j) /
              35.3f;
}

void hru_rain_erosivity(HRU_DAY& day) {
  const float p = day.w.precip;
  const float r = day.w.halfhr_frac;
  // Returns with ei_day untouched; a fraction of 1 would make the logarithm infinite.
  if (p <= 1e-4f || r >= 1.0f || r <= 0.0f) return;
  const float a = -2.0f * std::log(1.0f - r) * p;
  // With 20 mm of rain and a fraction of 0.5, a = 27.7 and the result is about 8.43.
  const float ei = p * (12.1f + 8.9f * (std::log10(a) - 0.4343f)) * (2.0f * p * r) / 1000.0f;
  day.ei_day = ei < 1e-4f ? 0.0f : ei;
}

float texture_detach_coef(float clay, float silt) {
  const float c = clay, s = silt, d = 100.0f - clay - silt;
  if (c >= 40.0f && d >= 20.0f && d <= 45.0f) return 2.0f;
  if (c >= 27.0f && d >= 20.0f && d <= 45.0f) return 1.7f;
  if (s <= 40.0f && d <= 20.0f) return 2.0f;
  if (s > 40.0f && c >= 40.0f) return 1.6f;
  if (c >= 35.0f && d >= 45.0f) return 1.9f;
  if (c >= 27.0f && d < 20.0f) return 1.6f;
  if (c <= 10.0f && s >= 80.0f) return 1.2f;
  if (s >= 50.0f) return 1.5f;
  if (c >= 7.0f && d <= 52.0f && s >= 28.0f) return 2.0f;
  if (c >= 20.0f) return 2.1f;
  if (c >= d - 70.0f) return 2.6f;
  if (c >= 2.0f * d - 170.0f) return 3.0f;
  return 1.9f;
}

void hru_detach_subdaily(const HRU_DAY& day) {
  const int j = day.ihru;
  const auto& st = time_module::sim_time;
  const int n = st.step;
  if (basin_module::basin_codes.subdaily_runoff <= 0 || n < 1) return;
  const auto& sol = soil_module::soil(j);
  if (sol.nly < 1) return;
  const auto& bp = basin_module::basin_parameters;
  const auto& h = hru(j);
  const float texture = texture_detach_coef(sol.phys(1).clay, sol.phys(1).silt);
  const CANOPY_COVER cover = hru_canopy_cover_no_residue_cover(j);
  const float cv = std::min(1.0f, cover.lai_sum);
  // A logarithm: without cover mass it cancels out, leaving exp(-0.2231) = 0.8.
  const float lm = cover.ln_cmin;
  // Cover factor: 0.8 on bare soil, falling toward the community's minimum under cover.
  const float cfac =
      std::exp(lm + (-0.2231f - lm) * std::exp(-0.00115f * (cover.plant_mass + cover.residue_mass)));
  const float fd = 11.02f * sol.ly(1).usle_k * bp.rill_erod_mult * bp.rill_erod_adj * cfac;
  const float dt = st.dtm > 0.0f ? st.dtm : 1440.0f / static_cast<float>(n);
  // The two forms agree, since 16.667 * 1440 minutes is about 24000.
  const float g = n > 1 ? 16.667f * h.km * dt : 24000.0f * h.km;
  float pervious = 1.0f;
  if (h.urban_db >= 1 && db_module::urban_db.in_bounds(h.urban_db)) pervious = 1.0f - db_module::urban_db(h.urban_db).imp_frac;
  // Steps beyond the second dimension of sed_step are not computed.
  const int ns = std::min(n, sed_step.ubound(2));
  const auto& steps = day.w.precip_steps;
  for (int k = 1; k <= ns; ++k) {
    const float p = steps.in_bounds(k) ? steps(k) : 0.0f;
    const float z = surq_gen_step(j, k);
    const float intensity = 60.0f * p / dt;  // mm/h
    float splash = 0.0f;
    // Deep water shields the soil from drops: at 25 mm/h, splash stops once the step's runoff
    // reaches about 1.01 mm.
    if (intensity > 0.0f && z > 0.001f && z < 0.564f * std::pow(intensity, 0.182f)) {
      const float ke_direct = std::max(0.0f, 8.95f + 8.44f * std::log10(intensity));
      // Drip from a canopy lower than about 0.28 has no energy left after the floor.
      const float ke_leaf = std::max(0.0f, 15.8f * std::sqrt(0.5f * cover.cht) - 5.87f);
      const float q = p / (60.0f * dt);  // mm/s
      const float q_leaf = cv * q;
      const float q_direct = q - q_leaf;
      splash = (ke_leaf * q_leaf + ke_direct * q_direct) * std::exp(-bp.splash_depth_coef * z / 1000.0f) * 0.001f *
               h.km * texture * pervious;
    }
    // Overland-flow shear detachment; a zero factor or depth detaches nothing.
    float flow = 0.0f;
    const float shear = 9807.0f * h.slope * z / 1000.0f;
    if (fd > 0.0f && shear > 0.0f) flow = fd * std::pow(shear, bp.rill_shear_exp) * g * pervious;
    const float total = splash + flow;
    sed_step(j, k) = total < 1.0e-10f ? 0.0f : total;
  }
}
