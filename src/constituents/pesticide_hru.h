// Pesticides of HRU j's soil layers, foliage and plants through the day. Masses are
// kg/ha; every step returns at once when the constituent list holds no pesticide.
#pragma once

// Creates the day balances of every HRU and pesticide (HRU set-up).
void hru_pest_balance_allocate();
// Starts the HRU's pesticide day: zeroes its balances and moves the day's applications into them.
void hru_pest_day_start(int j);
// A rain of at least 2.54 mm (the day's precip) washes a share of HRU j's foliar pesticide into
// the top soil layer.
void pest_foliar_washoff(int j, float precip);
// Plants take up pesticide from each layer with the water they extract from it.
void hru_pest_uptake(int j);
// First-order decay in the soil and on the foliage, with the metabolites it forms.
void pest_soil_foliar_decay(int j);
// The day's end stores of the balances: on the foliage, in the plants and in the soil.
void hru_pest_soil_totals(int j);
// Pesticide sorbed on the eroded sediment leaves the top layer, enriched by the HRU's own
// ratio or else by the day's sed_enrich.
void hru_pest_sed_loss(int j, float sed_enrich);
