#include "hru/soil_layer_flow.h"

#include <algorithm>
#include <cmath>

#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "management/septic_module.h"
#include "plant/organic_mineral_mass_module.h"

using namespace hru_module;

void soil_layer_lat_perc(HRU_DAY& day, int ly) {
  const int j = day.ihru;
  layer_lat_perc(layer_flow_hru(j), soil_module::soil(j).phys(ly), ly, day.sw_excess, day.perc_layer, day.latq_layer);
}

void soil_sat_excess(const HRU_DAY& day) {
  const int j = day.ihru;
  auto& soil = soil_module::soil(j);
  const int n = soil.nly;
  if (n < 1) return;
  // The layers' records, layer 1 first: layer l is lay[l - 1].
  PLAT_CHECK_BOUND("soil layers", n, soil.phys.lbound(), soil.phys.ubound());
  soil_module::SOIL_PHYSICAL_PROPERTIES* const lay = &soil.phys(1);
  for (int l = n; l >= 2; --l) {
    auto& p = lay[l - 1];
    if (p.st > p.ul) {
      lay[l - 2].st += p.st - p.ul;
      p.st = p.ul;
    }
  }
  float w = lay[0].st - lay[0].ul;
  if (w <= 0.0f) return;
  lay[0].st = lay[0].ul;
  for (int l = 2; l <= n && w > 0.0f; ++l) {
    auto& p = lay[l - 1];
    p.st += w;
    if (p.st > p.ul) {
      w = p.st - p.ul;
      p.st = p.ul;
    } else {
      w = 0.0f;
    }
  }
  if (w <= 0.0f) return;
  auto& h = hru(j);
  if (h.db.surf_stor == 0 || !hru_wet_stor.in_bounds(j) || !hru_wet_bal.in_bounds(j) || !hru_wet_body.in_bounds(j)) {
    // What the profile cannot hold runs off; gwflow lags it to the channels when its option is on.
    surq_gen(j) += w;
    if (h.db.surf_stor == 0 && gwflow_module::gw_control.satx_flag == 1) sat_excess(j) += w;
    return;
  }
  // Under a wetland the water the profile cannot hold rises back into the pond (m3).
  auto& pond = hru_wet_stor(j);
  auto& bal = hru_wet_bal(j);
  const float a = h.area_ha;
  const float v = 10.0f * a * w;
  bal.upflow = v;
  pond.flo += v;
  bal.vol_end = pond.flo;
  const float depth = a > 0.0f ? pond.flo / a / 10000.0f : 0.0f;  // m
  hru_wet_body(j).depth = depth;
  bal.depth = depth;
  if (h.wet_seep <= 1.0e-6f) return;
  // The share of the day's seepage that came back takes its nutrients from the top layer, where
  // the seepage put them, back to the pond.
  const float share = std::min(1.0f, w / h.wet_seep);
  // The seepage that stays in the soil is the day's seepage less the water that came back,
  // wet_seep x (1 - share); wet_seep x share would book the returned water as the seepage.
  h.wet_seep *= 1.0f - share;
  if (!hru_wet_seep.in_bounds(j)) return;
  auto& sp = hru_wet_seep(j);
  hydrograph_module::HYDROGRAPH back{};
  back.no3 = sp.no3 * share;
  back.nh3 = sp.nh3 * share;
  back.solp = sp.solp * share;
  back.orgn = sp.orgn * share;
  back.sedp = sp.sedp * share;
  sp.no3 -= back.no3;
  sp.nh3 -= back.nh3;
  sp.solp -= back.solp;
  sp.orgn -= back.orgn;
  sp.sedp -= back.sedp;
  pond.no3 += back.no3;
  pond.nh3 += back.nh3;
  pond.solp += back.solp;
  pond.orgn += back.orgn;
  pond.sedp += back.sedp;
  if (a > 0.0f) {
    namespace om = organic_mineral_mass_module;
    om::surface_layer_add(j, {-back.no3 / a, -back.nh3 / a, -back.solp / a, -back.orgn / a, -back.sedp / a},
                          &om::SOIL_PROFILE_MASS1::hact);
  }
}

void hru_tile_flow(HRU_DAY& day, float h) {
  const int j = day.ihru;
  const auto& soil = soil_module::soil(j);
  const float wt = day.wt_height;
  // Without a water table above the bottom there is no head to drain.
  if (soil.sw > soil.sumfc && wt > 0.0f) {
    float q = (wt - h) / wt * (soil.sw - soil.sumfc);
    const float td = hru(j).tile_dtime;
    if (td > 0.0f) q *= 1.0f - std::exp(-24.0f / td);
    day.qtile_day = std::min(q, hru(j).tile_drain);
  } else {
    day.qtile_day = 0.0f;
  }
}

void soil_crack_volume(HRU_DAY& day) {
  auto& soil = soil_module::soil(day.ihru);
  day.crack_volume = 0.0f;
  // Cracks open slowly while the profile is dry and close at once when it wets.
  const bool dry = 0.9f * soil.sumfc > soil.sw;
  for (int l = 1; l <= soil.nly; ++l) {
    const auto& p = soil.phys(l);
    const float c = p.fc > 0.0f ? (p.fc - p.st) * p.volcr / p.fc : 0.0f;
    float& crack = soil.ly(l).crack_vol;
    if (dry && c > crack) {
      crack = 0.99f * crack + 0.01f * c;
    } else {
      crack = c;
    }
    crack = std::max(0.0f, crack);
    day.crack_volume += crack;
  }
}
