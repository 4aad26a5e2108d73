#include "water_bodies/channel_subdaily_routing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "control/time_module.h"
#include "input/basin_module.h"
#include "platform/numeric_routines.h"
#include "platform/stop.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/vk_channel_module.h"

namespace channel_subdaily_routing {

int muskingum_max_substeps(float step_minutes) { return std::max(1, static_cast<int>(step_minutes)); }

float muskingum_travel_time(float b, float d, float chss, float chl, float chn, float chs) {
  if (d <= 0.0f) return 0.0f;
  // A vertical bank (no side slope) adds no area beside the bottom.
  const float side_area = chss > 0.0f ? d * d / chss : 0.0f;
  const float side_perim = chss > 0.0f ? 2.0f * std::sqrt((1.0f / (chss * chss) + 1.0f) * d * d) : 2.0f * d;
  const float area = b * d + side_area;
  const float perim = b + side_perim;
  if (area <= 0.0f || perim <= 0.0f) return 0.0f;
  const float v = manning_flow(1.0f, area / perim, chn, chs);
  if (!(v > 0.0f)) return 0.0f;
  return chl / (v * 5.0f / 3.0f * 3.6f);
}

MUSKINGUM_COEFFICIENTS muskingum_coefficients(float k01, float kbf, float co1, float co2, float x,
                                              float step_minutes) {
  MUSKINGUM_COEFFICIENTS c;
  const float wsum = co1 + co2;
  const float w1 = wsum > 0.0f ? co1 / wsum : 0.5f;
  const float w2 = wsum > 0.0f ? co2 / wsum : 0.5f;
  const float two_k = 2.0f * (w1 * kbf + w2 * k01);
  const float dt = step_minutes / 60.0f;  // h
  const float limit = two_k * (1.0f - x);
  const int nmax = muskingum_max_substeps(step_minutes);
  if (limit <= 0.0f) {
    // A reach without travel time passes its inflow within the sub-step.
    c.nsub = 1;
    c.c1 = 1.0f;
    return c;
  }
  if (dt > limit) {
    const float n = dt / limit;
    if (n >= static_cast<float>(nmax)) {
      c.nsub = nmax;
      c.capped = true;
    } else {
      c.nsub = static_cast<int>(n) + 1;
    }
  }
  const float t = dt / static_cast<float>(c.nsub);
  const float denom = limit + t;
  // c3 is negative only when the sub-step count was cut; both end weights stay non-negative.
  c.c1 = std::max(0.0f, (t - two_k * x) / denom);
  c.c2 = (two_k * x + t) / denom;
  c.c3 = std::max(0.0f, (limit - t) / denom);
  const float s = c.c1 + c.c2 + c.c3;
  c.c1 /= s;
  c.c2 /= s;
  c.c3 /= s;
  return c;
}

}  // namespace channel_subdaily_routing

void vk_channel_muskingum_init(int ich) {
  using namespace channel_subdaily_routing;
  auto& ch = vk_channel_module::vk_ch(ich);
  const auto& bsn = basin_module::basin_parameters;
  const auto& t = time_module::sim_time;
  const int steps = t.step > 0 ? t.step : 1;
  const float step_minutes = t.dtm > 0.0f ? t.dtm : 1440.0f / static_cast<float>(steps);
  // Bottom width of the trapezoid, as the rating table has it.
  float b = ch.chw - 2.0f * ch.chd * ch.chss;
  if (b <= 0.0f) b = std::max(0.0f, 0.5f * ch.chw);
  ch.msk_k01 = muskingum_travel_time(b, 0.1f * ch.chd, ch.chss, ch.chl, ch.chn, ch.chs);
  ch.msk_kbf = muskingum_travel_time(b, ch.chd, ch.chss, ch.chl, ch.chn, ch.chs);
  const auto m = muskingum_coefficients(ch.msk_k01, ch.msk_kbf, bsn.msk_co1, bsn.msk_co2, bsn.msk_x, step_minutes);
  ch.nsub = m.nsub;
  ch.nsub_day = m.nsub * steps;
  ch.msk_c1 = m.c1;
  ch.msk_c2 = m.c2;
  ch.msk_c3 = m.c3;
  ch.in1_vol = 0.0f;
  ch.out1_vol = 0.0f;
  if (m.capped) {
    plat::warning("channel " + ch.name.str() + " (chandeg " + std::to_string(ich) +
                  "): travel time too short for stable routing; sub-steps per time step limited to " +
                  std::to_string(m.nsub));
  }
}
