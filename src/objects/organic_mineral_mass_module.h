// Mass, carbon, nitrogen and phosphorus pools of plants, residue and soils, and the mineral
// nitrogen and phosphorus pools of a soil layer, with their value operators.
#pragma once

namespace organic_mineral_mass_module {

// One organic pool, all four values in the unit of the pool that holds it (kg/ha for the
// plant, residue and soil pools).
struct ORGANIC_MASS {
  float mass = 0.0f;
  float carbon = 0.0f;
  float nitrogen = 0.0f;
  float phosphorus = 0.0f;
};

// Mineral nitrogen of a soil layer, kg N/ha.
struct MINERAL_NITROGEN {
  float no3 = 0.0f;  // nitrate
  float nh4 = 0.0f;  // ammonium
};

// Mineral phosphorus of a soil layer, kg P/ha.
struct MINERAL_PHOSPHORUS {
  float spare = 0.0f;  // not used by the soil nutrient processes
  float lab = 0.0f;    // labile (solution) P
  float act = 0.0f;    // active mineral P
  float sta = 0.0f;    // stable mineral P
};

inline ORGANIC_MASS om_add(const ORGANIC_MASS& a, const ORGANIC_MASS& b) {
  return {a.mass + b.mass, a.carbon + b.carbon, a.nitrogen + b.nitrogen, a.phosphorus + b.phosphorus};
}
inline ORGANIC_MASS om_sub(const ORGANIC_MASS& a, const ORGANIC_MASS& b) {
  return {a.mass - b.mass, a.carbon - b.carbon, a.nitrogen - b.nitrogen, a.phosphorus - b.phosphorus};
}
inline ORGANIC_MASS om_mul(float c, const ORGANIC_MASS& a) {
  return {c * a.mass, c * a.carbon, c * a.nitrogen, c * a.phosphorus};
}
inline ORGANIC_MASS om_div(const ORGANIC_MASS& a, float c) {
  return {a.mass / c, a.carbon / c, a.nitrogen / c, a.phosphorus / c};
}
inline MINERAL_NITROGEN om_add2(const MINERAL_NITROGEN& a, const MINERAL_NITROGEN& b) {
  return {a.no3 + b.no3, a.nh4 + b.nh4};
}
inline MINERAL_PHOSPHORUS om_add_b(const MINERAL_PHOSPHORUS& a, const MINERAL_PHOSPHORUS& b) {
  return {a.spare + b.spare, a.lab + b.lab, a.act + b.act, a.sta + b.sta};
}

}  // namespace organic_mineral_mass_module
