#include "hru/hru_daily_zero.h"

#include <algorithm>

#include "control/time_module.h"
#include "hru/hru_day_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"

using namespace hru_module;

namespace {

template <class F>
void for_each_daily_array(F f) {
  for (auto* a : {&surq_cbod, &surq_chla, &cn, &surq_dox, &lat3no3, &latq, &plant_n_uptake,
                  &percn, &plant_p_uptake, &wateryld, &sedminp_act, &sedminp_sta, &sedorgn,
                  &sedorgp, &sedyld, &sed_san, &sed_sil, &sed_cla, &sed_sag, &sed_lag, &sed_grv,
                  &perc, &surq_cont, &surqno3, &surqsolp, &tileno3, &gwsoilq, &gwsoiln,
                  &gwsoilp, &satex})
    f(*a);
}

}  // namespace

void hru_day_arrays_allocate(int nhru, int nstep) {
  const int ns = std::max(1, nstep);
  for_each_daily_array([nhru](plat::Array1<float>& a) { a.allocate(1, nhru, 0.0f); });
  for (auto* a : {&soil_n_total, &soil_p_total, &canstor, &smx, &brt, &wetfront_suction,
                  &ga_last_rate, &urban_abst, &phubas0})
    a->allocate(1, nhru, 0.0f);
  ga_wet_start.allocate(1, nhru, 0);
  cn_shape.allocate(1, 2, 1, nhru, 0.0f);
  lat_tile_stor.allocate(1, 40, 1, nhru, 0.0f);
  satex_stor.allocate(1, 10, 1, nhru, 0.0f);
  surq_steps_hru.allocate(1, nhru, 1, ns, 0.0f);
  surq_steps_out.allocate(1, nhru, 1, ns, 0.0f);
  sed_steps.allocate(1, nhru, 1, ns, 0.0f);
  surq_steps.allocate(1, ns, 0.0f);
  urb_sed_steps.allocate(1, ns, 0.0f);
}

void hru_daily_zero() {
  for_each_daily_array([](plat::Array1<float>& a) { a.fill(0.0f); });
  surq_steps.fill(0.0f);
  urb_sed_steps.fill(0.0f);
  surq_steps_out.fill(0.0f);
  // Mineral N and labile P are not yet kept per layer, so the profile totals stay 0.
  soil_n_total.fill(0.0f);
  soil_p_total.fill(0.0f);
}

void hru_day_reset() {
  const int j = ihru;
  if (soil_module::hru_soil.in_bounds(j)) {
    auto& soil = soil_module::hru_soil(j);
    for (int k = 1; k <= soil.ly.ubound(); ++k) {
      soil.ly(k).perc_flux = 0.0f;
      soil.ly(k).lat_flux = 0.0f;
    }
  }
  albedo = ecanopy = eplant = esoil = pet = ep_max = fertn = fertp = fixn = grzn = grzp = 0.0f;
  infil_water = peak_rate = surq_gen = qtile = surq_runon = latq_runon = snofall = snomlt = 0.0f;
  usle = crack_vol = rain_erosivity = enrich_ratio = 0.0f;
  layer_excess = layer_perc = layer_latq = water_table_height = 0.0f;
  // Only this HRU's step rows are cleared, so the cost of the day grows with the HRU count,
  // not with its square.
  const int nstep = surq_steps_hru.ubound(2);
  if (j >= 1 && j <= surq_steps_hru.ubound(1)) {
    for (int k = 1; k <= nstep; ++k) {
      if (time_module::sim_time.step > 1) surq_steps_hru(j, k) = 0.0f;
      sed_steps(j, k) = 0.0f;
    }
  }
  surq_steps.fill(0.0f);
  urb_sed_steps.fill(0.0f);
}
