#include "water_bodies/reservoir_constituents.h"

#include <algorithm>

#include "climate/climate_module.h"
#include "gwflow/gwflow_daily.h"
#include "input/reservoir_db.h"
#include "objects/objects_module.h"
#include "platform/numeric_routines.h"
#include "water_bodies/reservoir_module.h"

namespace rm = reservoir_module;
namespace db = db_module;
namespace cm = constituent_mass_module;

void res_cs_proc(const rm::WATER_BODY_DAY& day, int jres, int cs, int ob, const cm::CONSTITUENT_MASS& in, cm::CONSTITUENT_MASS& out) {
  const int ncs = cm::constituent_catalog.cs_list.num;
  if (ncs <= 0 || !rm::res_cs_d.in_bounds(jres)) return;
  auto& bal = rm::res_cs_d(jres);
  // The terms of this step start from zero. Fertilizer, irrigation and diversion are booked by
  // other steps of the day (the water allocation takes its irrigation before the reservoir's
  // step) and cleared once the day's line is written: clearing them here would lose the mass the
  // allocation took from the balance.
  for (auto& b : bal) {
    b.in = b.out = b.seep = b.setl = b.rctn = b.mass = b.conc = 0.f;
  }
  for (int i = 1; i <= ncs && out.cs.in_bounds(i); ++i) out.cs(i) = 0.f;
  const float v = rm::res_stor(jres).flo;
  auto& water = rm::res_water_cs(jres);
  const float q = std::max(day.res_outflow.flo, 0.f);
  if (v <= 1.f) {
    // Next to no water: nothing settles, seeps or reacts; the inflow joins the store and the
    // whole mass passes on with any outflow, or stays in the store.
    for (int i = 1; i <= ncs && bal.in_bounds(i); ++i) {
      const float inflow = in.cs.in_bounds(i) ? in.cs(i) : 0.f;
      float m = water.cs(i) + inflow;
      const float o = q > 0.f ? std::max(m, 0.f) : 0.f;
      m -= o;
      auto& b = bal(i);
      b.in = inflow;
      b.out = o;
      b.prod = 0.f;
      b.mass = m;
      b.conc = 0.f;
      b.vol = v;
      water.cs(i) = m;
      water.cs_conc(i) = 0.f;
      if (out.cs.in_bounds(i)) out.cs(i) = o;
    }
    return;
  }

  const db::RES_CS_PARAMETERS p = db::res_csdb.in_bounds(cs) ? db::res_csdb(cs) : db::RES_CS_PARAMETERS{};
  float t = 0.f;
  const auto& objs = objects_module::spatial_object;
  if (objs.in_bounds(ob) && climate_module::wst.in_bounds(objs(ob).wst)) t = climate_module::wst(objs(ob).wst).weather.tave;
  const auto& wb = rm::res_wb_d(jres);

  // With gwflow solutes the reservoir exchange already moved the seepage's mass into the cells.
  const bool seep_mass_moved = gwflow_res_takes_cs(jres);
  float reacted_first = 0.f;
  for (int i = 1; i <= ncs && bal.in_bounds(i); ++i) {
    // Constituents past the third take the third one's parameters.
    const int j = std::min(i, 3) - 1;
    const float c = water.cs_conc(i);
    const float inflow = in.cs.in_bounds(i) ? in.cs(i) : 0.f;
    float m = water.cs(i) + inflow;
    auto take = [&m](float want) {
      const float a = std::clamp(want, 0.f, std::max(m, 0.f));
      m -= a;
      return a;
    };
    const float o = take(q * c / 1000.f);
    const float s = seep_mass_moved ? 0.f : take(wb.seep * c / 1000.f);
    const float st = take(c / 1000.f * 10000.f * wb.area * p.cs_settle[j]);
    const float k = theta_temp_adjust(p.cs_rate[j], p.cs_theta[j], t);
    const float r = take(c / 1000.f * v * k);
    if (i == 1) reacted_first = r;
    const float prod = i == 2 ? reacted_first : 0.f;
    m += prod;

    auto& b = bal(i);
    b.in = inflow;
    b.out = o;
    b.seep = s;
    b.setl = st;
    b.rctn = r;
    b.prod = prod;
    b.mass = m;
    b.conc = m * 1000.f / v;
    b.vol = v;
    water.cs(i) = m;
    water.cs_conc(i) = b.conc;
    if (out.cs.in_bounds(i)) out.cs(i) = o;
  }
}
