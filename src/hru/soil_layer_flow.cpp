#include "hru/soil_layer_flow.h"

#include <algorithm>
#include <cmath>

#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "management/septic_module.h"

using namespace hru_module;

void soil_layer_lat_perc(const int& ly) {
  const int j = ihru;
  const auto& soil = soil_module::soil(j);
  auto& lay = soil_module::soil(j).phys(ly);
  const float f = sw_excess;
  if (lay.tmp <= 0.0f) {
    perc_layer = 0.0f;
    return;
  }
  const float drain = lay.ul - lay.fc;  // drainable water of the layer, mm
  float ho = 0.0f;
  if (drain > 0.0f && lay.thick > 0.0f) ho = 2.0f * f / (drain / lay.thick);
  float lat = 0.0f;
  if (ly != 1 && hru(j).lat_len > 0.0f)
    lat = ho * hru(j).latq_co * lay.k * hru(j).slope / hru(j).lat_len * 0.024f;
  const float u = std::min(f, std::max(0.0f, lat));
  // Travel time through the layer; a layer that does not conduct never drains.
  float hk = lay.k > 0.0f ? drain / lay.k : 1.0e10f;
  // The layer receiving septic effluent drains through its biozone: an active system at the
  // biozone's conductivity, which grows with the layer's wetness; a failing (clogged) one not at all.
  const int septic = sep_layer.in_bounds(j) && sep_layer(j) == ly && septic_module::sep_hru.in_bounds(j)
                         ? septic_module::sep_hru(j).state
                         : 0;
  float kb = 0.0f;
  if (septic == 1) {
    // A layer without drainable pores conducts at its saturated conductivity.
    kb = drain > 0.0f ? std::min(lay.k, std::max(1.0e-6f, lay.k * (lay.st - lay.fc) / drain)) : lay.k;
    kb = std::max(kb, 1.0e-6f);
    hk = drain / kb;
  } else if (septic == 2) {
    hk = 1.0e10f;
  }
  hk = std::max(2.0f, hk);
  lay.hk = hk;
  float sep = std::max(0.0f, f * (1.0f - std::exp(-24.0f / hk)));
  if (septic == 1) sep = std::min(sep, 24.0f * kb);
  if (ly == soil.nly) sep *= hru(j).perco_lim;
  if (u + sep > f) {
    perc_layer = f * sep / (u + sep);
    latq_layer = f * (1.0f - sep / (u + sep));
  } else {
    perc_layer = sep;
    latq_layer = u;
  }
}

void soil_sat_excess() {
  const int j = ihru;
  auto& soil = soil_module::soil(j);
  const int n = soil.nly;
  if (n < 1) return;
  auto& ph = soil.phys;
  for (int l = n; l >= 2; --l) {
    if (ph(l).st > ph(l).ul) {
      ph(l - 1).st += ph(l).st - ph(l).ul;
      ph(l).st = ph(l).ul;
    }
  }
  float w = ph(1).st - ph(1).ul;
  if (w <= 0.0f) return;
  ph(1).st = ph(1).ul;
  for (int l = 2; l <= n && w > 0.0f; ++l) {
    ph(l).st += w;
    if (ph(l).st > ph(l).ul) {
      w = ph(l).st - ph(l).ul;
      ph(l).st = ph(l).ul;
    } else {
      w = 0.0f;
    }
  }
  if (w <= 0.0f) return;
  // The ponded water of an HRU wetland is not kept yet, so what the profile cannot hold leaves
  // as surface runoff on every HRU rather than being lost.
  surq_gen(j) += w;
  // gwflow lags the saturation excess to the channels when its option is on.
  if (hru(j).db.surf_stor == 0 && gwflow_module::gw_control.satx_flag == 1) sat_excess(j) += w;
}

void hru_tile_flow(const float& h) {
  const int j = ihru;
  const auto& soil = soil_module::soil(j);
  const float wt = wt_height;
  // Without a water table above the bottom there is no head to drain.
  if (soil.sw > soil.sumfc && wt > 0.0f) {
    float q = (wt - h) / wt * (soil.sw - soil.sumfc);
    const float td = hru(j).tile_dtime;
    if (td > 0.0f) q *= 1.0f - std::exp(-24.0f / td);
    qtile_day = std::min(q, hru(j).tile_drain);
  } else {
    qtile_day = 0.0f;
  }
}

void soil_crack_volume() {
  auto& soil = soil_module::soil(ihru);
  crack_volume = 0.0f;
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
    crack_volume += crack;
  }
}
