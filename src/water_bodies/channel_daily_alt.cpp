// The alternative daily step of a chandeg channel: sub-daily Muskingum routing through the
// reach and its flood plain, then sub-daily bank and bed erosion. Volumes m3, masses kg
// (sediment t), rates in the day records m3/s.
#include <algorithm>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "control/time_module.h"
#include "input/basin_module.h"
#include "management/decision_table_module.h"
#include "management/decision_tables.h"
#include "management/water_allocation.h"
#include "objects/aqu_cha_module.h"
#include "objects/objects_module.h"
#include "water_bodies/ch_pesticide_module.h"
#include "water_bodies/channel_bed_settling.h"
#include "water_bodies/channel_constituents.h"
#include "water_bodies/channel_day_shared.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/channel_subdaily_erosion.h"
#include "water_bodies/channel_subdaily_routing.h"
#include "water_bodies/vk_channel_module.h"
#include "water_bodies/water_body_daily.h"

using namespace vk_channel_module;
using hydrograph_module::HYDROGRAPH;
using hydrograph_module::hyd_zero;

namespace {

// r of the day's total of a dissolved group (outflow plus the channel store) leaves.
void split_group(plat::Array1<float>& out, plat::Array1<float>& stored, float r) {
  if (!out.allocated() || !stored.allocated()) return;
  const int n = std::min(out.ubound(), stored.ubound());
  for (int k = 1; k <= n; ++k) {
    const float total = out(k) + stored(k);
    out(k) = r * total;
    stored(k) = total - out(k);
  }
}

// The water the banks' store gained since the channel's last day (the groundwater's
// exchanges: gwflow cells, the KARSTEL linkage's rivers and drains) flows in along the reach: its
// share of the well-mixed store leaves the store and is routed with the day's inflow. Left in the
// store, it never left the reach, since the routed outflow follows the inflow alone, and the
// store overflowed onto its flood plain without end. On the channel's first day the gain is what
// the store holds above the store the run starts with (`start`, none when the run keeps none),
// which stays. The gain leaves the channel's banks store `st`.
HYDROGRAPH channel_store_gain(HYDROGRAPH& st, const HYDROGRAPH* start, const ZEVEVIV_CHANNEL_DYNAMIC& ch) {
  const float left = ch.stor_flo_left >= 0.0f ? ch.stor_flo_left
                     : start != nullptr       ? std::max(0.0f, start->flo)
                                              : st.flo;
  if (!(st.flo > left)) return hyd_zero;
  const float f = (st.flo - left) / st.flo;
  const HYDROGRAPH gained = hydrograph_module::hyd_mult_const(f, st);
  st = hydrograph_module::hyd_subtract(st, gained);
  st.flo = left;
  return gained;
}

// The seepage's share `lost` of the salts (or other constituents) `held` in the reach's water,
// added to the day's seepage entries of `bal`.
void held_water_seepage(plat::Array1<float>& held, plat::Array1<CH_SALT_RECORD>& bal, float lost) {
  if (!(lost > 0.0f) || !held.allocated() || !bal.allocated()) return;
  const int n = std::min(held.ubound(), bal.ubound());
  for (int k = 1; k <= n; ++k) {
    const float m = std::min(held(k), held(k) * lost);
    if (!(m > 0.0f)) continue;
    held(k) -= m;
    bal(k)(SF_SEEP) += m;
  }
}

}  // namespace

