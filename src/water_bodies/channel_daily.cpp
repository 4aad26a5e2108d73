// The default daily step of a chandeg channel: inflow, hydraulics and erosion, water
// quality, losses, storage routing, flow control and water allocation, outflow and the day's
// records. Volumes m3, masses kg (sediment t), rates in the day records m3/s.
#include <algorithm>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "input/basin_module.h"
#include "management/decision_table_module.h"
#include "management/decision_tables.h"
#include "management/water_allocation.h"
#include "objects/aqu_cha_module.h"
#include "objects/objects_module.h"
#include "water_bodies/channel_bed_settling.h"
#include "water_bodies/channel_constituents.h"
#include "water_bodies/channel_day_shared.h"
#include "water_bodies/channel_hydraulics.h"
#include "water_bodies/channel_processes.h"
#include "water_bodies/vk_channel_module.h"
#include "water_bodies/water_body_daily.h"

using namespace vk_channel_module;

namespace {

// The reach's water h (its day's water and its store) keeps no nitrate, ammonium, nitrite,
// soluble or sediment-bound P below 1e-6 mg/L, the floor the kinetics give the outflow. A reach
// fed water without P (groundwater that carries water alone) otherwise keeps handing on a share
// of what it stored, so that its printed P falls day after day by a constant factor to 1e-35
// mg/L and below, figures no measurement knows.
void clear_trace_nutrient_forms(hydrograph_module::HYDROGRAPH& h) {
  if (!(h.flo > 0.0f)) return;
  const float floor_kg = 1.0e-6f * h.flo / 1000.0f;  // 1e-6 mg/L of the water, kg
  for (float* m : {&h.no3, &h.nh3, &h.no2, &h.solp, &h.sedp})
    if (*m < floor_kg) *m = 0.0f;
}

// The water balance of the current channel's water surface on the day's outflow day.ht_out: rain
// on the reach, seepage through the bed it covers and evaporation from its surface, the dissolved
// masses that leave with the seepage, and the sediment that the lost water carried, which settles.
// Sets the day's water balance record and the outflow's water; returns the sediment settled (t).
float channel_water_surface_balance(CHANNEL_DAY& day, ZEVEVIV_CHANNEL_DYNAMIC& ch,
                                    const climate_module::WEATHER_DAILY& w) {
  const auto& bsn = basin_module::basin_parameters;
  const auto& codes = basin_module::basin_codes;
  float settled = 0.0f;
  WATER_BODY_BALANCE& wb = ch_wat_d(day.ich);
  wb.area = ch.chl * ch.chw / 10.0f;
  wb.precip = 10.0f * wb.area * w.precip;
  const float e = day.ht_out.flo;
  // The water evaporates from the day's water surface, the top width at the depth of the day's
  // flow in the rating table along the reach, so that a trickle loses what its own narrow surface
  // gives up, not what a bankfull surface would.
  wb.evap = bsn.evrch * w.pet * channel_water_surface(day, e / 86400.0f) / 1000.0f;
  // The water seeps through the bed it covers, the wetted perimeter at the depth of the day's
  // flow along the reach (chk mm a day), not through the whole bankfull bed.
  wb.seep = codes.karstel_coupling == 1 ? 0.0f : ch.chk * channel_wetted_bed(day, e / 86400.0f) / 1000.0f;
  float water = e + wb.precip;
  const float before_seep = water;
  if (water < wb.seep) {
    wb.seep = water;
    water = 0.0f;
  } else {
    water -= wb.seep;
  }
  if (water < wb.evap) {
    wb.evap = water;
    water = 0.0f;
  } else {
    water -= wb.evap;
  }
  channel_cs_seepage(day, before_seep, wb.seep, water);
  // Evaporation takes water, not mass: the dissolved and organic masses stay with the water that
  // flows on, as sediment does. Seepage takes the dissolved nitrogen and soluble P, as the salt
  // ions, at the concentration of the water it leaves from while the evaporation raises it
  // (channel_dissolved_kept_share), booked (negative, leaving the channel) with the channel's
  // groundwater exchange, so that every mass that leaves with the water has its record. Dissolved
  // oxygen keeps its concentration through both losses, since it is held near saturation by
  // exchange with the air. A day whose water the bed and the air take whole leaves no dissolved
  // mass behind, none of it to a store without that water.
  if (before_seep > 0.0f && wb.seep > 0.0f) {
    const float f = 1.0f - channel_dissolved_kept_share(before_seep, wb.seep, water);
    const float n = (day.ht_out.no3 + day.ht_out.nh3 + day.ht_out.no2) * f;
    const float p = day.ht_out.solp * f;
    day.ht_out.no3 -= day.ht_out.no3 * f;
    day.ht_out.nh3 -= day.ht_out.nh3 * f;
    day.ht_out.no2 -= day.ht_out.no2 * f;
    day.ht_out.solp -= day.ht_out.solp * f;
    ch_gwx_d(day.ich).gwsw_n -= n;
    ch_gwx_d(day.ich).gwsw_p -= p;
  }
  if (e > 1.e-6f && water / e < 1.0f) {
    // The sediment and algae that the evaporated and seeped water carried settle.
    settled = channel_loss_settling(day.ht_out, ch, e, water);
  }
  day.ht_out.flo = water;
  // The rain joins the day's water at saturation (channel_rain_oxygen), and the bed and the air
  // take the mixture's oxygen at its concentration.
  if (before_seep > 0.0f) day.ht_out.dox = (day.ht_out.dox + channel_rain_oxygen(day)) * (water / before_seep);
  return settled;
}

}  // namespace

