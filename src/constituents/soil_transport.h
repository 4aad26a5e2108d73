// Salt ions and other constituents moving through the soil layers of an HRU with its water.
#pragma once

// Clears HRU j's salt and other-constituent paths of the day (the groundwater delivery
// and the wetland seepage only while the day's balance copy reads them). The balance fields that
// the steps of its day fill or add to (fertilizer and plant uptake among them) start the day at
// 0 already: the end of the day before cleared them.
void hru_constituent_day_start(int j);
// Salt delivered by gwflow to the layers, and salt leaving HRU j's layers with surface
// runoff, tile flow (the day's qtile mm at the drain layer), lateral flow and percolation; then
// every layer's concentrations.
void hru_salt_soil_move(int j, float qtile);
// The day's salt movement, then the water each layer keeps brought within its minerals'
// solubility (hru_salt_soil_settle).
void hru_salt_soil_flux(int j, float qtile);
// The same movement for the other constituents; boron leaves a layer at most at its solubility,
// and what a layer's water keeps beyond it waits on the soil (its sorbed mass, booked in the
// day's sorption term) until the next day's sorption returns it to the water.
void hru_cs_soil_flux(int j, float qtile);
// The n dissolved concentrations (mg/L) of one soil layer's water, salt ions or other constituents,
// brought down together, in their proportions, to what the water holds (a saturated brine, the
// most of the eight ions together); returns whether they were brought down. The mass beyond stays
// in the layer's amount, undissolved, and is in its water again as soon as the layer wets.
bool hold_in_layer_water(float* conc, int n);
// The most boron a litre of soil water holds, mg/L of B: boric acid, the form boron takes in soil
// water, dissolves to about 47 g/L at 20 deg C (CRC Handbook of Chemistry and Physics), of which
// 10.81 / 61.83 is boron, 8.2 g/L.
inline constexpr float cs_boron_solubility = 8200.0f;
// Position of boron in the other constituents (seo4, seo3, boron).
inline constexpr int cs_boron = 3;
// The day's salt paths, soil total and mean concentration into HRU j's salt balance.
void hru_salt_balance_day(int j);
// The day's other-constituent paths, the dissolved and sorbed soil totals and the mean soil-water
// concentration into HRU j's constituent balance.
void hru_cs_balance_day(int j);
