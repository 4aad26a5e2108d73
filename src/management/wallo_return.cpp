// Treatment and delivery of the return water of a water-allocation demand.
#include "management/wallo_return.h"

#include "control/object_counts_module.h"
#include "input/treatment_db.h"
#include "management/wallo_demand.h"
#include "management/water_allocation_module.h"
#include "objects/objects_module.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace wa = water_allocation_module;
using hydrograph_module::HYDROGRAPH;

void wallo_treat_recall(int iwallo, int idmd) {
  auto& d = wa::wallo(iwallo).dmd(idmd);
  if (d.treat_typ == "treat") {
    const auto& trt = db_module::trt;
    if (d.trt_num < 1 || !trt.in_bounds(d.trt_num)) {
      d.rtn_hyd = hydrograph_module::hyd_zero;
      return;
    }
    HYDROGRAPH h = trt(d.trt_num);
    h.flo = h.flo * d.withdr_hyd.flo;
    hydrograph_module::hyd_conc_to_mass(h);
    d.rtn_hyd = h;
  } else if (d.treat_typ == "recall") {
    HYDROGRAPH h{};
    d.rtn_hyd = wallo_recall_day(d.trt_num, h) ? h : hydrograph_module::hyd_zero;
  }
}

void wallo_return(int iwallo, int idmd) {
  const auto& d = wa::wallo(iwallo).dmd(idmd);
  const int n = d.rcv_num;
  if (d.rcv_typ == "cha") {
    // Water waiting to enter the channel at its next step: returns of several demands add up.
    const auto& oc = object_counts_module::object_counts;
    if (n < 1 || n > oc.chandeg) return;
    int iob = oc.first_chandeg + n - 1;
    if (vk_channel_module::vk_ch.in_bounds(n) && vk_channel_module::vk_ch(n).obj_no > 0)
      iob = vk_channel_module::vk_ch(n).obj_no;
    auto& so = objects_module::spatial_object;
    if (!so.in_bounds(iob)) return;
    so(iob).wallo_rtn_in = hydrograph_module::hyd_add(so(iob).wallo_rtn_in, d.rtn_hyd);
  } else if (d.rcv_typ == "res") {
    auto& st = reservoir_module::res_stor;
    if (n >= 1 && st.in_bounds(n)) st(n) = hydrograph_module::hyd_add(st(n), d.rtn_hyd);
  } else if (d.rcv_typ == "aqu") {
    using namespace aquifer_module;
    if (n < 1 || !aqu_d.in_bounds(n) || !aqu_fct.in_bounds(n)) return;
    const float area = aqu_fct(n).area_ha;
    if (area <= 0.f) return;
    // The aquifer keeps water in mm and nitrate and mineral P in kg/ha over its area.
    aqu_d(n).stor += d.rtn_hyd.flo / (10.f * area);
    aqu_d(n).no3_st += d.rtn_hyd.no3 / area;
    aqu_d(n).minp += d.rtn_hyd.solp / area;
  }
}