void vk_channel_control(int iob, CHANNEL_DAY& day) {
  objects_module::SPATIAL_OBJECT& ob = objects_module::spatial_object(iob);
  channel_day_begin(day, ob.num, ob.props2);
  day.iob = iob;
  ZEVEVIV_CHANNEL_DYNAMIC& ch = vk_ch(day.ich);
  const bool cs = objects_module::carries_cs(iob);
  day.iwst_ch = ob.wst;
  day.inut = vk_lte.in_bounds(ob.props) ? vk_lte(ob.props).nut_idx : 1;
  const climate_module::WEATHER_DAILY& w = climate_module::wst(day.iwst_ch).weather;
  const auto& bsn = basin_module::basin_parameters;

  // Inflow: the linked sources and the water returned by water allocation.
  channel_take_inflow(day, iob, ob, cs);

  VK_MORPH_RECORD& morph = ch_morph_d(day.ich);
  // Water that left the store since the channel's last day other than by its outflow left its
  // sediment behind: it settles.
  float settled = channel_store_settling(day, ch, ch_stor(day.ich), nullptr);
  day.wtemp = channel_water_temp(w.tave);
  day.ht_in.temp = day.wtemp;
  ch_stor(day.ich).temp = day.wtemp;

  channel_aquifer_share(day, ob, ch, true);

  // Inflow records.
  day.peakrate = 0.0f;
  morph(MF_FLO_IN) = day.ht_in.flo / 86400.0f;
  morph(MF_FLO_IN_MM) = ob.area_ha > 0.0f ? day.ht_in.flo / (10.0f * ob.area_ha) : 0.0f;
  ch_in_d(day.ich) = day.ht_in;
  ch_in_d(day.ich).flo = day.ht_in.flo / 86400.0f;
  const HYDROGRAPH inflow = day.ht_in;  // before the overbank share leaves
  // The gwflow exchanges after the inflow records: the tables give the whole inflow, and the water
  // the cells take of it shows as the channel's loss to the aquifer.
  settled += channel_groundwater_exchanges(day);
  day.ht_out = day.ht_in;
  day.rchdep = day.rcharea = day.hyd_rad = 0.0f;
  day.ebank_m = day.ebank_t = day.ebtm_m = day.ebtm_t = day.fp_dep_t = 0.0f;
  day.sed_reduc_t = day.ht_in.sed;
  float ttime = ch.ttime_last;

  bool pesticides_reacted = false;

  // A day's volume delivered as a triangle of 1.5 h base.
  day.peakrate = 2.0f * day.ht_in.flo / 5400.0f;
  if (day.peakrate > 1.e-9f) {
    channel_hydraulics(day, iob);
    day.ht_out = day.ht_in;
    day.ht_out.sed = day.sed_reduc_t;
    if (day.rcharea > 1.e-4f && day.ht_in.flo > 1.e-4f) {
      // Travel time: the reach length over the mean velocity of the peak.
      day.rttime = 1000.0f * ch.chl / ((day.peakrate / day.rcharea) * 3600.0f);
      ttime = day.rttime;
      ch.ttime_last = day.rttime;
      day.ht_in_conc = day.ht_in;
      hydrograph_module::hyd_mass_to_conc(day.ht_in_conc);
    }
    // Water quality needs the inflow in concentrations (more than 0.01 m3 of water).
    if (day.rcharea > 1.e-4f && day.ht_in_conc.flo > 0.0f && day.ht_in.flo > 1.e-4f) {
      ob.hd_in_sum = hydrograph_module::hyd_add(ob.hd_in_sum, day.ht_in);
      day.sfc_area = ch.chw * ch.chl;
      // The reach is flushed within the day, so the water-quality step works on the inflow alone;
      // the store is routed below with its masses as they are.
      day.jrch = day.ich;
      day.ht_out = day.ht_in_conc;
      channel_water_quality(day);
      day.ht_out.flo = day.ht_in.flo;
      hydrograph_module::hyd_conc_to_mass(day.ht_out);
      day.ht_out.sed = day.sed_reduc_t;
      // The size classes are copied back from the inflow masses: the conversion to concentrations
      // zeroes them, so converting back alone would lose the day's class masses.
      day.ht_out.san = day.ht_in.san;
      day.ht_out.sil = day.ht_in.sil;
      day.ht_out.cla = day.ht_in.cla;
      day.ht_out.sag = day.ht_in.sag;
      day.ht_out.lag = day.ht_in.lag;
      day.ht_out.grv = day.ht_in.grv;
      channel_pesticide_step(day);
      pesticides_reacted = true;
    }
  }
  // Without water to react in, the day's pesticide passes on with the water that passes.
  if (!pesticides_reacted) channel_pesticide_pass(day);
  // The sediment that deposits takes its share of the organic N and phosphorus bound to it, so
  // that no reach enriches the water's sediment P.
  channel_deposit_bound(day.ht_out, day.fp_dep_t, day.ht_in.sed);
  // The soil the banks and the bed lose carries its phosphorus and organic N, as on the sub-daily
  // step, so that it does not dilute the water's sediment P.
  if (const float eroded = day.ebank_t + day.ebtm_t; eroded > 0.0f) {
    day.ht_out.sedp += eroded * std::max(0.0f, ch.bank_p);
    day.ht_out.orgn += eroded * std::max(0.0f, ch.bank_orgn);
  }

  // Water balance of the water surface: rain, seepage through the bed, evaporation.
  settled += channel_water_surface_balance(day, ch, w);

  ob.hd_out_sum = hydrograph_module::hyd_add(ob.hd_out_sum, day.ht_out);

  // Storage routing: a share c of the day's water and the stored water leaves.
  float c = std::clamp(bsn.chan_stor_mult * 24.0f / (ttime + 24.0f), 0.0f, 1.0f);
  {
    HYDROGRAPH total = hydrograph_module::hyd_add(day.ht_out, ch_stor(day.ich));
    clear_trace_nutrient_forms(total);  // the store, too, keeps the outflow's 1e-6 mg/L floor
    c = channel_store_release(total, c, day.ht_out, ch_stor(day.ich));  // the dry reach: channel_processes.h
  }
  // The water the aquifer takes from the reach on its coming day stays in the store, and with it
  // its share of what the outflow carries.
  c *= 1.0f - channel_keep_for_aquifer(day.ht_out, ch_stor(day.ich), channel_aquifer_claim(day.ich));
  // The day's outflow passed over the reach's bed and takes up from it what it lacks of the
  // washload, as the kept water does, so that after a day that leaves the reach dry the clear water
  // of the next carries the sediment and phosphorus of low flow.
  settled -= channel_bed_washload(day.ht_out, ch);
  channel_cs_routing(day, c);
  channel_oxygen_reaeration(day, ttime);
  channel_sed_class_routing(channel_sed_class_store(day.ich), objects_module::aux_in_of(iob),
                            objects_module::aux_out_of(iob), ch_sed_cls_out, day.ich, c, ttime);

  // Flow control and water allocation act on the day's outflow.
  channel_flow_control_and_allocation(day, iob, ch);

  // Outflow.
  day.ht_out.temp = day.wtemp;
  ch_stor(day.ich).temp = day.wtemp;
  ob.hd(1) = day.ht_out;
  if (cs) channel_outflow_constituents(day, objects_module::object_constituents(iob).hd_cs(1));

  // The day's records.
  ch_outflow_d(day.ich) = day.ht_out;
  ch_outflow_d(day.ich).flo = day.ht_out.flo / 86400.0f;
  morph(MF_SED_IN) = inflow.sed;
  morph(MF_PEAKR) = day.peakrate;
  morph(MF_SED_STOR) = ch_stor(day.ich).sed;
  morph(MF_WIDTH) = ch.chw;
  morph(MF_DEPTH) = ch.chd;
  morph(MF_SLOPE) = ch.chs;
  morph(MF_FLO_OUT) = day.ht_out.flo / 86400.0f;
  morph(MF_FLO_OUT_MM) = ob.area_ha > 0.0f ? day.ht_out.flo / (10.0f * ob.area_ha) : 0.0f;
  morph(MF_SED_OUT) = day.sed_reduc_t;
  morph(MF_DEP) = day.fp_dep_t + settled;
  morph(MF_DEG_BTM_T) = day.ebtm_t;
  morph(MF_DEG_BANK_T) = day.ebank_t;
  morph(MF_DEG_BTM_M) = day.ebtm_m;
  morph(MF_DEG_BANK_M) = day.ebank_m;
  morph(MF_WASHLD) = morph(MF_BEDLD) = morph(MF_HC_SED) = 0.0f;
  morph(MF_N_TOT) = day.ht_out.orgn + day.ht_out.no3 + day.ht_out.nh3 + day.ht_out.no2;
  morph(MF_P_TOT) = day.ht_out.sedp + day.ht_out.solp;
  morph(MF_DEP_BF) = vk_ch_geo(day.ich).dep_bf;
  morph(MF_VELAV_BF) = vk_ch_geo(day.ich).flo_bf;
  if (auto& pest_d = ch_pesticide_module::ch_pest_d; pest_d.in_bounds(day.ich))
    channel_pesticide_balance(day, pest_d(day.ich));
  channel_cs_balance(day, day.ht_out.flo);
  channel_store_left(day, ch);
}
