// Steps that the default and the alternative channel days share: the inflow with the water
// returned by water allocation, the aquifer's baseflow share, flow control and water allocation
// on the day's outflow, the outflow's constituent lists, and the water surface and wetted bed of
// the day's flow.
#pragma once

#include <span>

#include "objects/objects_module.h"
#include "water_bodies/vk_channel_module.h"

// The day's inflow of the current channel: its linked sources, the water-allocation return water
// waiting on its object (used once) and, when the object carries constituents, their masses.
void channel_take_inflow(vk_channel_module::CHANNEL_DAY& day, int iob, objects_module::SPATIAL_OBJECT& ob, bool cs);
// The aquifer's baseflow share of the day (used once): into the inflow, its constituents when the
// object carries them, and the morphology record.
void channel_aquifer_share(vk_channel_module::CHANNEL_DAY& day, const objects_module::SPATIAL_OBJECT& ob,
                           vk_channel_module::ZEVEVIV_CHANNEL_DYNAMIC& ch, bool cs);
// The gwflow exchanges of the current channel's day: the water the cells take from the reach
// comes from the water it carries on the day, its store and then its inflow
// (channel_inflow_to_store), so that what the aquifer receives the reach gives and the reaches
// downstream receive what is left. Returns the sediment settled (t).
float channel_groundwater_exchanges(vk_channel_module::CHANNEL_DAY& day);
// Moves from the day's inflow into the current channel's store the water that the store lacks of
// `want` m3, at most the whole inflow, with the nitrate, soluble P, oxygen, salt ions and other
// constituents it holds at the inflow's concentrations (the salts and constituents counted with
// the day's inflow in the constituent balance); the sediment and algae that water carried settle.
// Returns the sediment settled (t).
float channel_inflow_to_store(vk_channel_module::CHANNEL_DAY& day, float want);
// With the KARSTEL linkage, which runs ahead of the channels, a channel's day keeps back in its
// store `store` (its ch_stor), from its day's outflow `out`, what the store lacks of `claim`, the
// largest seepage its losing river and canal cells can take on the aquifer's next day
// (channel_aquifer_claim), at most the outflow: the water the reach carried on its day, not only
// what its routing keeps, is what the aquifer can take from it, and the reaches downstream receive
// what is left. The water kept is a share of the reach's water with everything it carries; the
// caller keeps that share of the outflow's salt ions, other constituents and size classes. Nothing
// under the dry reach's volume is kept. Returns the share of the outflow kept (0 to 1).
float channel_keep_for_aquifer(hydrograph_module::HYDROGRAPH& out, hydrograph_module::HYDROGRAPH& store, float claim);
// The aquifer's claim on channel ich for its next day (ch_aqu_claim, m3); 0 without the linkage.
float channel_aquifer_claim(int ich);
// The oxygen of a channel's store `st` after the gwflow cells changed its water from `flo_before`
// m3 holding `dox_before` kg: a net gain brings dissolved oxygen at saturation for the channel's
// water temperature on the air temperature of weather station `iwst`, as all groundwater does; a
// net loss takes its share of the oxygen.
void channel_groundwater_oxygen(hydrograph_module::HYDROGRAPH& st, int iwst, float flo_before, float dox_before);
// The object's "flo_con.dtl" table acts on the day's outflow; then the channel's water-allocation
// object draws its "cha" sources from that outflow.
void channel_flow_control_and_allocation(vk_channel_module::CHANNEL_DAY& day, int iob,
                                         const vk_channel_module::ZEVEVIV_CHANNEL_DYNAMIC& ch);
// The seven sediment size-class values that reach ich holds (its column of ch_sed_cls).
std::span<float, 7> channel_sed_class_store(int ich);
// Storage routing of the seven sediment size-class values of an object: share `c` leaves. When the
// travel time (h) exceeds a day the day's values `in` go wholly into the reach's store `stor` and c
// of the previous store leaves; otherwise c of the day's values leave with the whole previous
// store. Fills the object's outflow values `out` and row `row` of `rates` (ch_sed_cls_out: out /
// 86400, and 0 in place 8).
void channel_sed_class_routing(std::span<float, 7> stor, const objects_module::AUX_VALUES& in,
                               objects_module::AUX_VALUES& out, plat::Array2<float>& rates, int row, float c,
                               float ttime);
// Copies the listed groups of `from` into `to` in place (sizes kept once created).
void channel_copy_list(plat::Array1<float>& to, const plat::Array1<float>& from);
// The outflow's pesticide, salt and constituent lists onto the object's outflow record `out_cs`.
void channel_outflow_constituents(const vk_channel_module::CHANNEL_DAY& day,
                                  constituent_mass_module::CONSTITUENT_MASS& out_cs);

// The water surface (m2) of the current channel carrying flo m3/s: the top width at that flow's
// depth in the rating table (below its lowest point, on the line of its in-bank points down to the
// bottom width), along the reach; none without flow.
float channel_water_surface(const vk_channel_module::CHANNEL_DAY& day, float flo);
// The bed (m2) under the current channel's water carrying flo m3/s: the wetted perimeter at that
// flow's depth in the rating table (below its lowest point, on the line of its in-bank points down
// to the bottom width), along the reach; none without flow.
float channel_wetted_bed(const vk_channel_module::CHANNEL_DAY& day, float flo);
