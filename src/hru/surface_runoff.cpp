#include "hru/surface_runoff.h"

#include <algorithm>

#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/hru_runoff.h"
#include "input/basin_module.h"

using namespace hru_module;

void surface_runoff_seq() {
  const int j = ihru;
  hru_cn_of_day();
  if (precip_net > 0.1f) {
    hru_cn_runoff();
    if (surq_gen(j) > 0.0f && basin_module::basin_codes.crack_flow == 1) crack_abstract();
  }
  // Irrigation water that runs off joins the day's runoff once.
  surq_gen(j) += irrig(j).runoff;
  irrig(j).runoff = 0.0f;
  surq_out = surq_gen(j);
  if (surq_out > 1.0e-6f) hru_peak_rate();
  if (surq_out > 1.0e-6f && peak_r > 1.0e-6f) {
    hru_rain_erosivity();
    hru_detach_subdaily();
  }
  cover_factor();
  if (surq_gen(j) > 1.0e-6f && peak_r > 1.0e-6f) musle_sediment();
  surq_out = std::max(0.0f, surq_out);
}

void crack_abstract() {
  const int j = ihru;
  float v = crack_volume;
  surq_gen(j) = v >= surq_gen(j) ? 0.0f : surq_gen(j) - v;
  if (time_module::sim_time.step > 1) {
    for (int k = 1; k <= surq_gen_step.ubound(2) && v > 0.0f; ++k) {
      const float take = std::min(v, surq_gen_step(j, k));
      surq_gen_step(j, k) -= take;
      v -= take;
    }
  }
}

// The plant community and its residue are not kept yet: the cover factor and the sediment of
// the runoff stay with the values the day started with.
void cover_factor() {}
void musle_sediment() {}

void surq_lag() {
  const int j = ihru;
  const float c = surlag_coef(j);
  const int n = time_module::sim_time.step;
  if (basin_module::basin_codes.subdaily_runoff == 0 || n <= 1) {
    const float t = std::max(1.0e-6f, lag_store(1, j) + surq_gen(j));
    surq_out = c * t;
    lag_store(1, j) = t - c * t;
    return;
  }
  // Sub-daily: each step releases its share of the storage left by the step before; the first
  // step starts from the storage of the previous day's last step.
  const int ns = surq_step.ubound(2);
  float f = lag_store_step(1, j, ns);
  surq_out = 0.0f;
  for (int k = 1; k <= ns; ++k) {
    const float o = std::max(0.0f, f + surq_step(j, k));
    surq_step(j, k) = c * o;
    f = o - c * o;
    lag_store_step(1, j, k) = f;
    surq_out += surq_step(j, k);
  }
}

void sed_nutrient_lag() {}
