// Decision-table actions on irrigation, diversions, flow splits, drains and ponded storage.
#include <algorithm>

#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/hru_wetland.h"
#include "hru/soil_module.h"
#include "input/manure_allocation_module.h"
#include "input/mgt_db.h"
#include "input/ops_db.h"
#include "input/recall_module.h"
#include "input/wetland_db.h"
#include "management/dtbl_action_kinds.h"
#include "management/mgt_log.h"
#include "management/mgt_module.h"
#include "management/wallo_constituents.h"
#include "management/wallo_irrigate.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_module.h"
#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace {

constexpr std::string_view kBlank8 = "        ";
using hydrograph_module::HYDROGRAPH;

db_module::IRRIGATION_OP_RECORD irr_op(int i) {
  return db_module::irrop_db.in_bounds(i) ? db_module::irrop_db(i) : db_module::IRRIGATION_OP_RECORD{};
}

void act_irr_demand(DTBL_ACT& x) {
  auto& irr = hru_module::irrig(x.j);
  const auto& h = hru_module::hru(x.j);
  if (x.a.act_name == "ponding") {
    auto& wb = hru_module::hru_wet_body(x.j);
    wb.depth += irr.applied / 1000.0f;
    const float d = wb.depth * 1000.0f;
    mgt_module::pond_irr_max(x.j) = x.a.const1;
    mgt_module::pond_irr_min(x.j) = x.a.const2;
    irr.demand = x.a.const2 <= d ? 0.0f : h.area_ha * 10.0f * std::max(0.0f, x.a.const1 - d);
    return;
  }
  const auto r = irr_op(x.db());
  if (x.limit_ok()) {
    irr.demand = x.a.const1 * 10.0f * h.area_ha;
    if (x.a.target_name == "unlim") {
      irr.applied = (1.0f - r.runoff_frac) * r.amt_mm * r.irr_eff;
      irr.runoff = r.runoff_frac * r.amt_mm * r.irr_eff;
      ++mgt_module::irr_set_count;
    }
    mgt_log_line(x.j, kBlank8, "IRRIGATE", 1, false, -1.0f, {irr.applied});
  } else {
    mgt_log_line(x.j, kBlank8, "IRRIG_DMD", 1, false, -1.0f, {r.amt_mm});
  }
}

// Takes share f of a stored hydrograph into the irrigation water.
void take_share(HYDROGRAPH& store, float f, HYDROGRAPH& into) {
  into = hydrograph_module::hyd_mult_const(f, store);
  store = hydrograph_module::hyd_mult_const(1.0f - f, store);
}

