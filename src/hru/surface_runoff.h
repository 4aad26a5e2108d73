// The surface-runoff sequence of the current HRU and the lag of its surface runoff.
#pragma once

// Curve number of the day, runoff volume, crack abstraction, irrigation runoff, peak rate,
// erosion index, cover factor and sediment, in that order; leaves the generated runoff in
// surq_gen and, before the lag, in surq_out.
void surface_runoff_seq();
// Takes the profile's crack volume out of the day's runoff (and of its steps in sub-daily runs).
void crack_abstract();
// Cover-management factor of the day from residue and canopy cover.
void cover_factor();
// Sediment yield of the day from runoff, peak rate and the erosion multiplier.
void musle_sediment();
// Releases the share surlag_coef of the stored and new surface runoff into surq_out.
void surq_lag();
// Lag of the sediment and the nutrients that travel with the surface runoff.
void sed_nutrient_lag();
