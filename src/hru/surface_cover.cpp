#include "hru/surface_cover.h"

#include <algorithm>
#include <cmath>

#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/plant_db.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"

namespace {

// The cover of HRU j read from its plant community, its plants' masses and its surface residue;
// the residue cover of the plants (rsd_cover) only with_residue_cover, for the steps that read it.
template <bool with_residue_cover>
[[gnu::always_inline]] inline CANOPY_COVER canopy_cover_of(int j) {
  CANOPY_COVER c;
  using organic_mineral_mass_module::pl_mass;
  using organic_mineral_mass_module::rsd1;
  using plant_module::pcom;
  if (!pcom.in_bounds(j)) return c;
  const auto& pc = pcom(j);
  c.npl = pc.npl;
  c.lai_sum = pc.lai_sum;
  c.lai_max = pc.laimx_sum;
  c.cht = pc.cht_mx;
  c.cht_mx = pc.cht_mx;
  c.cover_coef = pc.cover_coef;
  if (plant_module::cover_min_hru.in_bounds(j)) c.ln_cmin = plant_module::cover_min_hru(j);
  if (pl_mass.in_bounds(j)) c.plant_mass = pl_mass(j).ab_gr_com.mass;
  if (rsd1.in_bounds(j)) {
    const auto& r = rsd1(j);
    c.residue_mass = r.tot_com.mass;
    // Residue cover grows with each plant's residue by that plant's cover coefficient.
    const int n = std::min(pc.npl, r.tot.ubound());
    if (with_residue_cover && n >= 1) {
      PLAT_CHECK_BOUND("plant status", n, pc.status.lbound(), pc.status.ubound());
      const auto* const status = &pc.status(1);
      const auto* const tot = &r.tot(1);
      const auto& pdb = db_module::plant_db;
      float rsd_cover = 0.0f;
      for (int i = 0; i < n; ++i) {
        const int d = status[i].pl_db;
        const float rcc = pdb.in_bounds(d) ? pdb(d).residue_cover_coef : 0.0f;
        rsd_cover += (tot[i].mass + 1.0f) * rcc / 1000.0f;
      }
      c.rsd_cover = rsd_cover;
    }
  }
  return c;
}

}  // namespace

CANOPY_COVER hru_canopy_cover(int j) { return canopy_cover_of<true>(j); }

CANOPY_COVER hru_canopy_cover_no_residue_cover(int j) { return canopy_cover_of<false>(j); }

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

void hru_albedo(hru_module::HRU_DAY& day, const CANOPY_COVER& cover) {
  using namespace hru_module;
  const int j = day.ihru;
  const auto& sol = soil_module::soil(j);
  const float soil_alb = sol.nly >= 1 ? sol.ly(1).alb : 0.0f;
  day.albedo_day = surface_albedo(hru(j).sno_mm, soil_alb, cover);
}

void canopy_interception(hru_module::HRU_DAY& day, const CANOPY_COVER& cover) {
  using namespace hru_module;
  const int j = day.ihru;
  if (cover.lai_sum < 0.001f || cover.lai_max < 0.001f) return;
  const float cap = canopy_capacity(hru(j).canmx, cover);
  if (time_module::sim_time.step > 1) {
    // The steps lose what the canopy keeps; the day's water reaching the ground loses it too, so
    // that the held water is not also infiltrated (a canopy above its capacity gives back its
    // surplus to both).
    const float held_before = canopy_store(j);
    canopy_fill_steps(cap, canopy_store(j), day.w.precip_steps);
    day.precip_net = std::max(0.0f, day.precip_net - (canopy_store(j) - held_before));
  } else {
    canopy_fill_day(cap, canopy_store(j), day.precip_net);
  }
}