void act_irrigate(DTBL_ACT& x) {
  const int j = x.ob;
  mgt_module::act_hru = j;
  if (!dtbl_hru_ok(j) || !x.limit_ok()) return;
  const auto r = irr_op(x.db());
  auto& irr = hru_module::irrig(j);
  const float area = hru_module::hru(j).area_ha;
  if (x.a.act_name == "ponding") {
    mgt_module::pond_irr_min(j) = x.a.const2;
    mgt_module::pond_irr_max(j) = x.a.const1;
    const float depth = hru_module::hru_wet_body.in_bounds(j) ? hru_module::hru_wet_body(j).depth : 0.0f;
    const float d = std::max(0.0f, x.a.const1 - depth * 1000.0f);
    irr.demand = area * 10.0f * d;
    irr.applied = (1.0f - r.runoff_frac) * r.irr_eff * d;
    irr.runoff = r.runoff_frac * d;
  } else {
    const float d = x.a.const1;
    irr.applied = r.irr_eff * d * (1.0f - r.runoff_frac);
    irr.runoff = r.runoff_frac * d;
    irr.demand = d * area * 10.0f;
  }
  auto cancel = [&] {
    irr.demand = 0.0f;
    irr.applied = 0.0f;
    irr.runoff = 0.0f;
  };
  ++mgt_module::irr_set_count;
  const int n = x.a.ob_num;
  const auto& type = x.a.ob_type;
  bool drawn = false;  // whether today's water was taken from the source
  if (type == "aqu") {
    // The aquifer serves the demand only when its store, in m3, holds it.
    auto& ad = aquifer_module::aqu_d;
    auto& af = aquifer_module::aqu_fct;
    const float vol = ad.in_bounds(n) && af.in_bounds(n) && n >= 1 ? af(n).area_ha * 10.0f * ad(n).stor : 0.0f;
    if (vol > 0.0f && irr.demand <= vol) {
      const float f = std::clamp(irr.demand / vol, 0.0f, 1.0f);
      // The aquifer keeps nitrate and mineral P in kg/ha over its area: the water takes its share
      // of both, in kg.
      irr.water = {};
      irr.water.flo = f * vol;
      irr.water.no3 = f * ad(n).no3_st * af(n).area_ha;
      irr.water.solp = f * ad(n).minp * af(n).area_ha;
      drawn = true;
      ad(n).stor *= 1.0f - f;
      ad(n).no3_st *= 1.0f - f;
      ad(n).minp *= 1.0f - f;
      irrigation_constituents_take(j, IrrigationSource::aquifer, n, f);
    } else {
      cancel();
    }
  } else if (type == "cha" || type == "vkc") {
    auto& cs = vk_channel_module::ch_stor;
    if (cs.in_bounds(n) && n >= 1 && irr.demand < cs(n).flo && cs(n).flo > 0.0f) {
      const float f = std::clamp(irr.demand / cs(n).flo, 0.0f, 1.0f);
      take_share(cs(n), f, irr.water);
      irrigation_constituents_take(j, IrrigationSource::channel, n, f);
      drawn = true;
    } else {
      cancel();
    }
  } else if (type == "res") {
    auto& rs = reservoir_module::res_stor;
    if (rs.in_bounds(n) && n >= 1 && irr.demand < rs(n).flo && rs(n).flo > 0.0f) {
      const float f = std::clamp(irr.demand / rs(n).flo, 0.0f, 1.0f);
      take_share(rs(n), f, irr.water);
      // The reservoir's constituents leave with its water as a channel's do; kept back, they
      // would stay in a smaller volume and raise its concentration with every irrigation.
      irrigation_constituents_take(j, IrrigationSource::reservoir, n, f);
      drawn = true;
    } else {
      cancel();
    }
  }
  // What the water carries reaches the field with it. A pond takes in the water with its load
  // at its own daily step; elsewhere the nitrogen and phosphorus go to the surface layer now,
  // and the record keeps the volume only, so nothing is applied twice.
  if (drawn && hru_module::hru(j).db.surf_stor <= 0) {
    irrigation_nutrients_to_soil(j, irr.water, 1.0f);
    const float taken = irr.water.flo;
    irr.water = {};
    irr.water.flo = taken;
  }
  mgt_log_line(j, kBlank8, "IRRIGATE", 1, false, -1.0f, {irr.demand});
  plant_module::pcom(j).days_irr = 1;
  x.count_full();
}

void act_manure_demand(DTBL_ACT& x) {
  using namespace manure_allocation_module;
  mgt_module::act_hru = x.ob;
  // The request belongs to the manure-allocation object whose demand table is being run.
  const int im = imallo_cur >= 1 && imallo_cur <= manure_allo_count ? imallo_cur : 1;
  if (manure_allo_count < 1 || !manure_allocation.in_bounds(im)) return;
  auto& dm = manure_allocation(im).dmd;
  if (!dm.in_bounds(x.iob)) return;
  auto& d = dm(x.iob);
  d.rq_flag = 0;
  d.rq_src = 0;
  d.rq_amt = 0.0f;
  d.rq_op = 0;
  if (!x.limit_ok()) return;
  d.rq_flag = 1;
  d.rq_src = x.a.ob_num;
  d.rq_amt = x.a.const1;
  d.rq_op = x.db();  // the application record resolved from the option
}

