// The in-stream water-quality and pesticide steps of the current chandeg channel, on the work
// records that the channel daily step prepares.
#include <algorithm>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "input/channel_db.h"
#include "platform/numeric_routines.h"
#include "water_bodies/ch_pesticide_module.h"
#include "water_bodies/channel_pesticide.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/channel_water_quality.h"
#include "water_bodies/vk_channel_module.h"

namespace vkm = vk_channel_module;

namespace {

const db_module::CHANNEL_NUTRIENT_PARAMS default_nutrients{};

const db_module::CHANNEL_NUTRIENT_PARAMS& nutrient_record(int inut) {
  return db_module::ch_nut.in_bounds(inut) ? db_module::ch_nut(inut) : default_nutrients;
}

}  // namespace

void channel_water_quality(vkm::CHANNEL_DAY& day) {
  day.jrch = day.ich;
  channel_wq::CHANNEL_WQ_DAY wq;
  wq.depth = day.rchdep;
  wq.surf_area = day.sfc_area;
  auto& wst = climate_module::wst;
  if (wst.in_bounds(day.iwst_ch)) wq.tave = wst(day.iwst_ch).weather.tave;
  // Without inflow nothing reacts and nothing leaves; the stored water keeps its mass instead of
  // being emptied, which would lose what it holds.
  if (!channel_wq::channel_wq_kinetics(nutrient_record(day.inut), wq, day.ht_in_conc, day.ht_out) &&
      day.ht_in_conc.flo <= 0.0f) {
    const float t = day.ht_out.temp;
    day.ht_out = hydrograph_module::hyd_zero;
    day.ht_out.temp = t;
  }
}

void channel_oxygen_reaeration(vkm::CHANNEL_DAY& day, float ttime) {
  // The water exchanges oxygen with the air for as long as it is in the reach: handed on as it
  // came, as by a reach flushed within the day, a channel fed by deoxygenated water would carry
  // none.
  const auto& p = nutrient_record(day.inut);
  const float t = day.wtemp;
  const float sat = oxygen_saturation(t);
  // The reader keeps rk2 per computation step; it acts here over days (1/day), so a sub-daily run
  // takes it back per day instead of reaerating too slowly by its steps per day.
  const float k_r = theta_temp_adjust(channel_wq::rate_per_day(p.rk2), 1.024f, t);
  // The outflow was in the reach for its travel time, within the day.
  const float tau = std::min(1.0f, std::max(0.0f, ttime) / 24.0f);
  auto reaerate = [&](hydrograph_module::HYDROGRAPH& h, float days) {
    if (h.flo <= 0.01f) return;  // too little water to hold a concentration
    const float c = std::max(0.0f, h.dox * 1000.0f / h.flo);
    h.dox = std::max(0.0f, channel_wq::reaerated_oxygen(c, sat, k_r, days)) * h.flo / 1000.0f;
  };
  reaerate(day.ht_out, tau);
  reaerate(vkm::ch_stor(day.ich), 1.0f);
}

float channel_rain_oxygen(const vkm::CHANNEL_DAY& day) {
  const auto& wat = vkm::ch_wat_d;
  return wat.in_bounds(day.ich) ? channel_wq::rain_oxygen(day.wtemp, wat(day.ich).precip) : 0.0f;
}

namespace {

void ensure(plat::Array1<float>& a, int n) {
  if (!a.allocated() || a.size() != n) a.allocate(1, n, 0.0f);
}

}  // namespace

void channel_pesticide_step(vkm::CHANNEL_DAY& day) {
  namespace pm = ch_pesticide_module;
  const int npest = constituent_mass_module::constituent_catalog.pest_list.num;
  if (npest <= 0) return;
  const int ich = day.ich;
  auto& ch = vkm::vk_ch(ich);
  if (!day.ch_pest_wrk.pest.allocated() || day.ch_pest_wrk.pest.size() != npest) day.ch_pest_wrk.pest.allocate(1, npest);
  ensure(day.pest_frac_sol, npest);
  ensure(day.pest_frac_sor, npest);
  ensure(day.cs_in_work.pest, npest);
  ensure(day.cs_out_work.pest, npest);
  ensure(vkm::ch_water(ich).pest, npest);
  ensure(vkm::ch_benthic(ich).pest, npest);
  ensure(ch.pest_mix, npest);

  channel_pesticide::CH_PEST_DAY pd;
  pd.v_in = day.ht_in.flo;
  pd.v_stor = vkm::ch_stor(ich).flo;
  pd.v_out = day.ht_out.flo;
  pd.sed_in = day.ht_in.sed;
  pd.ttime = day.rttime;
  pd.depth = day.rchdep;
  pd.carbon = ch.carbon;
  pd.ch_bd = ch.ch_bd;
  channel_pesticide::ch_pesticide_kernel(pd, ch.pest_mix, day.cs_in_work.pest, vkm::ch_water(ich).pest,
                                         vkm::ch_benthic(ich).pest, day.cs_out_work.pest, day.ch_pest_wrk.pest,
                                         day.pest_frac_sol, day.pest_frac_sor);
}

void channel_pesticide_pass(vkm::CHANNEL_DAY& day) {
  namespace pm = ch_pesticide_module;
  const int npest = constituent_mass_module::constituent_catalog.pest_list.num;
  if (npest <= 0) return;
  if (!day.ch_pest_wrk.pest.allocated() || day.ch_pest_wrk.pest.size() != npest) day.ch_pest_wrk.pest.allocate(1, npest);
  ensure(day.pest_frac_sol, npest);
  ensure(day.pest_frac_sor, npest);
  ensure(day.cs_in_work.pest, npest);
  ensure(day.cs_out_work.pest, npest);
  for (int i = 1; i <= npest; ++i) {
    day.ch_pest_wrk.pest(i) = pm::CH_PESTICIDE_PROCESSES{};
    day.ch_pest_wrk.pest(i).tot_in = day.cs_in_work.pest(i);
    day.cs_out_work.pest(i) = day.cs_in_work.pest(i);
    day.pest_frac_sol(i) = 1.0f;
    day.pest_frac_sor(i) = 0.0f;
  }
}

void channel_pesticide_balance(const vkm::CHANNEL_DAY& day, ch_pesticide_module::CH_PESTICIDE_OUTPUT& balance) {
  namespace pm = ch_pesticide_module;
  const int npest = constituent_mass_module::constituent_catalog.pest_list.num;
  if (npest <= 0) return;
  auto& bal = balance.pest;
  if (!bal.allocated() || bal.size() != npest) bal.allocate(1, npest);
  const auto& stored = vkm::ch_water(day.ich);
  const auto& bed = vkm::ch_benthic(day.ich);
  for (int i = 1; i <= npest; ++i) {
    bal(i) = day.ch_pest_wrk.pest.in_bounds(i) ? day.ch_pest_wrk.pest(i) : pm::CH_PESTICIDE_PROCESSES{};
    const float out = day.cs_out_work.pest.in_bounds(i) ? day.cs_out_work.pest(i) : 0.0f;
    const float fd = day.pest_frac_sol.in_bounds(i) ? day.pest_frac_sol(i) : 1.0f;
    bal(i).sol_out = fd * out;
    bal(i).sor_out = (1.0f - fd) * out;
    bal(i).water_stor = stored.pest.in_bounds(i) ? stored.pest(i) : 0.0f;
    bal(i).benthic = bed.pest.in_bounds(i) ? bed.pest(i) : 0.0f;
  }
}
