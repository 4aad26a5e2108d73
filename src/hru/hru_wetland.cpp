#include "hru/hru_wetland.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/water_body_ini_module.h"
#include "constituents/reservoir_salt.h"
#include "constituents/wetland_cs.h"
#include "control/time_module.h"
#include "gwflow/gwflow_daily.h"
#include "gwflow/gwflow_module.h"
#include "hru/hru_inflow.h"
#include "hru/hru_module.h"
#include "hru/surface_runoff.h"
#include "input/basin_module.h"
#include "input/database_counts_module.h"
#include "input/reservoir_db.h"
#include "input/wetland_db.h"
#include "management/decision_table_module.h"
#include "management/decision_tables.h"
#include "objects/hydrograph.h"
#include "plant/organic_mineral_mass_module.h"
#include "water_bodies/res_release.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/water_body_settling.h"

using namespace hru_module;

namespace {

const db_module::WET_HYDROLOGY no_wetland_hydrology{};

// The hydrology record of HRU j's wetland, the defaults when it names none.
const db_module::WET_HYDROLOGY& wetland_hydrology(int j) {
  const auto& none = no_wetland_hydrology;
  const auto& wd = db_module::wet_data;
  const auto& wh = db_module::wet_hyd;
  const int ws = hru(j).db.surf_stor;
  if (!wd.in_bounds(ws) || !wh.in_bounds(wd(ws).hyd)) return none;
  return wh(wd(ws).hyd);
}

// The weir record that a "weir" action of HRU j's release table names, 0 when none does.
int wetland_release_weir(int j) {
  const auto& wd = db_module::wet_data;
  const int ws = hru(j).db.surf_stor;
  if (!wd.in_bounds(ws)) return 0;
  const auto& tables = decision_table_module::res_rel_dtbls;
  if (!tables.in_bounds(wd(ws).rel)) return 0;
  const auto& t = tables(wd(ws).rel);
  for (int k = 1; k <= t.num_acts && t.acts.in_bounds(k) && t.act_index.in_bounds(k); ++k)
    if (t.acts(k).option == "weir" && t.act_index(k) > 0) return t.act_index(k);
  return 0;
}

// The "om_water.ini" set of HRU j's wetland initial set, nullptr when it names none.
const hydrograph_module::HYDROGRAPH* wetland_initial_water(int j) {
  const auto& wd = db_module::wet_data;
  const int ws = hru(j).db.surf_stor;
  if (!wd.in_bounds(ws)) return nullptr;
  const auto& links = reservoir_module::wet_init_links;
  const int init = wd(ws).init;
  if (init < 1 || !links.in_bounds(init)) return nullptr;
  const int om = links(init).org_min;
  const auto& sets = water_body_ini_module::om_water_ini;
  if (om < 1 || om > database_counts_module::database_counts.om_water_ini_count || !sets.in_bounds(om))
    return nullptr;
  return &sets(om);
}

// Salt ions and other constituents of HRU j's starting pond of vol m3: the concentrations of
// the wetland's salt and constituent sets (g/m3) and their masses in that water (kg); zero
// without a set.
void wetland_initial_constituents(int j, float vol) {
  namespace cm = constituent_mass_module;
  const auto& cat = cm::constituent_catalog;
  auto& wet = hru_cs_module::hru_wet_cs;
  const auto& wd = db_module::wet_data;
  const int ws = hru(j).db.surf_stor;
  if (!wet.in_bounds(j) || !wd.in_bounds(ws)) return;
  auto& m = wet(j);
  const auto& dc = database_counts_module::database_counts;
  if (cat.salt_list.num > 0 && m.salt.allocated() && m.salt_conc.allocated()) {
    const int k = wd(ws).salt;
    const auto* set = k >= 1 && k <= dc.salt_res_count && db_module::res_salt_db.in_bounds(k)
                          ? &db_module::res_salt_db(k) : nullptr;
    for (int i = m.salt.lbound(); i <= m.salt.ubound(); ++i) {
      const float c = set && set->salt_conc.in_bounds(i) ? set->salt_conc(i) : 0.0f;
      if (m.salt_conc.in_bounds(i)) m.salt_conc(i) = c;
      m.salt(i) = c / 1000.0f * vol;
    }
  }
  if (cat.cs_list.num > 0 && m.cs.allocated() && m.cs_conc.allocated()) {
    const int k = wd(ws).cs;
    const auto* set =
        k >= 1 && k <= dc.cs_res_count && db_module::res_csdb.in_bounds(k) ? &db_module::res_csdb(k) : nullptr;
    // A constituent set holds the starting concentrations of the first three constituents.
    for (int i = m.cs.lbound(); i <= m.cs.ubound(); ++i) {
      const float c = set && i >= 1 && i <= 3 ? set->cs_conc_init[i - 1] : 0.0f;
      if (m.cs_conc.in_bounds(i)) m.cs_conc(i) = c;
      m.cs(i) = c / 1000.0f * vol;
    }
  }
}

// The nutrients that seep out of HRU j's pond (kg) enter its top soil layer per hectare: nitrate
// and ammonium to the mineral nitrogen, soluble phosphorus to the labile pool, organic nitrogen
// and sediment phosphorus to the active humus, where inflowing organic matter is kept.
void seepage_to_top_layer(int j, const hydrograph_module::HYDROGRAPH& sp) {
  const float a = hru(j).area_ha;
  if (a <= 0.0f) return;
  namespace om = organic_mineral_mass_module;
  om::surface_layer_add(j, {sp.no3 / a, sp.nh3 / a, sp.solp / a, sp.orgn / a, sp.sedp / a}, &om::SOIL_PROFILE_MASS1::hact);
}

}  // namespace

