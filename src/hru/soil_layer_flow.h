// Water leaving the soil layers of the current HRU: lateral flow and percolation of one
// layer, saturation excess of the profile and the simple tile drawdown.
#pragma once

#include <algorithm>
#include <cmath>

#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "management/septic_module.h"

// The HRU's values that the layer flow reads, the same for each of its layers through the day's
// routing: looked up once for the profile rather than once a layer.
struct LAYER_FLOW_HRU {
  float lat_len = 0.0f;    // slope length of the lateral flow, m
  float latq_co = 0.0f;    // lateral flow coefficient
  float slope = 0.0f;      // average slope, m/m
  float perco_lim = 0.0f;  // share of the bottom layer's percolation that leaves the profile
  int nly = 0;             // layers of the profile
  int septic_layer = 0;    // layer receiving septic effluent, 0 none
  int septic_state = 0;    // septic system's state: 1 active, 2 failing, else none
};

// The layer flow's values of HRU j.
inline LAYER_FLOW_HRU layer_flow_hru(int j) {
  LAYER_FLOW_HRU f;
  const auto& h = hru_module::hru(j);
  f.lat_len = h.lat_len;
  f.latq_co = h.latq_co;
  f.slope = h.slope;
  f.perco_lim = h.perco_lim;
  f.nly = soil_module::soil(j).nly;
  // Layer 0 is no layer: without a septic record no layer drains through a biozone.
  if (hru_module::sep_layer.in_bounds(j) && septic_module::sep_hru.in_bounds(j)) {
    f.septic_layer = hru_module::sep_layer(j);
    f.septic_state = septic_module::sep_hru(j).state;
  }
  return f;
}

// Lateral flow and percolation (mm) out of layer ly, lay, of the HRU h of the water f above
// field capacity: perc and latq are written, except latq on a frozen layer, which gives nothing.
// The layer's travel time is kept in lay.hk.
[[gnu::always_inline]] inline void layer_lat_perc(const LAYER_FLOW_HRU& h, soil_module::SOIL_PHYSICAL_PROPERTIES& lay,
                                                  int ly, float f, float& perc, float& latq) {
  if (lay.tmp <= 0.0f) {
    perc = 0.0f;
    return;
  }
  const float drain = lay.ul - lay.fc;  // drainable water of the layer, mm
  float ho = 0.0f;
  if (drain > 0.0f && lay.thick > 0.0f) ho = 2.0f * f / (drain / lay.thick);
  float lat = 0.0f;
  if (ly != 1 && h.lat_len > 0.0f) lat = ho * h.latq_co * lay.k * h.slope / h.lat_len * 0.024f;
  const float u = std::min(f, std::max(0.0f, lat));
  // Travel time through the layer; a layer that does not conduct never drains.
  float hk = lay.k > 0.0f ? drain / lay.k : 1.0e10f;
  // The layer receiving septic effluent drains through its biozone: an active system at the
  // biozone's conductivity, which grows with the layer's wetness; a failing (clogged) one not at all.
  const int septic = ly == h.septic_layer ? h.septic_state : 0;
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
  if (ly == h.nly) sep *= h.perco_lim;
  if (u + sep > f) {
    perc = f * sep / (u + sep);
    latq = f * (1.0f - sep / (u + sep));
  } else {
    perc = sep;
    latq = u;
  }
}

// Lateral flow and percolation out of layer ly of the water above field capacity held in
// day.sw_excess; results in day.latq_layer and day.perc_layer (mm).
void soil_layer_lat_perc(hru_module::HRU_DAY& day, int ly);
// Pushes water above saturation up the profile and out of a full profile as surface runoff.
void soil_sat_excess(const hru_module::HRU_DAY& day);
// Tile flow (day.qtile_day, mm) of a drain h mm above the profile bottom.
void hru_tile_flow(hru_module::HRU_DAY& day, float h);
// Crack volume of every layer and of the profile (day.crack_volume, mm) from the soil's dryness.
void soil_crack_volume(hru_module::HRU_DAY& day);
