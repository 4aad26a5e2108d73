// Sub-daily Muskingum routing of the chandeg channels: the routing coefficients and sub-step
// counts derived at set-up, and the day's routing of the current channel through its reach,
// flood plain and flood-plain wetlands.
#pragma once

#include "objects/hydrograph.h"
#include "water_bodies/vk_channel_module.h"

namespace channel_subdaily_routing {

// Most routing sub-steps in one time step: sub-steps of at least one minute.
int muskingum_max_substeps(float step_minutes);

// Muskingum constants of one channel.
struct MUSKINGUM_COEFFICIENTS {
  int nsub = 1;          // sub-steps per time step
  float c1 = 0.0f;       // weights of the new inflow, the previous inflow and the previous
  float c2 = 0.0f;       // outflow; non-negative and summing to 1
  float c3 = 0.0f;
  bool capped = false;   // the stability count exceeded muskingum_max_substeps and was cut
};

// Coefficients for travel-time constants k01 (0.1 bankfull depth) and kbf (bankfull), h,
// weighted by co1 (bankfull) and co2, weighting factor x and a time step of step_minutes.
// The sub-step count keeps each sub-step shorter than 2K (1 - x), the stability limit.
MUSKINGUM_COEFFICIENTS muskingum_coefficients(float k01, float kbf, float co1, float co2, float x,
                                              float step_minutes);

// Travel-time constant K (h) of a trapezoidal reach flowing at depth d: length over the
// kinematic wave celerity, 5/3 of the Manning velocity. Bottom width b (m), side slope chss
// (horizontal per vertical, as in the rating tables), length chl (km), Manning n and slope
// chs. A section that carries no flow (no depth or no width) gives a K of 0.
float muskingum_travel_time(float b, float d, float chss, float chl, float chn, float chs);

// Volume (m3) that the water a reach holds, `store` m3, releases over a sub-step of t h by the
// Muskingum storage relation S = K (x I + (1 - x) O), with the sub-step's inflow `inflow` m3
// (the rate inflow / t) and the travel-time constant k (h): the water above x K I drains as a
// linear store of lag K (1 - x), by the share 1 - exp(-t / (K (1 - x))) over the sub-step; all of
// it without a lag, none at or below x K I. At most `store`.
float muskingum_store_release(float store, float inflow, float k, float x, float t);

// The water (m3) that stands in the pools of a reach's bed between flows and does not flow out: a
// tenth of the water of its rating table's lowest point `lowest` (the reach filled to a tenth of
// its bankfull depth), pools at that point's depth over a tenth of the reach, as the table's
// lookup below that point has standing water. The reach's outflow is the water above it.
float reach_pool_volume(const vk_channel_module::VK_RATING_POINT& lowest);

// A sub-step's losses (m3) of a reach's water to its bed and the air.
struct REACH_SUBSTEP_LOSSES {
  float bed = 0.0f;
  float air = 0.0f;
};
// The bed takes bed_rate m3 per metre of wetted perimeter and the air air_rate m3 per metre of
// top width: over the section `flowing` of the water flowing through (its bed and surface the
// flow covers), at most the water `carried` that flows in over the sub-step, since the film the
// flow spreads over the bed is that water; and over the section `standing` of the water the
// reach holds (below the rating table's lowest point, pools at that point's depth). Each loss is
// the larger of the two.
REACH_SUBSTEP_LOSSES reach_substep_losses(const vk_channel_module::VK_RATING_POINT& flowing,
                                          const vk_channel_module::VK_RATING_POINT& standing, float carried,
                                          float bed_rate, float air_rate);

}  // namespace channel_subdaily_routing

// Routes the day's chandeg channel (the record's ich) through the day: the day's
// inflow hydrograph (the record's ht_in) enters the reach in the shape of the object's
// sub-daily inflow and the water `lateral` gained along the reach evenly over the day, the
// Muskingum outflow of each sub-step, at least what the store sustains by the storage relation
// (muskingum_store_release), leaves the reach store from the water above its pools
// (reach_pool_volume), the store is split between the banks and the flood plain, and flood-plain
// water fills the wetlands of the flood-plain HRUs. Each sub-step the reach's water, the water
// its pools keep and the water passing mixed, loses its share of the day's seepage and
// evaporation (reach_substep_losses), at most that water, before its outflow leaves. The routed
// outflow plus rain on the water surface ends in the record's ht_out; then the dry reach
// (channel_reach_dry_rule) applies. ch_wat_d and ch_wb record the day, and the
// dissolved nitrogen and soluble P that seep with the transmission losses are booked, negative,
// in the channel's groundwater exchange (ch_gwx_d gwsw_n, gwsw_p).
void vk_channel_route_subday(vk_channel_module::CHANNEL_DAY& day,
                             const hydrograph_module::HYDROGRAPH& lateral = hydrograph_module::hyd_zero);

// The water the reach of chandeg channel ich holds as its tables print it: on the sub-daily
// routing (a non-zero channel-routing code) its banks' and its flood plain's stores together, at
// the banks' temperature; on the daily step the banks' store alone.
hydrograph_module::HYDROGRAPH vk_channel_reach_store(int ich);