// Today's outflow volume of object iob (m3), 0 for an object that does not exist.
float object_outflow(int iob) {
  const auto& so = objects_module::spatial_object;
  if (!so.in_bounds(iob) || iob < 1) return 0.0f;
  return so(iob).hd.size() >= 1 ? so(iob).hd(1).flo : 0.0f;
}

void act_divert(DTBL_ACT& x) {
  using mgt_module::divert_vol;
  const float q = object_outflow(x.iob);
  const auto& opt = x.a.option;
  if (opt == "flo_cms") {
    divert_vol = x.a.const1 * 86400.0f;
  } else if (opt == "min_cms") {
    divert_vol = q / 86400.0f < x.a.const1 + 0.0001f ? 0.0f : q - x.a.const1 * 86400.0f;
  } else if (opt == "all_flo") {
    divert_vol = q;
  } else if (opt == "min_frac") {
    divert_vol = x.a.const1 * q;
  } else if (opt == "recall") {
    const auto& rc = recall_module::recall;
    const int ir = x.db();
    if (!rc.in_bounds(ir) || !rc(ir).series.allocated()) return;
    const auto& t = time_module::sim_time;
    int pos = 0;
    if (rc(ir).time_code == 1) pos = t.jday;
    else if (rc(ir).time_code == 2) pos = t.mon;
    else if (rc(ir).time_code == 3) pos = 1;
    const auto& s = rc(ir).series;
    if (pos >= s.lbound(1) && pos <= s.ubound(1) && t.yr_count >= s.lbound(2) && t.yr_count <= s.ubound(2)) divert_vol = s(pos, t.yr_count).flo;
  }
}

// Sends share flow_frac of outflow link k of object iob to its receiver, and the rest down
// link k + 1 when there is one; a link the object does not have changes nothing. The object's
// own fraction of the link follows, so its outflow lines show what each link carries.
void split_links(int iob, int k) {
  auto& so = objects_module::spatial_object;
  if (!so.in_bounds(iob) || iob < 1) return;
  auto& o = so(iob);
  auto set = [&](int link, float f) {
    if (link < 1 || link > o.src_tot) return;
    const int rcv = o.obj_out(link);
    const int pos = o.rcv_pos(link);
    if (!so.in_bounds(rcv) || pos < 1 || pos > so(rcv).in_tot) return;
    if (o.frac_out.in_bounds(link)) o.frac_out(link) = f;
    so(rcv).frac_in(pos) = f;
    // The daily pass sums a receiver's inflows through its packed links.
    if (so(rcv).in_link.in_bounds(pos)) so(rcv).in_link(pos).frac = f;
  };
  const float f = mgt_module::flow_frac;
  if (k < 1 || k > o.src_tot) return;
  set(k, f);
  if (k < o.src_tot) set(k + 1, 1.0f - f);
}

// The outflow (m3) that a flow-control table splits today. A channel runs its table after routing
// and before its outflow hydrograph takes the day's water, so that hydrograph still holds
// yesterday's outflow; the split follows the water the channel's day hands to the table.
float flow_to_split(const DTBL_ACT& x) { return x.flow_today ? *x.flow_today : object_outflow(x.iob); }

void act_flow_control(DTBL_ACT& x) {
  using mgt_module::flow_frac;
  const float q = flow_to_split(x) / 86400.0f;
  const auto& opt = x.a.option;
  if (opt == "min_cms") flow_frac = q < x.a.const1 + 0.0001f ? 1.0f : x.a.const1 / q;
  else if (opt == "all_flo") flow_frac = 1.0f;
  else if (opt == "min_frac") flow_frac = x.a.const1;
  split_links(x.iob, x.a.ob_num);
}

void act_tile_control(DTBL_ACT& x) {
  if (!(x.a.option == "min_flo")) return;
  // The tile flow of the HRU's latest day, from its daily water-balance record (mm); with no
  // tile flow the whole outflow keeps to the chosen link.
  const auto& out = landscape_output_module::hru_out;
  const float t = x.j >= 1 && out.in_bounds(x.j) ? out(x.j).d.wb.qtile : 0.0f;
  mgt_module::flow_frac = x.a.const1 > t || t <= 0.0f ? 1.0f : x.a.const1 / t;
  split_links(x.iob, x.a.ob_num);
}

