// The daily step of a reservoir object: the day's inflow joins the storage, the release rules
// give the outflow, precipitation, evaporation and seepage close the water balance, sediment and
// nutrients settle, oxygen demand decays, and the oxygen, pesticides and other constituents follow
// the water.
#include <algorithm>
#include <cmath>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "constituents/reservoir_salt.h"
#include "control/basin_module.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "input/reservoir_db.h"
#include "management/decision_table_module.h"
#include "management/decision_tables.h"
#include "objects/hydrograph.h"
#include "objects/objects_module.h"
#include "water_bodies/res_release.h"
#include "water_bodies/reservoir_constituents.h"
#include "water_bodies/reservoir_daily.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/reservoir_pesticide.h"
#include "water_bodies/reservoir_release_conds.h"
#include "water_bodies/water_body_daily.h"
#include "water_bodies/water_body_settling.h"

namespace rm = reservoir_module;
namespace db = db_module;
namespace cm = constituent_mass_module;
using hydrograph_module::HYDROGRAPH;

ReservoirWater res_water_balance(float stor, float release, float area, float precip, float pet,
                                 const db::RES_HYDROLOGY& h, float flo_smooth, float rise_co, float fall_co,
                                 bool seep_given, float seep_given_m3) {
  ReservoirWater b;
  b.precip = 10.f * precip * area;
  const float ev = h.evrsv * 10.f * pet * area;
  const float sp = seep_given ? seep_given_m3 : 240.f * h.k_res * area;

  // Seepage given by the groundwater side has already reached the cells this day, limited to the
  // water held when they took it: it leaves first, so that the release and evaporation cannot
  // cut it and the reservoir loses what the cells gain (taken last, a release that empties the
  // reservoir would leave the cells water the reservoir never lost).
  float v = b.precip + stor;
  if (seep_given) {
    b.seep = std::min(sp, std::max(v, 0.f));
    v -= b.seep;
  }

  // The release never exceeds what is there.
  float q = std::max(release, 0.f);
  v -= q;
  if (v < 0.f) {
    q += v;
    v = 0.f;
  }
  // Smoothing moves the outflow from yesterday's towards today's release; the storage keeps
  // or gives the difference, and cannot give more than it holds.
  const float co = q > flo_smooth ? rise_co : fall_co;
  const float e = std::exp(-co);
  float qs = (1.f - e) * flo_smooth + e * q;
  qs = std::clamp(qs, 0.f, std::max(0.f, v + q));
  v += q - qs;
  b.outflow = qs;

  v -= ev;
  if (v < 0.f) {
    b.evap = ev + v;
    v = 0.f;
  } else {
    b.evap = ev;
  }
  if (!seep_given) {
    v -= sp;
    if (v < 0.f) {
      b.seep = sp + v;
      v = 0.f;
    } else {
      b.seep = sp;
    }
  }
  b.stor = v;
  return b;
}

