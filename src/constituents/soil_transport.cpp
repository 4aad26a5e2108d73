#include "constituents/soil_transport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_reactions_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/salt_chem.h"
#include "constituents/salt_equilibrium.h"
#include "constituents/salt_module.h"
#include "constituents/soil_layer_solution.h"
#include "control/run_needs_module.h"
#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "platform/four_lanes.h"

namespace {

using namespace salt_module;
using constituent_mass_module::constituent_catalog;
using plat::Array1;
using plat::Array2;

// The arrays of one constituent group moving through the soil.
struct Group {
  HruIonTable* surq;
  HruIonTable* latq;
  HruIonTable* tile;
  HruIonTable* perc;
  HruIonTable* gwup;
  bool salt;
};

[[gnu::noinline]] void allocate_table(HruIonTable& a, int nhru, int n) { a.allocate(1, nhru, 1, n, 0.0f); }

// The check runs in line at every HRU's day; the allocation, once a run, is kept out of line.
inline __attribute__((always_inline)) void ensure(HruIonTable& a, int nhru, int n) {
  if (!a.allocated() || a.ubound(1) < nhru || a.ubound(2) < n) [[unlikely]]
    allocate_table(a, nhru, n);
}

// Zeroes HRU j's row of a table known to hold HRU j: one short run of floats, by lane stores.
inline __attribute__((always_inline)) void zero_held_row(HruIonTable& a, int j) {
  const int first = a.lbound(2), count = a.extent(2);
  if (count > 0) plat::store_zeros(&a(j, first), count);
}

// Zeroes HRU j's row of a table, where the table holds it.
inline __attribute__((always_inline)) void zero_row(HruIonTable& a, int j) {
  if (a.holds(j)) zero_held_row(a, j);
}

// The rows of the movement's four paths when the HRU has no soil to move anything through: zero
// for the day, as the movement leaves them otherwise.
[[gnu::noinline, gnu::cold]] void clear_day_rows(const Group& g, int j) {
  for (HruIonTable* a : {g.surq, g.latq, g.tile, g.perc}) zero_row(*a, j);
}

// Groundwater solute number of constituent i of the group, and whether gwflow exchanges it.
int gw_solute_of(const Group& g, int i) {
  return g.salt ? i + 2 : constituent_catalog.salt_list.num + 2 + i;
}

// Four ions side by side (the eight salt ions in two halves), or the three other constituents
// in the first three lanes.
using plat::Float4;
using plat::Int4;
using plat::load3;
using plat::load4;
using plat::store3;
using plat::store4;
using plat::all_lanes;
using plat::any_lane;
using plat::max4;
using plat::min4;
// The lanes of ion bits 0..3 of a set of ions: lane k true where bit k is set.
struct IonLanes {
  alignas(16) int of[16][4] = {};
  constexpr IonLanes() {
    for (int set = 0; set < 16; ++set)
      for (int k = 0; k < 4; ++k) of[set][k] = (set >> k) & 1 ? -1 : 0;
  }
  Int4 operator()(unsigned set) const {
    Int4 v;
    std::memcpy(&v, of[set], sizeof v);
    return v;
  }
};
constexpr IonLanes ion_lanes;

// The ions (bit i - 1 for ion i: so4, ca, mg, na, k, cl, co3, hco3) of the minerals (CaCO3, MgCO3,
// CaSO4, MgSO4, NaCl) that a soil layer holds; none unless the layer's salt is the eight ions.
constexpr unsigned mineral_ions[salt_mineral_count] = {1u << 1 | 1u << 6, 1u << 2 | 1u << 6, 1u << 1 | 1u << 0,
                                                       1u << 2 | 1u << 0, 1u << 3 | 1u << 5};
// The ions of each set of the first four minerals (bit m - 1 for mineral m).
struct CarbonateSulfateIons {
  unsigned of[16] = {};
  constexpr CarbonateSulfateIons() {
    for (unsigned set = 0; set < 16; ++set)
      for (int m = 0; m < 4; ++m)
        if ((set >> m) & 1u) of[set] |= mineral_ions[m];
  }
};
constexpr CarbonateSulfateIons first_four_ions;

unsigned mineral_ions_held(const Array1<float>& minerals, int n) {
  if (n != salt_ion_count || minerals.lbound() > 1 || minerals.ubound() < salt_mineral_count) return 0u;
  const float* const m = &minerals(1);  // mineral k at m[k - 1]
  // The first four minerals compared at once (x > 0 is false for NaN, lane by lane as alone).
  std::uint64_t h[2];
  plat::lane_halves((load4(m) > 0.0f) & Int4{1, 2, 4, 8}, h);
  const std::uint64_t lanes_or = h[0] | h[1];
  const unsigned set = static_cast<unsigned>((lanes_or | lanes_or >> 32) & 15u);
  unsigned held = first_four_ions.of[set];
  if (m[4] > 0.0f) held |= mineral_ions[4];
  return held;
}

using constituent_mass_module::CONSTITUENT_MASS;

// The HRU's rows of the day's paths, ions 1..n at [i - 1], and what every layer's flows share:
// the HRU's area, the runoff water that carries solutes off the top layer and the tile flow.
struct SoilDayPaths {
  float* surq_row;
  float* latq_row;
  float* tile_row;
  float* perc_row;
  float area;
  float surq_share;
  float tile;
};

// Groundwater-to-soil delivery: gwflow's solute masses of the day into every layer and the HRU's
// row of groundwater delivery.
void deliver_from_groundwater(const Group& g, int j, CONSTITUENT_MASS* const lay, int nly,
                              Array1<float> CONSTITUENT_MASS::*mass_of, int n, float* const gwup_row) {
  const auto& d = gwflow_module::hru_gw_soil_mass;
  for (int l = 1; l <= nly; ++l) {
    float* const mass = &(lay[l - 1].*mass_of)(1);  // ion i at mass[i - 1]
    for (int i = 1; i <= n; ++i) {
      const int s = gw_solute_of(g, i);
      if (j > d.ubound(1) || l > d.ubound(2) || s > d.ubound(3)) continue;
      const float m = d(j, l, s);
      mass[i - 1] += m;
      gwup_row[i - 1] += m;
    }
  }
}

// Ion i's mass m of the layer, at concentration c, leaves by the layer's paths in turn (runoff
// from the top layer, tile flow from the drain layer, lateral flow, percolation); what stays is
// the layer's mass, and its concentration in the layer's water volume v. The layer's masses and
// concentrations and the path rows are distinct runs of memory: the kept mass is the one stored.
// In line in both layer walks: called out of line once per ion and layer, it cost more than the
// rest of the movement.
inline __attribute__((always_inline)) void leave_layer(const SoilDayPaths& p, int i, float m, float c, bool top,
                                                       bool drain, float lat_mult, float prk, float* const mass,
                                                       float* const conc, bool has_water, float v) {
  if (top) {
    const float s = std::min(p.surq_share * c, m);
    p.surq_row[i] = s;
    m -= s;
  }
  if (drain) {
    const float d = std::min(c * p.tile, m);
    p.tile_row[i] = d;
    m -= d;
  }
  const float q = std::min(lat_mult * c, m);
  m -= q;
  p.latq_row[i] += q;
  const float pc = std::min(c * prk, m);
  p.perc_row[i] = pc;
  const float kept = std::max(m - pc, 0.0f);
  mass[i] = kept;
  conc[i] = has_water ? kept * p.area * 1000.0f / v : 0.0f;
}

// One layer's eight salt ions, four at a time, each lane as salt_layer_by_ion works its ion; the
// result tells whether some kept concentration may bring the water to the brine limit: a sum of
// eight concentrations of at most a sixteenth of it each (and +0 for a negative one) stays below
// half of it, rounding included, so without such a lane the water is no brine.
inline __attribute__((always_inline)) bool salt_layer_by_lanes(const SoilDayPaths& p, bool top, bool drain,
                                                               float* const mass, float* const conc, float w,
                                                               float mobile, float lat_mult, float prk, float v,
                                                               bool still, unsigned held) {
  constexpr int n = 2 * 4;
  const bool flushed = mobile > 0.0f;
  const bool has_water = v > 0.0f;
  // The flushed share of the mobile mass, formed when the first ion of the layer needs it.
  float share = 0.0f;
  bool share_formed = false;
  const Float4 zero = {};
  Int4 brine = {};
  // Both halves in line: the layer's broadcast waters and multipliers are formed once for both.
#pragma GCC unroll 2
  for (int h = 0; h < n; h += 4) {
    Float4 m = load4(mass + h) + load4(p.perc_row + h);
    // Lanes whose concentration is +0: a trace, or a still layer's finite mass.
    Int4 none = m < 1.0e-6f;
    if (still) none |= m < 1.0e28f;
    Float4 c;
    if (!flushed) {
      c = m / w;
    } else {
      if (!share_formed && !all_lanes(none)) {
        share = 1.0f - std::exp(-w / mobile);
        share_formed = true;
      }
      c = max4(zero, share * m / w);
    }
    c = none ? zero : c;
    const Float4 c_now = load4(conc + h);
    const Int4 held_here = ion_lanes((held >> h) & 15u);
    c = held_here ? min4(c, c_now / 100.0f) : c;
    if (top) {
      const Float4 s = min4(p.surq_share * c, m);
      store4(p.surq_row + h, s);
      m -= s;
    }
    if (drain) {
      const Float4 d = min4(c * p.tile, m);
      store4(p.tile_row + h, d);
      m -= d;
    }
    const Float4 q = min4(lat_mult * c, m);
    m -= q;
    store4(p.latq_row + h, load4(p.latq_row + h) + q);
    const Float4 pc = min4(c * prk, m);
    store4(p.perc_row + h, pc);
    const Float4 kept = max4(m - pc, zero);
    store4(mass + h, kept);
    const Float4 c_kept = has_water ? kept * p.area * 1000.0f / v : zero;
    store4(conc + h, c_kept);
    brine |= c_kept > salt_brine_limit / 16.0f;
  }
  return any_lane(brine);
}

// One layer's n salt ions, ion after ion.
inline __attribute__((always_inline)) void salt_layer_by_ion(const SoilDayPaths& p, int n, bool top, bool drain,
                                                             float* const mass, float* const conc, float w,
                                                             float mobile, float lat_mult, float prk, float v,
                                                             bool still, unsigned held) {
  const bool flushed = mobile > 0.0f;
  const bool has_water = v > 0.0f;
  float share = 0.0f;
  bool share_formed = false;
  for (int i = 0; i < n; ++i) {
    float m = mass[i] + p.perc_row[i];
    float c;
    if (m < 1.0e-6f) {
      c = 0.0f;  // a trace below 1e-6 kg/ha stays where it is
    } else if (still && m < 1.0e28f) {
      // The water w passing a still layer is 1e-10 mm, so m / w, and the flushed
      // share of it, stay below 1e38: finite and positive.
      c = 0.0f;
    } else if (!flushed) {
      c = m / w;
    } else {
      if (!share_formed) {
        share = 1.0f - std::exp(-w / mobile);
        share_formed = true;
      }
      c = std::max(0.0f, share * m / w);
    }
    // An ion of a mineral the layer holds leaves at no more than the concentration at
    // which the layer's chemistry left it (mg/L; 100 mg/L is 1 kg/ha per mm); the flushed share
    // of a mobile water smaller than the layer's, and the salt entering from above, make the water
    // leaving more concentrated, above the solubility of that mineral.
    if ((held >> i) & 1u) c = std::min(c, conc[i] / 100.0f);
    leave_layer(p, i, m, c, top, drain, lat_mult, prk, mass, conc, has_water, v);
  }
}

// One layer's salt ions. In a still layer every flow that leaves it is its concentration c times
// a zero (runoff, tile, lateral and percolation water of +0 or -0), which gives the same signed
// zero for every finite c >= 0: where c is known to be such, it is not formed and +0 stands for it.
inline __attribute__((always_inline)) void salt_layer_move(const SoilDayPaths& p, int n, bool top, bool drain,
                                                           float* const mass, float* const conc, float w, float mobile,
                                                           float lat_mult, float prk, float v, bool still,
                                                           unsigned held) {
  const bool has_water = v > 0.0f;
  if (n == 2 * 4) {
    const bool brine = salt_layer_by_lanes(p, top, drain, mass, conc, w, mobile, lat_mult, prk, v, still, held);
    // The layer's water holds at most a saturated brine; the salt a layer drying to
    // its last 1e-6 mm of water keeps beyond that is held undissolved in its mass, not printed as
    // a concentration of 1e7 mg/L or more.
    if (has_water && brine) hold_in_layer_water(conc, n);
  } else {
    salt_layer_by_ion(p, n, top, drain, mass, conc, w, mobile, lat_mult, prk, v, still, held);
    // At most a saturated brine, as above.
    if (has_water) hold_in_layer_water(conc, n);
  }
}

// The boron a layer's water v (m3 over an HRU of `area` ha) keeps beyond its solubility, before
// the brine limit of the three together: it leaves the water (mass and conc, boron at [2]) for the
// layer's solid store `on_soil` (its sorbed mass, kg/ha; none: null, and the water keeps it), which
// the next day's sorption returns to the water as far as the water then holds it; the day's
// sorption term `sorb` (kg/ha onto the soil; none: null) takes it. Returns whether it held some.
inline bool hold_boron_undissolved(float* mass, float* conc, float v, float area, float* on_soil, float* sorb) {
  if (on_soil == nullptr || !(area > 0.0f)) return false;
  float& dissolved = mass[cs_boron - 1];
  const float held = cs_boron_solubility * v / (1000.0f * area);  // kg/ha
  if (!(dissolved > held)) return false;
  const float excess = dissolved - held;
  dissolved = held;
  conc[cs_boron - 1] = cs_boron_solubility;
  *on_soil += excess;
  if (sorb) *sorb += excess;
  return true;
}

// A layer's solid store of boron, where the layer has one.
inline float* boron_store(CONSTITUENT_MASS& layer, int n) {
  return n >= cs_boron && layer.cs_sorb.ubound() >= cs_boron ? &layer.cs_sorb(cs_boron) : nullptr;
}

// One layer's other constituents. With three of them the running percolation and lateral paths
// (perc_run, latq_run: the HRU's rows, first three lanes) stay in lanes from layer to layer, and
// the walk stores them in the rows once its last layer is done; otherwise the rows carry them.
inline __attribute__((always_inline)) void cs_layer_move(const SoilDayPaths& p, int n, bool top, bool drain,
                                                         float* const mass, float* const conc, float st, float lat_mult,
                                                         float prk, float v, bool still, float* boron_on_soil,
                                                         float* boron_sorb, Float4& perc_run, Float4& latq_run) {
  const bool has_water = v > 0.0f;
  const bool has_soil_water = st > 0.0f;
  // With at least 1 mm of water a finite mass gives a finite concentration of the mass's sign
  // (-0 for a mass of -0), which 0 x mass stands for in a still layer.
  const bool still_water = still && st >= 1.0f;
  constexpr float finite_max = 3.40282347e38f;
  if (n == 3) {
    // The three constituents side by side, each lane as the loop below works its constituent.
    const Float4 zero = {};
    const Float4 own = max4(load3(mass), zero);
    Float4 m = perc_run + own;
    Float4 c = zero;
    if (has_soil_water) {
      const Float4 by_water = own / st;
      c = still_water ? (own <= finite_max ? 0.0f * own : by_water) : by_water;
    }
    // Water leaving the layer carries boron at no more than its solubility (kg/ha per mm; 100
    // mg/L is 1 kg/ha per mm); the rest stays in the layer.
    constexpr float no_cap = std::numeric_limits<float>::infinity();
    c = min4(c, Float4{no_cap, no_cap, cs_boron_solubility / 100.0f, no_cap});
    if (top) {
      const Float4 s = min4(p.surq_share * c, m);
      store3(p.surq_row, s);
      m -= s;
    }
    if (drain) {
      const Float4 d = min4(c * p.tile, m);
      store3(p.tile_row, d);
      m -= d;
    }
    const Float4 q = min4(lat_mult * c, m);
    m -= q;
    latq_run += q;
    const Float4 pc = min4(c * prk, m);
    perc_run = pc;
    const Float4 kept = max4(m - pc, zero);
    store3(mass, kept);
    const Float4 c_kept = has_water ? kept * p.area * 1000.0f / v : zero;
    store3(conc, c_kept);
    const bool boron_held = has_water && hold_boron_undissolved(mass, conc, v, p.area, boron_on_soil, boron_sorb);
    // The layer's water holds no more than the salt's brine limit of the three
    // together; what a layer drying to its last 1e-6 mm keeps beyond it stays undissolved in its
    // mass. Three concentrations of at most a quarter of the limit each stay below it, rounding
    // included. They are the kept ones in the lanes, but boron's where the water held some of it
    // undissolved: then it is boron's solubility, below a quarter of the limit (the fourth lane,
    // never stored, is not one of them).
    static_assert(cs_boron_solubility <= salt_brine_limit / 4.0f);
    const Int4 stored_lanes = boron_held ? Int4{-1, -1, 0, 0} : Int4{-1, -1, -1, 0};
    if (any_lane((c_kept > salt_brine_limit / 4.0f) & stored_lanes)) hold_in_layer_water(conc, n);
    return;
  }
  for (int i = 0; i < n; ++i) {
    const float own = std::max(mass[i], 0.0f);
    float m = p.perc_row[i] + own;
    float c = !has_soil_water ? 0.0f : still_water && own <= finite_max ? 0.0f * own : own / st;
    // At most boron's solubility, as above.
    if (i == cs_boron - 1) c = std::min(c, cs_boron_solubility / 100.0f);
    leave_layer(p, i, m, c, top, drain, lat_mult, prk, mass, conc, has_water, v);
  }
  if (has_water && n >= cs_boron) hold_boron_undissolved(mass, conc, v, p.area, boron_on_soil, boron_sorb);
  // At most what the water holds, as above.
  if (has_water) hold_in_layer_water(conc, n);
}

// The percolation out of the profile handed to gwflow, which carries it to the linked cells.
void hand_percolation_to_gwflow(const Group& g, int j, int n, const float* const perc_row) {
  auto& pm = gwflow_module::hru_perc_mass;
  for (int i = 1; i <= n; ++i) {
    const int s = gw_solute_of(g, i);
    if (j <= pm.ubound(1) && s <= pm.ubound(2) && pm.allocated()) pm(j, s) = perc_row[i - 1];
  }
}

// The layers are worked from the top down, all ions of a layer together: what an ion carries from
// one layer to the next depends on that ion alone, so every value is the one that working the
// layers ion after ion gives. The water of a layer, the salt's flushing share of it and the
// multipliers of the layer's flows are the same for every ion and are formed once per layer. The
// HRU's rows of the day's paths hold the running values: the lateral path adds each layer's flow
// to what it held, the percolation row carries what leaves a layer into the next and ends as the
// day's percolation. A layer's concentrations follow as soon as its masses are final.
template <bool Salt>
void move(int j, float qtile, const Group& g, int n) {
  using namespace hru_module;
  // The group's masses and concentrations in a layer's record.
  constexpr Array1<float> CONSTITUENT_MASS::*mass_of = Salt ? &CONSTITUENT_MASS::salt : &CONSTITUENT_MASS::cs;
  constexpr Array1<float> CONSTITUENT_MASS::*conc_of = Salt ? &CONSTITUENT_MASS::salt_conc : &CONSTITUENT_MASS::cs_conc;
  if (n <= 0 || !hru.in_bounds(j) || !soil_module::soil.in_bounds(j) || !hru_cs_module::hru_soil_cs.in_bounds(j))
    return clear_day_rows(g, j);
  auto& sol = soil_module::soil(j);
  auto& layers = hru_cs_module::hru_soil_cs(j);
  const int nly = std::min(sol.nly, layers.ubound());
  if (nly < 1) return clear_day_rows(g, j);
  // The layers' records side by side, layer l at lay[l - 1] (the last one read through the array
  // first, so that test builds check the walk's bounds); likewise the soil's layers below.
  static_cast<void>(layers(nly));
  CONSTITUENT_MASS* const lay = &layers(1);
  for (int l = 0; l < nly; ++l)
    if ((lay[l].*mass_of).size() < n || (lay[l].*conc_of).size() < n) return clear_day_rows(g, j);
  const int nhru = hru.ubound();
  ensure(*g.surq, nhru, n);
  ensure(*g.latq, nhru, n);
  ensure(*g.tile, nhru, n);
  ensure(*g.perc, nhru, n);
  ensure(*g.gwup, nhru, n);
  const int td = hru(j).drain_layer;
  // A wetland's pond covers the soil: the runoff of such an HRU is the pond's release, whose salt
  // and constituents the wetland step books from the pond water, so it takes nothing from the soil.
  const bool ponded = hru(j).db.surf_stor > 0;
  const float surq = !ponded && surq_gen.in_bounds(j) ? surq_gen(j) : 0.0f;
  float coef = basin_module::basin_parameters.nperco;
  if (coef < 1.0e-6f) coef = 0.1f;
  // What percolates out of the layer above (the row cleared above); nothing enters the top layer
  // from above.
  const SoilDayPaths p{g.surq->row(j), g.latq->row(j), g.tile->row(j),
                       g.perc->row(j), hru(j).area_ha, surq * (Salt ? coef : 1.0f),
                       qtile};
  // The four rows the movement writes start the day from zero here, not at the HRU's day start:
  // no step of the day reads or writes them before this one. The top layer writes the runoff row
  // whole, ion by ion, before anything reads it: a row of just the n ions needs no zeros first.
  // The walk of three other constituents carries the lateral and percolation paths in lanes from
  // zero and stores them whole at its end: their rows of just the three need none either.
  const bool carried_in_lanes = !Salt && n == 3;
  if (g.surq->extent(2) != n) zero_held_row(*g.surq, j);
  if (!carried_in_lanes || g.latq->extent(2) != n) zero_held_row(*g.latq, j);
  zero_held_row(*g.tile, j);
  if (!carried_in_lanes || g.perc->extent(2) != n) zero_held_row(*g.perc, j);
  // The other constituents' lateral multiplier comes from the HRU's reaction set (1 without sets).
  const auto& sets = cs_reactions_module::hru_cs_reaction_sets;
  const float lat_coef = sets.in_bounds(j) ? sets(j).cs_lat_coef : 1.0f;
  const auto& gw = gwflow_module::gw_control;
  const bool gw_solutes = gw.solute_flag == 1;

  if (gw_solutes && gw.soil_flag == 1) deliver_from_groundwater(g, j, lay, nly, mass_of, n, g.gwup->row(j));

  static_cast<void>(sol.phys(nly));
  static_cast<void>(sol.ly(nly));
  const soil_module::SOIL_PHYSICAL_PROPERTIES* const phys = &sol.phys(1);
  const soil_module::SOILAYER* const lys = &sol.ly(1);
  // The HRU's sorption term of boron, which takes the boron a drying layer holds undissolved.
  float* boron_sorb = nullptr;
  if constexpr (!Salt) {
    auto& bal = hru_cs_module::hru_cs_bal;
    if (n >= cs_boron && bal.in_bounds(j) && bal(j).in_bounds(cs_boron)) boron_sorb = &bal(j)(cs_boron).sorb;
  }
  // The percolation and lateral paths as the three constituents' walk carries them in lanes, from
  // zero.
  Float4 perc_run = {}, latq_run = {};
  // The share of a layer's pores whose water is mobile, the same in every layer of the profile.
  const float mobile_share = 1.0f - sol.anion_excl;
  for (int l = 1; l <= nly; ++l) {
    const auto& ph = phys[l - 1];
    const auto& ly = lys[l - 1];
    CONSTITUENT_MASS& layer = lay[l - 1];
    float* const mass = &(layer.*mass_of)(1);  // ion i at mass[i - 1]
    float* const conc = &(layer.*conc_of)(1);
    // Runoff leaves the top layer, tile flow the drain layer.
    const bool top = l == 1;
    const bool drain = l == td;
    // The layer's lateral flow of the day as the soil water routing left it; the tile flow
    // leaves at the drain layer's concentration besides.
    const float lat = std::max(0.0f, ly.flat);
    const float prk = ly.prk;
    const float lat_mult = lat * (Salt ? (top ? coef : 1.0f) : lat_coef);
    // Volume of the layer's water (m3 over the HRU), for the concentrations of what stays.
    const float v = p.area * 10000.0f * (ph.st / 1000.0f);
    // A still layer: no water leaves it by any path of the day (x == 0 holds for +0 and -0, not
    // for NaN). Percolation, first, leaves most layers.
    const bool still = prk == 0.0f && lat_mult == 0.0f && (!top || p.surq_share == 0.0f) && (!drain || p.tile == 0.0f);
    // A layer dry to its last film holds no solution: its salt and constituents stay in it, no
    // water carries any of them off, and its concentrations are 0. The layer's water volume
    // stands at 0 for its concentrations.
    const bool solution = soil_layer_holds_solution(ph.st, ph.ul);
    const float v_solution = solution ? v : 0.0f;
    if constexpr (Salt) {
      // The salt flushing rule with anion exclusion: a share of the layer's mobile mass leaves per
      // mm of the water w that passes, or the layer's mass per mm of that water when no pore
      // space is mobile.
      float w = 1.0e-10f + prk + lat;
      if (top) w += surq;
      if (drain) w += p.tile;
      const float mobile = mobile_share * ph.ul;
      // A layer that held no solution (dry: its concentrations all 0) has no equilibrium
      // concentration to hold the water leaving it to.
      bool had_solution = false;
      if (n == 2 * 4) {
        // The eight concentrations compared at once (c > 0 is false for NaN and -0, lane by lane).
        had_solution = any_lane((load4(conc) > 0.0f) | (load4(conc + 4) > 0.0f));
      } else {
        for (int i = 0; i < n; ++i) had_solution |= conc[i] > 0.0f;
      }
      const unsigned held = ph.st > 0.0f && had_solution ? mineral_ions_held(layer.salt_min, n) : 0u;
      // The dry layer's salt leaves by no path: it is worked as a still layer's, whose finite
      // masses give the water leaving it a concentration of +0. A layer without solution has no
      // water for its flows to carry the salt in, so its flows alone do not leach it.
      const bool kept_whole = still || !solution;
      // A layer below the top that drains no tile (most layers) has a walk without those paths.
      if (!top && !drain)
        salt_layer_move(p, n, false, false, mass, conc, w, mobile, lat_mult, prk, v_solution, kept_whole, held);
      else
        salt_layer_move(p, n, top, drain, mass, conc, w, mobile, lat_mult, prk, v_solution, kept_whole, held);
    } else {
      // A dry layer's constituents, as a layer's without soil water: none leaves, and their
      // concentrations are 0, since the film the layer keeps holds no solution to carry them.
      const float st_solution = solution ? ph.st : 0.0f;
      if (!top && !drain)
        cs_layer_move(p, n, false, false, mass, conc, st_solution, lat_mult, prk, v_solution, still,
                      boron_store(layer, n), boron_sorb, perc_run, latq_run);
      else
        cs_layer_move(p, n, top, drain, mass, conc, st_solution, lat_mult, prk, v_solution, still,
                      boron_store(layer, n), boron_sorb, perc_run, latq_run);
    }
  }
  if constexpr (!Salt) {
    if (n == 3) {
      store3(p.perc_row, perc_run);
      store3(p.latq_row, latq_run);
    }
  }
  if (basin_module::basin_codes.gwflow_on == 1 && gw_solutes) hand_percolation_to_gwflow(g, j, n, p.perc_row);
}

// The count of the elements 1, 2, ... up to n that a list holds without a gap from 1.
template <class T>
int ions_held(const Array1<T>& a, int n) {
  return a.lbound() <= 1 ? std::min(n, a.ubound()) : 0;
}

using SoilMassRecord = constituent_mass_module::CONSTITUENT_MASS;

// A path of the day: the balance's member and the day's table (HRU x ion) it copies.
template <class B>
struct DayPath {
  float B::*term;
  const HruIonTable* day;
};

// The profile's members of a balance: the layers' mass, concentration and (for groups that
// sorb) sorbed mass, and the balance members that take the sums.
template <class B>
struct ProfileSums {
  Array1<float> SoilMassRecord::*mass;
  Array1<float> SoilMassRecord::*conc;
  Array1<float> SoilMassRecord::*sorbed;  // nullptr: the group holds no sorbed mass
  float B::*store;
  float B::*sorbed_store;
};

// The HRU's day copy into its balance, ion or constituent i of n at a time: its paths of the day,
// and the profile's store and the mean concentration of its layers, the sums over the layers that
// hold it from the top; a layer's sorbed mass counts where its sorbed list holds i.
template <class B, std::size_t P>
void copy_balance_day(int j, Array1<Array1<B>>& bal, int n, const std::array<DayPath<B>, P>& paths,
                      const ProfileSums<B>& profile) {
  if (!bal.in_bounds(j) || !hru_cs_module::hru_soil_cs.in_bounds(j)) return;
  const auto& layers = hru_cs_module::hru_soil_cs(j);
  std::array<HruIonRow, P> rows;
  for (std::size_t k = 0; k < P; ++k) rows[k] = HruIonRow(*paths[k].day, j);
  const int nly = layers.allocated() ? layers.ubound() : 0;
  auto& bj = bal(j);
  const int m = ions_held(bj, n);
  if (m < 1) return;
  B* const b = &bj(1);  // ion i at b[i - 1]
  for (int i = 1; i <= m; ++i) {
    B& bi = b[i - 1];
    for (std::size_t k = 0; k < P; ++k) bi.*paths[k].term = rows[k](i);
    float store = 0.0f, conc = 0.0f, sorbed = 0.0f;
    int counted = 0;
    for (int l = 1; l <= nly; ++l) {
      const auto& ml = layers(l);
      if (!(ml.*profile.mass).in_bounds(i) || !(ml.*profile.conc).in_bounds(i)) continue;
      store += (ml.*profile.mass)(i);
      conc += (ml.*profile.conc)(i);
      if (profile.sorbed != nullptr && (ml.*profile.sorbed).in_bounds(i)) sorbed += (ml.*profile.sorbed)(i);
      ++counted;
    }
    bi.*profile.store = store;
    bi.conc = counted > 0 ? conc / static_cast<float>(counted) : 0.0f;
    if (profile.sorbed_store != nullptr) bi.*profile.sorbed_store = sorbed;
  }
}

// The two groups' day paths.
constexpr Group salt_group{&salt_surq, &salt_latq, &salt_tile, &salt_perc, &salt_gwup, true};
constexpr Group cs_group{&cs_surq, &cs_latq, &cs_tile, &cs_perc, &cs_gwup, false};

// The day's path tables that every day starts from zero at the HRU's day start; the runoff,
// lateral, tile and percolation rows start from zero in the movement, which writes them.
constexpr HruIonTable* day_path_tables[] = {&salt_wetq, &salt_urbq, &cs_wetq, &cs_urbq, &cs_sedm};

}  // namespace

