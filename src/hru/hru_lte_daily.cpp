#include "hru/hru_daily.h"

#include <algorithm>
#include <cmath>

#include "climate/climate_module.h"
#include "control/time_module.h"
#include "hru/hru_lte_module.h"
#include "input/plant_db.h"
#include "management/decision_table_module.h"
#include "management/decision_tables.h"
#include "objects/objects_module.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "water_bodies/channel_water_quality.h"

using namespace hru_lte_module;

namespace {

// Runs "lum.dtl" table id for element i of object iob.
void run_table(int i, int iob, int id) {
  auto& t = decision_table_module::lum_dtbls;
  if (!t.in_bounds(id) || id < 1) return;
  decision_table_module::DECISION_TABLE& table = t(id);
  dtbl_conditions(table, i, id);
  dtbl_actions(table, i, iob, id);
}

// The management line of element i: its plant's leaf area and biomass before the day's growth,
// written every day, growing or not, to each yield log that is open.
void yield_log_line(int i, const HRU_LTE_ELEMENT& e) {
  plat::Chr<40> name;
  if (e.iplant > 0 && db_module::plant_db.in_bounds(e.iplant)) name = db_module::plant_db(e.iplant).name;
  const auto& t = time_module::sim_time;
  for (int unit : {plat::YIELD_OUT_UNIT, plat::YIELD_CSV_UNIT}) {
    if (plat::unit_is_open(unit)) plat::wlist(unit, i, t.jday, t.yr, name, e.lai, e.bioms, 0.0f);
  }
}

}  // namespace

