// Withdrawal from channels, reservoirs, groundwater, diversion accounts and outside water.
#include "management/wallo_withdraw.h"

#include <algorithm>

#include "control/time_module.h"
#include "input/basin_module.h"
#include "management/wallo_gwflow_pumping.h"
#include "management/wallo_karstel_cells.h"
#include "management/water_allocation_module.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"

namespace wa = water_allocation_module;
using hydrograph_module::HYDROGRAPH;
using hydrograph_module::hyd_mult_const;

namespace {

// All or nothing from a stored water: the request leaves when the water keeps more than `keep`
// after it; the water handed on carries its share of everything the store holds.
float take_share(HYDROGRAPH& store, float request, float keep, HYDROGRAPH& wd) {
  if (!(store.flo - request > keep) || store.flo <= 0.f) return 0.f;
  const float ratio = request / store.flo;
  wd = hyd_mult_const(ratio, store);
  store = hyd_mult_const(1.f - ratio, store);
  return request;
}

// From an aquifer object's store: the request leaves when it is less than the water between the
// present water table and the limit depth and the store holds it. Nitrate and mineral P (kg/ha of
// the aquifer) leave in the share of the store withdrawn, as kg in the water handed on.
float take_from_aquifer(int a, float request, float limit, HYDROGRAPH& wd) {
  using namespace aquifer_module;
  if (!aqu_d.in_bounds(a) || !aqu_fct.in_bounds(a) || !aqu_prm.in_bounds(a)) return 0.f;
  auto& aq = aqu_d(a);
  const float area = aqu_fct(a).area_ha;
  if (area <= 0.f) return 0.f;
  const float avail = (limit - aq.dep_wt) * aqu_prm(a).sp_yld * 10000.f * area;
  const float wd_mm = request / (10.f * area);
  if (!(request < avail) || wd_mm > aq.stor) return 0.f;
  const float ratio = aq.stor > 0.f ? std::clamp(wd_mm / aq.stor, 0.f, 1.f) : 0.f;
  aq.stor -= wd_mm;
  wd.flo = request;
  wd.no3 = ratio * aq.no3_st * area;
  wd.solp = ratio * aq.minp * area;
  aq.no3_st *= 1.f - ratio;
  aq.minp *= 1.f - ratio;
  return request;
}

}  // namespace

void wallo_withdraw(int iwallo, int idmd, int isrc, float request) {
  auto& w = wa::wallo(iwallo);
  auto& d = w.dmd(idmd);
  auto& out = wa::wallo_day(iwallo).dmd(idmd).src(isrc);
  HYDROGRAPH wd{};
  const int k = d.dmd_src(isrc).src_idx;
  if (k < 1 || k > w.src_count) return;
  const int mon = std::clamp(time_module::sim_time.mon, 1, 12);
  const float limit = w.src(k).limit_mon[mon - 1];
  const auto& so = d.src_ob(isrc);
  const int num = so.num;
  float taken = 0.f;
  float unmet = 0.f;

  if (so.kind == wa::SRC_CHA) {
    // The channel's water of the day, as the channel step hands it over.
    if (wa::ch_work_hyd) taken = take_share(*wa::ch_work_hyd, request, limit * 86400.f, wd);
    unmet = request - taken;
  } else if (so.kind == wa::SRC_RES) {
    using namespace reservoir_module;
    if (res_stor.in_bounds(num) && res_ob.in_bounds(num))
      taken = take_share(res_stor(num), request, limit * res_ob(num).pvol, wd);
    unmet = request - taken;
  } else if (so.kind == wa::SRC_AQU) {
    const auto& bc = basin_module::basin_codes;
    if (bc.gwflow_on == 1) {
      wallo_gwflow_pump(w.src(k).ob_num, d.ob_num, request, taken, unmet, d.typ);
    } else if (bc.karstel_coupling == 1) {
      wallo_karstel_avail(w.src(k).ob_num, d.ob_num, request, taken, unmet, d.typ);
    } else if (bc.gwflow_on == 0 && bc.karstel_coupling == 0) {
      taken = take_from_aquifer(num, request, limit, wd);
      unmet = request - taken;
    }
  } else if (so.kind == wa::SRC_DIV) {
    // What the account still holds; never negative, also when canal seepage has taken the
    // storage below what was used.
    if (wa::div_vol_cum.in_bounds(num)) {
      const float avail = std::max(0.f, wa::div_vol_cum(num) - wa::div_withdr_cum(num));
      taken = std::min(request, avail);
      wa::div_withdr_cum(num) += taken;
    }
    unmet = request - taken;
  } else if (so.kind == wa::SRC_UNL) {
    wd.flo = request;
    taken = request;
  }
  out.withdraw += taken;
  out.unmet += unmet;
  d.withdr_hyd = hydrograph_module::hyd_add(d.withdr_hyd, wd);
  d.unmet_m3 -= taken;
}