bool hold_in_layer_water(float* conc, int n) { return salt_hold_in_brine(conc, n); }

void hru_constituent_day_start(int j) {
  // Each table in turn, written out, so that each zeroing works on a table whose place is known.
  zero_row(*day_path_tables[0], j);
  zero_row(*day_path_tables[1], j);
  zero_row(*day_path_tables[2], j);
  zero_row(*day_path_tables[3], j);
  zero_row(*day_path_tables[4], j);
  static_assert(std::size(day_path_tables) == 5);
  // The groundwater delivery and the wetland seepage of the day are read only by the day's copy
  // into the balance; without that copy nothing reads them, and they are left as they are.
  if (run_needs_module::run_needs.hru_salt_day_record) {
    zero_row(salt_gwup, j);
    zero_row(salt_wtsp, j);
  }
  if (run_needs_module::run_needs.hru_cs_day_record) {
    zero_row(cs_gwup, j);
    zero_row(cs_wtsp, j);
  }
  // The day terms of the HRU's salt and constituent balances and of its wetland's need no
  // clearing here: the day's end clears every one that a step of the day adds to or sets on some
  // days only, after the tables have read them, whenever some table or check reads them (the
  // record of needs); when none does they are never cleared, and no reader sees them. No step
  // outside the HRU's own day adds to them (irrigation brought by allocation excepted, whose terms
  // stay), and they start the run at 0. The mineral dissolution is the first ion's alone: the
  // other ions' entries hold 0 throughout.
}

