#include "water_bodies/channel_subdaily_routing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "climate/climate_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"
#include "platform/numeric_routines.h"
#include "platform/stop.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/channel_rating.h"
#include "water_bodies/vk_channel_module.h"

namespace vkm = vk_channel_module;

namespace channel_subdaily_routing {

int muskingum_max_substeps(float step_minutes) { return std::max(1, static_cast<int>(step_minutes)); }

float muskingum_travel_time(float b, float d, float chss, float chl, float chn, float chs) {
  if (d <= 0.0f) return 0.0f;
  // The trapezoid of the rating tables: side slope z horizontal per vertical.
  const float z = std::max(0.0f, chss);
  const float area = (b + z * d) * d;
  const float perim = b + 2.0f * d * std::sqrt(1.0f + z * z);
  if (area <= 0.0f || perim <= 0.0f) return 0.0f;
  const float v = manning_flow(1.0f, area / perim, chn, chs);
  if (!(v > 0.0f)) return 0.0f;
  return chl / (v * 5.0f / 3.0f * 3.6f);
}

MUSKINGUM_COEFFICIENTS muskingum_coefficients(float k01, float kbf, float co1, float co2, float x,
                                              float step_minutes) {
  MUSKINGUM_COEFFICIENTS c;
  const float wsum = co1 + co2;
  const float w1 = wsum > 0.0f ? co1 / wsum : 0.5f;
  const float w2 = wsum > 0.0f ? co2 / wsum : 0.5f;
  const float two_k = 2.0f * (w1 * kbf + w2 * k01);
  const float dt = step_minutes / 60.0f;  // h
  const float limit = two_k * (1.0f - x);
  const int nmax = muskingum_max_substeps(step_minutes);
  if (limit <= 0.0f) {
    // A reach without travel time passes its inflow within the sub-step.
    c.nsub = 1;
    c.c1 = 1.0f;
    return c;
  }
  if (dt > limit) {
    const float n = dt / limit;
    if (n >= static_cast<float>(nmax)) {
      c.nsub = nmax;
      c.capped = true;
    } else {
      c.nsub = static_cast<int>(n) + 1;
    }
  }
  const float t = dt / static_cast<float>(c.nsub);
  const float denom = limit + t;
  // c3 is negative only when the sub-step count was cut; both end weights stay non-negative.
  c.c1 = std::max(0.0f, (t - two_k * x) / denom);
  c.c2 = (two_k * x + t) / denom;
  c.c3 = std::max(0.0f, (limit - t) / denom);
  const float s = c.c1 + c.c2 + c.c3;
  c.c1 /= s;
  c.c2 /= s;
  c.c3 /= s;
  return c;
}

float muskingum_store_release(float store, float inflow, float k, float x, float t) {
  if (!(store > 0.0f)) return 0.0f;
  const float lag = k * (1.0f - x);
  if (!(lag > 0.0f) || !(t > 0.0f)) return store;
  const float above = store - x * k * inflow / t;
  if (!(above > 0.0f)) return 0.0f;
  return std::min(store, above * (1.0f - std::exp(-t / lag)));
}

// The reach keeps standing water in its pools, which the routing alone would drain with the water
// in transit, so that a trickle its bed and the air take most of mixes with it, as with the default
// step's store, instead of handing on its last water concentrated many times.
float reach_pool_volume(const vk_channel_module::VK_RATING_POINT& lowest) { return 0.1f * std::max(0.0f, lowest.vol); }

REACH_SUBSTEP_LOSSES reach_substep_losses(const vk_channel_module::VK_RATING_POINT& flowing,
                                          const vk_channel_module::VK_RATING_POINT& standing, float carried,
                                          float bed_rate, float air_rate) {
  // The flow's film over the bed loses at most the water that feeds it; the bed beyond the pools
  // is dry once that water is gone.
  REACH_SUBSTEP_LOSSES film{std::max(0.0f, flowing.wet_perim) * bed_rate, std::max(0.0f, flowing.top_wid) * air_rate};
  const float film_sum = film.bed + film.air;
  const float fed = std::max(0.0f, carried);
  if (film_sum > fed) {
    const float f = film_sum > 0.0f ? fed / film_sum : 0.0f;
    film.bed *= f;
    film.air *= f;
  }
  return {std::max(film.bed, std::max(0.0f, standing.wet_perim) * bed_rate),
          std::max(film.air, std::max(0.0f, standing.top_wid) * air_rate)};
}

}  // namespace channel_subdaily_routing

