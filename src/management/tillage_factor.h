// Tillage factor of the soil carbon model: each tillage raises, layer by layer down to the
// mixing depth, a factor that speeds up decomposition in tilled layers.
#pragma once

// Updates the tillage factor of the layers of HRU j mixed by a tillage with mixing efficiency
// emix to depth dtil (mm); bmix is the biological-mixing efficiency the mixing was given (0 for
// a tillage), so a biological mixing never changes the factor.
void tillage_layer_factor(int j, float bmix, float emix, float dtil);
