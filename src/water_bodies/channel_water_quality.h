// In-stream water quality of a chandeg channel: algae, oxygen demand, dissolved oxygen and the
// nitrogen and phosphorus forms of a reach flushed within the day, and the oxygen saturation and
// reaeration of its water.
#pragma once

#include "objects/hydrograph.h"
#include "platform/numeric_routines.h"  // channel_water_temp, the channel water temperature

namespace db_module {
struct CHANNEL_NUTRIENT_PARAMS;
}

namespace channel_wq {

// A rate of "nutrients.cha", which the reader divides by the computation steps of the day, back
// as a rate per day (the rate times the steps per day), for the steps that apply it over days or
// once a day.
float rate_per_day(float rate_per_step);

// Dissolved oxygen (mg/L) of water that enters at `do_in` after `days` of reaeration at the
// first-order rate `k_r` (1/day) towards the saturation `do_sat`:
// do_sat - (do_sat - do_in) exp(-k_r days). Water above saturation loses its excess the same way.
float reaerated_oxygen(float do_in, float do_sat, float k_r, float days);

// Dissolved oxygen (kg) that `flo_m3` of groundwater (aquifer baseflow, gwflow cells, KARSTEL
// gains) brings a channel on a day whose mean air temperature at the channel's station is `tave`
// (deg C): at saturation for the channel's water temperature (channel_water_temp), the water it
// joins, so that no groundwater enters above saturation for that water; 0 for no water.
float groundwater_inflow_oxygen(float tave, float flo_m3);

// Dissolved oxygen (kg) that `rain_m3` of rain falling on a reach's water surface brings to water
// at `water_temp` (deg C): rain falls through the air and joins at saturation for that water; 0
// for no rain.
float rain_oxygen(float water_temp, float rain_m3);

// The day of one channel as the kinetics see it.
struct CHANNEL_WQ_DAY {
  float depth = 0.0f;       // flow depth, m
  float surf_area = 0.0f;   // water-surface area, top width (m) x length (km)
  float tave = 0.0f;        // mean air temperature of the station, deg C
};

// One day's kinetics on concentrations (mg/L; flo the volume, m3). The residence in the reach,
// the travel time as a share of the day, is taken at most as the one-day step, so the reach is
// flushed within the step: the first-order storage update returns every constituent at its inflow
// concentration, and the algal growth, light, nutrient limitation, decay, settling, reaeration and
// the mean transformation rates never reach the outflow. What does reach it, and is all that is
// computed: the water temperature (floored at 0.1 deg C), the bed's release of ammonium and
// soluble P into the inflow, the inflow's dissolved oxygen clamped to [0.001, 30] mg/L in place,
// the chlorophyll-a cap at an algal biomass of 5000 mg/L, and the floors of 1e-6 mg/L. The
// oxygen's exchange with the air is the channel day's own step (channel_oxygen_reaeration). Writes the temperature and the nine water-quality concentrations of
// `out_conc` and leaves its flow and sediment alone. Returns false when the kinetics do not run:
// without inflow the outflow concentrations are 0, without a flow depth they are the inflow's;
// the caller keeps the stored water and its mass either way.
bool channel_wq_kinetics(const db_module::CHANNEL_NUTRIENT_PARAMS& p, const CHANNEL_WQ_DAY& day,
                         hydrograph_module::HYDROGRAPH& in_conc, hydrograph_module::HYDROGRAPH& out_conc);

}  // namespace channel_wq
