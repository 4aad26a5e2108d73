#include "hru/surface_runoff.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "constituents/constituent_mass_module.h"
#include "constituents/salt_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/hru_runoff.h"
#include "hru/surface_cover.h"
#include "input/basin_module.h"
#include "platform/four_lanes.h"
#include "platform/value_memo.h"

using namespace hru_module;

namespace {
// The canopy height's exponential of the cover factor by its argument: the HRUs of one plant and
// station grow to the same heights, and a community without plants stands at 0.
plat::ValueMemo canopy_height_exp_memo;
}  // namespace

void surface_runoff_seq(HRU_DAY& day) {
  const int j = day.ihru;
  hru_cn_of_day(day);
  if (day.precip_net > 0.1f) {
    hru_cn_runoff(day);
    if (surq_gen(j) > 0.0f && basin_module::basin_codes.crack_flow == 1) crack_abstract(day);
  }
  // Irrigation water that runs off joins the day's runoff once.
  surq_gen(j) += irrig(j).runoff;
  irrig(j).runoff = 0.0f;
  day.surq_out = surq_gen(j);
  if (day.surq_out > 1.0e-6f) hru_peak_rate(day);
  if (day.surq_out > 1.0e-6f && day.peak_r > 1.0e-6f) {
    hru_rain_erosivity(day);
    hru_detach_subdaily(day);
  }
  cover_factor(day);
  if (surq_gen(j) > 1.0e-6f && day.peak_r > 1.0e-6f) musle_sediment(day);
  day.surq_out = std::max(0.0f, day.surq_out);
}

void crack_abstract(const HRU_DAY& day) {
  const int j = day.ihru;
  float v = day.crack_volume;
  surq_gen(j) = v >= surq_gen(j) ? 0.0f : surq_gen(j) - v;
  if (time_module::sim_time.step > 1) {
    for (int k = 1; k <= surq_gen_step.ubound(2) && v > 0.0f; ++k) {
      const float take = std::min(v, surq_gen_step(j, k));
      surq_gen_step(j, k) -= take;
      v -= take;
    }
  }
}

COVER_TERMS cover_terms(const CANOPY_COVER& cover) {
  COVER_TERMS t;
  // Residue cover in percent and its factor; a community without plants has no residue cover.
  if (cover.npl > 0) t.rsd_pctcov = std::clamp((1.0f - std::exp(-cover.rsd_cover)) * 100.0f, 0.0f, 100.0f);
  t.rsd_cfac = std::exp(-cover.cover_coef * t.rsd_pctcov);
  // Canopy cover by leaf area (full at 3) and height.
  t.can_lai3 = std::min(1.0f, cover.lai_sum / 3.0f);
  t.can_hgt = cover.cht_mx;
  t.can_cfac = std::clamp(1.0f - plat::memo_exp(canopy_height_exp_memo, -0.328f * t.can_hgt) * t.can_lai3, 0.0f, 1.0f);
  t.c_factor = std::max(1.0e-10f, t.rsd_cfac * t.can_cfac);
  return t;
}

float musle_yield(float surq, float peak, float area_ha, float mult, float sno_mm) {
  float sed = std::max(0.0f, std::pow(10.0f * surq * peak * area_ha, 0.56f) * mult);
  // Snow shields the soil: fully above 100 mm of snow water.
  if (sno_mm > 0.0f) {
    sed = sno_mm > 100.0f ? 0.0f : sed / std::exp(3.0f * sno_mm / 25.4f);
  } else if (sed < 1.0e-6f) {
    sed = 0.0f;
  }
  return sed;
}

float usle_soil_loss(float ei, float mult) {
  // The soil loss of the losses record is the universal soil loss equation, 1.292 EI K LS C P
  // CFRG (t/ha), which the sequence itself does not form: the factors of the sediment yield,
  // whose multiplier carries 11.8 in place of 1.292 EI, driven by the rain's erosion index.
  return std::max(0.0f, 1.292f * ei * mult / 11.8f);
}

