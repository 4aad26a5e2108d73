#include "hru/hru_daily.h"

#include <algorithm>
#include <cstddef>

#include "climate/climate_module.h"
#include "constituents/atmo_dep.h"
#include "constituents/atmo_dep_module.h"
#include "constituents/constituent_mass_module.h"
#include "constituents/cs_hru_day.h"
#include "constituents/hru_cs_module.h"
#include "constituents/hru_outflow_hyds.h"
#include "constituents/pathogen_hru.h"
#include "constituents/pathogen_module.h"
#include "constituents/pesticide_hru.h"
#include "constituents/road_salt.h"
#include "constituents/salt_chem.h"
#include "constituents/soil_transport.h"
#include "control/time_module.h"
#include "control/run_needs_module.h"
#include "hru/et_split.h"
#include "hru/grassed_waterway.h"
#include "hru/hru_daily_zero.h"
#include "hru/hru_fetch_ahead.h"
#include "hru/hru_inflow.h"
#include "hru/hru_lag_practices.h"
#include "hru/hru_output_day.h"
#include "hru/hru_module.h"
#include "hru/no3_soil_water.h"
#include "hru/soil_nutrient_exchange.h"
#include "hru/urban_washoff.h"
#include "management/septic_daily.h"
#include "management/urban_loads.h"
#include "hru/hru_water_supply.h"
#include "hru/hru_wetland.h"
#include "hru/pest_soil_water.h"
#include "hru/pet.h"
#include "hru/snow.h"
#include "hru/soil_layer_flow.h"
#include "hru/soil_module.h"
#include "hru/soil_profile.h"
#include "hru/soil_temperature.h"
#include "hru/soil_water_routing.h"
#include "hru/surface_cover.h"
#include "hru/surface_runoff.h"
#include "input/basin_module.h"
#include "management/dtbl_counters.h"
#include "management/mgt_module.h"
#include "management/mgt_schedule.h"
#include "objects/objects_module.h"
#include "output/pesticide/pest_balance_module.h"
#include "plant/carbon_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_growth.h"
#include "plant/plant_module.h"
#include "plant/plant_phenology.h"
#include "plant/plant_uptake.h"
#include "plant/residue_decomp.h"
#include "plant/sed_nutrient_loss.h"
#include "plant/soil_carbon_cycle.h"
#include "plant/soil_n_p_cycles.h"
#include "water_bodies/reservoir_module.h"

using namespace hru_module;

namespace {

// Soil water of the top 300 mm, the layer reaching 300 mm counted by its share.
float water_top_300(const soil_module::SOIL_PROFILE& sol) {
  float s = 0.0f;
  float above = 0.0f;
  for (int k = 1; k <= sol.nly; ++k) {
    const auto& p = sol.phys(k);
    if (p.z < 300.0f) {
      s += p.st;
    } else {
      if (p.thick > 0.0f) s += p.st * (300.0f - above) / p.thick;
      break;
    }
    above = p.z;
  }
  return s;
}

// The community's surface residue total, summed from its plants' residue in a local and stored once.
void residue_total(int j) {
  auto& r1 = organic_mineral_mass_module::rsd1;
  if (!r1.in_bounds(j) || !plant_module::pcom.in_bounds(j)) return;
  auto& r = r1(j);
  organic_mineral_mass_module::ORGANIC_MASS sum{};
  const int npl = std::min(plant_module::pcom(j).npl, r.tot.allocated() ? r.tot.ubound() : 0);
  for (int ipl = 1; ipl <= npl; ++ipl) sum = organic_mineral_mass_module::om_add(sum, r.tot(ipl));
  r.tot_com = sum;
}

// The HRU's copy of its station's day weather: every value (in one block) and the day's step list.
// The next day's step list is the station's own, which the weather step fills a day ahead and no
// step of an HRU reads, so the copy leaves it as it is. A step list of the same bounds and of a
// few steps (the day's steps) is copied in line, element by element.
void copy_day_weather(climate_module::WEATHER_DAILY& w, const climate_module::WEATHER_DAILY& s) {
  using climate_module::WEATHER_DAILY;
  using climate_module::WEATHER_VALUES;
  // The values' block, then the two step lists: a field added to the record outside the block
  // changes its size and stops the build here until the copy takes it.
  constexpr std::size_t list_align = alignof(plat::Array1<float>);
  static_assert(sizeof(WEATHER_DAILY) ==
                (sizeof(WEATHER_VALUES) + list_align - 1) / list_align * list_align + 2 * sizeof(plat::Array1<float>));
  static_cast<WEATHER_VALUES&>(w) = s;
  auto& to = w.precip_steps;
  const auto& from = s.precip_steps;
  if (to.allocated() && from.allocated() && to.lbound() == from.lbound() && to.ubound() == from.ubound() &&
      to.size() <= 4) {
    for (int k = from.lbound(); k <= from.ubound(); ++k) to(k) = from(k);
  } else {
    to = from;
  }
}

}  // namespace

