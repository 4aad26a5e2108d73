// The surface-runoff sequence of the current HRU and the lag of its surface runoff.
#pragma once

#include "hru/surface_cover.h"

namespace hru_module {
struct HRU_DAY;
}

// Terms of the cover-management factor: residue cover (%) and its factor, leaf cover (lai / 3,
// at most 1), canopy height (m) and the canopy factor, and their product c_factor.
struct COVER_TERMS {
  float rsd_pctcov = 0.0f;
  float rsd_cfac = 1.0f;
  float can_lai3 = 0.0f;
  float can_hgt = 0.0f;
  float can_cfac = 1.0f;
  float c_factor = 1.0f;
};
COVER_TERMS cover_terms(const CANOPY_COVER& cover);
// Sediment yield (t) of surq mm of runoff at peak m3/s from area_ha ha with erosion multiplier
// mult, under sno_mm of snow water.
float musle_yield(float surq, float peak, float area_ha, float mult, float sno_mm);

// Universal soil loss equation soil loss (t/ha) of a day with erosion index ei and the day's
// erosion multiplier mult (cover factor times the HRU's fixed multiplier).
float usle_soil_loss(float ei, float mult);

// Curve number of the day, runoff volume, crack abstraction, irrigation runoff, peak rate,
// erosion index, cover factor and sediment, in that order; leaves the generated runoff in
// surq_gen and, before the lag, in day.surq_out.
void surface_runoff_seq(hru_module::HRU_DAY& day);
// Takes the profile's crack volume out of the day's runoff (and of its steps in sub-daily runs).
void crack_abstract(const hru_module::HRU_DAY& day);
// Cover-management factor of the day from residue and canopy cover.
void cover_factor(const hru_module::HRU_DAY& day);
// Sediment yield of the day from runoff, peak rate and the erosion multiplier.
void musle_sediment(hru_module::HRU_DAY& day);
// Releases the share surlag_coef of the stored and new surface runoff into day.surq_out.
void surq_lag(hru_module::HRU_DAY& day);
// Lag of the sediment and the nutrients that travel with the surface runoff.
void sed_nutrient_lag(const hru_module::HRU_DAY& day);
