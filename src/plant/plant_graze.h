// Grazing of an HRU's plants.
#pragma once

// One day of the grazing period on the current HRU: animals eat and trample above-ground
// biomass and leave manure on the surface layer.
void plant_graze();
