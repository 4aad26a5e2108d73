// Nitrate carried out of the soil layers by the water that left them today.
#pragma once

#include "hru/soil_module.h"
#include "objects/organic_mineral_mass_module.h"
#include "platform/farray.h"

// The day's water that carries nitrate (mm) and its results (kg N/ha).
struct NO3_WATER_MOVE {
  float surq = 0.0f;        // surface runoff from the top layer
  float qtile = 0.0f;       // tile flow at the drain layer
  int drain_layer = 0;      // 0 without drains
  float nperco = 0.0f;      // nitrate percolation coefficient of surface runoff
  float nperco_tile = 0.0f; // the same of tile flow
  float surqno3 = 0.0f;
  float tileno3 = 0.0f;
  float latno3 = 0.0f;      // lateral nitrate of all layers
  float percn = 0.0f;       // leached below the profile
};

// Moves the nitrate no3 (1..nly, kg N/ha) of profile sol with its layers' percolation and
// lateral flow of the day and with m's runoff and tile flow.
void no3_move_layers(const soil_module::SOIL_PROFILE& sol, plat::Array1<float>& no3, NO3_WATER_MOVE& m);
// The same on the nitrate of a profile's mineral nitrogen pools mn (1..nly).
void no3_move_layers(const soil_module::SOIL_PROFILE& sol,
                     plat::Array1<organic_mineral_mass_module::MINERAL_NITROGEN>& mn, NO3_WATER_MOVE& m);
// Hands HRU j's nitrate (percn) and soluble phosphorus leached below the profile today (kg/ha)
// to the groundwater model in use: gwflow's recharge solutes 1 and 2 when its solute transport
// runs, the KARSTEL linkage's leaching species 1 and 2 when transport runs there.
void hru_leach_hand_over(int j);
