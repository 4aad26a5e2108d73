// Salt ions and plants: the roots' uptake of the ions and the salt stress that the salinity of the
// root zone puts on a plant's water uptake.
#pragma once

// Salt-ion uptake of plant ipl of HRU j, once a day for
// each growing plant: the plant's daily rate of each ion is shared over the layers of its root
// zone by thickness, a layer never gives more than it holds, and the HRU's uptake terms grow by
// what was taken. A plant without roots takes nothing.
void plant_salt_uptake(int j, int ipl);

// True when plant water uptake computes the salt stress: salt ions exist and "salt_plants" asks
// for it.
bool plant_salt_stress_on();

// Yield factor (0..1) of plant-database record `pl_db` at salinity `ec`: 1 up to the plant's
// tolerance threshold (plus 2 when the threshold shift is on), then falling by the plant's slope
// in percent per unit of salinity. A plant without a threshold feels no salt.
float salt_stress_factor(float ec, int pl_db);

// Salt factor of soil layer `layer` of HRU `hru` for plant-database record `pl_db`: the layer's
// concentrations scaled to its present water content (soil water over upper-limit water) and
// brought to equilibrium with its minerals; their sum over the conductivity divisor is the
// salinity that salt_stress_factor judges. The layer's salt is not changed.
float soil_layer_salt_stress(int hru, int layer, int pl_db);