void hru_daily(int j) {
  HRU_DAY day{};
  hru_daily(j, day);
}

void hru_daily(int j, HRU_DAY& day) {
  // An HRU that the set-up has not given its records and arrays has no land phase to run.
  if (!hru.in_bounds(j) || !soil_module::soil.in_bounds(j) || j > surq_gen.ubound()) return;
  auto& h = hru(j);
  auto& sol = soil_module::soil(j);
  // The HRU's own object, whose inflows and outflows its day takes and builds.
  const int icmd = h.obj_no;
  if (!objects_module::spatial_object.in_bounds(icmd)) return;
  const auto& ob = objects_module::spatial_object(icmd);
  // The next HRU's records.
  hru_fetch_ahead::fetch_hru_records(j + 1, h.obj_no + 1);

  // Start of the day: the station's weather with the HRU's corrections.
  auto& w = day.w;
  // The day's soil-water change and the water of the top 300 mm are read only by the HRU's day
  // record, which the run's needs say whether to fill.
  const bool day_record = run_needs_module::run_needs.hru_day_records;
  const float sw_start = day_record ? profile_water_sum(sol) : 0.0f;
  const int ist = ob.wst;
  climate_module::iwst = ist;
  // The HRU's weather generator is its station's. An HRU whose station is not in the list has no
  // generator, as it has no weather (and as its set-up and plant steps find none), rather than
  // the one of the HRU run before it.
  int iwgn = 0;
  if (climate_module::wst.in_bounds(ist)) {
    const auto& station = climate_module::wst(ist);
    iwgn = station.gage_ix.wgn;
    copy_day_weather(w, station.weather);
  } else {
    w = {};  // no station: a dry day with no weather
  }
  if (basin_module::basin_codes.elevation_lapse == 1) {
    w.precip = std::max(0.0f, w.precip + ob.pcp_lapse);
    w.tmax += ob.tmp_lapse;
    w.tmin += ob.tmp_lapse;
    w.tave += ob.tmp_lapse;
  }
  cs_weather_factors(w);
  h.wet_seep = 0.0f;
  irrig(j).demand = 0.0f;
  // Under the layered carbon cycle a tillage speeds decomposition for 30 days after it.
  if (basin_module::basin_codes.carbon_model == 2 && tillage_switch.in_bounds(j) && tillage_switch(j) == 1 &&
      carbon_module::tillage_days.in_bounds(j)) {
    if (carbon_module::tillage_days(j) >= 30) {
      tillage_switch(j) = 0;
      carbon_module::tillage_days(j) = 0;
    } else {
      ++carbon_module::tillage_days(j);
    }
  }
  hru_day_begin(day, j, w.precip);
  hru_day_reset(day);
  const auto& cat = constituent_mass_module::constituent_catalog;
  if (cat.salt_list.num > 0 || cat.cs_list.num > 0) hru_constituent_day_start(j);
  hru_pest_day_start(j);
  // Heat units of the year.
  if (w.tave > 0.0f && climate_module::wgn_pms.in_bounds(iwgn) && climate_module::wgn_pms(iwgn).phu_annual > 0.01f)
    phubase(j) += w.tave / climate_module::wgn_pms(iwgn).phu_annual;

  // The pond's inflow of the day starts before the decision tables run, so that the fertilizer
  // they spread on ponded water is booked in it.
  if (h.db.surf_stor > 0 && hru_wet_in_d.in_bounds(j)) hru_wet_in_d(j) = {};
  // The automatic decision tables of the HRU's schedule and the deferred fertilizer due today.
  hru_dtbl_day(j);

  // Albedo, soil temperature, canopy interception, snow, run-on and inflows from other objects.
  // All tile inflow runs on at the surface or fills the wetland's pond.
  // The plant cover is read once for the steps up to the ET split, none of which changes the
  // plants or their residue; the schedule's operations after the split may.
  const CANOPY_COVER cover = hru_canopy_cover_no_residue_cover(j);
  hru_albedo(day, cover);
  if (cat.salt_list.num > 0) hru_salt_soil_chem(j);
  cs_hru_soil_chemistry(j);
  soil_temperature(day, iwgn, cover);
  canopy_interception(day, cover);
  snow_step(day);
  if (h.db.surf_stor > 0) {
    hru_wet_bal(j) = {};
    hru_wet_bal(j).vol_beg = hru_wet_stor(j).flo;
    hru_wet_out_d(j) = {};
    // A wetland's surface and tile inflows fill its pond: back from mm and per ha to m3 and mass.
    for (const auto* in : {&ob.hin_sur, &ob.hin_til}) {
      if (in->flo <= 0.0f) continue;
      auto q = hydrograph_module::hyd_mult_const(h.area_ha, *in);
      q.flo *= 10.0f;
      hru_wet_stor(j) = hydrograph_module::hyd_add(hru_wet_stor(j), q);
      hru_wet_bal(j).inflow += q.flo;
      hru_wet_in_d(j) = hydrograph_module::hyd_add(hru_wet_in_d(j), q);
    }
  } else if (ob.hin_sur.flo + ob.hin_til.flo > 1e-6f) {
    hru_runon_inflow(day, icmd);
  }
  if (ob.hin_lat.flo > 0.0f) hru_lat_inflow_to_layers(day, icmd);
  if (ob.hin_aqu.flo > 0.0f) hru_bottom_inflow_add(day, icmd);

  // Evapotranspiration and surface runoff; an HRU with a wetland generates none.
  if (basin_module::basin_codes.crack_flow == 1) soil_crack_volume(day);
  pet_step(day);
  et_split(day, cover);
  if (mgt_module::yr_skip.in_bounds(j) && mgt_module::yr_skip(j) == 0) mgt_schedule_step(j);
  // Irrigation set by yesterday's irrigation-demand table reaches the field today.
  hru_irrigation_from_day_before(j);
  if (h.db.surf_stor > 0) {
    // The irrigation runoff of an HRU with a wetland leaves with the wetland's release.
    surq_gen(j) = 0.0f;
    sedyld(j) = 0.0f;
  } else {
    surface_runoff_seq(day);
    // The run-on sediment its water carries across passes on with the HRU's own.
    hru_sediment_yield_add(j, day.hyd_work2.sed);
  }
  // A paddy whose pond has fallen below its lower ponding depth is refilled from its source.
  if (mgt_module::pond_irr_on.in_bounds(j) && mgt_module::pond_irr_on(j) > 0 && hru_wet_body.in_bounds(j) &&
      mgt_module::pond_irr_min(j) / 1000.0f > hru_wet_body(j).depth)
    hru_water_supply(day);
  // A wetland's seepage is what enters the soil; its release becomes the HRU's runoff.
  if (h.db.surf_stor > 0) {
    reservoir_module::WATER_BODY_DAY pond_day;
    hru_wetland_daily(day, pond_day);
    day.infiltration = h.wet_seep;
  } else {
    day.infiltration = std::max(0.0f, day.precip_net - surq_gen(j));
  }

  // Soil water and the saturation-excess lag.
  soil_water_route(day);
  // Half-way through the day the next HRU's records have arrived: the pools they lead to are
  // asked for now, to arrive in the rest of the day.
  hru_fetch_ahead::fetch_hru_pools(j + 1, h.obj_no + 1);
  mgt_graze_day(j);
  const float s = satex_lag_store(1, j) + sat_excess(j);
  day.satex_out = surlag_coef(j) * s;
  satex_lag_store(1, j) = s - day.satex_out;

  // Organic matter, mineral nitrogen, then the plants: the community's water uptake spends the
  // transpiration demand of the ET split, and growth follows.
  const int carbon = basin_module::basin_codes.carbon_model;
  const bool plants = organic_mineral_mass_module::soil1.in_bounds(j) && plant_module::pcom.in_bounds(j);
  if (plants) {
    if (carbon == 0) residue_decomp_mineral(j);
    else if (carbon == 2) soil_carbon_nitrogen_cycle(j);
    soil_nitrification_volatilization(j);
    soil_mineral_p_flux(j);
  }
  // The septic effluent reaches its layer before the day's uptake and nitrate movement, which
  // carry it on the day it arrives.
  if (septic_runs_today(j)) septic_daily(j);
  if (plants) {
    day.eplant = hru_plant_water_uptake(j, day.eplant_max, w.solar);
    hru_dtbl_irrigation(j);
    plant_moisture_start(j);
    plant_growth_daily(day);
  }

  if (day_record) sol.sw_300 = water_top_300(sol);
  residue_total(j);

  // Pesticides: wash-off, plant uptake, decay, then the dissolved part moves with the water.
  pest_foliar_washoff(j, w.precip);
  hru_pest_uptake(j);
  pest_soil_foliar_decay(j);
  pest_soil_water_move(day);
  hru_pest_soil_totals(j);

  // Sediment-bound losses; deposition, and nitrate and soluble phosphorus carried by the water.
  if (surq_gen(j) > 0.0f && day.peak_r > 1e-6f && day.precip_net > 0.0f) {
    sed_enrich_ratio(day);
    if (sedyld(j) > 0.0f) hru_pest_sed_loss(j, day.sed_enrich);
  }
  // A wetland's pond covers the soil: its release carries the pond's sediment and nutrients,
  // which the wetland step has booked, and strips nothing from the soil.
  const bool ponded = h.db.surf_stor > 0;
  if (plants) {
    if (!ponded) {
      if (carbon == 0) sed_orgn_loss(j, day.sed_enrich);
      else if (carbon == 1) sed_orgn_loss_c1(j, day.sed_enrich);
      else if (carbon == 2) sed_orgnc_loss_c2(j, day.sed_enrich);
      sed_orgp_loss(j, day.sed_enrich);
      hru_runon_sediment_loads_pass(day);
    }
    hru_atmo_n_dep(day);
    auto& s1 = organic_mineral_mass_module::soil1(j);
    if (s1.nly >= 1) {
      s1.mn(1).no3 += day.no3atmo;
      s1.mn(1).nh4 += day.nh4atmo;
    }
    hru_runon_to_surface(day);
    if (s1.nly >= sol.nly) {
      NO3_WATER_MOVE m;
      m.surq = ponded ? 0.0f : surq_gen(j);
      m.qtile = day.qtile_day;
      m.drain_layer = h.drain_layer;
      m.nperco = basin_module::basin_parameters.nperco;
      m.nperco_tile = basin_module::basin_parameters.nperco_lchtile;
      no3_move_layers(sol, s1.mn, m);
      surqno3(j) += m.surqno3;
      day.latno3 = m.latno3;
      tileno3(j) = m.tileno3;
      percn(j) = m.percn;
    }
    hru_solp_move(j, day.qtile_day, day.hyd_work1.solp);
    hru_leach_hand_over(j);
  }
  // Salt ions and other constituents arrive and move with the day's water.
  // The deposition switches are one character each: "y" is that character, no text comparison.
  if (cat.salt_list.num > 0) {
    if (atmo_dep_module::salt_dep_on.c[0] == 'y') salt_atmo_dep_hru(j, w.precip);
    hru_salt_road_apply(j);
    hru_salt_soil_flux(j, day.qtile_day);
  }
  if (cat.cs_list.num > 0) {
    if (atmo_dep_module::cs_dep_on.c[0] == 'y') hru_cs_atmo_dep(j, w.precip);
    hru_cs_soil_flux(j, day.qtile_day);
  }
  if (cat.path_list.num > 0) {
    path_soil_percolate(j);
    path_hru_process(j, day.sed_enrich);
    path_foliar_washoff(j, w.precip, w.tave);
  }
  lat_tile_sediment(day);
  if (h.urban_db > 0 && time_module::sim_time.step > 1) urban_subdaily_washoff(day);
  if (h.urban_db > 0 && time_module::sim_time.step <= 1) urban_buildup_washoff(day);
  sed_nutrient_lag(day);
  hru_lat_tile_lag(day);
  if (h.fs_on > 0) filter_strip(day);
  if (h.grww_on == 1) grwway_daily(day);
  if (h.bmp_on == 1) hru_bmp_user_reduce(day);
  // The lateral flow's nitrate after its lag and the practices is the day's figure of the HRU.
  latno3(j) = day.latno3;

  // Surface lag and water yield.
  surq_lag(day);
  wateryld(j) = std::max(0.0f, day.surq_out + day.qtile_day + latq(j));
  // The runoff quality is that of the day's water yield, so it is worked out once the yield is
  // known, after the lags, rather than before the urban and lag steps, where the yield is still
  // the cleared 0 and every quality would be 0.
  if (plants) hru_surq_wq(j, day.sed_enrich, w.tave);
  residue_total(j);
  sol.sw = profile_water_sum(sol);
  if (day_record) day.sw_change = sol.sw - sw_start;
  hru_output_day_fill(day);

  // The balance copies are formed only for the tables and checks that read them.
  if (cat.salt_list.num > 0 && run_needs_module::run_needs.hru_salt_day_record) hru_salt_balance_day(j);
  if (cat.cs_list.num > 0 && run_needs_module::run_needs.hru_cs_day_record) hru_cs_balance_day(j);
  // The day's outflows go to the receivers by hydrograph type.
  hru_outflow_hyds(day);
}
