// Reaction parameters of the other constituents (seo4, seo3, boron): one set per aquifer, with
// the sorption partition coefficients that the aquifer sorption uses.
#pragma once

#include "platform/farray.h"

namespace cs_reactions_module {

// The reaction parameters of one HRU or aquifer.
struct CS_REACTION_SET {
  float kd_seo4 = 0.f;      // sorption partition coefficient of seo4, L/kg
  float kd_seo3 = 0.f;      // of seo3, L/kg
  float kd_born = 0.f;      // of boron, L/kg
  float k_seo4 = 0.f;       // first-order rate of seo4 reduction, 1/day
  float no3_inhib = 0.f;    // nitrate inhibition constant of seo4 reduction, mg/L
  float oxy_soil = 0.f;     // dissolved oxygen of soil water, mg/L
  float oxy_aqu = 0.f;      // dissolved oxygen of aquifer water, mg/L
  float cs_lat_coef = 0.f;  // multiplier of the concentration of lateral flow
  // Per source material: its fraction, ratio and rate constants of oxidation by oxygen and nitrate.
  plat::Array1<float> material_frac;
  plat::Array1<float> material_ratio;
  plat::Array1<float> material_k_oxy;
  plat::Array1<float> material_k_no3;
};

// One set per aquifer (1..aquifers); absent until the reaction file is read.
inline plat::Array1<CS_REACTION_SET> aqu_cs_reaction_sets;

inline void reset_cs_reactions_module() {
  aqu_cs_reaction_sets = {};
}

}  // namespace cs_reactions_module