void hru_lte_daily(int i) {
  if (!hlt.in_bounds(i) || !hlt_db.in_bounds(hlt(i).props)) return;
  auto& e = hlt(i);
  const auto& d = hlt_db(e.props);
  auto& day = hlt_day(i);
  day = {};
  const int iob = e.obj_no;
  if (!objects_module::spatial_object.in_bounds(iob)) return;
  auto& ob = objects_module::spatial_object(iob);
  climate_module::WEATHER_DAILY wx;
  if (climate_module::wst.in_bounds(ob.wst)) wx = climate_module::wst(ob.wst).weather;
  const float tave = (wx.tmax + wx.tmin) / 2.0f;
  day.precip = wx.precip;

  // Retention of the day from the soil water; the element keeps its own last value.
  const float x = std::clamp(e.scurve_a - e.scurve_b * e.sw, -20.0f, 20.0f);
  const float ex = std::exp(x);
  float s = e.s_last;
  if (ex + e.sw > 0.001f) s = (1.0f - e.sw / (ex + e.sw)) * e.smx;
  s = std::max(3.0f, s);
  e.s_last = s;
  day.cn = 25400.0f / (254.0f + s);

  // Snow, melt and curve-number runoff.
  if (tave < 0.0f) {
    day.snofall = wx.precip;
    e.snow += wx.precip;
  } else {
    day.snomlt = std::min(e.snow, 4.57f * tave);
    e.snow -= day.snomlt;
    const float water = wx.precip + day.snomlt;
    if (water > 0.2f * s) day.surq = (water - 0.2f * s) * (water - 0.2f * s) / (water + 0.8f * s);
    e.sw += water - day.surq;
  }

  // Potential evapotranspiration and the day's demand.
  float pet = 0.0f;
  if (d.pet_formula == "harg") {
    if (wx.tmax > wx.tmin)
      pet = wx.solar_max / (2.5f - 0.0022f * tave) * 0.0032f * (17.8f + tave) * std::pow(wx.tmax - wx.tmin, 0.6f);
  } else {
    const float t = tave + 273.0f;
    const float dl = 5304.0f * std::exp(21.255f - 5304.0f / t) / (t * t);
    pet = 18.403f * wx.solar / 58.3f * 1.28f * dl / (0.68f + dl);
  }
  pet = std::max(0.0f, pet * e.etco);
  day.pet = pet;
  // A texture without available water gives no demand.
  const float demand = e.awc > 0.0f ? e.sw * pet / e.awc : 0.0f;

  if (e.gro == "n") run_table(i, iob, e.dtbl_start_no);
  if (e.gro == "y") {
    e.et_sum += demand;
    e.pet_sum += pet;
    run_table(i, iob, e.dtbl_end_no);
  }

  yield_log_line(i, e);

  // Growth with irrigation.
  float wstress = 0.0f, aer = 1.0f, tfac = 0.0f;
  const bool growing = e.gro == "y";
  const auto& pdb = db_module::plant_db;
  if (growing && pdb.in_bounds(e.iplant) && e.iplant > 0) {
    const auto& p = pdb(e.iplant);
    e.phu_frac += e.phu > 0.0f ? std::max(0.0f, (tave - p.temp_base) / e.phu) : 0.0f;
    wstress = e.awc > 0.0f ? e.sw / e.awc : 0.0f;
    const float gain = 0.5f * wx.solar * e.bio_fac * (1.0f - std::exp(-0.65f * (e.lai + 0.05f))) * p.rue;
    if (e.sw > e.awc && e.ul > e.awc) {
      const float y = ((e.sw - e.awc) / (e.ul - e.awc) - 0.85f) * 100.0f / 0.1501f;
      if (y > 0.0f) aer = 1.0f - y / (y + std::exp(2.9014f - 0.03867f * y));
    }
    // Irrigation: on when the switch text sorts after "no_irr".
    if (d.irr.str() > std::string("no_irr") && wstress < 0.8f) {
      float irr = std::min(76.2f, e.awc - e.sw);
      if (d.irr_src == "shal_aqu") {
        irr = std::min(irr, e.gw);
        e.gw -= irr;
      } else if (d.irr_src == "deep_aqu") {
        irr = std::min(irr, e.gwdeep);
        e.gwdeep -= irr;
      }
      day.irr = std::max(0.0f, irr);
      e.sw += day.irr;
    }
    if (tave > p.temp_base) {
      const float r = (p.temp_opt - tave) / (1.0e-6f - tave + 2.0f * p.temp_opt - p.temp_base);
      tfac = r * r <= 200.0f ? std::exp(-0.1054f * r * r) : 0.0f;
    }
    const float f = std::min(wstress, std::min(tfac, aer));
    e.bioms += gain * f;
    const auto& cv = db_module::plant_curves;
    if (cv.in_bounds(e.iplant)) {
      const float c = e.phu_frac / (e.phu_frac + std::exp(cv(e.iplant).lai_c1 - cv(e.iplant).lai_c2 * e.phu_frac));
      const float dc = c - e.lai_frac;
      e.lai_frac = c;
      e.lai += p.lai_max * (1.0f - std::exp(5.0f * (e.lai - p.lai_max))) * std::sqrt(std::max(0.0f, f)) * dc;
    }
  }
  day.strsw = 1.0f - wstress;
  day.strsa = 1.0f - aer;
  day.strstmp = 1.0f - tfac;

  // Lateral and tile flow from the water above field capacity.
  if (e.sw > e.awc && e.ul > e.awc && d.slopelen > 0.0f) {
    day.latq = std::min(e.sw, (e.sw - e.awc) / (e.ul - e.awc) * 0.024f * e.scon * d.slope / d.slopelen);
    e.sw -= day.latq;
  }
  if (e.sw > e.awc && e.tile_ttime > 0.0f) {
    day.qtile = std::min(e.sw, std::min(10.0f, (e.sw - e.awc) * (1.0f - std::exp(-24.0f / e.tile_ttime))));
    e.sw -= day.qtile;
  }

  // Percolation and evapotranspiration.
  const float xs = e.sw - e.awc * e.perco;
  if (xs > 0.0f && e.hk > 0.0f) day.perc = std::min(e.sw, xs * (1.0f - std::exp(-24.0f / e.hk)));
  e.sw -= day.perc;
  // Without growth the factor is etco - 0.4, held at 0 so that evaporation never adds water.
  const float etf = growing ? e.etco : std::max(0.0f, e.etco - 0.4f);
  day.et = std::min(e.sw, demand * etf);
  e.sw -= day.et;

  // Shallow and deep aquifers.
  const float k = d.abf;
  e.gw += day.perc;
  const float gf = std::min(e.gwflow * k + (1.0f - k) * day.perc, e.gw);
  e.gw -= gf;
  day.revap = std::min(d.revapc * day.et, e.gw);
  e.gw -= day.revap;
  const float dp = std::min(d.percc * day.perc, e.gw);
  e.gw -= dp;
  e.gwdeep += dp;
  e.gwflow = gf;

  // Water yield, peak rate and sediment.
  day.wateryld = day.surq + gf + day.latq + day.qtile;
  day.peak = 1000.0f * (day.latq + gf) * e.area_km2 / 86400.0f;
  if (d.tc > 0.0f) day.peak += 2.0f * 1000.0f * day.surq * e.area_km2 / (1.5f * d.tc);
  day.sedyld = 500.0f * (day.latq + gf) * e.area_km2 / 1000.0f +
               std::pow(1000.0f * day.surq * e.area_km2 * day.peak, 0.56f) * e.usle_mult;

  // The element's total outflow.
  if (ob.hd.size() >= 1) {
    auto& h = ob.hd(1);
    const float grv = h.grv;
    h = {};
    h.flo = day.wateryld * e.area_km2 * 1000.0f;
    h.sed = day.sedyld;
    h.temp = channel_water_temp(tave);  // flowing water is not frozen
    // All of its water carries oxygen (kg) at saturation for the channel water, in place
    // of none: the groundwater share as all groundwater entering a channel does, the surface,
    // lateral and tile shares as an HRU's do (its runoff carries no oxygen demand to lower it).
    h.dox = channel_wq::groundwater_inflow_oxygen(tave, h.flo);
    h.grv = grv;
  }
  ob.peak_rate = day.peak;
}