void cover_factor(const HRU_DAY& day) {
  const int j = day.ihru;
  const CANOPY_COVER cover = hru_canopy_cover(j);
  const COVER_TERMS t = cover_terms(cover);
  c_factor(j) = t.c_factor;
  auto& e = erosion_stat;
  e(10, j) = t.c_factor;
  e(11, j) = cover.residue_mass;
  e(12, j) = t.rsd_pctcov;
  e(13, j) = t.rsd_cfac;
  e(14, j) = t.can_lai3;
  e(15, j) = t.can_hgt;
  e(16, j) = t.can_cfac;
}

void musle_sediment(HRU_DAY& day) {
  const int j = day.ihru;
  const auto& h = hru(j);
  day.erosion_mult = c_factor(j) * h.usle_mult;
  sedyld(j) = musle_yield(surq_gen(j), day.peak_r, h.area_ha, day.erosion_mult, h.sno_mm);
  day.usle = usle_soil_loss(day.ei_day, day.erosion_mult);
  auto& e = erosion_stat;
  e(1, j) = sedyld(j);
  e(2, j) = day.w.precip;
  e(3, j) = surq_gen(j);
  e(4, j) = day.peak_r;
  for (int k = 1; k <= 16; ++k) e(16 + k, j) += e(k, j);
}

void surq_lag(HRU_DAY& day) {
  const int j = day.ihru;
  const float c = surlag_coef(j);
  const int n = time_module::sim_time.step;
  if (basin_module::basin_codes.subdaily_runoff == 0 || n <= 1) {
    // No floor above zero: an empty storage on a day without runoff releases nothing, so the
    // lag never hands on water that no day produced.
    const float t = std::max(0.0f, lag_store(1, j) + surq_gen(j));
    day.surq_out = c * t;
    lag_store(1, j) = t - c * t;
    return;
  }
  // Sub-daily: each step releases its share of the storage left by the step before; the first
  // step starts from the storage of the previous day's last step.
  const int ns = surq_step.ubound(2);
  float f = lag_store_step(1, j, ns);
  day.surq_out = 0.0f;
  for (int k = 1; k <= ns; ++k) {
    const float o = std::max(0.0f, f + surq_step(j, k));
    surq_step(j, k) = c * o;
    f = o - c * o;
    lag_store_step(1, j, k) = f;
    day.surq_out += surq_step(j, k);
  }
}

namespace {

// Whether the n values of a and of b are all +0 (every bit 0): four of each at a time, then one
// at a time. The lengths of the paths (eight salt ions, three other constituents) are checked in
// line without a loop.
[[gnu::always_inline]] inline bool all_bits_zero(const float* a, const float* b, int n) {
  if (n == 8) {
    plat::Bits4 a0, a1, b0, b1;
    std::memcpy(&a0, a, sizeof a0);
    std::memcpy(&a1, a + 4, sizeof a1);
    std::memcpy(&b0, b, sizeof b0);
    std::memcpy(&b1, b + 4, sizeof b1);
    plat::Bits4 any4 = (a0 | a1) | (b0 | b1);
    any4 |= __builtin_shufflevector(any4, any4, 2, 3, 0, 1);
    return (any4[0] | any4[1]) == 0u;
  }
  if (n == 3) {
    const std::uint32_t any3 = (std::bit_cast<std::uint32_t>(a[0]) | std::bit_cast<std::uint32_t>(a[1]) |
                                std::bit_cast<std::uint32_t>(a[2])) |
                               (std::bit_cast<std::uint32_t>(b[0]) | std::bit_cast<std::uint32_t>(b[1]) |
                                std::bit_cast<std::uint32_t>(b[2]));
    return any3 == 0u;
  }
  std::uint32_t any = 0u;
  int i = 0;
  if (n >= 4) {
    plat::Bits4 any4 = {0u, 0u, 0u, 0u};
    for (; i + 4 <= n; i += 4) {
      plat::Bits4 a4;
      plat::Bits4 b4;
      std::memcpy(&a4, a + i, sizeof a4);
      std::memcpy(&b4, b + i, sizeof b4);
      any4 |= a4 | b4;
    }
    any4 |= __builtin_shufflevector(any4, any4, 2, 3, 0, 1);
    any = any4[0] | any4[1];
  }
  for (; i < n; ++i) any |= std::bit_cast<std::uint32_t>(a[i]) | std::bit_cast<std::uint32_t>(b[i]);
  return any == 0u;
}

}  // namespace

