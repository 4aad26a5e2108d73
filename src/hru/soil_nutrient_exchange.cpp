#include "hru/soil_nutrient_exchange.h"

#include <algorithm>

#include "climate/climate_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "objects/objects_module.h"

void soil_mineral_p_exchange(float psp, plat::Array1<organic_mineral_mass_module::MINERAL_PHOSPHORUS>& layers,
                             float& lab_min_p, float& act_sta_p) {
  lab_min_p = 0.0f;
  act_sta_p = 0.0f;
  // A labile share of 1 or more has no active pool to balance with.
  if (psp >= 1.0f) return;
  const float k = psp / (1.0f - psp);
  // The transfers are summed in locals, layer after layer, and stored once.
  float lab_sum = 0.0f;
  float act_sum = 0.0f;
  for (auto& p : layers) {
    // Labile to active: fast when the labile pool is above its equilibrium, slower back.
    float r = p.lab - k * p.act;
    r = r > 0.0f ? 0.1f * r : 0.6f * r;
    r = std::min(r, p.lab);
    // Active to stable, slower still in reverse.
    float s = 0.0006f * (4.0f * p.act - p.sta);
    if (s < 0.0f) s *= 0.1f;
    s = std::min(s, p.act);
    p.sta = std::max(0.0f, p.sta + s);
    p.act = std::max(0.0f, p.act + r - s);
    p.lab = std::max(0.0f, p.lab - r);
    lab_sum += r;
    act_sum += s;
  }
  lab_min_p = lab_sum;
  act_sta_p = act_sum;
}

namespace {

// The atmospheric deposition's two-character time code is the code ab.
bool time_code_is(const plat::Chr<2>& code, char a, char b) { return code.c[0] == a && code.c[1] == b; }

}  // namespace

void hru_atmo_n_dep(hru_module::HRU_DAY& day) {
  using namespace hru_module;
  using namespace climate_module;
  day.no3atmo = 0.0f;
  day.nh4atmo = 0.0f;
  const int iob = hru(day.ihru).obj_no;
  if (!objects_module::spatial_object.in_bounds(iob)) return;
  const int ist = objects_module::spatial_object(iob).wst;
  if (!wst.in_bounds(ist)) return;
  iwst = ist;
  const int s = wst(ist).gage_ix.atmodep;
  if (!atmodep.in_bounds(s)) return;
  const auto& d = atmodep(s);
  const auto& c = atmodep_cntrl;
  const int ix = c.record_ix;
  const float p = 0.01f * w.precip;  // mg/l x mm to kg/ha
  const bool in_records = ix >= 1 && ix <= c.num;
  if (time_code_is(c.time_code, 'm', 'o') && in_records && d.no3_rain_mo.in_bounds(ix)) {
    const int mon = time_module::sim_time.mon;
    const auto& nd = time_module::ndays;
    const float days = nd.in_bounds(mon + 1) ? static_cast<float>(nd(mon + 1) - nd(mon)) : 30.0f;
    day.no3atmo = d.no3_rain_mo(ix) * p + d.no3_dry_mo(ix) / days;
    day.nh4atmo = d.nh4_rain_mo(ix) * p + d.nh4_dry_mo(ix) / days;
  } else if (time_code_is(c.time_code, 'y', 'r') && in_records && d.no3_rain_yr.in_bounds(ix)) {
    day.no3atmo = d.no3_rain_yr(ix) * p + d.no3_dry_yr(ix) / 365.0f;
    day.nh4atmo = d.nh4_rain_yr(ix) * p + d.nh4_dry_yr(ix) / 365.0f;
  } else if (time_code_is(c.time_code, 'a', 'a')) {
    day.no3atmo = d.no3_rain * p + d.no3_dry / 365.0f;
    day.nh4atmo = d.nh4_rain * p + d.nh4_dry / 365.0f;
  }
}
