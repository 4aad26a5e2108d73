/*
 * Sizes the HRU arrays from the object counts, which must be set before either allocator runs. One
 * allocator makes the records that describe an HRU, the other the daily values, stores and step
 * arrays, for which the day's step count must be known too. The second ends by setting the start
 * roughness.
 */
#include "hru/hru_allocate.h"

#include <algorithm>

#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"

void hru_allocate() {
  // A negative count is taken as 0: the records then hold element 0 alone and tconc is empty.
  const int nhru = std::max(0, object_counts_module::object_counts.hru);
  hru_module::hru.allocate(0, nhru);
  hru_module::hru_names.allocate(0, nhru);
  hru_module::hru_db_names.allocate(0, nhru);
  // Unlike the records, this array has no element 0, so index 0 must not be used here.
  hru_module::tconc.allocate(1, nhru, 0.0f);
  hru_module::hru_chan_geom.allocate(0, nhru);
  soil_module::soil.allocate(0, nhru);
}

void hru_module_allocate() {
  using namespace hru_module;
  const int n = std::max(0, object_counts_module::object_counts.hru);
  // A step count of 0 still gives the step arrays one slot; 24 steps give 24.
  const int ns = std::max(1, time_module::sim_time.step);
  // The upper bound of surq_gen set here also limits hru_daily, which returns at once for a higher
  // HRU number.
  for (auto* a : {&surq_cbod, &surq_chla, &cn_day, &surq_dox, &latno3, &latq, &n_uptake_day, &percn,
                  &p_uptake_day, &wateryld, &sedminp_act, &sedminp_sta, &sedorgn, &sedorgp, &sedyld, &sed_san,
                  &sed_sil, &sed_cla, &sed_sag, &sed_lag, &sed_grv, &perc, &surq_gen, &surqno3, &surqsolp,
                  &tileno3, &gwsoilq, &gwsoiln, &gwsoilp, &sat_excess, &soil_no3, &soil_solp, &canopy_store, &cn2, &c_factor,
                  &cn_retention, &surlag_coef, &wfsh, &ga_last_rate, &urban_abst, &phubase, &sep_flow, &sstmax, &urban_dry_days,
                  &sweep_trigger, &rand_rough, &till_cum_ei, &till_cum_rain, &till_ei_used, &till_rain_used})
    a->allocate(1, n, 0.0f);
  ga_wet_start.allocate(1, n, 0);
  sep_type.allocate(1, n, 0);
  sweep_day.allocate(1, n, 0);
  sep_layer.allocate(1, n, 0);
  tillage_switch.allocate(1, n, 0);
  irrig.allocate(1, n);
  hru_wet_stor.allocate(1, n);
  hru_wet_body.allocate(1, n);
  hru_wet_area.allocate(1, n, 0.0f);
  hru_wet_bal.allocate(1, n);
  hru_wet_seep.allocate(1, n);
  hru_wet_in_d.allocate(1, n);
  hru_wet_out_d.allocate(1, n);
  cn_shape.allocate(1, 2, 1, n, 0.0f);
  lag_store.allocate(1, 56, 1, n, 0.0f);
  lat_lag_store.allocate(1, 4, 1, n, 0.0f);
  // The saturation excess lags through one storage; one slot an HRU keeps the HRUs side by side.
  satex_lag_store.allocate(1, 1, 1, n, 0.0f);
  erosion_stat.allocate(1, 33, 1, n, 0.0f);
  surq_gen_step.allocate(1, n, 1, ns, 0.0f);
  surq_step.allocate(1, n, 1, ns, 0.0f);
  sed_step.allocate(1, n, 1, ns, 0.0f);
  lag_store_step.allocate(1, 2, 1, n, 1, ns, 0.0f);
  // These two have no HRU index, so the HRUs share them and each overwrites the last one's steps.
  surq_steps.allocate(1, ns, 0.0f);
  urb_sed_steps.allocate(1, ns, 0.0f);
  hru_sums_zero();
}

void hru_sums_zero() {
  using namespace hru_module;
  // Replaces the 0 given with the other daily arrays, so it must follow that allocation.
  rand_rough.fill(20.0f);
}
