// Processes of a chandeg channel's day that the daily channel steps call on the current
// channel (vk_channel_module::ich) and its work records, and the routing coefficients that
// the channel initialisation derives from the rating table.
#pragma once

// In-stream water quality: the outflow work hydrograph's concentrations from the inflow
// concentrations (ht_in_conc) of a reach flushed within the day, with the oxygen reaerated over
// the travel time rttime; flow depth rchdep; without inflow ht_out is emptied and ch_stor kept.
void channel_water_quality();
// Oxygen exchange of the current channel's water with the air once the day is routed: the
// outflow (ht_out) reaerates towards saturation at the channel's water temperature over its travel
// time (h, at most the day) and the water left in the reach (ch_stor) over the whole day, at the
// reaeration rate of the channel's nutrient record.
void channel_oxygen_reaeration(float ttime);
// Pesticides in the channel water and bed: partition, reaction, volatilisation, settling,
// resuspension, diffusion, burial; splits the water-column mass between the work outflow
// record (cs_out_work) and ch_water; leaves the day's terms in ch_pest_wrk.
void channel_pesticide_step();
// Pesticides of a day on which the pesticide step does not run (no water to react in): the
// outflow takes the inflow masses as dissolved pesticide, and the stores keep theirs.
void channel_pesticide_pass();
// Completes the day's pesticide balance ch_pest_d of the current channel once the outflow
// masses are final.
void channel_pesticide_balance();
// Salt ions and other constituents from the linked aquifer: share s of the link masses of
// aquifer iaq enters the work inflow record and the "gw" balance entries.
void channel_cs_aquifer_share(int iaq, float share);
// Salt ions and other constituents leaving with the seepage volume seep (m3) from the water
// w (m3: outflow plus rain before seepage) that the seepage and evaporation leave at `left` m3
// (negative: no evaporation; see channel_dissolved_kept_share); sets the work outflow masses from
// the inflow ones.
void channel_cs_seepage(float water, float seep, float left = -1.0f);
// Storage routing of the salt ions and other constituents with storage coefficient c.
void channel_cs_routing(float c);
// The day's salt and constituent balance records once the outflow water (m3) is final.
void channel_cs_balance(float outflow_water);
// Muskingum coefficients and routing sub-steps of channel ich from its rating geometry.
void vk_channel_muskingum_init(int ich);
