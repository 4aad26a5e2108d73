#include "water_bodies/water_body_settling.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "climate/climate_module.h"
#include "control/time_module.h"
#include "input/reservoir_db.h"
#include "objects/hydrograph.h"
#include "objects/objects_module.h"
#include "platform/numeric_routines.h"
#include "water_bodies/channel_water_quality.h"
#include "water_bodies/reservoir_module.h"

namespace rm = reservoir_module;
namespace db = db_module;
using hydrograph_module::HYDROGRAPH;

namespace {

// Below this volume (m^3) a water body is too small to settle or release anything.
constexpr float min_volume = 1.0e-6f;

// Moves amount a (limited to what is stored) from a stored field into the settled record.
void settle(float& stored, float& settled, float a) {
  a = std::clamp(a, 0.f, std::max(stored, 0.f));
  stored -= a;
  settled += a;
}

// Moves everything held in a stored field (nothing when it is negative) to the outflow.
void drain(float& stored, float& o) {
  o = std::max(stored, 0.f);
  stored -= o;
}

// The size classes (san, sil, cla, sag, lag, grv, t) are parts of the sediment (sed, t): the share
// of the held classes beyond it settles, so that they hold at most the sediment. Returns the
// share of each class kept (1 when none settled).
float settle_classes_beyond_sed(HYDROGRAPH& s, HYDROGRAPH& settled) {
  const float classed = s.san + s.sil + s.cla + s.sag + s.lag + s.grv;
  const float sed = std::max(s.sed, 0.f);
  if (!(classed > sed)) return 1.f;
  const float keep = sed / classed;
  for (auto f : {&HYDROGRAPH::san, &HYDROGRAPH::sil, &HYDROGRAPH::cla, &HYDROGRAPH::sag, &HYDROGRAPH::lag,
                 &HYDROGRAPH::grv}) {
    const float held = s.*f;
    s.*f = held * keep;
    settled.*f += held - s.*f;
  }
  return keep;
}

float area_of_water_body(const rm::WATER_BODY_DAY& day) { return day.wbody_wb ? day.wbody_wb->area : 0.f; }

// First-order decay of the oxygen demand at 20 deg C (1/day) and its temperature factor: the
// standard rate of carbonaceous BOD (Metcalf & Eddy, Wastewater Engineering: 0.23/day, base e)
// with the theta of 1.047 that the channels' decay rate takes.
constexpr float cbod_decay_20 = 0.23f;
constexpr float cbod_decay_theta = 1.047f;

// Oxygen transfer velocity across the surface of still water at 20 deg C (m/day) and its
// temperature factor: the wind-driven transfer velocity of Banks and Herrera (1977),
// K_L = 0.728 U^0.5 - 0.317 U + 0.0372 U^2 (m/day, U the wind 10 m above the water, m/s), at a
// light wind of 2.5 m/s, with the theta of 1.024 that the channels' reaeration rate takes. Over
// water d m deep it is the first-order reaeration rate K_L / d (1/day).
constexpr float surface_transfer_20 = 0.6f;
constexpr float surface_transfer_theta = 1.024f;

// The day's oxygen and oxygen demand of the water x (m^3: the storage and the day's release)
// whose masses the water body holds, standing `depth` m deep (0: no surface): the demand decays
// over the day at the water temperature, and the oxygen, at most the saturation for that water,
// moves toward saturation across the surface for the day at the rate K_L / depth, as the
// channels' water reaerates; the decay's oxygen is not taken from it.
void standing_water_oxygen(HYDROGRAPH& s, float x, float depth, float tave) {
  const float tw = channel_water_temp(tave);
  s.cbod = std::max(s.cbod, 0.f) * std::exp(-theta_temp_adjust(cbod_decay_20, cbod_decay_theta, tw));
  const float sat = oxygen_saturation(tw);
  const float w = std::max(x, 0.f);
  s.dox = std::clamp(s.dox, 0.f, sat * w / 1000.f);
  // Water held below saturation takes oxygen in across its surface, beside what its inflow brings.
  if (w > 0.f && depth > 0.f) {
    const float k2 = theta_temp_adjust(surface_transfer_20, surface_transfer_theta, tw) / depth;
    s.dox = channel_wq::reaerated_oxygen(s.dox * 1000.f / w, sat, k2, 1.f) * w / 1000.f;
  }
}

}  // namespace

float standing_water_rain_oxygen(float tave, float rain_m3) {
  return channel_wq::rain_oxygen(channel_water_temp(tave), rain_m3);
}

void water_body_starting_oxygen(HYDROGRAPH& start) {
  // Oxygen-free starting water is a record that gives none, not a water body's state: nothing
  // in a still or flowing body removes its oxygen before the run starts.
  if (!(start.dox > 0.f)) start.dox = oxygen_saturation(start.temp);
}