void vk_channel_control_alt(int iob, CHANNEL_DAY& day) {
  objects_module::SPATIAL_OBJECT& ob = objects_module::spatial_object(iob);
  channel_day_begin(day, ob.num, ob.props2);
  day.iob = iob;
  ZEVEVIV_CHANNEL_DYNAMIC& ch = vk_ch(day.ich);
  const auto& cat = constituent_mass_module::constituent_catalog;
  const bool cs = objects_module::carries_cs(iob);
  day.iwst_ch = ob.wst;
  day.inut = vk_lte.in_bounds(ob.props) ? vk_lte(ob.props).nut_idx : 1;
  const climate_module::WEATHER_DAILY& w = climate_module::wst(day.iwst_ch).weather;
  const int steps = std::max(1, time_module::sim_time.step);

  // Inflow: the linked sources and the water returned by water allocation.
  channel_take_inflow(day, iob, ob, cs);
  const HYDROGRAPH inflow = day.ht_in;
  VK_MORPH_RECORD& morph = ch_morph_d(day.ich);
  // Water that left the store since the channel's last day other than by its outflow left its
  // sediment behind: it settles, as in the default step.
  float settled = channel_store_settling(day, ch, ch_stor(day.ich), channel_flood_plain_store(day));
  day.wtemp = channel_water_temp(w.tave);
  day.ht_in.temp = day.wtemp;

  channel_aquifer_share(day, ob, ch, cs);
  morph(MF_FLO_IN) = day.ht_in.flo / 86400.0f;
  morph(MF_FLO_IN_MM) = ob.area_ha > 0.0f ? day.ht_in.flo / (10.0f * ob.area_ha) : 0.0f;
  ch_in_d(day.ich) = day.ht_in;
  ch_in_d(day.ich).flo = day.ht_in.flo / 86400.0f;
  // The gwflow exchanges after the inflow records: the tables give the whole inflow, and the water
  // the cells take of it shows as the channel's loss to the aquifer.
  settled += channel_groundwater_exchanges(day);
  day.ht_out = hyd_zero;

  const HYDROGRAPH* start = ch_stor_ini.in_bounds(day.ich) ? &ch_stor_ini(day.ich) : nullptr;
  vk_channel_route_subday(day, channel_store_gain(ch_stor(day.ich), start, ch));
  // The sediment and algae of the water lost to the bed and the air settle with what is bound to
  // them, before the banks' and the bed's eroded sediment joins the outflow.
  {
    const VK_STORAGE_BALANCE& lost = ch_wb(day.ich);
    settled += channel_loss_settling(day.ht_out, ch, day.ht_out.flo + lost.tl + lost.ev, day.ht_out.flo);
  }
  // The routed water settles what it carries above the washload over its time in the reach, and
  // after the banks' and the bed's erosion takes up what it lacks of it from the bed: settling
  // nothing in transit, a reach would hand its inflow's field sediment on at low flow, and the
  // day's water, which passes the small store the step keeps, would carry no washload.
  settled += channel_transit_settling(day, ch, day.ht_out);
  vk_channel_erosion_subday(day, steps);
  settled -= channel_bed_washload(day.ht_out, ch);

  // Dissolved constituents: the outflow takes the inflow masses; the transmission losses
  // take with their water their share of the salt ions and other constituents. Pesticides,
  // pathogens and metals pass unchanged.
  const VK_STORAGE_BALANCE& bal = ch_wb(day.ich);
  if (cs) {
    channel_copy_list(day.cs_out_work.pest, day.cs_in_work.pest);
    channel_copy_list(day.cs_out_work.path, day.cs_in_work.path);
    channel_copy_list(day.cs_out_work.hmet, day.cs_in_work.hmet);
    // The reach's water of the day, the water its pools held and the day's inflow, is one parcel
    // losing to the bed and the air (the rain joins it after): the seepage carries the share of the
    // inflow's and the held water's salts that the routing's dissolved masses lose with it.
    const float water = bal.tot_stor_init + bal.inflo;
    const float left = std::max(0.0f, water - bal.tl - bal.ev);
    channel_cs_seepage(day, water, bal.tl, left);
    const float lost = 1.0f - channel_dissolved_kept_share(water, std::min(bal.tl, water), left);
    held_water_seepage(ch_water(day.ich).salt, ch_salt_d(day.ich), lost);
    held_water_seepage(ch_water(day.ich).cs, ch_cs_d(day.ich), lost);
  }

  ob.hd_out_sum = hydrograph_module::hyd_add(ob.hd_out_sum, day.ht_out);

  // The rain on the water surface joins the routed outflow after the bed and the air took their
  // losses from the reach's water: it brings its oxygen at saturation, all of it.
  if (day.ht_out.flo > 0.0f) day.ht_out.dox += channel_rain_oxygen(day);
  const float ttime = day.rating.ttime;
  channel_oxygen_reaeration(day, ttime);

  // The water the aquifer takes from the reach on its coming day stays in the store, which the
  // routing leaves nearly empty at the day's end, and with it its share of what the outflow
  // carries.
  if (const float f = channel_keep_for_aquifer(day.ht_out, ch_stor(day.ich), channel_aquifer_claim(day.ich));
      f > 0.0f) {
    tot_stor(day.ich) = vk_channel_reach_store(day.ich);
    VK_STORAGE_BALANCE& wbal = ch_wb(day.ich);
    wbal.outflo = day.ht_out.flo;
    wbal.ch_stor = ch_stor(day.ich).flo;
    wbal.tot_stor = tot_stor(day.ich).flo;
    auto& rows = ob.hyd_flo;
    if (rows.allocated() && rows.ubound(1) >= 1)
      for (int s = 1; s <= rows.ubound(2); ++s) rows(1, s) *= 1.0f - f;
  }

  // Share of the day's water in the reach that left with the outflow.
  const float in_reach = day.ht_out.flo + tot_stor(day.ich).flo;
  const float r = in_reach > 1.e-6f ? day.ht_out.flo / in_reach : 0.0f;
  channel_sed_class_routing(channel_sed_class_store(day.ich), objects_module::aux_in_of(iob),
                            objects_module::aux_out_of(iob), ch_sed_cls_out, day.ich, r, ttime);
  channel_flow_control_and_allocation(day, iob, ch);

  // Outflow: salt ions and other constituents leave with the routed share of the day.
  day.ht_out.temp = day.wtemp;
  ch_stor(day.ich).temp = day.wtemp;
  ob.hd(1) = day.ht_out;
  if (cs) {
    split_group(day.cs_out_work.salt, ch_water(day.ich).salt, r);
    split_group(day.cs_out_work.cs, ch_water(day.ich).cs, r);
    channel_outflow_constituents(day, objects_module::object_constituents(iob).hd_cs(1));
  }

  // The day's records.
  ch_outflow_d(day.ich) = day.ht_out;
  ch_outflow_d(day.ich).flo = day.ht_out.flo / 86400.0f;
  morph(MF_SED_IN) = inflow.sed;
  morph(MF_PEAKR) = 0.0f;
  morph(MF_SED_STOR) = vk_channel_reach_store(day.ich).sed;
  morph(MF_WIDTH) = ch.chw;
  morph(MF_DEPTH) = ch.chd;
  morph(MF_SLOPE) = ch.chs;
  morph(MF_FLO_OUT) = day.ht_out.flo / 86400.0f;
  morph(MF_FLO_OUT_MM) = ob.area_ha > 0.0f ? day.ht_out.flo / (10.0f * ob.area_ha) : 0.0f;
  morph(MF_SED_OUT) = morph(MF_WASHLD) = morph(MF_BEDLD) = morph(MF_HC_SED) = 0.0f;
  morph(MF_DEP) = settled;
  morph(MF_N_TOT) = day.ht_out.orgn + day.ht_out.no3 + day.ht_out.nh3 + day.ht_out.no2;
  morph(MF_P_TOT) = day.ht_out.sedp + day.ht_out.solp;
  morph(MF_DEP_BF) = vk_ch_geo(day.ich).dep_bf;
  morph(MF_VELAV_BF) = vk_ch_geo(day.ich).flo_bf;

  // Pesticides did not react: the day's balance holds the inflow, the outflow that passed it on
  // and the stores.
  const int npest = cat.pest_list.num;
  if (npest > 0 && ch_pesticide_module::ch_pest_d.in_bounds(day.ich)) {
    auto& d = ch_pesticide_module::ch_pest_d(day.ich).pest;
    if (!(d.allocated() && d.ubound() == npest)) d.allocate(1, npest);
    const auto& hin_cs = objects_module::object_constituents(iob).hin_cs(1);
    for (int i = 1; i <= npest; ++i) {
      d(i) = ch_pesticide_module::CH_PESTICIDE_PROCESSES{};
      d(i).tot_in = cs && hin_cs.pest.in_bounds(i) ? hin_cs.pest(i) : 0.0f;
      d(i).sol_out = cs && day.cs_out_work.pest.in_bounds(i) ? day.cs_out_work.pest(i) : 0.0f;
      d(i).water_stor = ch_water(day.ich).pest.in_bounds(i) ? ch_water(day.ich).pest(i) : 0.0f;
      d(i).benthic = ch_benthic(day.ich).pest.in_bounds(i) ? ch_benthic(day.ich).pest(i) : 0.0f;
    }
  }
  if (cs) channel_cs_balance(day, day.ht_out.flo);
  channel_store_left(day, ch);
}
