// Sorption of one soil layer's three other constituents (seo4, seo3, boron) at once, for the walks
// over an HRU's layers that sorb them: the sorption alone and the reactions with the sorption.
#pragma once

#include <limits>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/salt_equilibrium.h"
#include "constituents/soil_transport.h"
#include "hru/soil_module.h"
#include "platform/four_lanes.h"

// Whether a layer's record holds the three constituents' masses and concentrations.
inline bool cs_layer_holds_three(const constituent_mass_module::CONSTITUENT_MASS& c) {
  return c.cs.ubound() >= 3 && c.cs_conc.ubound() >= 3 && c.cs_sorb.ubound() >= 3 && c.cs_sorb_conc.ubound() >= 3;
}

// Stores the three dissolved concentrations of a layer's water, held to what the water holds.
// A layer drying to its last 1e-6 mm of water keeps the mass beyond that limit
// undissolved in its amount rather than printing a concentration of 1e6 mg/L or more.
inline void cs_hold_dissolved3(float* conc, plat::Float4 c) {
  plat::store3(conc, c);
  // Three concentrations of at most a quarter of the limit each stay below it, rounding included.
  if (plat::any_lane(c > salt_brine_limit / 4.f)) hold_in_layer_water(conc, 3);
}

// The dissolved masses (mg) before and after the sorption of the layers walked so far, lanes 0
// and 1 side by side and lane 2 apart, in double precision, so that they stay in registers.
struct CS_SORPTION_SUMS {
  plat::Double2 before01 = {};
  double before2 = 0.;
  plat::Double2 after01 = {};
  double after2 = 0.;
};

// Sorption of the three constituents of layer record c (properties p, water vol m3: 0 for a layer
// that holds no solution) in the first three lanes, partition coefficients kd3 (L/kg); the
// dissolved masses before and after added to s. WithConc: the layer's dissolved concentrations too.
template <bool WithConc>
inline __attribute__((always_inline)) void cs_sorb_layer3(constituent_mass_module::CONSTITUENT_MASS& c,
                                                          const soil_module::SOIL_PHYSICAL_PROPERTIES& p, float vol,
                                                          float area, plat::Float4 kd3, CS_SORPTION_SUMS& s) {
  const plat::Float4 zero = {};
  constexpr float no_cap = std::numeric_limits<float>::infinity();
  const float soil_vol = p.thick / 1000.f * 10000.f * area;  // soil, m3
  const float mass = soil_vol * p.bd * 1000.f;               // soil, kg
  float* const cs = &c.cs(1);
  float* const cs_sorb = &c.cs_sorb(1);
  const plat::Float4 d0 = plat::load3(cs) * 1.0e6f * area;
  const plat::Float4 total = d0 + plat::load3(cs_sorb) * 1.0e6f * area;
  plat::Float4 d1 = zero;
  if (vol > 0.f) d1 = total / (kd3 * mass / (1000.f * vol) + 1.f);
  // Boron beyond its solubility in the layer's water stays on the soil, undissolved.
  const float boron_held = cs_boron_solubility * vol * 1000.f;  // mg
  d1 = plat::min4(d1, plat::Float4{no_cap, no_cap, boron_held, no_cap});
  const plat::Float4 sorbed = total - d1;
  if constexpr (WithConc) cs_hold_dissolved3(&c.cs_conc(1), vol > 0.f ? d1 / vol / 1000.f : zero);
  plat::store3(cs, d1 / 1.0e6f / area);
  plat::store3(cs_sorb, sorbed / 1.0e6f / area);
  plat::store3(&c.cs_sorb_conc(1), mass > 0.f ? sorbed / mass : zero);
  s.before01 += plat::low2_to_double(d0);
  s.before2 += static_cast<double>(d0[2]);
  s.after01 += plat::low2_to_double(d1);
  s.after2 += static_cast<double>(d1[2]);
}

// The day's sorption of the three constituents (kg/ha, dissolved mass taken onto the soil) into
// balance rows bal[0..2], from the sums s of an HRU of area ha.
inline void cs_book_sorption3(hru_cs_module::HRU_CS_BALANCE* bal, const CS_SORPTION_SUMS& s, float area) {
  const double a = area;
  bal[0].sorb = static_cast<float>((s.before01[0] - s.after01[0]) / 1.0e6 / a);
  bal[1].sorb = static_cast<float>((s.before01[1] - s.after01[1]) / 1.0e6 / a);
  bal[2].sorb = static_cast<float>((s.before2 - s.after2) / 1.0e6 / a);
}
