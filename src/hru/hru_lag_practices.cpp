#include "hru/hru_lag_practices.h"

#include <algorithm>
#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "management/mgt_module.h"
#include "output/pesticide/pest_balance_module.h"
#include "plant/organic_mineral_mass_module.h"

using namespace hru_module;

void lat_tile_sediment(const HRU_DAY& day) {
  const int j = day.ihru;
  const auto& h = hru(j);
  const auto& soil = soil_module::soil(j);
  // The HRU's values are read before the day's sums are written (none of the sums is one of them).
  const float lat = latq(j);
  const float q = day.qtile_day + lat;
  const float lat_orgn = h.lat_orgn * lat / 10000.0f;
  const float lat_orgp = h.lat_orgp * lat / 10000.0f;
  // Sediment of the whole HRU, t: area x concentration x depth of flow.
  const float sed = std::max(0.0f, h.area_ha * h.lat_sed * q / 100000.0f);
  const float san = soil.det_san * sed, sil = soil.det_sil * sed, cla = soil.det_cla * sed;
  const float sag = soil.det_sag * sed, lag = soil.det_lag * sed;
  sedyld(j) = std::max(0.0f, sedyld(j) + sed);
  // The size classes take their shares of the same tonnes, so they keep summing to the yield.
  sed_san(j) = std::max(0.0f, sed_san(j) + san);
  sed_sil(j) = std::max(0.0f, sed_sil(j) + sil);
  sed_cla(j) = std::max(0.0f, sed_cla(j) + cla);
  sed_sag(j) = std::max(0.0f, sed_sag(j) + sag);
  sed_lag(j) = std::max(0.0f, sed_lag(j) + lag);
  sedorgn(j) = std::max(0.0f, sedorgn(j) + lat_orgn);
  sedorgp(j) = std::max(0.0f, sedorgp(j) + lat_orgp);
}

void hru_lat_tile_lag(HRU_DAY& day) {
  const int j = day.ihru;
  const float lat_ttime = hru(j).lat_ttime;
  const float tile_lag_coef = hru(j).tile_lag_coef;
  // Slots 1 to 4: lateral water, lateral nitrate, tile water, tile nitrate.
  PLAT_CHECK_BOUND("lateral lag slots", 4, lat_lag_store.lbound(1), lat_lag_store.ubound(1));
  float* const st = &lat_lag_store(1, j);
  const auto lag = [](float& flux, float& store, float factor) {
    const float s = store + flux;
    // A storage too small to release stays stored, so nothing is lost.
    float rel = s < 1e-6f ? 0.0f : s * factor;
    if (rel < 1e-6f) rel = 0.0f;
    flux = rel;
    store = s - rel;
  };
  lag(latq(j), st[0], lat_ttime);
  lag(day.latno3, st[1], lat_ttime);
  lag(day.qtile_day, st[2], tile_lag_coef);
  lag(tileno3(j), st[3], tile_lag_coef);
}

void hru_bmp_user_reduce(HRU_DAY& day) {
  const int j = day.ihru;
  const auto& h = hru(j);
  // The size classes lose the same share as the yield, so they keep summing to it.
  const float keep_sed = 1.0f - h.bmp_sed_red;
  sedyld(j) *= keep_sed;
  for (float* c : {&sed_san(j), &sed_sil(j), &sed_cla(j), &sed_sag(j), &sed_lag(j), &sed_grv(j)}) *c *= keep_sed;
  sedminp_sta(j) *= 1.0f - h.bmp_pp_red;
  sedminp_act(j) *= 1.0f - h.bmp_pp_red;
  sedorgp(j) *= 1.0f - h.bmp_pp_red;
  surqsolp(j) *= 1.0f - h.bmp_solp_red;
  sedorgn(j) *= 1.0f - h.bmp_orgn_red;
  surqno3(j) *= 1.0f - h.bmp_no3_red;
  day.latno3 *= 1.0f - h.bmp_no3_red;
}

void sed_enrich_ratio(HRU_DAY& day) {
  const int j = day.ihru;
  if (sedyld(j) < 1e-4f) {
    sedyld(j) = 0.0f;
    sed_san(j) = sed_sil(j) = sed_cla(j) = sed_sag(j) = sed_lag(j) = 0.0f;
  }
  const float c = sedyld(j) * 0.1f / (hru(j).area_ha * surq_gen(j) + 1e-6f);
  day.sed_enrich = c > 1e-6f ? std::min(3.0f, 0.78f * std::pow(c, -0.2468f)) : 0.0f;
}