void res_sediment_settling(rm::WATER_BODY_DAY& day, int sed) {
  auto& st = day.wbody_settled;
  st.sed = st.san = st.sil = st.cla = st.sag = st.lag = st.grv = 0.f;
  auto& out = day.res_outflow;
  out.sed = out.san = out.sil = out.cla = out.sag = out.lag = out.grv = 0.f;
  if (!day.wbody) return;
  HYDROGRAPH& s = *day.wbody;
  // A nearly empty water body settles nothing: it keeps its sediment while nothing flows out,
  // and the day's outflow, which took all its water, takes all of its sediment, silt and clay.
  if (s.flo < min_volume) {
    if (out.flo > 0.f) {
      drain(s.sed, out.sed);
      drain(s.sil, out.sil);
      drain(s.cla, out.cla);
      // The coarse classes that no outflow carries settle out as on any other day, so that no
      // classes stay beside a sediment that has gone.
      settle(s.san, st.san, s.san);
      settle(s.sag, st.sag, s.sag);
      settle(s.lag, st.lag, s.lag);
      settle(s.grv, st.grv, s.grv);
    }
    settle_classes_beyond_sed(s, st);
    return;
  }
  auto& in = day.res_inflow;
  if (in.sed < 1.0e-6f) in.sed = 0.f;

  const db::RES_SEDIMENT p = db::res_seddb.in_bounds(sed) ? db::res_seddb(sed) : db::RES_SEDIMENT{};

  // Trapped share of the day's inflow: settling velocity over the overflow rate (m/day). Without
  // outflow all of it settles. A water body that had no surface yesterday (emptied, or filling
  // from nothing) has no overflow surface: water that flows out runs straight through and
  // traps nothing.
  const float a = area_of_water_body(day);
  const float q_out = out.flo;
  float tr = 1.f;
  if (a > 1.0e-6f) {
    const float q = q_out / a / 10000.f;
    if (q > 1.0e-6f) tr = std::min(1.f, p.sed_velocity / q);
  } else if (q_out > 0.f) {
    tr = 0.f;
  }
  settle(s.sed, st.sed, tr * in.sed);
  settle(s.sil, st.sil, tr * in.sil);
  settle(s.cla, st.cla, tr * in.cla);

  // Concentrations, mg/L.
  float c_sed = s.sed * 1.0e6f / s.flo;
  float c_sil = s.sil * 1.0e6f / s.flo;
  float c_cla = s.cla * 1.0e6f / s.flo;
  const float c_eq = p.nsed;
  if (c_sed > c_eq) {
    // The excess over the equilibrium concentration decays; a class already at or below the
    // equilibrium is left as it is.
    auto decayed = [&](float c) { return std::min(c, (c - c_eq) * p.sed_decay + c_eq); };
    c_sed = decayed(c_sed);
    c_sil = decayed(c_sil);
    c_cla = decayed(c_cla);
    settle(s.sed, st.sed, s.sed - s.flo * c_sed / 1.0e6f);
    settle(s.sil, st.sil, s.sil - s.flo * c_sil / 1.0e6f);
    settle(s.cla, st.cla, s.cla - s.flo * c_cla / 1.0e6f);
  }
  // Coarse sand, aggregates and gravel never leave with the outflow: they settle out every day,
  // also when the water is at or below its equilibrium concentration. Kept in the water they
  // would pile up day after day beside a total sediment that no longer holds them.
  settle(s.san, st.san, s.san);
  settle(s.sag, st.sag, s.sag);
  settle(s.lag, st.lag, s.lag);
  settle(s.grv, st.grv, s.grv);
  // The classes are parts of the sediment. Settled one by one (the equilibrium concentration
  // holds each class at or above it while the whole sediment decays towards it, and a trapped
  // inflow large beside the stored water leaves the stored sediment to single precision), they
  // can hold more than it: what they hold beyond it settles, and their concentrations follow, so
  // that the release takes classes within its sediment too.
  const float within = settle_classes_beyond_sed(s, st);
  c_sil *= within;
  c_cla *= within;

  // The outflow leaves at the concentrations of the water, never more than is stored.
  auto release = [&](float& stored, float& o, float c) {
    o = std::clamp(c * q_out / 1.0e6f, 0.f, std::max(stored, 0.f));
    stored -= o;
  };
  release(s.sed, out.sed, c_sed);
  release(s.sil, out.sil, c_sil);
  release(s.cla, out.cla, c_cla);
}

