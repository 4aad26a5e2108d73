// Pesticides of a chandeg channel: a water column and an active bed layer exchanging mass by
// settling, resuspension and diffusion, with decay, metabolites, volatilisation, burial and a
// solubility limit, over one day.
#pragma once

#include "platform/farray.h"

namespace ch_pesticide_module {
struct CH_PESTICIDE_PROCESSES;
}

namespace channel_pesticide {

// Dissolved share of a pesticide in water carrying c_sed g/m3 of suspended sediment whose
// organic carbon content is `carbon` per cent, for a sorption coefficient `koc` (L/kg):
// 1 / (1 + Kd x c_sed x 1e-6) with Kd = carbon x koc / 100 (L/kg); c_sed x 1e-6 is the
// sediment in kg/L.
float ch_pest_dissolved_fraction(float carbon, float koc, float c_sed);

// The water of one channel's day as the pesticide balance sees it.
struct CH_PEST_DAY {
  float v_in = 0.0f;    // inflow water, m3
  float v_stor = 0.0f;  // water stored from the day before, m3
  float v_out = 0.0f;   // outflow water, m3
  float sed_in = 0.0f;  // inflow sediment, t
  float ttime = 0.0f;   // travel time through the reach, h
  float depth = 0.0f;   // flow depth, m
  float carbon = 0.0f;  // organic carbon of the suspended sediment, %
  float ch_bd = 0.0f;   // bulk density of the bed, t/m3
};

// One day of every pesticide of the constituent list (all lists 1..pesticides, masses in kg).
// `inflow` holds the day's inflow masses and ends as the water-column mass of the day; `water`
// and `benthic` are the channel's water and bed stores; `outflow` receives the mass that
// leaves. `terms` is overwritten with the day's balance of each pesticide (tot_in, the process
// terms, the metabolites formed, sol_out and sor_out, water_stor and benthic), and `frac_sol`
// and `frac_sor` with each pesticide's dissolved and sorbed shares. Per pesticide
// tot_in + metab_h2o + metab_benth + start stores = outflow + end stores + react_h2o +
// react_benth + volat + bury_benth.
void ch_pesticide_kernel(const CH_PEST_DAY& day, const plat::Array1<float>& pest_mix,
                         plat::Array1<float>& inflow, plat::Array1<float>& water,
                         plat::Array1<float>& benthic, plat::Array1<float>& outflow,
                         plat::Array1<ch_pesticide_module::CH_PESTICIDE_PROCESSES>& terms,
                         plat::Array1<float>& frac_sol, plat::Array1<float>& frac_sor);

}  // namespace channel_pesticide
