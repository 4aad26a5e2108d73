// Fertilizer placed on the current HRU: into soil layers 1 and 2 or into its ponded water.
#pragma once

// Puts `amount` kg/ha of fertilizer record ifrt into layers 1 and 2 of the current HRU, split
// by the surface share of application method iapp, into the pools of the basin carbon code.
void fert_to_soil_layers(int& ifrt, float& amount, int& iapp);
// Puts `amount` kg/ha of fertilizer record ifrt into the current HRU's ponded water (kg).
void fert_to_ponded_water(int& ifrt, float& amount);