float wetland_init_area_fraction(float v, float pvol, float c13, float c14, float c15) {
  if (v <= 0.0f) return 0.0f;
  const float ratio = pvol > 0.0f ? v / pvol : 1.0f;
  const float d = c14 * c14 + 4.0f * c15 * (1.0f - ratio);
  // A flat shape (c15 of 0) gives no quadratic to solve: the area is the principal area.
  float r = 0.0f;
  if (d >= 1.0e-6f && c15 != 0.0f) r = (-c14 - std::sqrt(d)) / (2.0f * c15) + c14;
  return std::clamp(1.0f + c13 * r, 0.0f, 1.0f);
}

float wetland_seep_excess(const soil_module::SOIL_PROFILE& sol, float s_mm) {
  if (sol.nly < 1) return 0.0f;
  // Down the layers: each fills to 0.9 of saturation and passes on what its conductivity lets
  // through in a day.
  float t = s_mm;
  const int n = sol.nly;
  std::vector<float> wk(static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) {
    const auto& p = sol.phys(k);
    float w = p.st + t;
    const float lim = 0.9f * p.ul;
    if (w > lim) {
      t = std::min(w - lim, 24.0f * p.k);
      w -= t;
    } else {
      t = 0.0f;
    }
    wk[static_cast<std::size_t>(k - 1)] = w;
  }
  // Up from the bottom: what the layers still hold above 0.9 of saturation goes back up.
  float e = 0.0f;
  for (int k = n; k >= 1; --k) {
    float w = wk[static_cast<std::size_t>(k - 1)] + e;
    const float lim = 0.9f * sol.phys(k).ul;
    if (w > lim) {
      e = w - lim;
      w -= e;
    } else {
      e = 0.0f;
    }
  }
  return e;
}

void hru_wetland_init(int j) {
  if (!hru.in_bounds(j) || !hru_wet_body.in_bounds(j) || hru(j).db.surf_stor <= 0) return;
  auto& h = hru(j);
  const float a = h.area_ha;
  const auto& wh = wetland_hydrology(j);
  auto& b = hru_wet_body(j);
  if (const int weir = wetland_release_weir(j); weir > 0) b.weir = weir;
  b.psa = wh.psa * a;
  b.esa = wh.esa * a;
  h.pond_seep = wh.k;
  const float e = wh.edep * 10.0f * a;
  const float p = wh.pdep * 10.0f * a;
  const auto& weirs = db_module::res_weir;
  if (b.weir > 0 && weirs.in_bounds(b.weir)) {
    b.weir_hgt = weirs(b.weir).weir_hgt;
    b.weir_c = weirs(b.weir).weir_c;
    b.pvol = 10000.0f * a * b.weir_hgt;
    b.evol = std::max(1.2f * b.pvol, e);
  } else {
    b.pvol = p;
    b.evol = e;
    b.weir_hgt = wh.pdep / 1000.0f;
    b.weir_c = 2.5f;
  }
  // Initial water: the organic-mineral set of the wetland's initial set, its flo a fraction of the
  // principal volume and its concentrations (mg/L) turned into masses in that water. Without a
  // set the pond starts empty.
  auto& v = hru_wet_stor(j);
  if (const auto* om = wetland_initial_water(j)) {
    v = *om;
    water_body_starting_oxygen(v);
    hydrograph_module::hyd_conc_to_mass_scaled(v, b.pvol);
  } else {
    v = {};
  }
  wetland_initial_constituents(j, v.flo);
  hru_wet_area(j) = a * wh.psa * wetland_init_area_fraction(hru_wet_stor(j).flo, b.pvol, wh.wet_par7, wh.wet_par8, wh.wet_par9);
}