namespace {

using hydrograph_module::HYDROGRAPH;
using hydrograph_module::hyd_zero;

// Sum of the wetland storages of the channel's flood-plain HRUs.
HYDROGRAPH floodplain_wetland_storage(const vkm::FLOODPLAIN_PARAMETERS& fp) {
  HYDROGRAPH sum = hyd_zero;
  const int n = std::min(fp.hru_num, fp.hru.allocated() ? fp.hru.ubound() : 0);
  for (int i = 1; i <= n; ++i) {
    const int h = fp.hru(i);
    if (hru_module::hru_wet_stor.in_bounds(h)) sum = hydrograph_module::hyd_add(sum, hru_module::hru_wet_stor(h));
  }
  return sum;
}

// Floodplain water fills the wetlands of the flood-plain HRUs in list order, each up to its
// maximum volume; the day's transfer of each HRU is added to its overbank records.
void fill_floodplain_wetlands(const vkm::FLOODPLAIN_PARAMETERS& fp, HYDROGRAPH& fp_water) {
  using namespace hru_module;
  const int n = std::min(fp.hru_num, fp.hru.allocated() ? fp.hru.ubound() : 0);
  for (int i = 1; i <= n && fp_water.flo > 0.0f; ++i) {
    const int h = fp.hru(i);
    if (!hru.in_bounds(h) || hru(h).db.surf_stor <= 0 || !hru_wet_stor.in_bounds(h) || !hru_wet_body.in_bounds(h))
      continue;
    const float room = hru_wet_body(h).evol - hru_wet_stor(h).flo;
    float g = 1.0f;
    if (fp_water.flo > room) {
      g = room / fp_water.flo;
      if (g <= 1.0e-6f) continue;
    }
    const float moved = g * fp_water.flo;
    hydrograph_module::hyd_add_scaled(hru_wet_stor(h), g, fp_water);
    if (hru_wet_bal.in_bounds(h)) hru_wet_bal(h).overbank += moved;
    const float area = hru(h).area_ha;
    if (area > 0.0f) hru(h).overbank += moved / (area * 10.0f);
    if (g < 1.0f) {
      fp_water = hydrograph_module::hyd_mult_const(1.0f - g, fp_water);
    } else {
      fp_water = hyd_zero;
    }
  }
}

// The dissolved masses that seepage carries, scaled by the share f they keep.
void scale_dissolved_with_seepage(HYDROGRAPH& h, float f) {
  h.no3 *= f;
  h.solp *= f;
  h.nh3 *= f;
  h.no2 *= f;
  h.cbod *= f;
  h.dox *= f;
}

// The day's losses of a reach to its bed and the air so far (m3) and the dissolved nitrogen and
// soluble P (kg) that its seepage carried.
struct REACH_LOSSES {
  float seep = 0.0f, evap = 0.0f, seep_n = 0.0f, seep_p = 0.0f;
};

// One sub-step's seepage and evaporation of the reach's water `store` (m3) for the sub-step's
// share `part` of the day: the bed conductivity chk (mm a day) over the wetted perimeter (m) along
// the reach (km) and evrch x PET (mm) over the top width, as on the default step, over the section
// `flowing` of the sub-step's flow, whose film is at most the water `carried` in, and the section
// of the water the reach holds (reach_substep_losses). Seepage comes first, then evaporation, each
// cut to the water the reach holds; the water the reach holds is one parcel losing to the bed and
// the air at once, keeping the dissolved share channel_dissolved_kept_share gives (the seepage
// carrying the rest); the oxygen keeps its concentration in the water left.
void lose_to_bed_and_air(HYDROGRAPH& store, int ic, const vkm::VK_RATING_POINT& flowing, float carried,
                         const vkm::ZEVEVIV_CHANNEL_DYNAMIC& ch, float pet, float part, REACH_LOSSES& lost) {
  const float v0 = store.flo;
  if (!(v0 > 0.0f) || !(part > 0.0f)) return;
  const float bed_rate = basin_module::basin_codes.karstel_coupling == 1 ? 0.0f : ch.chk * ch.chl * part;
  const float air_rate = std::max(0.0f, ch.chl * basin_module::basin_parameters.evrch * pet * part);
  // The water the reach holds stands by the table's own lookup: below its lowest point in pools at
  // that point's depth, whose surface and bed shrink with their water.
  const auto loss = channel_subdaily_routing::reach_substep_losses(flowing, rating_point_by_volume(ic, v0), carried,
                                                                   bed_rate, air_rate);
  const float seep = std::min(v0, loss.bed);
  const float evap = std::min(v0 - seep, std::max(0.0f, loss.air));
  if (!(seep > 0.0f) && !(evap > 0.0f)) return;
  const float left = std::max(0.0f, v0 - seep - evap);
  const float n0 = store.no3 + store.nh3 + store.no2, p0 = store.solp;
  const float dox = store.dox * (left / v0);
  scale_dissolved_with_seepage(store, channel_dissolved_kept_share(v0, seep, left));
  store.dox = dox;
  store.flo = left;
  lost.seep += seep;
  lost.evap += evap;
  lost.seep_n += std::max(0.0f, n0 - (store.no3 + store.nh3 + store.no2));
  lost.seep_p += std::max(0.0f, p0 - store.solp);
}

// Banks and flood plain: the reach's water `store` above the bankfull volume lies on the flood
// plain (`plain`, whose water fills the wetlands of its HRUs), the rest within the banks
// (`banks`); `store` becomes what they hold together.
void share_banks_and_plain(HYDROGRAPH& store, float bankfull_vol, const vkm::FLOODPLAIN_PARAMETERS& fp,
                           HYDROGRAPH& banks, HYDROGRAPH& plain) {
  if (store.flo > bankfull_vol) {
    const float g = (store.flo - bankfull_vol) / store.flo;
    plain = hydrograph_module::hyd_mult_const(g, store);
    banks = hydrograph_module::hyd_mult_const(1.0f - g, store);
    fill_floodplain_wetlands(fp, plain);
  } else {
    banks = store;
    plain = hyd_zero;
  }
  store = hydrograph_module::hyd_add(banks, plain);
}

// The dry reach at the day's end: a store (`reach`, the banks and the flood plain together) under
// a cubic metre leaves with the outflow `out`, an outflow under a litre stays in the store; the
// sub-daily outflow rows 1..row_steps of `flows` follow.
void apply_dry_reach(HYDROGRAPH& out, HYDROGRAPH& reach, HYDROGRAPH& banks, HYDROGRAPH& plain,
                     plat::Array2<float>& flows, int row_steps) {
  const HYDROGRAPH out_routed = out;
  const bool dries = reach.flo < channel_dry_volume;
  const REACH_DRY_OUTCOME dry = channel_reach_dry_rule(out, reach);
  if (dries) {
    // What is left (nothing, or an outflow under a litre held back) lies within the banks.
    banks = reach;
    plain = hyd_zero;
  } else if (dry == REACH_DRY_OUTCOME::held) {
    banks = hydrograph_module::hyd_add(banks, out_routed);
  }
  if (dry == REACH_DRY_OUTCOME::held) {
    for (int s = 1; s <= row_steps; ++s) flows(1, s) = 0.0f;
  } else if (dry == REACH_DRY_OUTCOME::dried && row_steps > 0) {
    const float joined = (out.flo - out_routed.flo) / static_cast<float>(row_steps);
    for (int s = 1; s <= row_steps; ++s) flows(1, s) += joined;
  }
}

void clear_overbank(const vkm::FLOODPLAIN_PARAMETERS& fp) {
  using namespace hru_module;
  const int n = std::min(fp.hru_num, fp.hru.allocated() ? fp.hru.ubound() : 0);
  for (int i = 1; i <= n; ++i) {
    const int h = fp.hru(i);
    if (hru.in_bounds(h)) hru(h).overbank = 0.0f;
    if (hru_wet_bal.in_bounds(h)) hru_wet_bal(h).overbank = 0.0f;
  }
}

}  // namespace

