// The soil carbon, nitrogen and phosphorus pools of every HRU by layer, its surface residue
// and its plants' masses (kg/ha of the HRU).
#pragma once

#include "objects/organic_mineral_mass_module.h"
#include "platform/farray.h"

namespace organic_mineral_mass_module {

// The pools of one HRU's soil, each indexed by layer 1..nly. The pools that the day's soil
// processes read come first, so that their array headers share the fewest cache lines; the
// pools of the layered carbon cycle follow. The layers' sediment values and the spare pools,
// which nothing reads, are not kept.
struct SOIL_PROFILE_MASS1 {
  int nly = 0;
  plat::Array1<float> cbn;  // organic carbon content, percent
  plat::Array1<MINERAL_NITROGEN> mn;
  plat::Array1<MINERAL_PHOSPHORUS> mp;
  plat::Array1<ORGANIC_MASS> hact;    // active humus
  plat::Array1<ORGANIC_MASS> hsta;    // stable humus
  plat::Array1<ORGANIC_MASS> rsd;     // fresh residue and dead roots
  plat::Array1<ORGANIC_MASS> str;     // structural litter
  // Lignin part of the structural litter: mass, lignin carbon, and in the nitrogen value the
  // non-lignin carbon of the structural litter.
  plat::Array1<ORGANIC_MASS> lig;
  plat::Array1<ORGANIC_MASS> meta;    // metabolic litter
  plat::Array1<ORGANIC_MASS> man;     // manure and organic fertilizer
  // tot: after the set-up the soil mass and its organic carbon; the layered carbon cycle
  // rewrites it as litter mass and humus-plus-microbial carbon in percent of the soil mass.
  plat::Array1<ORGANIC_MASS> tot;
  plat::Array1<ORGANIC_MASS> hs;      // slow humus
  plat::Array1<ORGANIC_MASS> hp;      // passive humus
  plat::Array1<ORGANIC_MASS> microb;  // microbial biomass
};

// Surface residue of one HRU: one pool per plant of its community and the community parts.
// The parts that every day reads (the plants' pools, their sum and the organic surface pool)
// come first, so that they share a cache line; the litter parts of the layered carbon cycle follow.
struct RESIDUE_MASS1 {
  plat::Array1<ORGANIC_MASS> tot;  // 1..npl
  ORGANIC_MASS tot_com;
  ORGANIC_MASS surf_org;
  ORGANIC_MASS meta;
  ORGANIC_MASS str;
  ORGANIC_MASS lig;
};

// The masses of one HRU's plants (1..npl) and their community sums. The parts that the day's
// water uptake sums and the sums themselves come first, the yields after them.
struct PLANT_COMMUNITY_MASS {
  plat::Array1<ORGANIC_MASS> tot;    // whole plant
  plat::Array1<ORGANIC_MASS> ab_gr;  // above ground
  plat::Array1<ORGANIC_MASS> leaf;
  plat::Array1<ORGANIC_MASS> stem;
  plat::Array1<ORGANIC_MASS> root;
  plat::Array1<ORGANIC_MASS> seed;   // seed, or tuber
  ORGANIC_MASS tot_com;
  ORGANIC_MASS ab_gr_com;
  ORGANIC_MASS leaf_com;
  ORGANIC_MASS stem_com;
  ORGANIC_MASS root_com;
  ORGANIC_MASS seed_com;
  plat::Array1<ORGANIC_MASS> yield_tot;
  plat::Array1<ORGANIC_MASS> yield_yr;
};

inline plat::Array1<SOIL_PROFILE_MASS1> soil1;       // 1..number of HRUs
inline plat::Array1<RESIDUE_MASS1> rsd1;             // 1..number of HRUs
inline plat::Array1<PLANT_COMMUNITY_MASS> pl_mass;   // 1..number of HRUs

// Nutrients that water or sediment brings to the soil surface, kg/ha.
struct SURFACE_NUTRIENTS {
  float no3 = 0.0f, nh4 = 0.0f;    // to the mineral nitrogen
  float solp = 0.0f;               // to the labile mineral phosphorus
  float orgn = 0.0f, orgp = 0.0f;  // to the humus pool named by the caller
};

// Adds n to the surface layer of HRU j's pools; the organic nitrogen and phosphorus join the
// humus pool `humus` (active or stable). Nothing when the HRU has no surface layer.
inline void surface_layer_add(int j, const SURFACE_NUTRIENTS& n,
                              plat::Array1<ORGANIC_MASS> SOIL_PROFILE_MASS1::*humus) {
  if (!soil1.in_bounds(j)) return;
  auto& s = soil1(j);
  if (!s.mn.in_bounds(1) || !s.mp.in_bounds(1) || !(s.*humus).in_bounds(1)) return;
  s.mn(1).no3 += n.no3;
  s.mn(1).nh4 += n.nh4;
  s.mp(1).lab += n.solp;
  (s.*humus)(1).nitrogen += n.orgn;
  (s.*humus)(1).phosphorus += n.orgp;
}

inline void reset_organic_mineral_mass_module() {
  soil1 = {};
  rsd1 = {};
  pl_mass = {};
}

}  // namespace organic_mineral_mass_module
