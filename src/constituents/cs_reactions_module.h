// Reaction parameters of the other constituents (seo4, seo3, boron) from "cs_reactions": the
// parameter table (one column per reaction set), the table of reactive source materials, and
// the sets of the HRUs and aquifers with the sorption partition coefficients that the sorption
// steps use.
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
  // The soil's terms that depend on the fields above alone, formed once the file is read
  // (cs_reaction_sets_form_soil_terms): the oxygen-driven release (mg/L per day) and whether no
  // material consumes nitrate. A set whose terms are not formed forms them each day it reacts.
  bool soil_terms_formed = false;
  bool soil_no3_inert = true;
  float soil_release_oxy = 0.f;
};

// One set per aquifer (1..aquifers); absent until the reaction file is read.
inline plat::Array1<CS_REACTION_SET> aqu_cs_reaction_sets;
// Number of reactive source materials.
inline int cs_material_count = 0;
// Parameter row x reaction set; not allocated when "cs_reactions" is absent.
inline plat::Array2<float> cs_reaction_table;
// Material x column: 1 the material's ratio, 2 its rate of oxidation by dissolved oxygen, 3 its
// rate of oxidation by nitrate.
inline plat::Array2<float> cs_material_table;

// ---- HRU sets and the weather factors of runs with other constituents ----
// One set per HRU (1..HRUs); every field 0 for an HRU that no line of "cs_reactions" reaches,
// and all zero sets when the file is absent, so that the daily steps never lack a set; the
// lateral multiplier of such a set, and of a table without its eleventh row, is 1.
inline plat::Array1<CS_REACTION_SET> hru_cs_reaction_sets;
// Multipliers of every HRU's daily precipitation and air temperatures ("cs_fract_precip",
// "cs_fract_temp"); applied only when their file was read.
inline float cs_precip_factor = 1.0f;
inline float cs_temp_factor = 1.0f;
inline bool cs_precip_factor_on = false;
inline bool cs_temp_factor_on = false;

inline void reset_cs_reactions_module() {
  aqu_cs_reaction_sets = {};
  cs_material_count = 0;
  cs_reaction_table = {};
  cs_material_table = {};
  hru_cs_reaction_sets = {};
  cs_precip_factor = 1.0f;
  cs_temp_factor = 1.0f;
  cs_precip_factor_on = false;
  cs_temp_factor_on = false;
}

}  // namespace cs_reactions_module