REACH_DRY_OUTCOME channel_reach_dry_rule(HYDROGRAPH& out, HYDROGRAPH& store) {
  REACH_DRY_OUTCOME r = REACH_DRY_OUTCOME::flows;
  const float out_temp = out.temp, store_temp = store.temp;
  if (store.flo < channel_dry_volume) {
    out = hydrograph_module::hyd_add(out, store);
    store = hyd_zero;
    r = REACH_DRY_OUTCOME::dried;
  }
  if (out.flo < channel_least_outflow) {
    store = hydrograph_module::hyd_add(store, out);
    out = hyd_zero;
    r = REACH_DRY_OUTCOME::held;
  }
  out.temp = out_temp;
  store.temp = store_temp;
  return r;
}

float channel_store_release(const HYDROGRAPH& total, float c, HYDROGRAPH& out, HYDROGRAPH& store) {
  out = hydrograph_module::hyd_mult_const(c, total);
  store = hydrograph_module::hyd_subtract(total, out);
  switch (channel_reach_dry_rule(out, store)) {
    case REACH_DRY_OUTCOME::dried:
      return 1.0f;
    case REACH_DRY_OUTCOME::held:
      return 0.0f;
    default:
      return c;
  }
}

void vk_channel_route_subday(vkm::CHANNEL_DAY& day, const HYDROGRAPH& lateral) {
  using namespace vk_channel_module;
  const int ic = day.ich;
  auto& ch = vk_ch(ic);
  auto& rt = rating_tables(ic);
  auto& ob = objects_module::spatial_object(day.iob);
  auto& wb = ch_wb(ic);
  const int steps = std::max(1, time_module::sim_time.step);
  const float step_min = time_module::sim_time.dtm > 0.0f ? time_module::sim_time.dtm : 1440.0f / steps;
  const int nsub = std::max(1, ch.nsub);
  const int nsub_day = nsub * steps;

  HYDROGRAPH out = hyd_zero;
  const bool keep_row = ob.hyd_flo.allocated() && ob.hyd_flo.ubound(1) >= 1;
  const int row_steps = keep_row ? std::min(steps, ob.hyd_flo.ubound(2)) : 0;
  for (int s = 1; s <= row_steps; ++s) ob.hyd_flo(1, s) = 0.0f;
  for (auto* a : {&day.step_hyd_rad, &day.step_ttime, &day.step_dep}) {
    if (!a->allocated() || a->ubound() < steps) a->allocate(1, steps, 0.0f);
    a->fill(0.0f);
  }
  wb = VK_STORAGE_BALANCE{};

  // Shape of the day's inflow over the time steps: the object's sub-daily inflow, or even.
  float sub_sum = 0.0f;
  const int in_steps = std::min(steps, ob.hin_sub.size());
  for (int s = 1; s <= in_steps; ++s) sub_sum += ob.hin_sub(s);
  const float day_in = day.ht_in.flo;
  // Water gained along the reach (from the groundwater) enters evenly over the day's sub-steps.
  const float lateral_share = 1.0f / static_cast<float>(nsub_day);
  const bool lateral_in = lateral.flo > 0.0f;

  wet_stor(ic) = floodplain_wetland_storage(ch.fp);
  clear_overbank(ch.fp);
  wb.ch_stor_init = ch_stor(ic).flo;
  wb.fp_stor_init = fp_stor(ic).flo;
  wb.wet_stor_init = wet_stor(ic).flo;
  wb.tot_stor_init = wb.ch_stor_init + wb.fp_stor_init;
  // The reach store is the banks and the flood plain together.
  tot_stor(ic) = hydrograph_module::hyd_add(ch_stor(ic), fp_stor(ic));

  const float dt_s = step_min / static_cast<float>(nsub) * 60.0f;
  const float bankfull_vol = rt.point(2).vol_ch;
  const float pools = channel_subdaily_routing::reach_pool_volume(rt.point(1));
  // Travel-time constant K (h) of the routing, the weighted mean of the two K values.
  const auto& bsn = basin_module::basin_parameters;
  const float k_sum = bsn.msk_co1 + bsn.msk_co2;
  const float k_h = k_sum > 0.0f ? (bsn.msk_co1 * ch.msk_kbf + bsn.msk_co2 * ch.msk_k01) / k_sum
                                 : 0.5f * (ch.msk_kbf + ch.msk_k01);
  const auto& w = climate_module::wst(ob.wst).weather;
  // Each sub-step loses its share of the day's potential losses.
  const float part = 1.0f / static_cast<float>(nsub_day);
  REACH_LOSSES lost;
  for (int k = 1; k <= nsub_day; ++k) {
    const int s = (k - 1) / nsub + 1;
    const int j = (k - 1) % nsub + 1;
    // This sub-step's share of the day's inflow water and masses.
    float share = 1.0f / static_cast<float>(nsub_day);
    if (sub_sum > 1.0e-6f) share = (s <= in_steps ? ob.hin_sub(s) : 0.0f) / sub_sum / static_cast<float>(nsub);
    const float i2 = share * day_in + (lateral_in ? lateral_share * lateral.flo : 0.0f);
    rt.in2 = rating_point_by_flow(ic, i2 / dt_s);
    day.rating = rt.in2;
    if (j == 1 && rt.in2.wet_perim > 1.0e-6f) {
      // Below the table's lowest point the lookup scales area and wetted perimeter alike and
      // keeps that point's hydraulic radius and depth; the erosion takes the radius and the depth
      // of the water's own section, so that a trickle's shear is a trickle's.
      const auto section = channel_flow_section(rt.point(1), rt.point(2), rt.in2, i2 / dt_s);
      day.step_hyd_rad(s) = section.radius;
      day.step_ttime(s) = rt.in2.ttime;
      day.step_dep(s) = section.depth;
    }
    HYDROGRAPH& store = tot_stor(ic);
    if (share > 0.0f) hydrograph_module::hyd_add_scaled(store, share, day.ht_in);
    if (lateral_in) hydrograph_module::hyd_add_scaled(store, lateral_share, lateral);
    if (store.flo < 1.0e-6f) {
      rt.in1 = VK_RATING_POINT{};
      rt.out1 = VK_RATING_POINT{};
      ch.in1_vol = 0.0f;
      ch.out1_vol = 0.0f;
      // What the empty reach holds (masses without water) stays in its banks.
      ch_stor(ic) = store;
      fp_stor(ic) = hyd_zero;
      continue;
    }
    float o2 = ch.msk_c1 * i2 + ch.msk_c2 * ch.in1_vol + ch.msk_c3 * ch.out1_vol;
    // The outflow is at least what the held water above the pools sustains by the routing's
    // storage relation, so that a store keeps draining once its inflow stops instead of falling by
    // c3 a sub-step; the pools' water does not flow out.
    const float above_pools = std::max(0.0f, store.flo - pools);
    o2 = std::max(o2, channel_subdaily_routing::muskingum_store_release(above_pools, i2, k_h, bsn.msk_x,
                                                                        dt_s / 3600.0f));
    o2 = std::clamp(o2, 0.0f, above_pools);
    // The bed and the air take their sub-step's share of the day's losses from the water the
    // reach holds and carries in the sub-step; the outflow is at most what is left above the pools.
    lose_to_bed_and_air(store, ic, channel_section_at_flow(ic, i2 / dt_s), i2, ch, w.pet, part, lost);
    o2 = std::min(o2, std::max(0.0f, store.flo - pools));
    ch.in1_vol = i2;
    ch.out1_vol = o2;
    rt.out2 = rating_point_by_flow(ic, o2 / dt_s);
    day.rating = rt.out2;
    const float f = store.flo > 0.0f ? std::min(1.0f, o2 / store.flo) : 0.0f;
    hydrograph_module::hyd_add_scaled(out, f, store);
    if (s <= row_steps) ob.hyd_flo(1, s) += o2;
    store = hydrograph_module::hyd_mult_const(1.0f - f, store);
    rt.in1 = rt.in2;
    rt.out1 = rt.out2;

    share_banks_and_plain(store, bankfull_vol, ch.fp, ch_stor(ic), fp_stor(ic));
  }

  // Water balance of the reach surface.
  auto& wat = ch_wat_d(ic);
  wat.area = ch.chl * ch.chw / 10.0f;
  wat.precip = 10.0f * wat.area * w.precip;

  // Rain on the water surface joins the outflow, spread evenly over the time steps, after the
  // sub-steps' losses, which the reach's water gave, rather than before the day's losses.
  out.flo += wat.precip;
  if (row_steps > 0) {
    const float rain = wat.precip / static_cast<float>(row_steps);
    for (int s = 1; s <= row_steps; ++s) ob.hyd_flo(1, s) += rain;
  }
  const float tl = lost.seep, ev = lost.evap;
  wat.evap = ev;
  wat.seep = tl;
  // What seeps with the transmission losses is booked with the channel's groundwater exchange,
  // as the default step books its seepage, so that the reach's balance keeps it.
  if (ch_gwx_d.in_bounds(ic)) {
    ch_gwx_d(ic).gwsw_n -= lost.seep_n;
    ch_gwx_d(ic).gwsw_p -= lost.seep_p;
  }

  apply_dry_reach(out, tot_stor(ic), ch_stor(ic), fp_stor(ic), ob.hyd_flo, row_steps);
  day.ht_out = out;
  wet_stor(ic) = floodplain_wetland_storage(ch.fp);
  wb.inflo = day_in + (lateral_in ? lateral.flo : 0.0f);
  wb.outflo = out.flo;
  wb.tl = tl;
  wb.ev = ev;
  wb.ch_stor = ch_stor(ic).flo;
  wb.fp_stor = fp_stor(ic).flo;
  wb.tot_stor = tot_stor(ic).flo;
  wb.wet_stor = wet_stor(ic).flo;
}

