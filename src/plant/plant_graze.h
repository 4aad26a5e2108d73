// Grazing of an HRU's plants.
#pragma once

// One day of the grazing period on HRU j: animals eat and trample above-ground
// biomass and leave manure on the surface layer.
void plant_graze(int j);
