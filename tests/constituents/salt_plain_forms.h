// Plain forms of the salt equilibrium's pieces, written as their formulas, that the tests compare
// the solve's fast forms against bit for bit.
#pragma once

#include "constituents/salt_equilibrium.h"
#include "constituents/salt_module.h"

namespace salt_plain {

// Positions in the ion array: so4, ca, mg, na, k, cl, co3, hco3.
inline constexpr int so4 = 0, ca = 1, mg = 2, na = 3, k = 4, cl = 5, co3 = 6, hco3 = 7;
// The two ions of CaCO3, MgCO3, CaSO4, MgSO4 and NaCl, and their two activity coefficients as
// salt_eq.gamma orders them (ca, so4, co3, hco3, mg, na, k; halite's chloride takes sodium's).
inline constexpr int pair_ions[5][2] = {{ca, co3}, {mg, co3}, {ca, so4}, {mg, so4}, {na, cl}};
inline constexpr int pair_coefficients[5][2] = {{0, 2}, {4, 2}, {0, 1}, {4, 1}, {5, 5}};

// mol/L of ion i (1..8) as mg/L: the double value times the ion's mg per mol.
inline double mg_from_mol(int i, double mol) {
  constexpr double mg_per_mol[8] = {96060.0, 40078.0, 24305.0, 23000.0, 39000.0, 35450.0, 60010.0, 61010.0};
  return mol * mg_per_mol[i - 1];
}

// The single-precision ionic strength of the molarities ion, as the solve takes it.
inline float strength(const double* ion) {
  double I, a = ion[ca], b = ion[so4], c = ion[co3], d = ion[hco3], e = ion[mg], f = ion[na], g = ion[k];
  salt_ionic_strength(I, a, b, c, d, e, f, g);
  return static_cast<float>(I);
}

// The five minerals' ion pairs of the molarities ion.
inline void pairs(const double* ion, double pair[5]) {
  for (int m = 0; m < 5; ++m) pair[m] = ion[pair_ions[m][0]] * ion[pair_ions[m][1]];
}

// Whether some mineral's pair of the molarities ion lies above kp[m] x scale.
inline bool pair_above(const double* ion, const double* kp, double scale = 1.0) {
  double pair[5];
  pairs(ion, pair);
  for (int m = 0; m < 5; ++m)
    if (pair[m] > scale * kp[m]) return true;
  return false;
}

// The conditional products at single-precision strength I, each ksp over its two ions'
// coefficients of salt_activity_coef (with `guarded`, 0 where that product is not positive).
// Uses the work record's coefficients.
inline void products(float I, const double ksp[5], bool guarded, double kp[5]) {
  salt_activity_coef(I);
  for (int m = 0; m < 5; ++m) {
    const double prod = salt_module::salt_eq.gamma[pair_coefficients[m][0]] *
                        salt_module::salt_eq.gamma[pair_coefficients[m][1]];
    kp[m] = (guarded && !(prod > 0.0)) ? 0.0 : ksp[m] / prod;
  }
}

// Whether every mineral's pair of the molarities ion lies at or below the bound of
// salt_soil_product_floor at the water's strength (a NaN strength has no bound).
inline bool within_floor(const double* ion) {
  const double* const f = salt_soil_product_floor(strength(ion));
  if (!f) return false;
  double pair[5];
  pairs(ion, pair);
  for (int m = 0; m < 5; ++m)
    if (!(pair[m] <= f[m])) return false;
  return true;
}

}  // namespace salt_plain