void filter_strip(const HRU_DAY& day) {
  const int j = day.ihru;
  const float q = surq_gen(j);
  if (q <= 1e-4f) return;
  const auto& h = hru(j);
  const float a = h.area_ha;
  const float r = h.fs_area_ratio;
  const auto& soil = soil_module::soil(j);
  const float ksat = soil.nly >= 1 ? soil.phys(1).k : 0.0f;
  // Without strip area the strip removes nothing.
  if (a <= 0.0f || r <= 0.0f) return;
  const float s = sedyld(j);
  const float e = h.fs_conc_frac, ch = h.fs_chan_frac;
  const float ai[2] = {(1.0f - e) * a, (1.0f - ch) * e * a};
  const float si[2] = {0.9f * a / r, 0.1f * a / r};
  auto pct = [](float x) { return std::clamp(x, 0.0f, 100.0f); };
  float rr[2], sr[2];
  for (int i = 0; i < 2; ++i) {
    // A surface that conducts nothing takes in no runoff (the logarithm's limit); its
    // sediment removal still applies.
    rr[i] = ai[i] > 0.0f && ksat > 0.0f
                ? pct(75.8f - 10.8f * std::log(q * ai[i] / si[i]) + 25.9f * std::log(ksat))
                : 0.0f;
    const float load = 1000.0f * ai[i] * (s / a) / (10000.0f * si[i]);
    sr[i] = pct(79.0f - 1.04f * load + 0.213f * rr[i]);
  }
  const float rr_all = (ai[0] * rr[0] + ai[1] * rr[1]) / a;
  const float sr_all = (ai[0] * sr[0] + ai[1] * sr[1]) / a;
  sedyld(j) = std::max(0.0f, s * (1.0f - sr_all / 100.0f));
  // The mass removed comes out of the size classes, coarsest first, so that the classes keep
  // summing to the sediment they describe.
  float rem = s - sedyld(j);
  for (float* c : {&sed_lag(j), &sed_san(j), &sed_sag(j), &sed_sil(j), &sed_cla(j)}) {
    if (rem <= 0.0f) break;
    const float take = std::min(*c, rem);
    *c = std::max(0.0f, *c - take);
    rem -= take;
  }
  auto weighted = [&](auto pi) { return 1.0f - (ai[0] * pi(0) + ai[1] * pi(1)) / a / 100.0f; };
  const float keep_orgn = weighted([&](int i) { return pct(0.036f * std::pow(sr[i], 1.69f)); });
  const float keep_p = weighted([&](int i) { return pct(0.903f * sr[i]); });
  const float keep_no3 = weighted([&](int i) { return pct(39.4f + 0.584f * rr[i]); });
  const float keep_solp = weighted([&](int i) { return pct(29.3f + 0.51f * rr[i]); });
  // The sediment and runoff removals reduce the pesticides on the sediment and in the runoff.
  keep_trapped_loads_on_field(j, {keep_no3, keep_solp, keep_orgn, keep_p, keep_p, 1.0f - sr_all / 100.0f,
                                  1.0f - rr_all / 100.0f});
}

void keep_trapped_loads_on_field(int j, const RunoffLoadsKept& k) {
  using namespace hru_module;
  namespace om = organic_mineral_mass_module;
  const om::SURFACE_NUTRIENTS trapped{surqno3(j) * (1.0f - k.no3), 0.0f, surqsolp(j) * (1.0f - k.solp),
                                      sedorgn(j) * (1.0f - k.orgn), sedorgp(j) * (1.0f - k.orgp)};
  om::surface_layer_add(j, trapped, &om::SOIL_PROFILE_MASS1::hsta);
  if (om::soil1.in_bounds(j) && om::soil1(j).mp.in_bounds(1)) {
    om::soil1(j).mp(1).act += sedminp_act(j) * (1.0f - k.minp);
    om::soil1(j).mp(1).sta += sedminp_sta(j) * (1.0f - k.minp);
  }
  sedorgn(j) *= k.orgn;
  sedorgp(j) *= k.orgp;
  sedminp_act(j) *= k.minp;
  sedminp_sta(j) *= k.minp;
  surqno3(j) *= k.no3;
  surqsolp(j) *= k.solp;

  const int np = constituent_mass_module::constituent_catalog.pest_list.num;
  auto& bal = pest_balance_module::hru_pest_d;
  if (np <= 0 || !bal.allocated() || j < bal.lbound(2) || j > bal.ubound(2) || np > bal.ubound(1)) return;
  auto* pools = mgt_module::hru_pest.in_bounds(j) ? &mgt_module::hru_pest(j) : nullptr;
  for (int p = 1; p <= np; ++p) {
    auto& b = bal(p, j);
    const float trapped_pest = b.sed * (1.0f - k.pest_sed) + b.surq * (1.0f - k.pest_surq);
    b.sed *= k.pest_sed;
    b.surq *= k.pest_surq;
    if (pools && pools->soil.allocated() && pools->soil.lbound(1) <= 1 && p <= pools->soil.ubound(2))
      pools->soil(1, p) += trapped_pest;
  }
}
