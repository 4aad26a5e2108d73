// Kill and harvest of one plant of an HRU's community.
#pragma once

// Ends plant ipl of HRU j: roots to the soil layers, the above-ground mass to the surface
// residue, the plant's records reset.
void plant_kill(int& j, int& ipl);
// Cuts a share of the leaf, stem and seed of plant ipl by harvest record iharv; the part
// carried away is the yield, the rest stays as surface residue.
void mgt_harvest_biomass(int& j, int& ipl, int& iharv);
// Lifts a share of the roots of plant ipl as yield and returns the rest of the plant to soil
// and residue.
void mgt_harvest_tuber(int& j, int& ipl, int& iharv);
