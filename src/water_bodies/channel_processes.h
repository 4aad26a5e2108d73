// Processes of a chandeg channel's day that the daily channel steps call on the channel's day
// record (its channel and work records), and the routing coefficients that the channel
// initialisation derives from the rating table.
#pragma once

namespace vk_channel_module {
struct CHANNEL_DAY;
}
namespace hydrograph_module {
struct HYDROGRAPH;
}
namespace ch_pesticide_module {
struct CH_PESTICIDE_OUTPUT;
}

// In-stream water quality: the outflow work hydrograph's concentrations from the inflow
// concentrations (ht_in_conc) of a reach flushed within the day, with the oxygen reaerated over
// the travel time rttime; flow depth rchdep; without inflow ht_out is emptied and ch_stor kept.
void channel_water_quality(vk_channel_module::CHANNEL_DAY& day);
// Oxygen exchange of the current channel's water with the air once the day is routed: the
// outflow (ht_out) reaerates towards saturation at the channel's water temperature over its travel
// time (h, at most the day) and the water left in the reach (ch_stor) over the whole day, at the
// reaeration rate of the channel's nutrient record.
void channel_oxygen_reaeration(vk_channel_module::CHANNEL_DAY& day, float ttime);
// Dissolved oxygen (kg) of the day's rain on the current channel's water surface (ch_wat_d's
// precip, m3): rain falls through the air and joins the reach's water at saturation for the
// channel's water temperature (wtemp).
float channel_rain_oxygen(const vk_channel_module::CHANNEL_DAY& day);
// Pesticides in the channel water and bed: partition, reaction, volatilisation, settling,
// resuspension, diffusion, burial; splits the water-column mass between the work outflow
// record (cs_out_work) and ch_water; leaves the day's terms in the record's ch_pest_wrk.
void channel_pesticide_step(vk_channel_module::CHANNEL_DAY& day);
// Pesticides of a day on which the pesticide step does not run (no water to react in): the
// outflow takes the inflow masses as dissolved pesticide, and the stores keep theirs.
void channel_pesticide_pass(vk_channel_module::CHANNEL_DAY& day);
// Completes the day's pesticide balance `balance` of the current channel (its ch_pest_d) once the
// outflow masses are final.
void channel_pesticide_balance(const vk_channel_module::CHANNEL_DAY& day,
                               ch_pesticide_module::CH_PESTICIDE_OUTPUT& balance);
// Salt ions and other constituents from the linked aquifer: share s of the link masses of
// aquifer iaq enters the work inflow record and the "gw" balance entries.
void channel_cs_aquifer_share(vk_channel_module::CHANNEL_DAY& day, int iaq, float share);
// Share of its dissolved masses (nitrate, ammonium, nitrite, soluble P, salt ions, other
// constituents) that the day's `water` (m3, inflow and rain) keeps when `seep` m3 of it seeps into
// the bed and the rest evaporates down to `left` m3: the water is one well-mixed parcel losing water to the bed at
// rate S and to the air at rate E at once, dM/dt = -S M / V with dV/dt = -(S + E), so it keeps
// M0 (V / V0)^(S / (S + E)) and the seepage carries the rest, at the concentration of the water
// it leaves from as the evaporation raises it. No seepage: 1 (the air takes water alone); no water
// left after some seepage: 0 (the last water to leave went into the bed with what it held).
float channel_dissolved_kept_share(float water, float seep, float left);
// Salt ions and other constituents leaving with the seepage volume seep (m3) from the water
// w (m3: outflow plus rain before seepage) that the seepage and evaporation leave at `left` m3
// (negative: no evaporation; see channel_dissolved_kept_share); sets the work outflow masses from
// the inflow ones.
void channel_cs_seepage(vk_channel_module::CHANNEL_DAY& day, float water, float seep, float left = -1.0f);
// Storage routing of the salt ions and other constituents with storage coefficient c.
void channel_cs_routing(vk_channel_module::CHANNEL_DAY& day, float c);
// The day's salt and constituent balance records once the outflow water (m3) is final.
void channel_cs_balance(vk_channel_module::CHANNEL_DAY& day, float outflow_water);
// The dry reach, one rule for both channel steps: a store below channel_dry_volume m3 (a film of
// under a cubic metre, well under a millimetre over any reach's bed) is no pool: it leaves with the
// day's outflow, masses and all, and the reach is dry. Water of less than channel_least_outflow m3
// (a litre) a day does not flow: an outflow below it stays in the store (with the masses an
// outflow without water holds) and leaves with the next day's water. The outflow is then 0 or at
// least a litre, and the water only moves between the two, so the reach's balance is unchanged.
inline constexpr float channel_dry_volume = 1.0f;
inline constexpr float channel_least_outflow = 1.0e-3f;
enum class REACH_DRY_OUTCOME { flows, dried, held };
REACH_DRY_OUTCOME channel_reach_dry_rule(hydrograph_module::HYDROGRAPH& out, hydrograph_module::HYDROGRAPH& store);
// The daily step's storage routing: the share c of the reach's water `total` leaves as `out`, the
// rest is the store, then the dry rule applies; returns the share of `total` that left.
float channel_store_release(const hydrograph_module::HYDROGRAPH& total, float c, hydrograph_module::HYDROGRAPH& out,
                            hydrograph_module::HYDROGRAPH& store);
// Muskingum coefficients and routing sub-steps of channel ich from its rating geometry.
void vk_channel_muskingum_init(int ich);
