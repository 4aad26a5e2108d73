// Nitrification and ammonia volatilisation, and soluble phosphorus moving with water.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

// Ammonium of every layer of HRU j to nitrate and to the air.
void soil_nitrification_volatilization(int j);
// Mineral phosphorus of every layer of HRU j moving toward equilibrium between the
// labile, active and stable pools; the day's transfers go to the HRU's nutrient balance.
void soil_mineral_p_flux(int j);
// Labile phosphorus of HRU j leaving with surface runoff, percolation and the day's tile flow
// (qtile mm); runon_solp (kg/ha) of soluble P reaches layer 1 first.
void hru_solp_move(int j, float qtile, float runon_solp);

// Labile P (kg/ha) that a flow of water (mm) carries out of a layer's pool lab, den being the
// layer's water and sorption term: 0.001 lab (1 - e^(-flow/den)), at most lab and at least +0;
// none when den is not positive. Without water moving (a flow of +0 or -0) that is +0 for every
// pool but +inf, which keeps +inf (0.001 lab x 0 is NaN there, and the bound by lab passes over
// NaN): the value is given without the division and the products.
// The exponential is formed by exp_of (std::exp or a memo of it).
template <class Exp>
inline float labile_p_carried_by(float lab, float flow, float den, Exp exp_of) {
  if (flow == 0.0f) return den > 0.0f && lab == std::numeric_limits<float>::infinity() ? lab : 0.0f;
  float v = 0.0f;
  if (den > 0.0f) {
    const float x = -flow / den;
    v = std::min(lab, 0.001f * lab * (1.0f - (x == 0.0f ? 1.0f : exp_of(x))));
  }
  return std::max(0.0f, v);
}
inline float labile_p_carried(float lab, float flow, float den) {
  return labile_p_carried_by(lab, flow, den, [](float x) { return std::exp(x); });
}