void hru_salt_soil_move(int j, float qtile) { move<true>(j, qtile, salt_group, constituent_catalog.salt_list.num); }

void hru_salt_soil_flux(int j, float qtile) {
  hru_salt_soil_move(j, qtile);
  // The water each layer keeps holds no more than its minerals' solubility.
  hru_salt_soil_settle(j);
}

void hru_cs_soil_flux(int j, float qtile) {
  const int nc = constituent_catalog.cs_list.num;
  if (nc > 0 && hru_module::hru.allocated()) {
    ensure(cs_urbq, hru_module::hru.ubound(), nc);
    ensure(cs_sedm, hru_module::hru.ubound(), nc);
  }
  move<false>(j, qtile, cs_group, constituent_catalog.cs_list.num);
}

void hru_salt_balance_day(int j) {
  namespace hcm = hru_cs_module;
  using B = hcm::HRU_SALT_BALANCE;
  const std::array<DayPath<B>, 8> paths{{{&B::surq, &salt_surq},
                                         {&B::latq, &salt_latq},
                                         {&B::urbq, &salt_urbq},
                                         {&B::wetq, &salt_wetq},
                                         {&B::tile, &salt_tile},
                                         {&B::perc, &salt_perc},
                                         {&B::gwup, &salt_gwup},
                                         {&B::wtsp, &salt_wtsp}}};
  const ProfileSums<B> profile{&SoilMassRecord::salt, &SoilMassRecord::salt_conc, nullptr, &B::soil, nullptr};
  copy_balance_day(j, hcm::hru_salt_bal, constituent_catalog.salt_list.num, paths, profile);
}

void hru_cs_balance_day(int j) {
  namespace hcm = hru_cs_module;
  using B = hcm::HRU_CS_BALANCE;
  const std::array<DayPath<B>, 9> paths{{{&B::surq, &cs_surq},
                                         {&B::sedm, &cs_sedm},
                                         {&B::latq, &cs_latq},
                                         {&B::urbq, &cs_urbq},
                                         {&B::tile, &cs_tile},
                                         {&B::perc, &cs_perc},
                                         {&B::gwup, &cs_gwup},
                                         {&B::wetq, &cs_wetq},
                                         {&B::wtsp, &cs_wtsp}}};
  const ProfileSums<B> profile{&SoilMassRecord::cs, &SoilMassRecord::cs_conc, &SoilMassRecord::cs_sorb, &B::sl, &B::srbd};
  copy_balance_day(j, hcm::hru_cs_bal, constituent_catalog.cs_list.num, paths, profile);
}
