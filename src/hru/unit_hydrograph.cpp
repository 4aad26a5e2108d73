#include "hru/unit_hydrograph.h"

#include <algorithm>
#include <cmath>

#include "control/time_module.h"
#include "input/basin_module.h"

void unit_hydrograph_init(float& tc, plat::Array2<float>& uh) {
  uh.fill(0.0f);
  const int steps = std::min(time_module::sim_time.step, uh.ubound(2));
  const float dt = time_module::sim_time.dtm;  // minutes per step
  if (steps < 1 || dt <= 0.0f || uh.ubound(1) < 1) return;
  const auto& bp = basin_module::basin_parameters;
  const int shape = basin_module::basin_codes.unit_hyd_shape;
  const float alpha = bp.uh_gamma_alpha;

  // Time base (at most two days) and time to peak, h; each step is cut into sub-steps.
  const float tb = std::min(48.0f, bp.tb_adj + 0.5f + 0.6f * tc);
  const float tp = 0.375f * tb;
  const int nb = std::max(1, static_cast<int>(tb / (dt / 60.0f)));
  const int ns = 20 / nb + 2;
  const float ds = dt / static_cast<float>(ns) / 60.0f;

  float t = 0.0f, v = 0.0f, sum = 0.0f, u = 0.0f;
  const int days = std::min(2, uh.ubound(1));
  for (int day = 1; day <= days; ++day) {
    for (int s = 1; s <= steps; ++s) {
      for (int k = 1; k <= ns; ++k) {
        t += ds;
        if (shape == 1) {
          // x^a e^((1-x) a) taken as one exponential so that a steep shape neither
          // overflows nor gives 0 x infinity.
          const float x = tp > 0.0f ? t / tp : 0.0f;
          u = x > 0.0f ? std::exp(alpha * (std::log(x) + 1.0f - x)) : (alpha == 0.0f ? 1.0f : 0.0f);
        } else {
          // Triangular; any shape code other than gamma is taken as triangular.
          u = t < tp ? t / tp : (tb - t) / (tb - tp);
        }
        u = std::max(0.0f, u);
        uh(day, s) += (v + u) * 0.5f;
        sum += (v + u) * 0.5f;
        v = u;
      }
      if (u < 1.0e-4f) break;
    }
  }
  if (sum > 0.0f) {
    for (int day = 1; day <= days; ++day)
      for (int s = 1; s <= steps; ++s) uh(day, s) /= sum;
  } else {
    // A hydrograph with no mass at all releases everything in the first step.
    uh(1, 1) = 1.0f;
  }
}

void ru_hyd_dayshift(int day, float volume, const hydrograph_module::HYDROGRAPH& extra1,
                     const hydrograph_module::HYDROGRAPH& extra2, const plat::Array2<float>& uh,
                     plat::Array2<float>& buffer) {
  (void)extra1;
  (void)extra2;
  const int days = buffer.ubound(1);
  const int steps = buffer.ubound(2);
  if (days < 1) return;
  const int before = day - 1 > 0 ? day - 1 : days;
  for (int j = 1; j <= steps; ++j) buffer(before, j) = 0.0f;
  int t = day;
  for (int i = 1; i <= days; ++i) {
    for (int j = 1; j <= steps; ++j) buffer(t, j) += uh(i, j) * volume;
    t = t + 1 > days ? 1 : t + 1;
  }
}
