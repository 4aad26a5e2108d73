// Kill and harvest of one plant of an HRU's community.
#pragma once

// Ends plant ipl of HRU j: roots to the soil layers, the above-ground mass to the surface
// residue, the plant's records reset.
void plant_kill(int j, int ipl);
// Cuts a share of the leaf, stem and seed of plant ipl by harvest record iharv; the part
// carried away is the yield, the rest stays as surface residue.
void mgt_harvest_biomass(int j, int ipl, int iharv);
// Lifts a share of the roots of plant ipl as yield and returns the rest of the plant to soil
// and residue.
void mgt_harvest_tuber(int j, int ipl, int iharv);
// Keeps share `keep` of the pesticide in and on plant ipl of HRU j; of what leaves the plant
// the share `to_soil` goes to soil layer 1 and the rest leaves the HRU (with the yield, or
// destroyed by fire). An HRU without pesticide pools is left alone.
void plant_pest_scale(int j, int ipl, float keep, float to_soil);
