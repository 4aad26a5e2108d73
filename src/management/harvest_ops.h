// Grain and residue harvests of an HRU's plants.
#pragma once

// Removes the harvestable part of plant ipl of HRU j by harvest record iharv.
void mgt_harvest_grain(int j, int ipl, int iharv);
// Multiplies every residue pool of HRU j by frac.
void mgt_harvest_residue(int j, float& frac);
