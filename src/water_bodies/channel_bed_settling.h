// Settling of a chandeg channel's sediment, with what is bound to it, in the water it keeps and
// the water passing through; the fines it leaves on the reach's bed and the washload the water
// takes up from them; the soil of the reach's banks and bed.
#pragma once

#include "objects/hydrograph.h"
#include "water_bodies/vk_channel_module.h"

// Share `share` (clamped to 0..1) of the sediment of h and of each of its size classes settles on
// the bed with the organic N, the phosphorus bound to it and the algae; returns the sediment
// settled (t).
float channel_settle_share(hydrograph_module::HYDROGRAPH& h, float share);
// Still-water settling velocities (m/day) of the sediment's size classes.
struct ChannelSettlingVelocities {
  float san, sil, cla, sag, lag, grv;
};
extern const ChannelSettlingVelocities channel_settling_velocities;
// The washload of still water (mg/L of sediment): the fines that the water a stream keeps between
// storms holds in suspension, as a standing water body holds its equilibrium concentration; the
// low flow of small agricultural streams carries 5 to 50 mg/L.
inline constexpr float channel_washload_mg_l = 10.0f;
// The sediment of water h standing `depth` m deep for a day settles: of each size class the share
// min(1, velocity / depth) (all of it without depth), the sediment beyond its classes as clay,
// which gives the share f of the sediment that reaches the bed; of the sediment total, what
// settles is f of its excess over the washload (channel_washload_mg_l in h's water), so the
// concentration c becomes c_eq + (c - c_eq) (1 - f) and nothing settles at or below c_eq. Each
// size class settles its share of the part of it above the washload, share x (excess / sed), so
// that the classes lose what the total loses of them. The organic N and the phosphorus bound to the
// sediment settle in the sediment's share. Returns the sediment settled (t). Over `days` (0..1) of
// standing the shares are min(1, velocity x days / depth).
float channel_standing_settling(hydrograph_module::HYDROGRAPH& h, float depth, float days = 1.0f);
// Phosphorus and organic nitrogen (kg per t of soil) of HRU j's surface layer as soil, without the
// enrichment of the sediment a field's runoff carries: its humus, manure and mineral P, and the
// organic N of the pools the run's carbon model keeps (active and stable humus; its organic pool
// with carbon model 1; slow and passive humus and microbes with carbon model 2). 0 for an HRU
// without soil.
void hru_surface_soil_content(int j, float& p, float& orgn);
// The soil of channel ch's banks and bed (bank_p and bank_orgn, kg per t): the surface soil of the
// HRUs that drain into it, directly or as elements of their routing units, weighted by their
// areas; a reach that only channels feed takes the mean of those whose soil is formed (bank_p at
// least 0); none without either.
void channel_bank_soil(vk_channel_module::ZEVEVIV_CHANNEL_DYNAMIC& ch);
// The soil of every chandeg channel's banks and bed (channel_bank_soil), formed once at set-up
// from the HRUs' soils as they are initialised, upstream reaches before the reaches they feed, so
// that it depends neither on the day a reach first erodes nor on the order of first erosion.
void channel_bank_soil_setup();
// The water h of channel ch takes up from the fines on the reach's bed what it lacks of the
// washload concentration, at most the whole deposit, with the deposit's organic N and
// sediment-bound P in the same share (they leave the deposit); what the deposit lacks, a bed with
// clay (ch_clay above 0) gives of its own material, with the P and organic N of its soil
// (channel_bank_soil). What it takes up joins h's clay class as it joins its sediment. Returns the
// sediment taken up (t).
float channel_bed_washload(hydrograph_module::HYDROGRAPH& h, vk_channel_module::ZEVEVIV_CHANNEL_DYNAMIC& ch);
// What the current channel's store `store` settles since its last day: water that left it other
// than by its outflow (the bed's seepage into a coupled aquifer, water taken from it) left its
// sediment and algae behind, and they and what is bound to them settle in the same share, so the
// store does not concentrate them; then the water the reach kept (with the water of its flood
// plain's store `flood_plain`, when given) settles through its depth in the rating table
// (channel_standing_settling). What the store settled joins the fines on the reach's bed, from
// which the store then takes up what it lacks of the washload (channel_bed_washload). Returns the
// day's net deposit of sediment (t): what settled less what the store took up, negative on a day
// the bed gave more than settled. The day ends with channel_store_left.
float channel_store_settling(const vk_channel_module::CHANNEL_DAY& day, vk_channel_module::ZEVEVIV_CHANNEL_DYNAMIC& ch,
                             hydrograph_module::HYDROGRAPH& store, hydrograph_module::HYDROGRAPH* flood_plain);
// The current channel's flood-plain store, none when the channel has no such record.
hydrograph_module::HYDROGRAPH* channel_flood_plain_store(const vk_channel_module::CHANNEL_DAY& day);
// The day's routed outflow `out` of the current channel settles over its travel time along the
// reach at its depth (channel_standing_settling for that share of a day, at most one): the depth
// and travel time of the rating table at the day's mean flow, below the table's lowest point the
// water's own depth in the channel's trapezoid and its Manning velocity. What settles joins the
// fines on the reach's bed. Returns the sediment settled (t).
float channel_transit_settling(const vk_channel_module::CHANNEL_DAY& day, vk_channel_module::ZEVEVIV_CHANNEL_DYNAMIC& ch,
                               hydrograph_module::HYDROGRAPH& out);
// Records the water the day leaves in the current channel's store, for the next day's settling.
void channel_store_left(const vk_channel_module::CHANNEL_DAY& day, vk_channel_module::ZEVEVIV_CHANNEL_DYNAMIC& ch);
// Deposited sediment `dep_t` (t) out of the inflow's `sed_in` (t) takes its share of the size
// classes, the organic N and the phosphorus bound to it from `out`; deposited alone, each reach
// would enrich the water's sediment P and leave classes above the sediment.
void channel_deposit_bound(hydrograph_module::HYDROGRAPH& out, float dep_t, float sed_in);
// Water that evaporated or seeped from h, which held `before` m3 and keeps `after`: the sediment
// and algae that water carried settle on channel ch's bed with what is bound to them, rather than
// staying suspended in the little water left, and join the fines on the bed as the rest of the
// reach's deposit. Returns the sediment settled (t).
float channel_loss_settling(hydrograph_module::HYDROGRAPH& h, vk_channel_module::ZEVEVIV_CHANNEL_DYNAMIC& ch,
                            float before, float after);
