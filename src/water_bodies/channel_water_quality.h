// In-stream water quality of a chandeg channel: algae, oxygen demand, dissolved oxygen and the
// nitrogen and phosphorus forms, as first-order kinetics in a well-mixed reach over one day.
#pragma once

#include "objects/hydrograph.h"

namespace db_module {
struct CHANNEL_NUTRIENT_PARAMS;
}

namespace channel_wq {

// Dissolved-oxygen saturation of fresh water at temperature `temp` (deg C), mg/L.
float oxygen_saturation(float temp);

// Concentration at the end of a step of length dt in a well-mixed reach whose residence time is
// tau (same unit as dt), fed at concentration c_in, starting from c_stor, with a source term
// (concentration per unit time) and a first-order rate k (positive grows, negative decays).
// When the residence is no longer than the step (dt >= tau, tau <= 0 included) the reach is
// flushed within the step and the result is c_in; otherwise
// c_stor e + (c_in / tau + source) / (1 / tau - k) (1 - e), e = exp(-dt (1 / tau - k)).
float wq_storage_update(float tau, float dt, float source, float k, float c_stor, float c_in);

// Mean reaction rate over the step (concentration per unit time): with a the end value of
// wq_storage_update without its source (c_in when dt >= tau) and g = exp(-dt / tau),
// (a - c_stor g) / (tau (1 - g)) - c_in / tau. 0 when tau or dt is 0 or less.
float wq_storage_mean(float tau, float dt, float k, float c_stor, float c_in);

// Light-limitation factor of algal growth: the day-length share of the Beer-Lambert mean light
// over the depth, with the Monod half-saturation `light_half`; `ke` is extinction x depth.
float wq_light_factor(float light, float light_half, float ke, float day_length);

// The day of one channel as the kinetics see it.
struct CHANNEL_WQ_DAY {
  float ttime = 0.0f;       // travel time through the reach, h
  float depth = 0.0f;       // flow depth, m
  float surf_area = 0.0f;   // water-surface area, top width (m) x length (km)
  float tave = 0.0f;        // mean air temperature of the station, deg C
  float solar = 0.0f;       // solar radiation, MJ/m2
  float day_length = 0.0f;  // h
};

// One day's kinetics. `in_conc` and `stor_conc` hold concentrations (flo the volume, m3);
// the inflow's dissolved oxygen is clamped to [0.001, 30] mg/L in place. Writes the
// temperature and the nine water-quality concentrations of `out_conc` and leaves its flow and
// sediment alone. The residence never exceeds the day, so the outflow carries the inflow's
// concentrations with the bed's release of ammonia and soluble P, the chlorophyll-a cap and the
// floors of 1e-6 mg/L; the stored water keeps its own mass for the storage routing. Returns false when the kinetics do not run: without inflow the outflow
// concentrations are 0, without a flow depth they are the inflow's; the caller keeps the
// stored water and its mass either way.
bool channel_wq_kinetics(const db_module::CHANNEL_NUTRIENT_PARAMS& p, const CHANNEL_WQ_DAY& day,
                         hydrograph_module::HYDROGRAPH& in_conc,
                         const hydrograph_module::HYDROGRAPH& stor_conc,
                         hydrograph_module::HYDROGRAPH& out_conc);

}  // namespace channel_wq
