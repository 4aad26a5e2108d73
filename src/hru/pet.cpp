#include "hru/pet.h"

#include <algorithm>
#include <cmath>

#include "climate/climate_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/basin_module.h"
#include "input/plant_db.h"
#include "platform/numeric_routines.h"
#include "platform/value_memo.h"
#include "plant/plant_module.h"

namespace {
// The saturation vapour pressure by the air temperature: every HRU of a station shares it. The
// pressure's quotient of two normal numbers never meets a subnormal, so its value is the same in
// both floating-point modes.
plat::ValueMemo sat_vapor_pressure_memo;
}  // namespace

PET_RESULT pet_compute(int method, climate_module::WEATHER_DAILY& w, float elev, float sno_mm, float co2,
                       float albedo, const PET_CANOPY& canopy, float prior_pet) {
  PET_RESULT r;
  const float t = w.tave;
  const float rh = w.rhum;
  const float rs = w.solar;
  const float rmax = w.solar_max;

  const float es = plat::memo_value(sat_vapor_pressure_memo, t, sat_vapor_pressure);
  r.vap_deficit = es - rh * es;
  const float lam = 2.501f - 0.002361f * t;  // latent heat of vaporisation, MJ/kg
  const float gam = (101.3f - elev * (0.01152f - 5.44e-7f * elev)) * 0.001013f / (0.622f * lam);
  const float dlt = 4098.0f * es / ((237.3f + t) * (237.3f + t));
  float rnl = 0.0f;  // net long-wave radiation, MJ/m2
  if (rmax >= 1.0e-4f) {
    const float tk = t + 273.15f;
    rnl = (-0.34f + 0.139f * std::sqrt(rh * es)) * 4.9e-9f * tk * tk * tk * tk * (0.9f * rs / rmax + 0.1f);
  }
  const float shortwave = sno_mm <= 0.5f ? 0.77f * rs : (1.0f - 0.8f) * rs;

  float pet = prior_pet;
  switch (method) {
    case 0:  // Priestley-Taylor
      pet = std::max(0.0f, 1.28f * dlt / (gam + dlt) * (shortwave + rnl) / lam);
      break;
    case 1: {  // Penman-Monteith
      w.wind_speed = std::max(0.01f, w.wind_speed);
      const float u = w.wind_speed;
      const float rho_term = gam * r.vap_deficit * (1710.0f - 6.85f * t);
      const float ra_ref = 114.0f / (0.7016f * u);
      const float co2f = 1.4f - 0.4f * co2 / 330.0f;
      pet = ((shortwave + rnl) * dlt + rho_term / ra_ref) / (((49.0f / co2f / ra_ref + 1.0f) * gam + dlt) * lam);
      pet = std::max(0.0f, pet);
      if (canopy.nplants > 0 && canopy.any_growing) {
        const float h = canopy.cht_mx < 0.01f ? 1.0f : 100.0f * canopy.cht_mx;  // cm
        const float zz = canopy.cht_mx <= 1.0f ? 170.0f : 100.0f + h;        // cm
        const float zom = h <= 200.0f ? 0.123f * h : 0.058f * std::pow(h, 1.19f);
        const float d = 0.667f * h;
        const float uzz = u * std::pow(zz / 1000.0f, 0.2f);
        const float ra = std::log((zz - d) / zom) * std::log((zz - d) / (0.1f * zom)) / (0.1681f * uzz);
        float g = canopy.gmax;
        if (r.vap_deficit > 1.0f) g = std::max(0.1f, 1.0f - canopy.vpdcoef * (r.vap_deficit - 1.0f)) * canopy.gmax;
        const float rc = 1.0f / (g + 0.01f) / (0.5f * co2f * (0.01f + canopy.lai_sum));
        float ept = ((rnl + (1.0f - albedo) * rs) * dlt + rho_term / ra) / (lam * (dlt + gam * (1.0f + rc / ra)));
        ept = std::max(0.0f, ept);
        r.eplant_max = std::min(ept, pet);
      }
      break;
    }
    case 2:  // Hargreaves
      pet = 0.0f;
      if (w.tmax > w.tmin) {
        pet = std::max(0.0f, 0.0023f * (t + 17.8f) * std::sqrt(w.tmax - w.tmin) * (37.59f * rmax / 30.0f / lam));
      }
      break;
    case 3:  // observed at the station
      pet = w.pet;
      break;
    default:
      break;
  }
  r.pet = pet;
  return r;
}

namespace {

// The canopy of HRU j's plant community; the conductance is that of its last plant. Only the
// Penman-Monteith method reads the canopy beyond its plant count, so under the other methods the
// plants' growing switches and conductances are not looked up.
PET_CANOPY hru_pet_canopy(int j, int method) {
  PET_CANOPY c;
  if (!plant_module::pcom.in_bounds(j)) return c;
  const auto& pc = plant_module::pcom(j);
  c.cht_mx = pc.cht_mx;
  c.lai_sum = pc.lai_sum;
  const int npl = pc.status.allocated() ? std::min(pc.npl, pc.status.ubound()) : 0;
  c.nplants = npl;
  if (method != 1) return c;
  for (int ipl = 1; ipl <= npl; ++ipl) {
    const auto& st = pc.status(ipl);
    if (st.gro.c[0] == 'y') c.any_growing = true;  // the one-character growing switch
    const int d = st.pl_db;
    c.gmax = db_module::plant_db.in_bounds(d) ? db_module::plant_db(d).stom_cond_max : 0.0f;
    c.vpdcoef = db_module::plant_curves.in_bounds(d) ? db_module::plant_curves(d).stom_cond_slope : 0.0f;
  }
  return c;
}

}  // namespace

void pet_step(hru_module::HRU_DAY& day) {
  using namespace hru_module;
  const int j = day.ihru;
  float co2 = basin_module::basin_parameters.co2_ppm;
  const int iyr = time_module::sim_time.yr_count;
  if (climate_module::co2_by_year.in_bounds(iyr)) co2 = climate_module::co2_by_year(iyr);
  const int method = basin_module::basin_codes.pet_method;
  const PET_CANOPY canopy = hru_pet_canopy(j, method);
  const auto r = pet_compute(method, day.w, hru(j).elev, hru(j).sno_mm, co2,
                             day.albedo_day, canopy, day.pet);
  day.vap_deficit = r.vap_deficit;
  day.eplant_max = r.eplant_max;
  day.pet = r.pet * hru(j).petco;
}
