// The gwflow day: heads, heat, solutes and the exchanges with the linked objects.
#pragma once

// The day of the grid, run once a day at the first gwflow object of the command order.
void gwflow_simulate();

// Reaction rates (g/day) of every solute of a cell whose groundwater volume is vol (m3) in a
// transport sub-step of length dt (days): react(s) for the kinetic reactions, mineral(s) for
// the salt ions dissolved from (above 0) or precipitated onto the cell's minerals. Both tables
// are indexed 1..number of solutes.
void gwflow_cell_chem(int cell, float vol, float dt, float* react, float* mineral);

// Exchanges that the gwflow day runs for all cells: recharge of the HRUs' delayed percolation,
// groundwater evapotranspiration, specified pumping and the seepage of canals that no channel
// feeds. Recharge and evapotranspiration go through the HRU-cell links, or through the
// landscape-unit links (each unit's HRUs summed) when those are in use.
void gwflow_hru_to_cells();
void gwflow_gw_et();
void gwflow_pumpex_apply();
void gwflow_canal_seep();

// Exchange between reservoir r and the active cells beside its cells, run by the gwflow day for
// every reservoir with cells: the face flow from the reservoir stage to each neighbour's head goes
// into the cells' resv terms with its solutes, and the sum becomes the reservoir's seepage of the
// day, which the reservoir's own day takes from its water.
void gwflow_res_exchange(int reservoir);
// Whether that exchange moves reservoir r's salt ions (other constituents) with its seepage, in
// and out of the reservoir's water: the reservoir's own day then takes no seepage mass of them.
bool gwflow_res_takes_salt(int reservoir);
bool gwflow_res_takes_cs(int reservoir);

// Exchanges that a channel's daily step runs for the channel's cells: streambed exchange, canals
// fed by the channel, tile drains, saturation excess and, on overbank days, the floodplain.
// `cells` picks the streambed cells: 0 all, +1 those losing to the aquifer, -1 those gaining.
void gwflow_chancell_flux(int channel, int cells = 0);
void gwflow_canal_conc(int channel);
void gwflow_tile_to_channel(int channel);
void gwflow_satexcess_to_channel(int channel);
void gwflow_floodplain_exchange(int channel);
// The water (m3) that channel `channel`'s losing streambed cells and open canal cells take from it
// on the day at the cells' heads, net of what its gaining streambed cells, tile drains and
// saturation excess give it first: what the channel's day must have in its store for them.
float gwflow_channel_seepage_demand(int channel);

// Exchanges that an HRU's daily step runs for the HRU's cells: groundwater into the soil profile
// and into the HRU's wetland. The soil transfer fills the layers below the water table by their
// saturated thickness, each up to saturation, and takes no more than the cells store. The wetland
// exchange adds the groundwater rising above the pond's surface to the pond and sets the day's
// seepage (hru_wet_bal's seepage, negative) from the bed's conductance where the water table lies
// below it; the caller limits it by the soil.
void gwflow_gw_to_soil(int hru);
void gwflow_gw_to_wetland(int hru);