void hru_wetland_daily(hru_module::HRU_DAY& hday, reservoir_module::WATER_BODY_DAY& day) {
  const int j = hday.ihru;
  auto& h = hru(j);
  auto& v = hru_wet_stor(j);
  auto& b = hru_wet_body(j);
  auto& bal = hru_wet_bal(j);
  auto& out = day.res_outflow;
  out = {};
  h.wet_seep = 0.0f;
  hday.wet_eroded = 0.0f;
  const float a = h.area_ha;
  if (a <= 1.0e-6f) return;
  const float a10 = 10.0f * a;  // m3 per mm
  const auto& wh = wetland_hydrology(j);

  // The pond receives the water that reaches the ground: the day's precipitation less what the
  // canopy holds and what falls as snow, plus snowmelt. The canopy's and the snow pack's water
  // would otherwise be booked twice, and the melt never.
  const float p_mm = std::max(0.0f, hday.precip_net);
  const float d0 = v.flo / a10 / 1000.0f;
  b.depth = p_mm / 1000.0f + d0;
  bal.precip = p_mm * a10;
  bal.irrig = irrig(j).applied * a10;
  v.flo += bal.precip + bal.irrig;
  // The rain (and melt) reaching the pond brings its oxygen.
  v.dox += standing_water_rain_oxygen(hday.w.tave, bal.precip);
  // Water taken for the pond brings what it carries, in the share that reaches the pond.
  auto& iw = irrig(j).water;
  hydrograph_module::HYDROGRAPH ponded_irrigation;
  if (iw.flo > 0.0f && bal.irrig > 0.0f) {
    auto m = hydrograph_module::hyd_mult_const(std::min(1.0f, bal.irrig / iw.flo), iw);
    m.flo = 0.0f;
    m.temp = 0.0f;
    v = hydrograph_module::hyd_add(v, m);
    ponded_irrigation = m;
    iw = {};
  }
  ponded_irrigation.flo = bal.irrig;

  bal.seepage = 0.0f;
  if (v.flo > 0.0f) {
    // Wetted area from the volume over the principal volume.
    const float dd = wh.wet_par8 * wh.wet_par8 + 4.0f * wh.wet_par9 * (1.0f - v.flo / (b.pvol + 1.0e-9f));
    const float r = dd < 1.0e-6f ? 0.0f : wh.wet_par8 + (-wh.wet_par8 - std::sqrt(dd)) / (2.0f * wh.wet_par9 + 1.0e-9f);
    hru_wet_area(j) = std::clamp(1.0f + wh.wet_par7 * r, 0.01f, 1.0f) * a;
    // Seepage through the bottom, no more than the profile can take. With gwflow's wetland
    // exchange the aquifer beneath sets it, after adding the groundwater that rises into the pond.
    float seep;
    if (basin_module::basin_codes.gwflow_on == 1 && gwflow_module::gw_control.wetl_flag == 1) {
      gwflow_gw_to_wetland(j);
      seep = std::clamp(-bal.seepage, 0.0f, std::max(0.0f, v.flo));
    } else {
      seep = std::min(v.flo, 24.0f * a10 * h.pond_seep);
    }
    if (seep / a10 > 0.1f) seep = std::max(0.0f, seep - wetland_seep_excess(soil_module::soil(j), seep / a10) * a10);
    const float share = seep / v.flo;
    auto& sp = hru_wet_seep(j);
    sp = {};
    sp.no3 = v.no3 * share;
    sp.nh3 = v.nh3 * share;
    sp.solp = v.solp * share;
    sp.orgn = v.orgn * share;
    sp.sedp = v.sedp * share;
    v.no3 -= sp.no3;
    v.nh3 -= sp.nh3;
    v.solp -= sp.solp;
    v.orgn -= sp.orgn;
    v.sedp -= sp.sedp;
    seepage_to_top_layer(j, sp);
    v.flo -= seep;
    h.wet_seep = seep / a10;
    bal.seepage = -seep;
  } else {
    hru_wet_area(j) = 0.0f;
  }

  // Release by the wetland's release table.
  b.depth = v.flo / a10 / 1000.0f;
  int iob = j;
  const auto& wd = db_module::wet_data;
  const bool has_data = wd.in_bounds(h.db.surf_stor);
  int table = has_data ? wd(h.db.surf_stor).rel : 0;
  namespace rm = reservoir_module;
  rm::WATER_BODY_BALANCE wb_day;
  wb_day.area = hru_wet_area(j);
  // The day's inflow (added to the pond by the HRU step) is what the settling traps.
  rm::water_body_day_begin(day, v, wb_day, rm::wet_rel_state.in_bounds(j) ? &rm::wet_rel_state(j) : nullptr, b.weir_hgt,
                           hru_wet_in_d.in_bounds(j) ? hru_wet_in_d(j) : hydrograph_module::HYDROGRAPH{});
  auto& tables = decision_table_module::res_rel_dtbls;
  if (tables.in_bounds(table)) {
    decision_table_module::DECISION_TABLE& rel = tables(table);
    dtbl_conditions(rel, iob, table);
    res_release_dtbl(day, rel, b.pvol, b.evol);
  }
  const float o = std::clamp(out.flo, 0.0f, std::max(0.0f, v.flo));
  out.flo = o;
  v.flo -= o;
  // Irrigation water that runs off the field instead of reaching the pond leaves with the
  // release as the HRU's surface runoff.
  const float irr_off = std::max(0.0f, irrig(j).runoff);
  irrig(j).runoff = 0.0f;
  surq_gen(j) = o / a10 + irr_off;
  const int ns = surq_step.ubound(2);
  if (time_module::sim_time.step > 1 && ns >= 1)
    for (int k = 1; k <= ns; ++k) surq_step(j, k) = surq_gen(j) / static_cast<float>(ns);
  bal.outflow = -o;
  b.depth = v.flo / a10 / 1000.0f;
  // Sediment and nutrients settle in what stays, its oxygen demand decays and its oxygen stays at
  // or below saturation; the release takes its share of the rest.
  res_sediment_settling(day, has_data ? wd(h.db.surf_stor).sed : 0);
  res_nutrient_settle(day, has_data ? wd(h.db.surf_stor).nut : 0, h.obj_no);

  // A pond that was dry at the start of the day and still releases water erodes its bed: the
  // sediment follows the modified soil-loss equation with the day's cover factor, and the release
  // takes its share of it. It is added to what the settling left, so nothing carried in is lost.
  if (d0 < 1.0e-4f && o > 0.0f) {
    cover_factor(hday);
    const float q_mm = o / a10;
    const float tc = tconc.in_bounds(j) && tconc(j) > 0.0f ? tconc(j) : 1.0f;
    const float peak = basin_module::basin_parameters.prf / 6578.6f * a * q_mm / tc / 35.3f;
    hday.erosion_mult = c_factor(j) * h.usle_mult;
    const float sed = std::max(0.0f, std::pow(10.0f * a * q_mm * peak, 0.56f) * hday.erosion_mult);
    const float leaves = sed * o / (o + v.flo);
    out.sed += leaves;
    v.sed += std::max(0.0f, sed - leaves);
    hday.wet_eroded = sed;
  }

  // The released water carries its sediment and nutrients into the HRU's yields.
  hru_sediment_yield_add(j, out.sed);
  sed_san(j) += out.san;
  sed_sil(j) += out.sil;
  sed_cla(j) += out.cla;
  sed_sag(j) += out.sag;
  sed_lag(j) += out.lag;
  sed_grv(j) += out.grv;
  sedorgn(j) += out.orgn / a;
  sedorgp(j) += out.sedp / a;
  surqno3(j) += out.no3 / a;
  sedminp_sta(j) += 0.5f * out.solp / a;
  sedminp_act(j) += 0.5f * out.solp / a;

  hru_wet_out_d(j) = out;
  // The irrigation ponded today is part of the pond's inflow in its table; it joins that inflow
  // after the settling, which traps the sediment of the inflow from the HRU's surface.
  if (ponded_irrigation.flo > 0.0f && hru_wet_in_d.in_bounds(j))
    hru_wet_in_d(j) = hydrograph_module::hyd_add(hru_wet_in_d(j), ponded_irrigation);
  bal.area = hru_wet_area(j);
  bal.vol_end = v.flo;
  bal.depth = bal.area > 0.0f ? v.flo / (10000.0f * bal.area) : 0.0f;
  if (constituent_mass_module::constituent_catalog.salt_list.num > 0) hru_wetland_salt(day, h.obj_no, j);
  if (constituent_mass_module::constituent_catalog.cs_list.num > 0)
    wet_cs_daily(day, h.obj_no, has_data ? wd(h.db.surf_stor).cs : 0, j);
}