void res_nutrient_settle(rm::WATER_BODY_DAY& day, int nut, int ob) {
  auto& st = day.wbody_settled;
  st.orgn = st.sedp = st.no3 = st.solp = st.nh3 = st.no2 = 0.f;
  auto& out = day.res_outflow;
  out.orgn = out.sedp = out.no3 = out.solp = out.chla = out.nh3 = out.no2 = out.cbod = out.dox = 0.f;
  if (!day.wbody) return;
  HYDROGRAPH& s = *day.wbody;

  float t = 0.f;
  const auto& objs = objects_module::spatial_object;
  if (objs.in_bounds(ob)) {
    const int w = objs(ob).wst;
    if (climate_module::wst.in_bounds(w)) t = climate_module::wst(w).weather.tave;
  }
  // The water left stands over the balance record's area (ha) at this depth, m.
  const float a = area_of_water_body(day);
  const float depth = a > 1.0e-6f ? s.flo / (a * 10000.f) : 0.f;
  // The water's oxygen and oxygen demand leave with the release in its share, so they do not pile up in the water.
  standing_water_oxygen(s, s.flo + std::max(out.flo, 0.f), depth, t);

  // A nearly empty water body settles nothing: it keeps its nutrients while nothing flows out,
  // and the day's outflow, which took all its water, takes all of them.
  if (s.flo < min_volume) {
    if (out.flo > 0.f) {
      for (auto f : {&HYDROGRAPH::orgn, &HYDROGRAPH::sedp, &HYDROGRAPH::no3, &HYDROGRAPH::solp, &HYDROGRAPH::chla,
                     &HYDROGRAPH::nh3, &HYDROGRAPH::no2, &HYDROGRAPH::cbod, &HYDROGRAPH::dox})
        drain(s.*f, out.*f);
    }
    return;
  }

  const db::RES_NUTRIENT_PARAMS p = db::res_nut.in_bounds(nut) ? db::res_nut(nut) : db::RES_NUTRIENT_PARAMS{};
  const int mon = time_module::sim_time.mon;
  const bool in_season = !(mon < p.mid_start_mon || mon > p.mid_end_mon);
  // The day's nitrogen and phosphorus settling velocities (m/day): the mid-year ones in season.
  const float n_settle_rate = in_season ? p.nsetlr1 : p.nsetlr2;
  const float p_settle_rate = in_season ? p.psetlr1 : p.psetlr2;

  // Concentrations, mg/L, and the settled fractions above the minimum concentrations.
  const float v = s.flo;
  const float n = (s.orgn + s.no3 + s.nh3 + s.no2) * 1000.f / v;
  const float pc = (s.sedp + s.solp) * 1000.f / v;
  // The rates are settling velocities (m/day): the day's settled share of the mass above the
  // minimum concentration is the velocity over the water depth (volume / surface area), at most
  // all of it, rather than the velocity times the concentration; a water body without surface
  // settles nothing. Each field then loses that mass in proportion to what it holds.
  auto settled_fraction = [&](float rate, float theta, float conc, float conc_min) {
    if (!(depth > 0.f) || !(conc > conc_min)) return 0.f;
    const float share = std::clamp(theta_temp_adjust(rate, theta, t) / depth, 0.f, 1.f);
    return std::clamp(share * (conc - conc_min) / conc, 0.f, 1.f);
  };
  const float fn = settled_fraction(n_settle_rate, p.theta_n, n, p.conc_n_min);
  const float fp = settled_fraction(p_settle_rate, p.theta_p, pc, p.conc_p_min);
  settle(s.orgn, st.orgn, fn * s.orgn);
  settle(s.no3, st.no3, fn * s.no3);
  settle(s.nh3, st.nh3, fn * s.nh3);
  settle(s.no2, st.no2, fn * s.no2);
  settle(s.sedp, st.sedp, fp * s.sedp);
  settle(s.solp, st.solp, fp * s.solp);

  // Chlorophyll-a (kg) from the total phosphorus of the water and the day's outflow (ug/L).
  const float q = std::max(out.flo, 0.f);
  const float x = v + q;
  const float tp = (s.solp + s.sedp) * 1.0e6f / x;
  s.chla = tp > 1.0e-4f ? 0.000000551f * p.chlar * x * std::pow(tp, 0.76f) : 0.f;

  // The outflow's share of what the water holds.
  auto share = [&](float& stored, float& o) {
    stored = std::max(stored, 0.f);
    o = q * stored / x;
    stored -= o;
  };
  share(s.orgn, out.orgn);
  share(s.sedp, out.sedp);
  share(s.no3, out.no3);
  share(s.solp, out.solp);
  share(s.chla, out.chla);
  share(s.nh3, out.nh3);
  share(s.no2, out.no2);
  share(s.cbod, out.cbod);
  share(s.dox, out.dox);
}
