// Reactions of the other constituents (seo4, seo3, boron) in soil water and aquifer water:
// seo4 released by the oxidation of source materials by dissolved oxygen and by nitrate, seo4
// reduced to seo3 under nitrate inhibition, and the nitrate that the materials consume. Boron
// takes part in no reaction.
#pragma once

#include "constituents/cs_reactions_module.h"

// Concentrations of the reacting species, mg/L.
struct CS_REACTION_STATE {
  float seo4 = 0.f;
  float seo3 = 0.f;
  float no3 = 0.f;
};

// The rates d(seo4)/dt, d(seo3)/dt and d(no3)/dt (mg/L per day) of one set at dissolved
// oxygen `oxy` (mg/L) and the concentrations `y`.
CS_REACTION_STATE cs_reaction_rates(const cs_reactions_module::CS_REACTION_SET& set, float oxy,
                                    const CS_REACTION_STATE& y);
// One fourth-order Runge-Kutta step of one day from `y`; no concentration comes out negative.
CS_REACTION_STATE cs_reaction_step(const cs_reactions_module::CS_REACTION_SET& set, float oxy,
                                   const CS_REACTION_STATE& y);

// The day's reactions in every soil layer of HRU j: seo4 and seo3 masses and
// concentrations, the layer nitrate, and the HRU's seo4 and seo3 reaction terms.
void cs_soil_reactions(int j);
// The reactions and the sorption of HRU j's soil layers (cs_soil_reactions, then hru_cs_sorption)
// in one walk, each layer's reactions then its sorption, for an HRU with the three constituents
// and a layer record, soil and nitrogen for each of its layers; false, and nothing done, for any
// other HRU.
bool cs_soil_reactions_and_sorption(int j);
// The day's reactions of the aquifer of object iob: its seo4 and seo3 masses and
// concentrations, its nitrate store and their reaction terms of the day.
// Forms the soil terms of every HRU's reaction set from its fields, once they are read; a set
// changed afterwards is formed again (or has soil_terms_formed cleared).
void cs_reaction_sets_form_soil_terms();
void aqu_cs_reactions(int iob);
