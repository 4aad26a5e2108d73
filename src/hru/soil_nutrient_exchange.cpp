#include "hru/soil_nutrient_exchange.h"

#include <algorithm>
#include <cstddef>

#include "climate/climate_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "objects/objects_module.h"
#include "platform/four_lanes.h"

namespace {

// A layer's record is one row of four floats (spare, lab, act, sta): four layers side by side
// are a 4 x 4 block whose columns are the pools.
using MineralPLayer = organic_mineral_mass_module::MINERAL_PHOSPHORUS;
static_assert(sizeof(MineralPLayer) == 4 * sizeof(float) && offsetof(MineralPLayer, spare) == 0 &&
              offsetof(MineralPLayer, lab) == sizeof(float) && offsetof(MineralPLayer, act) == 2 * sizeof(float) &&
              offsetof(MineralPLayer, sta) == 3 * sizeof(float));

// The exchange of four layers, one a lane, with the operations of one layer in its order:
// r and s receive the layers' labile-to-active and active-to-stable transfers.
inline void p_exchange4(float k, plat::Float4& lab, plat::Float4& act, plat::Float4& sta, plat::Float4& r,
                        plat::Float4& s) {
  const plat::Float4 zero = {0.0f, 0.0f, 0.0f, 0.0f};
  const plat::Float4 kv = {k, k, k, k};
  const plat::Float4 c01 = {0.1f, 0.1f, 0.1f, 0.1f};
  const plat::Float4 c06 = {0.6f, 0.6f, 0.6f, 0.6f};
  const plat::Float4 c4 = {4.0f, 4.0f, 4.0f, 4.0f};
  const plat::Float4 c0006 = {0.0006f, 0.0006f, 0.0006f, 0.0006f};
  // Labile to active: fast when the labile pool is above its equilibrium, slower back.
  r = lab - kv * act;
  r = r > zero ? c01 * r : c06 * r;
  r = plat::min4(r, lab);
  // Active to stable, slower still in reverse.
  s = c0006 * (c4 * act - sta);
  s = s < zero ? s * c01 : s;
  s = plat::min4(s, act);
  // std::max(0, x) is (0 < x) ? x : 0, which max4(0, x) is.
  sta = plat::max4(zero, sta + s);
  act = plat::max4(zero, act + r - s);
  lab = plat::max4(zero, lab - r);
}

}  // namespace

void soil_mineral_p_exchange(float psp, plat::Array1<organic_mineral_mass_module::MINERAL_PHOSPHORUS>& layers,
                             float& lab_min_p, float& act_sta_p) {
  lab_min_p = 0.0f;
  act_sta_p = 0.0f;
  // A labile share of 1 or more has no active pool to balance with.
  if (psp >= 1.0f) return;
  const float k = psp / (1.0f - psp);
  // The layers go four at a time; the transfers are summed in locals, layer after layer in
  // order, and stored once.
  float lab_sum = 0.0f;
  float act_sum = 0.0f;
  MineralPLayer* const first = layers.begin();
  const int n = static_cast<int>(layers.end() - first);
  const auto row = [first](int i) { return reinterpret_cast<float*>(first + i); };
  int i0 = 0;
  for (; i0 + 4 <= n; i0 += 4) {
    plat::Float4 a = plat::load4(row(i0)), b = plat::load4(row(i0 + 1)), c = plat::load4(row(i0 + 2)),
                 d = plat::load4(row(i0 + 3));
    plat::transpose4(a, b, c, d);  // spare, lab, act, sta of the four layers
    plat::Float4 r, s;
    p_exchange4(k, b, c, d, r, s);
    plat::transpose4(a, b, c, d);
    plat::store4(row(i0), a);
    plat::store4(row(i0 + 1), b);
    plat::store4(row(i0 + 2), c);
    plat::store4(row(i0 + 3), d);
    for (int i = 0; i < 4; ++i) {
      lab_sum += r[i];
      act_sum += s[i];
    }
  }
  if (i0 < n) {
    // The last one to three layers, in lanes beside empty ones that are not stored.
    const int m = n - i0;
    const plat::Float4 none = {0.0f, 0.0f, 0.0f, 0.0f};
    plat::Float4 a = plat::load4(row(i0));
    plat::Float4 b = m > 1 ? plat::load4(row(i0 + 1)) : none;
    plat::Float4 c = m > 2 ? plat::load4(row(i0 + 2)) : none;
    plat::Float4 d = none;
    plat::transpose4(a, b, c, d);
    plat::Float4 r, s;
    p_exchange4(k, b, c, d, r, s);
    plat::transpose4(a, b, c, d);
    plat::store4(row(i0), a);
    lab_sum += r[0];
    act_sum += s[0];
    if (m > 1) {
      plat::store4(row(i0 + 1), b);
      lab_sum += r[1];
      act_sum += s[1];
    }
    if (m > 2) {
      plat::store4(row(i0 + 2), c);
      lab_sum += r[2];
      act_sum += s[2];
    }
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
  const float p = 0.01f * day.w.precip;  // mg/l x mm to kg/ha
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