void act_drain_control(DTBL_ACT& x) {
  if (!x.limit_ok()) return;
  x.count_only();
  hru_module::hru(x.j).tile_dep = x.a.const1;
  const auto& td = db_module::tillage_db;
  const std::string_view name = td.in_bounds(mgt_module::act_till) ? td(mgt_module::act_till).name.view() : "null";
  mgt_log_line(x.j, name, "  DRAIN_CONTROL", 1, false, -1.0f, {x.a.const1});
}

void act_impound(DTBL_ACT& x, bool on) {
  auto& h = hru_module::hru(x.j);
  if (!on) {
    // The pond is let go, not destroyed: its water runs off the field with the day's surface
    // runoff (joining it once, as irrigation runoff does), its dissolved nitrogen and phosphorus
    // enter the surface layer's solution, and its sediment with the nitrogen and phosphorus
    // bound to it settles on the field, into the surface layer's stable humus.
    const auto& pond = hru_module::hru_wet_stor(x.j);
    const float area = h.area_ha;
    if (area > 0.0f && hru_module::irrig.in_bounds(x.j)) hru_module::irrig(x.j).runoff += pond.flo / (10.0f * area);
    namespace om = organic_mineral_mass_module;
    if (area > 0.0f) {
      om::surface_layer_add(x.j,
                            {(pond.no3 + pond.no2) / area, pond.nh3 / area, pond.solp / area, pond.orgn / area,
                             pond.sedp / area},
                            &om::SOIL_PROFILE_MASS1::hsta);
    }
    hru_module::hru_wet_stor(x.j) = {};
    if (hru_module::hru_wet_area.in_bounds(x.j)) hru_module::hru_wet_area(x.j) = 0.0f;
    h.db.surf_stor = 0;
    return;
  }
  const auto& wn = db_module::wet_data;
  int iw = 0;
  for (int k = 1; wn.allocated() && k <= wn.ubound(); ++k)
    if (wn(k).name == x.a.target_name) iw = k;
  h.db.surf_stor = iw;
  if (iw > 0) {
    int jj = x.j;
    hru_wetland_init(jj);
  }
}

void act_weir_height(DTBL_ACT& x) {
  if (x.a.option == "wet") {
    if (!hru_module::hru_wet_body.in_bounds(x.j)) return;
    auto& wb = hru_module::hru_wet_body(x.j);
    const float hgt = x.a.const1 / 1000.0f;
    wb.pvol = hgt * hru_module::hru(x.j).area_ha * 1.0e4f;
    wb.weir_hgt = hgt;
    wb.evol = std::max(wb.evol, 1.2f * wb.pvol);
  } else if (reservoir_module::res_ob.in_bounds(x.j) && x.j >= 1) {
    reservoir_module::res_ob(x.j).weir_hgt = x.a.const1 / 1000.0f;
  }
}

}  // namespace

void dtbl_water_action(DTBL_ACT& x, DtblAct kind) {
  switch (kind) {
    case DtblAct::irrigate: act_irrigate(x); return;
    case DtblAct::manure_demand: act_manure_demand(x); return;
    case DtblAct::divert: act_divert(x); return;
    case DtblAct::flow_control: act_flow_control(x); return;
    case DtblAct::tile_control: act_tile_control(x); return;
    case DtblAct::weir_height: act_weir_height(x); return;
    default: break;
  }
  if (!dtbl_hru_ok(x.j)) return;
  switch (kind) {
    case DtblAct::irr_demand: act_irr_demand(x); break;
    case DtblAct::drain_control: act_drain_control(x); break;
    case DtblAct::impound_off: act_impound(x, false); break;
    case DtblAct::impound_on: act_impound(x, true); break;
    default: break;
  }
}
