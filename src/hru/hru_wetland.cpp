#include "hru/hru_wetland.h"

#include <algorithm>
#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "constituents/reservoir_salt.h"
#include "constituents/wetland_cs.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/reservoir_db.h"
#include "input/wetland_db.h"
#include "management/decision_table_module.h"
#include "management/decision_tables.h"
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
  float wk[64];
  const int n = std::min(sol.nly, 64);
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
    wk[k - 1] = w;
  }
  // Up from the bottom: what the layers still hold above 0.9 of saturation goes back up.
  float e = 0.0f;
  for (int k = n; k >= 1; --k) {
    float w = wk[k - 1] + e;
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

void hru_wetland_init(int& j) {
  if (!hru.in_bounds(j) || !hru_wet_body.in_bounds(j) || hru(j).db.surf_stor <= 0) return;
  auto& h = hru(j);
  const float a = h.area_ha;
  const auto& wh = wetland_hydrology(j);
  auto& b = hru_wet_body(j);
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
  // The ponds start empty: initial water sets of the wetlands are not read yet.
  hru_wet_stor(j) = {};
  hru_wet_init(j) = hru_wet_stor(j);
  hru_wet_area(j) = a * wh.psa * wetland_init_area_fraction(hru_wet_stor(j).flo, b.pvol, wh.wet_par7, wh.wet_par8, wh.wet_par9);
}

void hru_wetland_daily() {
  const int j = ihru;
  auto& h = hru(j);
  auto& v = hru_wet_stor(j);
  auto& b = hru_wet_body(j);
  auto& bal = hru_wet_bal(j);
  auto& out = reservoir_module::res_outflow;
  out = {};
  h.wet_seep = 0.0f;
  const float a = h.area_ha;
  if (a <= 1.0e-6f) return;
  const float a10 = 10.0f * a;  // m3 per mm
  const auto& wh = wetland_hydrology(j);

  const float d0 = v.flo / a10 / 1000.0f;
  b.depth = w.precip / 1000.0f + d0;
  bal.precip = w.precip * a10;
  bal.irrig = irrig(j).applied * a10;
  v.flo += bal.precip + bal.irrig;

  bal.seepage = 0.0f;
  if (v.flo > 0.0f) {
    // Wetted area from the volume over the principal volume.
    const float dd = wh.wet_par8 * wh.wet_par8 + 4.0f * wh.wet_par9 * (1.0f - v.flo / (b.pvol + 1.0e-9f));
    const float r = dd < 1.0e-6f ? 0.0f : wh.wet_par8 + (-wh.wet_par8 - std::sqrt(dd)) / (2.0f * wh.wet_par9 + 1.0e-9f);
    hru_wet_area(j) = std::clamp(1.0f + wh.wet_par7 * r, 0.01f, 1.0f) * a;
    // Seepage through the bottom, no more than the profile can take.
    float seep = std::min(v.flo, 24.0f * a10 * h.pond_seep);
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
  rm::wbody = &v;
  rm::wbody_wb = &wb_day;
  rm::wbody_rel = rm::wet_rel_state.in_bounds(j) ? &rm::wet_rel_state(j) : nullptr;
  rm::wbody_weir_hgt = b.weir_hgt;
  rm::res_inflow = {};
  auto& tables = decision_table_module::res_rel_dtbls;
  if (tables.in_bounds(table)) {
    decision_table_module::current_dtbl = &tables(table);
    dtbl_conditions(iob, table);
    res_release_dtbl(iob, table, b.pvol, b.evol);
  }
  const float o = std::clamp(out.flo, 0.0f, v.flo);
  out.flo = o;
  v.flo -= o;
  surq_gen(j) = o / a10;
  const int ns = surq_step.ubound(2);
  if (time_module::sim_time.step > 1 && ns >= 1)
    for (int k = 1; k <= ns; ++k) surq_step(j, k) = o / a10 / static_cast<float>(ns);
  bal.outflow = -o;
  b.depth = v.flo / a10 / 1000.0f;
  // Sediment and nutrients settle in what stays; the release takes its share of the rest.
  res_sediment_settling(has_data ? wd(h.db.surf_stor).sed : 0);
  res_nutrient_settle(has_data ? wd(h.db.surf_stor).nut : 0, h.obj_no);
  rm::wbody = nullptr;
  rm::wbody_wb = nullptr;
  rm::wbody_rel = nullptr;

  // The released water carries its sediment and nutrients into the HRU's yields.
  sedyld(j) += out.sed;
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
  bal.area = hru_wet_area(j);
  bal.vol_end = v.flo;
  bal.depth = bal.area > 0.0f ? v.flo / (10000.0f * bal.area) : 0.0f;
  if (constituent_mass_module::constituent_catalog.salt_list.num > 0) hru_wetland_salt(h.obj_no, j);
  if (constituent_mass_module::constituent_catalog.cs_list.num > 0)
    wet_cs_daily(h.obj_no, has_data ? wd(h.db.surf_stor).cs : 0, j);
}
