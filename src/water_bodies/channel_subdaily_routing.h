// Sub-daily Muskingum routing of the chandeg channels: the routing coefficients and sub-step
// counts derived at set-up, and the day's routing of the current channel through its reach,
// flood plain and flood-plain wetlands.
#pragma once

#include "objects/hydrograph.h"

namespace vk_channel_module {
struct CHANNEL_DAY;
struct VK_RATING_POINT;
}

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

// Hydraulic radius and depth (m) of a flow of q m3/s in the reach: those of the rating lookup
// `at_flow` for that flow, except below the table's lowest in-bank point p1, where the lookup
// scales area, wetted perimeter and depth alike with the flow and so keeps p1's radius: there
// the water's own depth in the trapezoid of the in-bank points p1 and p2, at which Manning's
// flow (with the table's roughness and slope, A R^(2/3) in proportion to p1's) is q, and its
// radius.
struct FLOW_SECTION {
  float radius = 0.0f;
  float depth = 0.0f;
};
FLOW_SECTION flow_section(const vk_channel_module::VK_RATING_POINT& p1, const vk_channel_module::VK_RATING_POINT& p2,
                          const vk_channel_module::VK_RATING_POINT& at_flow, float q);

}  // namespace channel_subdaily_routing

// Routes the day's chandeg channel (the record's ich) through the day: the day's
// inflow hydrograph (the record's ht_in) enters the reach in the shape of the object's
// sub-daily inflow and the water `lateral` gained along the reach evenly over the day, the
// Muskingum outflow of each sub-step, at least what the store sustains by the storage relation
// (muskingum_store_release), leaves the reach store, the store is split between the banks and the
// flood plain, and flood-plain water fills the wetlands of the flood-plain HRUs. Each sub-step the
// reach's water loses its share of the day's seepage and evaporation over the section of the
// water it holds and carries then (the deeper of the sections at its inflow rate and at its
// volume), at most that water, before its outflow leaves. The routed outflow plus rain on the
// water surface ends in the record's ht_out; then the dry reach (channel_reach_dry_rule)
// applies. ch_wat_d and ch_wb record the day, and the
// dissolved nitrogen and soluble P that seep with the transmission losses are booked, negative,
// in the channel's groundwater exchange (ch_gwx_d gwsw_n, gwsw_p).
void vk_channel_route_subday(vk_channel_module::CHANNEL_DAY& day,
                             const hydrograph_module::HYDROGRAPH& lateral = hydrograph_module::hyd_zero);

// The water the reach of chandeg channel ich holds as its tables print it: on the sub-daily
// routing (a non-zero channel-routing code) its banks' and its flood plain's stores together, at
// the banks' temperature; on the daily step the banks' store alone.
hydrograph_module::HYDROGRAPH vk_channel_reach_store(int ich);
