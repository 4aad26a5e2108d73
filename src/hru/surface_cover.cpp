#include "hru/surface_cover.h"

#include <cmath>

#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"

// The plant community is not kept on the HRU yet: its surface is bare.
CANOPY_COVER hru_canopy_cover(int) { return {}; }

float surface_albedo(float sno_mm, float soil_alb, const CANOPY_COVER& cover) {
  if (sno_mm > 0.5f) return 0.8f;
  if (cover.lai_sum <= 0.0f) return soil_alb;
  const float c = std::exp(-5.0e-5f * (0.1f + cover.plant_mass + cover.residue_mass));
  return 0.23f * (1.0f - c) + soil_alb * c;
}

float canopy_capacity(float canmx, const CANOPY_COVER& cover) {
  if (cover.lai_sum < 0.001f || cover.lai_max < 0.001f) return 0.0f;
  return canmx * cover.lai_sum / cover.lai_max;
}

void canopy_fill_day(float cap, float& canstor, float& precip) {
  if (cap - canstor > precip) {
    canstor += precip;
    precip = 0.0f;
  } else {
    precip -= cap - canstor;
    canstor = cap;
  }
}

void canopy_fill_steps(float cap, float& canstor, plat::Array1<float>& steps) {
  for (auto& p : steps) {
    const float r = p - (cap - canstor);
    if (r < 0.0f) {
      canstor += p;
      p = 0.0f;
    } else {
      p = r;
      canstor = cap;
    }
  }
}

void hru_albedo() {
  using namespace hru_module;
  const int j = ihru;
  const auto& sol = soil_module::soil(j);
  const float soil_alb = sol.nly >= 1 ? sol.ly(1).alb : 0.0f;
  albedo_day = surface_albedo(hru(j).sno_mm, soil_alb, hru_canopy_cover(j));
}

void canopy_interception() {
  using namespace hru_module;
  const int j = ihru;
  const auto cover = hru_canopy_cover(j);
  if (cover.lai_sum < 0.001f || cover.lai_max < 0.001f) return;
  const float cap = canopy_capacity(hru(j).canmx, cover);
  if (time_module::sim_time.step > 1) {
    canopy_fill_steps(cap, canopy_store(j), w.precip_steps);
  } else {
    canopy_fill_day(cap, canopy_store(j), precip_net);
  }
}