void sed_nutrient_lag(const HRU_DAY& day) {
  const int j = day.ihru;
  const float c = surlag_coef(j);
  const int n = time_module::sim_time.step;
  // No floors above zero: an empty storage on a day without erosion releases nothing, so the
  // lag never hands on sediment or nutrients that no day produced.
  if (n <= 1) {
    const float t = std::max(0.0f, lag_store(2, j) + sedyld(j));
    sedyld(j) = c * t;
    lag_store(2, j) = t - c * t;
  } else {
    // Each step releases its share of what the step before left; the day's first step starts
    // from the previous day's last.
    const int ns = sed_step.ubound(2);
    float e = lag_store_step(2, j, ns);
    float day_sed = 0.0f;
    for (int k = 1; k <= ns; ++k) {
      e = std::max(0.0f, e + sed_step(j, k));
      sed_step(j, k) = c * e;
      e = e - c * e;
      lag_store_step(2, j, k) = e;
      day_sed += sed_step(j, k);
    }
    sedyld(j) = day_sed;
  }
  // The HRU's 56 lag slots lie side by side; slot k is st[k - 1].
  PLAT_CHECK_BOUND("lag store slots", 56, lag_store.lbound(1), lag_store.ubound(1));
  float* const st = &lag_store(1, j);
  // Sediment classes (t) and the nutrients of the runoff (kg/ha), each in its own slot.
  const auto lag_one = [c, st](float& x, int slot) {
    float& store = st[slot - 1];
    const float t = std::max(0.0f, store + x);
    x = c * t;
    store = t - c * t;
  };
  lag_one(sedorgn(j), 4);
  lag_one(sedorgp(j), 5);
  lag_one(surqno3(j), 6);
  lag_one(surqsolp(j), 7);
  lag_one(sedminp_act(j), 8);
  lag_one(sedminp_sta(j), 9);
  lag_one(sed_san(j), 14);
  lag_one(sed_sil(j), 15);
  lag_one(sed_cla(j), 16);
  lag_one(sed_sag(j), 17);
  lag_one(sed_lag(j), 18);
  // Salt ions (eight slots a path) and the first three other constituents (three slots a path)
  // of the runoff, kg/ha; without a floor, so a storage may hold what the day's signs leave. One
  // HRU's ions lie side by side in each path table.
  // With a coefficient that is +0 or positive and finite, a path whose storages and arrivals are
  // all +0 (a path the HRU does not have, such as urban or wetland runoff) stays +0 to the bit, so
  // it is not walked.
  const bool c_keeps_zero = !std::signbit(c) && std::isfinite(c);
  const auto lag_path = [j, c, st, c_keeps_zero](salt_module::HruIonTable& a, int first_slot, int count) {
    if (!a.allocated() || j < a.lbound(1) || j > a.ubound(1)) return;
    const int n = std::min(count, a.ubound(2));
    if (n < 1) return;
    float* const x = &a(j, 1);
    float* const store = st + (first_slot - 1);
    if (c_keeps_zero && all_bits_zero(x, store, n)) return;
    for (int i = 0; i < n; ++i) {
      const float t = store[i] + x[i];
      const float out = c * t;
      x[i] = out;
      store[i] = t - out;
    }
  };
  const auto& cat = constituent_mass_module::constituent_catalog;
  namespace sm = salt_module;
  if (cat.salt_list.num > 0) {
    const int ns = std::min(8, cat.salt_list.num);
    lag_path(sm::salt_surq, 21, ns);
    lag_path(sm::salt_urbq, 29, ns);
    lag_path(sm::salt_wetq, 37, ns);
  }
  if (cat.cs_list.num > 0) {
    const int nc = std::min(3, cat.cs_list.num);
    lag_path(sm::cs_surq, 45, nc);
    lag_path(sm::cs_sedm, 48, nc);
    lag_path(sm::cs_urbq, 51, nc);
    lag_path(sm::cs_wetq, 54, nc);
  }
}
