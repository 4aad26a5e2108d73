// Settling of sediment and nutrients in a standing water body (reservoir or HRU wetland) and
// the day's outflow share of what stays in the water. Both routines work on the water body of
// the day's record: its storage wbody, its balance record wbody_wb (area of the previous day),
// res_inflow and res_outflow (the day's inflow and outflow; the outflow volume already set).
// What settles is booked in the record's wbody_settled.
#pragma once

namespace reservoir_module {
struct WATER_BODY_DAY;
}
namespace hydrograph_module {
struct HYDROGRAPH;
}

// Traps the settling share of the day's inflow sediment, decays the excess over the equilibrium
// concentration of "sediment.res" record `sed`, and gives the outflow its sediment, silt and
// clay at the concentrations left. Sand, aggregates and gravel settle when the excess decays.
// A water body holding next to no water settles nothing; an outflow then takes all its sediment,
// silt and clay.
void res_sediment_settling(reservoir_module::WATER_BODY_DAY& day, int sed);
// Settles nitrogen and phosphorus by the rates of "nutrients.res" record `nut` at the mean air
// temperature of object `ob`'s weather station, sets chlorophyll-a from total phosphorus, decays
// the oxygen demand (CBOD), holds the dissolved oxygen at or below saturation for the water's
// temperature (5 + 0.75 x that air temperature, as a stream's) and lifts it toward saturation
// across the water's surface (a transfer velocity over the depth of the water left over the
// balance record's area), and moves the outflow's share of the nutrients, oxygen demand and
// oxygen into the outflow, which thus leaves at the water's concentrations. A water body holding next to no water settles nothing; an outflow then takes
// all its nutrients, oxygen demand and oxygen.
void res_nutrient_settle(reservoir_module::WATER_BODY_DAY& day, int nut, int ob);
// The oxygen (kg) that rain_m3 of rain brings to standing water under a mean air temperature of
// tave deg C: the rain joins at saturation for the water's temperature, as on a reach.
float standing_water_rain_oxygen(float tave, float rain_m3);
// The starting water of a channel, reservoir or wetland from its "om_water.ini" record, in
// concentrations (mg/L, temp deg C): a record that gives no dissolved oxygen (0) starts the
// water at saturation for its temperature.
void water_body_starting_oxygen(hydrograph_module::HYDROGRAPH& start);
