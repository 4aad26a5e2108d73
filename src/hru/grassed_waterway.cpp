#include "hru/grassed_waterway.h"

#include <algorithm>
#include <cmath>

#include "hru/hru_lag_practices.h"
#include "hru/hru_module.h"
#include "platform/numeric_routines.h"

using namespace hru_module;

void grwway_channel_geom(int j) {
  const auto& h = hru(j);
  auto& g = hru_chan_geom(j);
  const float d = h.grww_depth;
  const float wd = h.grww_width;
  // Side slopes of 8 unless the top is too narrow for them; then the bottom is half the top.
  float z = 8.0f;
  float b = wd - 16.0f * d;
  if (b <= 0.0f) {
    b = 0.5f * wd;
    z = d > 0.0f ? (wd - b) / (2.0f * d) : 0.0f;
  }
  const float side = std::sqrt(1.0f + z * z);
  const float area = (z * d + b) * d;
  const float perim = b + 2.0f * d * side;
  const float r = perim > 0.0f ? area / perim : 0.0f;
  g.area_bf = area;
  g.wid_btm = b;
  g.dep_bf = d;
  g.flo_bf = manning_flow(area, r, h.grww_n, h.grww_slope);
  g.vel_bf = manning_flow(1.0f, r, h.grww_n, h.grww_slope);
  g.cel_bf = g.vel_bf * 5.0f / 3.0f;
  g.ttime_bf = g.cel_bf > 0.0f ? h.grww_len / g.cel_bf / 3.6f : 0.0f;
  const float d1 = 0.1f * d;
  const float area1 = (z * d1 + b) * d1;
  const float perim1 = b + 2.0f * d1 * side;
  g.vel_low = manning_flow(1.0f, perim1 > 0.0f ? area1 / perim1 : 0.0f, h.grww_n, h.grww_slope);
  g.cel_low = g.vel_low * 5.0f / 3.0f;
  g.ttime_low = g.cel_low > 0.0f ? h.grww_len / g.cel_low / 3.6f : 0.0f;
}

void grwway_daily(const hru_module::HRU_DAY& day) {
  const int j = day.ihru;
  const float q = surq_gen(j);
  if (q <= 0.001f) return;
  const auto& h = hru(j);
  const auto& g = hru_chan_geom(j);
  const float ak = h.km;
  // A waterway without a time of concentration has no peak to route.
  if (h.grww_tc <= 0.0f || ak <= 0.0f) return;

  // Runoff volume (m3), its mean rate over three hours and the peak rate (m3/s).
  const float vol = 1000.0f * q * ak;
  const float rate = vol / 10800.0f;
  const float peak = 2.0f * rate / (1.5f * h.grww_tc);

  // Flow depth (m) and area (m2) of the peak in the trapezoid of side slopes 8.
  float dep = 0.0f;
  float area = 0.0f;
  if (peak > g.flo_bf) {
    area = g.area_bf;
    dep = h.grww_depth;
  } else {
    while (dep < h.grww_depth) {
      dep += 0.01f;
      area = (8.0f * dep + g.wid_btm) * dep;
      const float r = area / (g.wid_btm + 2.0f * dep * 8.062258f);
      if (manning_flow(area, r, h.grww_n, h.grww_slope) >= peak) break;
    }
  }

  // The sediment entering is the HRU's yield itself (t); multiplying it by an area would give it
  // another unit.
  float sed = sedyld(j);
  const float strip = (h.grww_depth - dep) * 8060.0005f * h.grww_len;
  float dissolved = 0.0f;  // percent trapped of the dissolved loads
  float trapped = 0.0f;    // percent of the sediment trapped by the grass
  if (strip > 0.0f) {
    const float l = 0.2f * strip;
    const float x = 1000.0f * sed / l;
    const float y = 1.0e6f * q * ak / l;
    dissolved = std::clamp(95.6f - 10.79f * std::log(y), 0.0f, 100.0f);
    trapped = std::clamp(79.0f - 1.04f * x + 0.213f * dissolved, 0.0f, 100.0f);
  }
  sed *= 1.0f - trapped / 100.0f;

  const float vel = area > 0.0001f ? std::min(g.cel_bf, peak / area) : 0.001f;
  float dep_sed = 0.0f;
  if (rate > 0.0001f) dep_sed = std::min(sed, std::max(0.0f, vol * (sed / vol - h.grww_sed_co * std::pow(vel, 1.5f))));

  const float s0 = std::max(0.0001f, sedyld(j));
  const float ratio = (sed - dep_sed) / s0;
  sedyld(j) = s0 * ratio;
  float rem = s0 * (1.0f - ratio);
  // What the waterway traps stays on the field; pesticides on the sediment lose the grass's
  // share, those in the runoff the dissolved share.
  const float keep_diss = 1.0f - dissolved / 100.0f;
  keep_trapped_loads_on_field(j, {keep_diss, keep_diss, ratio, ratio, ratio, 1.0f - trapped / 100.0f, keep_diss});
  // The trapped mass comes out of the size classes, coarsest first.
  for (float* c : {&sed_lag(j), &sed_san(j), &sed_sag(j), &sed_sil(j), &sed_cla(j)}) {
    if (rem <= 0.0f) break;
    const float take = std::min(*c, rem);
    *c -= take;
    rem -= take;
  }
}
