// Salt equilibrium of the places that store salt ions: the soil layers of an HRU, one soil layer
// during plant water uptake, an aquifer and a gwflow cell.
#pragma once

#include "constituents/salt_module.h"

// Every soil layer of HRU j: its ions, minerals and exchanger come to equilibrium; the
// HRU's dissolution of the day (kg/ha, all ions) goes into the first ion's balance. A layer
// without water is left as it is.
void hru_salt_soil_chem(int j);
// Every soil layer of HRU j once the day's water has moved its salt: a layer whose water
// holds more than some mineral's solubility at the water it has left (a drying layer) comes to
// equilibrium with its minerals there, so that what exceeds their solubility precipitates into
// them (the next day's chemistry dissolves it again as the water returns). The precipitation joins
// the day's dissolution of the first ion's balance. Water within every solubility is left as it is.
void hru_salt_soil_settle(int j);
// The concentrations in salt_module::salt_work_conc (mg/L) against the minerals of layer `layer`
// of HRU `hru` at water content theta; only salt_work_conc changes.
void soil_layer_salt_chem(int hru, int layer, float theta);
// The day's mineral and ion chemistry of the aquifer of object iob: its salt-ion masses,
// minerals and concentrations, and the day's change of its dissolved salt by minerals and
// exchanger (all ions, in the first ion's balance). An aquifer without water is
// left as it is.
void aqu_salt_chem(int iob);
// The salt chemistry of gwflow cell `cell` holding `volume` m3 of groundwater: the mass change of
// each salt solute (g) in gwflow_chem_mass; the cell's minerals take their new amounts.
void salt_chem_gw_cell(int cell, float volume);

// The records of the last solves of HRU j's layers, once the salt chemistry has set them up (on
// its first day): that of layer 1, and in `held` the number of layers that have one (none, or not
// set up: 0, and null). Always inlined: the layer steps and the asks ahead take it every HRU-day.
[[gnu::always_inline]] inline salt_module::SALT_LAYER_SOLVE* salt_layer_solves_set_up(int j, int& held) {
  using namespace salt_module;
  held = 0;
  const auto& first = salt_layer_solve_first;
  if (!first.allocated() || j < 1 || j + 1 > first.ubound() || first(j + 1) - first(j) < 1) return nullptr;
  held = first(j + 1) - first(j);
  return &salt_layer_solves(first(j) + 1);
}