void res_control(int jres, rm::WATER_BODY_DAY& day) {
  using namespace objects_module;
  if (!rm::res_ob.in_bounds(jres) || !rm::res_stor.in_bounds(jres) || !rm::res_wb_d.in_bounds(jres)) return;
  auto& r = rm::res_ob(jres);
  const int iob = r.ob;
  if (!spatial_object.in_bounds(iob)) return;
  SPATIAL_OBJECT& ob = spatial_object(iob);
  const rm::RES_DATABASE_LINKS link = rm::res_links.in_bounds(r.props) ? rm::res_links(r.props) : rm::RES_DATABASE_LINKS{};
  const db::RES_HYDROLOGY h = db::res_hyddb.in_bounds(link.hyd) ? db::res_hyddb(link.hyd) : db::RES_HYDROLOGY{};
  const auto& cat = cm::constituent_catalog;
  const bool cs = carries_cs(iob);

  auto& stor = rm::res_stor(jres);
  auto& wb = rm::res_wb_d(jres);
  rm::water_body_day_begin(day, stor, wb, rm::res_rel_state.in_bounds(jres) ? &rm::res_rel_state(jres) : nullptr,
                           r.weir_hgt, ob.hin);

  // Before its first month of operation the reservoir is not there: the water and what it
  // carries pass straight on.
  const auto& t = time_module::sim_time;
  if (!rm::res_operating(jres)) {
    ob.hd(1) = ob.hin;
    if (cs) cm::cs_mass_set_scaled(object_constituents(iob).hd_cs(1), 1.f, object_constituents(iob).hin_cs(1));
    return;
  }

  float precip = 0.f, pet = 0.f, tave = 0.f;
  if (climate_module::wst.in_bounds(ob.wst)) {
    const auto& w = climate_module::wst(ob.wst).weather;
    precip = w.precip;
    pet = w.pet;
    tave = w.tave;
  }

  stor = hydrograph_module::hyd_add(stor, day.res_inflow);

  // The wanted release, by decision table or release-condition table.
  if (r.rel_tbl == "d") {
    auto& tables = decision_table_module::res_rel_dtbls;
    int table = link.release;
    if (tables.in_bounds(table)) {
      decision_table_module::DECISION_TABLE& rel = tables(table);
      int j = jres;
      dtbl_conditions(rel, j, table);
      res_release_dtbl(day, rel, r.pvol, r.evol);
    }
  } else {
    res_conds_select(day, link.release, stor, day.res_inflow, 0.f);
  }

  const bool seep_given = basin_module::basin_codes.gwflow_on != 0;
  const ReservoirWater b = res_water_balance(stor.flo, day.res_outflow.flo, wb.area, precip, pet, h, r.flo_smooth,
                                             r.rise_co, r.fall_co, seep_given, wb.seep);
  wb.precip = b.precip;
  // The rain on the water surface brings its oxygen.
  stor.dox += standing_water_rain_oxygen(tave, b.precip);
  wb.evap = b.evap;
  wb.seep = b.seep;
  day.res_outflow.flo = b.outflow;
  r.flo_smooth = b.outflow;
  // Sediment settles in the water held with the day's inflow, and the release takes it at the
  // concentration left: the release that leaves, cut to the water there and smoothed, so that
  // sediment goes with the water that carries it. Both kinds of release table settle.
  res_sediment_settling(day, link.sed);
  stor.flo = b.stor;
  wb.area = b.stor > 0.f ? r.br1 * std::pow(b.stor, r.br2) : 0.f;

  // Nutrients settle, the oxygen demand decays and the oxygen stays at or below saturation in the
  // water left; the release takes its share of each, at the water's concentrations.
  res_nutrient_settle(day, link.nut, iob);

  if (cat.total > 0) {
    cm::cs_mass_clear(day.res_outflow_cs);
    const cm::CONSTITUENT_MASS& in = cs ? object_constituents(iob).hin_cs(1) : cm::cs_zero;
    if (cat.pest_list.num > 0) res_pest(day, jres, in);
    if (cs) {
      auto& out = object_constituents(iob).hd_cs(1);
      cm::cs_mass_set_scaled(out, 1.f, day.res_outflow_cs);
      if (cat.salt_list.num > 0) reservoir_salt_balance(day, jres);
      if (cat.cs_list.num > 0) res_cs_proc(day, jres, link.cs, iob, in, out);
    }
  }

  ob.hd(1) = day.res_outflow;
  ob.hd_in_sum = hydrograph_module::hyd_add(ob.hd_in_sum, ob.hin);
  ob.hd_out_sum = hydrograph_module::hyd_add(ob.hd_out_sum, day.res_outflow);
  if (t.step > 1 && ob.hd_sub.allocated()) {
    const HYDROGRAPH per_step = hydrograph_module::hyd_div_const(day.res_outflow, static_cast<float>(t.step));
    for (int s = 1; s <= t.step && s <= ob.hd_sub.ubound(2); ++s) ob.hd_sub(1, s) = per_step;
  }
  if (t.yr_count > basin_module::basin_print_codes.warmup_years) {
    rm::res_in_d(jres) = day.res_inflow;
    rm::res_out_d(jres) = day.res_outflow;
  }
}