HYDROGRAPH vk_channel_reach_store(int ich) {
  using namespace vk_channel_module;
  const HYDROGRAPH& banks = ch_stor(ich);
  if (basin_module::basin_codes.channel_routing == 0 || !fp_stor.in_bounds(ich)) return banks;
  HYDROGRAPH reach = hydrograph_module::hyd_add(banks, fp_stor(ich));
  reach.temp = banks.temp;
  return reach;
}

void vk_channel_muskingum_init(int ich) {
  using namespace channel_subdaily_routing;
  auto& ch = vk_channel_module::vk_ch(ich);
  const auto& bsn = basin_module::basin_parameters;
  const auto& t = time_module::sim_time;
  const int steps = t.step > 0 ? t.step : 1;
  const float step_minutes = t.dtm > 0.0f ? t.dtm : 1440.0f / static_cast<float>(steps);
  // Bottom width of the trapezoid, as the rating table has it.
  const float b = channel_bottom_width(ch.chw, ch.chd, ch.chss);
  ch.msk_k01 = muskingum_travel_time(b, 0.1f * ch.chd, ch.chss, ch.chl, ch.chn, ch.chs);
  ch.msk_kbf = muskingum_travel_time(b, ch.chd, ch.chss, ch.chl, ch.chn, ch.chs);
  const auto m = muskingum_coefficients(ch.msk_k01, ch.msk_kbf, bsn.msk_co1, bsn.msk_co2, bsn.msk_x, step_minutes);
  ch.nsub = m.nsub;
  ch.nsub_day = m.nsub * steps;
  ch.msk_c1 = m.c1;
  ch.msk_c2 = m.c2;
  ch.msk_c3 = m.c3;
  ch.in1_vol = 0.0f;
  ch.out1_vol = 0.0f;
  if (m.capped) {
    plat::note(plat::NoteEffect::changes_results,
               "channel " + ch.name.str() + " (chandeg " + std::to_string(ich) +
                   "): travel time too short for stable routing; sub-steps per time step limited to " +
                   std::to_string(m.nsub));
  }
}
