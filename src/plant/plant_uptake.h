// Plant uptake of water, nitrate and labile phosphorus from the soil layers, nitrogen fixation,
// and the distribution of roots over the layers.
#pragma once

// Nitrate uptake of plant ipl from its root zone, with fixation for a legume. root_zone is the
// bottom of the plant's root zone (mm) when known, else 0: the uptake finds it then and sets it,
// so that the day's other uptake of the plant need not find it again.
void plant_n_uptake(int j, int ipl, float& root_zone);
// Labile phosphorus uptake of plant ipl from its root zone (root_zone as above).
void plant_p_uptake(int j, int ipl, float& root_zone);
// Nitrogen (kg/ha) plant ipl fixes today toward its demand left after an uptake of u.
float plant_n_fixation(int j, int ipl, float u);
// Transpiration of plant ipl from its root zone, with its aeration, water and salt
// stress: the water (mm) it took up.
float plant_water_uptake_layers(int j, int ipl);
// The plants' part of HRU j's evapotranspiration: radiation intercepted of the day's solar
// (MJ/m2), potential uptake by leaf-area share of the day's eplant_max (mm), community totals,
// and each growing plant's water uptake. Gives the community's transpiration of the day (mm).
float hru_plant_water_uptake(int j, float eplant_max, float solar);
// Root shares (rtfr) of HRU j's layers for plant ipl's root depth.
void pl_root_fraction(int j, int ipl);
// Cumulative share of the roots above relative depth x (0..1) of the root zone.
float root_share_above(float x);
