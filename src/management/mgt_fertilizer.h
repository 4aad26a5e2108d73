// Fertilizer placed on HRU j: into soil layers 1 and 2 or into its ponded water.
#pragma once

// Where an application's N and P of the day are booked in the HRU's nutrient record: as
// fertilizer (its printed fertn and fertp) or as manure spread by a manure allocation.
enum class FertBooking { fertilizer, manure };

// Puts `amount` kg/ha of fertilizer record ifrt into layers 1 and 2 of HRU j, split
// by the surface share of application method iapp, into the pools of the basin carbon code.
void fert_to_soil_layers(int j, int ifrt, float& amount, int iapp, FertBooking book = FertBooking::fertilizer);
// Puts `amount` kg/ha of fertilizer record ifrt into HRU j's ponded water (kg).
void fert_to_ponded_water(int j, int ifrt, float& amount);
