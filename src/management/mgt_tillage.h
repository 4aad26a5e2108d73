// Tillage and biological mixing of the soil layers.
#pragma once

// Mixes the top of HRU j's soil: a tillage by record `til` when eff is 1e-6 or less, else
// biological mixing of efficiency eff over the top 50 mm.
void mgt_tillage_mix(int j, float& eff, int til);
