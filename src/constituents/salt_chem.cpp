#include "constituents/salt_chem.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/salt_equilibrium.h"
#include "constituents/salt_layer_ions.h"
#include "constituents/salt_module.h"
#include "constituents/soil_layer_solution.h"
#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "objects/objects_module.h"
#include "platform/four_lanes.h"
#include "platform/stop.h"
#include "water_bodies/aquifer_module.h"

namespace {

using namespace salt_module;

int salt_count() { return constituent_mass_module::constituent_catalog.salt_list.num; }

bool holds_salt(const constituent_mass_module::CONSTITUENT_MASS& m) {
  return m.salt.size() >= salt_ion_count && m.salt_conc.size() >= salt_ion_count &&
         m.salt_min.size() >= salt_mineral_count;
}

// Aquifer material per litre of its water: bulk density 1.855 kg/L over a porosity of 0.25.
constexpr double aquifer_material_per_l = 1.855 / 0.25;

// An exchanger met for the first time holds the starting amounts (meq/100 g) on `material` kg of
// soil or aquifer material (per ha of a soil layer, or in the whole aquifer), in kg of each ion.
void start_exchanger(SALT_EXCHANGER& ex, double material) {
  if (ex.set) return;
  ex.material = material;
  for (int n = 0; n < 4; ++n)
    ex.mass[n] = static_cast<double>(salt_exchanger_start[n]) * salt_exchanger_mg_per_kg[n] * material * 1.0e-6;
  ex.set = 1;
}

// Exchange between the exchanger and water_l litres of water (per ha of a soil layer, or in the
// whole aquifer) at the equilibrium concentrations conc_eq (mg/L). Returns whether the water changed.
// The exchanger is a finite store, its contents in meq/100 g its masses over its
// material, and the day's water content enters only the conversion to the water's concentration
// (material / water: the bulk density over the water content); what the water gains the store
// loses, and it gives at most what it holds. Against fixed starting amounts every day, or with a
// store read through the day's water volume, it gave or took salt without end as the soil wetted
// and dried.
[[gnu::always_inline]] inline bool exchange(SALT_EXCHANGER& ex, double water_l, double conc_eq[8]) {
  if (!ex.set || !(ex.material > 0.0) || !(water_l > 0.0)) return false;
  constexpr int pos[4] = {1, 2, 3, 4};  // ca, mg, na, k in the ion order
  const float kg_per_l = static_cast<float>(ex.material / water_l);
  double before[4];
  for (int n = 0; n < 4; ++n) before[n] = conc_eq[pos[n]];
  float x[4];
  if (!salt_cation_exchange_store(conc_eq, ex.mass, ex.material, kg_per_l, x)) return false;
  for (int n = 0; n < 4; ++n) {
    double gained = (conc_eq[pos[n]] - before[n]) * water_l * 1.0e-6;  // kg
    if (gained > ex.mass[n]) {
      // The store empties: the water gains what it held.
      gained = ex.mass[n];
      conc_eq[pos[n]] = before[n] + gained / (water_l * 1.0e-6);
    }
    ex.mass[n] -= gained;
  }
  return true;
}

// True when the eight ion masses and the five mineral percentages of a layer are all +0.
bool holds_nothing(const float* salt, const float* minerals) {
  static_assert(salt_ion_count == 8);
  const plat::Bits4 bits = plat::load_bits4(salt) | plat::load_bits4(salt + 4) | plat::load_bits4(minerals);
  return !plat::any_lane(bits != 0u) && std::bit_cast<std::uint32_t>(minerals[4]) == 0;
}

constexpr float inf = std::numeric_limits<float>::infinity();

// True when every mineral factor bd / (molar mass x theta) of a layer is positive and finite. The
// rounded product and quotient are monotone, so the factors lie between those of the heaviest
// (CaSO4) and the lightest (NaCl) mineral.
bool mineral_factors_finite(float bd, float theta) {
  static_assert(salt_mineral_g_per_mol[2] >= salt_mineral_g_per_mol[0] &&
                salt_mineral_g_per_mol[2] >= salt_mineral_g_per_mol[1] &&
                salt_mineral_g_per_mol[2] >= salt_mineral_g_per_mol[3] &&
                salt_mineral_g_per_mol[4] <= salt_mineral_g_per_mol[0] &&
                salt_mineral_g_per_mol[4] <= salt_mineral_g_per_mol[1] &&
                salt_mineral_g_per_mol[4] <= salt_mineral_g_per_mol[3]);
  const float lowest = bd / (salt_mineral_g_per_mol[2] * theta);
  const float highest = bd / (salt_mineral_g_per_mol[4] * theta);
  return lowest > 0.0f && highest < inf;
}

void report_mineral_cut(int j, int layer, int mineral, float percent) {
  ++salt_mineral_cut_count;
  if (salt_mineral_cut_count > 10) return;
  plat::note(plat::NoteEffect::changes_results, "salt mineral " + std::to_string(mineral) + " of HRU " +
                                                    std::to_string(j) + " layer " + std::to_string(layer) +
                                                    " reached " + std::to_string(percent) + " % and is held at 100 %");
}

}  // namespace

namespace {

// The records of the last solves of HRU j's layers: that of layer 1, and in `held` the number of
// layers that have one (0: none, and null).
SALT_LAYER_SOLVE* layer_solves_of(int j, int& held);

// The same, without a call once they are set up.
[[gnu::always_inline]] inline SALT_LAYER_SOLVE* layer_solves_at(int j, int& held) {
  if (salt_layer_solve_first.allocated()) return salt_layer_solves_set_up(j, held);
  return layer_solves_of(j, held);
}

SALT_LAYER_SOLVE* layer_solves_of(int j, int& held) {
  auto& first = salt_layer_solve_first;
  if (!first.allocated()) {
    // Set up on the first day: every HRU's layers, HRU after HRU.
    const auto& soils = hru_cs_module::hru_soil_cs;
    const int nhru = soils.allocated() ? soils.ubound() : 0;
    first.allocate(1, nhru + 1, 0);
    int total = 0;
    for (int h = 1; h <= nhru; ++h) {
      first(h) = total;
      total += soils(h).allocated() ? std::max(soils(h).ubound(), 0) : 0;
    }
    first(nhru + 1) = total;
    salt_layer_solves.allocate(1, std::max(total, 1));
  }
  return salt_layer_solves_set_up(j, held);
}

// The mineral percentages of layer l of HRU j after its chemistry: one above 100 is reported and
// cut to 100.
[[gnu::noinline]] void set_minerals_cut(int j, int l, float* minerals, const float* percent) {
  for (int m = 0; m < 5; ++m) {
    float pct = percent[m];
    if (pct > 100.0f) {
      report_mineral_cut(j, l, m + 1, pct);
      pct = 100.0f;
    }
    minerals[m] = pct;
  }
}
// The same, four percentages at a time when none is above 100: they are moved as they are.
[[gnu::always_inline]] inline void set_minerals(int j, int l, float* minerals, const float* percent) {
  const plat::Float4 first = plat::load4(percent);
  if (plat::any_lane(first > 100.0f) || percent[4] > 100.0f) {
    set_minerals_cut(j, l, minerals, percent);
    return;
  }
  plat::store4(minerals, first);
  minerals[4] = percent[4];
}

// The exchanger's masses and material lie together, as the layer's input holds their bytes.
static_assert(offsetof(SALT_EXCHANGER, material) == sizeof(SALT_EXCHANGER::mass) &&
              sizeof(SALT_LAYER_INPUT::exchanger) == sizeof(SALT_EXCHANGER::mass) + sizeof(double));

// The input of a layer's chemistry: its ions and minerals, its soil record p (water, thickness,
// bulk density), the HRU's area a and its exchanger ex (started; none: null).
[[gnu::always_inline]] inline void layer_input(SALT_LAYER_INPUT& in, const float* salt, const float* minerals,
                                               const soil_module::SOIL_PHYSICAL_PROPERTIES& p, float a,
                                               const SALT_EXCHANGER* ex) {
  std::memcpy(in.salt, salt, sizeof in.salt);
  in.thick = p.thick;
  in.bd = p.bd;
  in.st = p.st;
  in.area = a;
  std::memcpy(in.minerals, minerals, sizeof in.minerals);
  if (ex)
    std::memcpy(in.exchanger, ex->mass, sizeof in.exchanger);
  else
    std::memset(in.exchanger, 0, sizeof in.exchanger);
}

// Whether the input `in` holds the bytes that layer_input writes for the layer's ions salt,
// minerals, soil record p, area a and exchanger ex (none: null), as memcmp of the two would find,
// read from the layer's records without forming its input first: sixteen bytes at a time, the
// soil record's thickness, bulk density and water in a block with the area in its fourth lane.
[[gnu::always_inline]] inline bool input_holds(const SALT_LAYER_INPUT& in, const float* salt, const float* minerals,
                                               const soil_module::SOIL_PHYSICAL_PROPERTIES& p, float a,
                                               const SALT_EXCHANGER* ex) {
  using P = soil_module::SOIL_PHYSICAL_PROPERTIES;
  static_assert(offsetof(P, bd) == offsetof(P, thick) + 4 && offsetof(P, st) == offsetof(P, thick) + 8 &&
                offsetof(P, ul) == offsetof(P, thick) + 12);
  static_assert(offsetof(SALT_LAYER_INPUT, bd) == offsetof(SALT_LAYER_INPUT, thick) + 4 &&
                offsetof(SALT_LAYER_INPUT, st) == offsetof(SALT_LAYER_INPUT, thick) + 8 &&
                offsetof(SALT_LAYER_INPUT, area) == offsetof(SALT_LAYER_INPUT, thick) + 12);
  static_assert(offsetof(SALT_EXCHANGER, mass) == 0 && sizeof(SALT_LAYER_INPUT::exchanger) == 40);
  const auto bits16 = [](const unsigned char* q) {
    plat::Bits4 v;
    std::memcpy(&v, q, sizeof v);
    return v;
  };
  const auto* const pb = reinterpret_cast<const unsigned char*>(&p) + offsetof(P, thick);
  const auto* const ib = reinterpret_cast<const unsigned char*>(&in);
  plat::Bits4 phys = bits16(pb);
  phys[3] = std::bit_cast<std::uint32_t>(a);
  plat::Bits4 d = (plat::load_bits4(salt) ^ plat::load_bits4(in.salt)) |
                  (plat::load_bits4(salt + 4) ^ plat::load_bits4(in.salt + 4)) |
                  (phys ^ bits16(ib + offsetof(SALT_LAYER_INPUT, thick))) |
                  (plat::load_bits4(minerals) ^ plat::load_bits4(in.minerals));
  std::uint64_t e = std::bit_cast<std::uint32_t>(minerals[4]) ^ std::bit_cast<std::uint32_t>(in.minerals[4]);
  std::uint64_t last8;
  std::memcpy(&last8, in.exchanger + 32, sizeof last8);
  if (ex) {
    const auto* const xb = reinterpret_cast<const unsigned char*>(ex);
    d |= (bits16(xb) ^ bits16(in.exchanger)) | (bits16(xb + 16) ^ bits16(in.exchanger + 16));
    std::uint64_t own8;
    std::memcpy(&own8, xb + 32, sizeof own8);
    e |= own8 ^ last8;
  } else {
    d |= bits16(in.exchanger) | bits16(in.exchanger + 16);
    e |= last8;
  }
  return !plat::any_lane(d != 0u) && e == 0;
}

// Whether the record `last` holds a kept solve of the layer's input (salt, minerals, p, a, ex as
// layer_input reads them), the same bit for bit, and every layer is not to be solved. Otherwise the
// record takes the input, to hold the solve to come once it leaves the layer as it found it (a
// record without a kept solve takes it at once: there is nothing to compare).
[[gnu::always_inline]] inline bool last_solve_serves(SALT_LAYER_SOLVE& last, const float* salt, const float* minerals,
                                                     const soil_module::SOIL_PHYSICAL_PROPERTIES& p, float a,
                                                     const SALT_EXCHANGER* ex) {
  if (last.held && !salt_solve_every_layer && input_holds(last.in, salt, minerals, p, a, ex)) return true;
  layer_input(last.in, salt, minerals, p, a, ex);
  last.held = 0;
  last.settle_clear = 0;
  return false;
}

// A layer whose input is that of its last solve: the solve would leave the ions, minerals and
// exchanger as they are, so the layer takes that solve's concentrations and the record's mineral
// percentages (one above 100 reported and cut, as the solve does). The sums of the day take its
// dissolved salt (kg) before the chemistry (the ions cut at +0) and after it, ion after ion.
[[gnu::always_inline]] inline void recall_last_solve(int j, int l, const SALT_LAYER_SOLVE& last, const float* salt,
                                                     float* conc, float* minerals, float a, float& before,
                                                     float& after) {
  ++salt_layer_solves_recalled;
  salt_layer_ions::ions_cut_sum(salt, a, before);
  std::memcpy(conc, last.conc, sizeof last.conc);
  salt_layer_ions::ions_sum(salt, a, after);
  set_minerals(j, l, minerals, last.in.minerals);
}

// The morning chemistry of layer l of HRU j (area a, ha), whose soil record is p, exchanger ex
// (none: null) and record of its last solve `last` (none: null): the layer's ions (kg/ha and
// mg/L), minerals (percent) and exchanger come to equilibrium in its water. The sums of the day
// `before` and `after` take its dissolved salt (kg) before and after the chemistry, ion after ion.
// A layer without water (or dry to its last film), or without a soil to hold minerals, keeps its
// salt as it is.
[[gnu::always_inline]] inline void layer_chemistry(int j, int l, constituent_mass_module::CONSTITUENT_MASS& cs,
                                                   const soil_module::SOIL_PHYSICAL_PROPERTIES& p, float a,
                                                   SALT_EXCHANGER* ex, SALT_LAYER_SOLVE* last, float& before,
                                                   float& after) {
  // The layer's water: m3 on the HRU's area, and its share of the layer.
  const float v = p.st / 1000.0f * (10000.0f * a);
  if (!(v > 0.0f) || !soil_layer_holds_solution(p.st, p.ul) || !(p.thick > 0.0f) || !(p.bd > 0.0f) || !(a > 0.0f))
    return;
  const float theta = p.st / p.thick;
  // The layer's ions (so4 ... hco3, kg/ha and mg/L) and minerals (percent) lie together.
  float* const salt = &cs.salt(1);
  float* const conc = &cs.salt_conc(1);
  float* const minerals = &cs.salt_min(1);
  // The exchanger is started on the layer's soil (bulk density x thickness) when first met.
  if (ex) start_exchanger(*ex, 1.0e4 * static_cast<double>(p.bd) * static_cast<double>(p.thick));
  if (holds_nothing(salt, minerals) && v < inf && mineral_factors_finite(p.bd, theta)) {
    // Neither ions nor minerals, in a finite water volume and soil: every concentration and
    // molarity is +0, the solve of pure water leaves them so, and the salt (+0), the minerals
    // (+0) and the sums of the day (plus +0) stay as they are. The concentrations are set (to
    // +0); the exchanger takes nothing from water without ca.
    for (int i = 0; i < salt_ion_count; ++i) conc[i] = 0.0f;
    return;
  }

  // The recall of the last solve: an input of the same bits gives the same solve.
  if (last && last_solve_serves(*last, salt, minerals, p, a, ex)) {
    recall_last_solve(j, l, *last, salt, conc, minerals, a, before, after);
    return;
  }

  // The water in: the ions cut at +0 and their concentrations and molarities, the minerals'
  // molarities in the layer's water.
  SALT_EQ_WATER w;
  salt_layer_ions::ions_before(salt, conc, a, v, before);
  float to_mol[5];
  salt_layer_ions::mineral_moles(minerals, p.bd, theta, to_mol, w.mineral);
  #pragma GCC unroll 8
  for (int i = 0; i < salt_ion_count; ++i) w.ion[i] = salt_mol_from_mg(i + 1, conc[i]);

  // The equilibrium of the water with the minerals. No mineral holds k or hco3: they keep their
  // starting concentrations.
  salt_equilibrium_solve_waters(&w, 1, salt_ksp_soil, true);
  double* const ceq = w.conc_eq;
  ceq[4] = conc[4];
  ceq[7] = conc[7];

  // Exchange with the soil's exchanger. The exchanged water is brought to equilibrium with the
  // minerals once more: exchanging after the solve alone would leave it above the solubility of
  // the minerals the layer holds.
  if (ex && exchange(*ex, static_cast<double>(v) * 1000.0 / a, ceq)) {
    SALT_EQ_WATER u;
    for (int i = 0; i < salt_ion_count; ++i) u.ion[i] = salt_mol_from_mg(i + 1, static_cast<float>(ceq[i]));
    for (int m = 0; m < 5; ++m) u.mineral[m] = w.mineral[m];
    salt_equilibrium_solve_waters(&u, 1, salt_ksp_soil, true);
    for (int i = 0; i < salt_ion_count; ++i)
      if (i != 4 && i != 7) ceq[i] = u.conc_eq[i];
    for (int m = 0; m < 5; ++m) w.mineral[m] = u.mineral[m];
  }

  // The ions and minerals out. The water holds at most a saturated brine; ions that no mineral
  // holds (k, hco3, and what exceeds the pairs of the others) stay in the layer's salt beyond it.
  float brine = 0.0f;
  salt_layer_ions::ions_after(ceq, conc, salt, a, v, after, brine);
  salt_hold_sum_in_brine(conc, salt_ion_count, brine);
  float percent[5];
  salt_layer_ions::mineral_percent(w.mineral, to_mol, percent);
  set_minerals(j, l, minerals, percent);

  // The solve is kept when it left the layer as it found it (the record holds what it read).
  if (last) {
    static constexpr double no_mass[4] = {};
    const double* const mass = ex ? ex->mass : no_mass;
    if (std::memcmp(salt, last->in.salt, sizeof last->in.salt) == 0 &&
        std::memcmp(percent, last->in.minerals, sizeof last->in.minerals) == 0 &&
        std::memcmp(mass, last->in.exchanger, sizeof no_mass) == 0) {
      std::memcpy(last->conc, conc, sizeof last->conc);
      last->held = 1;
    }
  }
}

// Whether the record's ions, water content and area are salt, st and a, bit for bit.
[[gnu::always_inline]] inline bool same_water(const SALT_LAYER_SOLVE& last, const float* salt, float st, float a) {
  return std::bit_cast<std::uint32_t>(st) == std::bit_cast<std::uint32_t>(last.in.st) &&
         std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(last.in.area) &&
         plat::same_bits4(salt, last.in.salt) && plat::same_bits4(salt + 4, last.in.salt + 4);
}

}  // namespace

void hru_salt_soil_chem(int j) {
  using namespace hru_module;
  const int n = salt_count();
  if (n != salt_ion_count || !hru_cs_module::hru_soil_cs.in_bounds(j) || !soil_module::soil.in_bounds(j)) return;
  auto& sol = soil_module::soil(j);
  auto& layers = hru_cs_module::hru_soil_cs(j);
  const float a = hru(j).area_ha;
  float before = 0.0f, after = 0.0f;
  plat::Array1<SALT_EXCHANGER>* exchangers = hru_salt_exchanger.in_bounds(j) ? &hru_salt_exchanger(j) : nullptr;
  const int nl = std::min(sol.nly, layers.ubound());
  int held = 0;
  SALT_LAYER_SOLVE* const solves = layer_solves_at(j, held);
  // Each layer's chemistry reads and writes its own records alone; the sums of the day take the
  // layers in layer order.
  for (int l = 1; l <= nl; ++l) {
    auto& cs = layers(l);
    if (!holds_salt(cs)) continue;
    SALT_EXCHANGER* const ex = exchangers && exchangers->in_bounds(l) ? &(*exchangers)(l) : nullptr;
    SALT_LAYER_SOLVE* const last = l <= held ? solves + (l - 1) : nullptr;
    layer_chemistry(j, l, cs, sol.phys(l), a, ex, last, before, after);
  }
  auto& bal = hru_cs_module::hru_salt_bal;
  // The day's change of the dissolved salt by minerals and exchanger together, so that the soil's
  // stored salt moves by its flows and this term alone.
  if (bal.in_bounds(j) && bal(j).in_bounds(1) && a > 0.0f) bal(j)(1).dssl = (after - before) / a;
}

void hru_salt_soil_settle(int j) {
  using namespace hru_module;
  if (salt_count() != salt_ion_count || !hru_cs_module::hru_soil_cs.in_bounds(j) || !soil_module::soil.in_bounds(j))
    return;
  auto& sol = soil_module::soil(j);
  auto& layers = hru_cs_module::hru_soil_cs(j);
  const float a = hru(j).area_ha;
  if (!(a > 0.0f)) return;
  const int nl = std::min(sol.nly, layers.ubound());
  if (nl < 1) return;
  // The layers' records side by side, layer l at lay[l - 1] and phys[l - 1] (the last ones read
  // through the arrays first, so that test builds check the walk's bounds).
  static_cast<void>(layers(nl));
  static_cast<void>(sol.phys(nl));
  auto* const lay = &layers(1);
  const auto* const phys = &sol.phys(1);
  // The records of the layers' last solves, which also tell whether the water of their inputs is
  // known to hold nothing to settle.
  int held = 0;
  SALT_LAYER_SOLVE* const solves = layer_solves_at(j, held);
  const bool recall = !salt_solve_every_layer;
  float before = 0.0f, after = 0.0f;
  bool settled = false;
  for (int l = 1; l <= nl; ++l) {
    auto& cs = lay[l - 1];
    const auto& p = phys[l - 1];
    if (!holds_salt(cs)) continue;
    const float v = p.st / 1000.0f * (10000.0f * a);
    if (!(v > 0.0f) || !(v < inf) || !soil_layer_holds_solution(p.st, p.ul) || !(p.thick > 0.0f) || !(p.bd > 0.0f))
      continue;
    const float theta = p.st / p.thick;
    if (!mineral_factors_finite(p.bd, theta)) continue;
    float* const salt = &cs.salt(1);
    float* const conc = &cs.salt_conc(1);
    float* const minerals = &cs.salt_min(1);
    // The water is formed from the ions, the water content and the area alone: when these are
    // those of a water found within every mineral's solubility before, bit for bit, it is so now.
    SALT_LAYER_SOLVE* const last = recall && l <= held ? solves + (l - 1) : nullptr;
    if (last && last->settle_clear && same_water(*last, salt, p.st, a)) continue;
    // The water the day's movement left in the layer: its ions' masses over its water.
    SALT_EQ_WATER w;
    float kg[salt_ion_count], ka[salt_ion_count], c[salt_ion_count];
    salt_layer_water(salt, a, v, kg, ka, c, w.ion);
    // Water within every mineral's solubility keeps its ions until the next day's chemistry.
    float to_mol[5];
    if (!salt_soil_water_settle(w, minerals, p.bd, theta, to_mol)) {
      if (last && same_water(*last, salt, p.st, a)) last->settle_clear = 1;
      continue;
    }
    settled = true;
    // The layer takes its masses cut at +0 and their concentrations; the sum before the
    // chemistry adds kg x a ion after ion.
    std::memcpy(salt, kg, sizeof kg);
    std::memcpy(conc, c, sizeof c);
    for (int i = 0; i < salt_ion_count; ++i) before += ka[i];
    // No mineral holds k or hco3: they keep their concentrations.
    w.conc_eq[4] = conc[4];
    w.conc_eq[7] = conc[7];
    float brine = 0.0f;
    salt_layer_ions::ions_after(w.conc_eq, conc, salt, a, v, after, brine);
    salt_hold_sum_in_brine(conc, salt_ion_count, brine);
    float percent[5];
    salt_layer_ions::mineral_percent(w.mineral, to_mol, percent);
    set_minerals(j, l, minerals, percent);
  }
  auto& bal = hru_cs_module::hru_salt_bal;
  // What precipitated joins the day's dissolution, which the morning's chemistry set.
  if (settled && bal.in_bounds(j) && bal(j).in_bounds(1)) bal(j)(1).dssl += (after - before) / a;
}

void soil_layer_salt_chem(int hru, int layer, float theta) {
  if (salt_count() != salt_ion_count || !hru_cs_module::hru_soil_cs.in_bounds(hru) ||
      !soil_module::soil.in_bounds(hru))
    return;
  const auto& sol = soil_module::soil(hru);
  const auto& layers = hru_cs_module::hru_soil_cs(hru);
  if (layer < 1 || layer > sol.nly || !layers.in_bounds(layer)) return;
  const auto& cs = layers(layer);
  const float bd = sol.phys(layer).bd;
  if (cs.salt_min.size() < salt_mineral_count || !(theta > 0.0f) || !(bd > 0.0f)) return;
  for (int m = 0; m < 5; ++m)
    salt_eq.mineral[m] =
        static_cast<double>(cs.salt_min(m + 1) / 100.0f * 1000.0f * (bd / (salt_mineral_g_per_mol[m] * theta)));
  for (int i = 1; i <= 8; ++i) salt_eq.ion[i - 1] = salt_mol_from_mg(i, salt_work_conc[i - 1]);
  salt_equilibrium_solve(salt_ksp_soil, true);
  for (int i = 1; i <= 8; ++i) {
    if (i == 5 || i == 8) continue;  // k and hco3 keep their concentrations
    salt_work_conc[i - 1] = static_cast<float>(salt_eq.conc_eq[i - 1]);
  }
}

void aqu_salt_chem(int iob) {
  using namespace aquifer_module;
  const int n = salt_count();
  if (n != salt_ion_count || !objects_module::spatial_object.in_bounds(iob)) return;
  const auto& ob = objects_module::spatial_object(iob);
  const int i = ob.num;
  if (!cs_aqu.in_bounds(i) || !aqu_d.in_bounds(i) || !holds_salt(cs_aqu(i))) return;
  auto& c = cs_aqu(i);
  const float a = ob.area_ha;
  const float v = aqu_d(i).stor / 1000.0f * 10000.0f * a;
  // An aquifer without water keeps its salt and minerals as they are.
  if (!(v > 0.0f)) return;
  if (!aqu_salt_exchanger.in_bounds(i)) aqu_salt_exchanger.allocate(1, std::max(i, aqu_d.ubound()));
  // The aquifer's material, which holds the exchanger and the minerals, is what holds its water at
  // a porosity of 0.25 with the water table at the surface.
  // Sized by the full aquifer's water, or the first chemistry's if more, in place of the first
  // chemistry's alone, which left an aquifer that starts low too little material all run.
  auto& ex = aqu_salt_exchanger(i);
  const double water_l = static_cast<double>(v) * 1000.0;
  double full_l = 0.0;
  if (aqu_prm.in_bounds(i)) {
    const auto& prm = aqu_prm(i);
    full_l = std::max(0.0, 1000.0 * static_cast<double>(prm.sp_yld) * static_cast<double>(prm.dep_bot)) *
             10.0 * static_cast<double>(a) * 1000.0;  // mm -> m3 (10 x mm x ha) -> L
  }
  start_exchanger(ex, std::max(water_l, full_l) * aquifer_material_per_l);
  // The minerals are a finite store on that material (percent of its mass), their
  // molarity the moles held over the day's water; the fixed factors of a porosity of 0.25 read the
  // percentages through the day's water volume, creating mineral as the aquifer filled and
  // destroying it as it drained. On a day the aquifer is full the two agree.
  double to_mol[5];  // mol per litre of the day's water per percent
  for (int m = 0; m < 5; ++m) {
    to_mol[m] = ex.material * 1000.0 / (static_cast<double>(salt_mineral_g_per_mol[m]) * water_l) / 100.0;
    salt_eq.mineral[m] = static_cast<double>(c.salt_min(m + 1)) * to_mol[m];
  }
  float before = 0.0f, after = 0.0f;
  for (int k = 1; k <= n; ++k) {
    c.salt(k) = std::max(c.salt(k), 0.0f);
    before += c.salt(k);
    c.salt_conc(k) = c.salt(k) * 1000.0f / v;
  }
  for (int k = 1; k <= 8; ++k) salt_eq.ion[k - 1] = salt_mol_from_mg(k, c.salt_conc(k));
  salt_equilibrium_solve(salt_ksp_gw, true);
  if (exchange(ex, water_l, salt_eq.conc_eq)) {
    // The exchanged water is brought to equilibrium with the minerals once more: exchanging after
    // the solve alone would leave it above the solubility of the aquifer's minerals.
    for (int k = 1; k <= 8; ++k) salt_eq.ion[k - 1] = salt_mol_from_mg(k, static_cast<float>(salt_eq.conc_eq[k - 1]));
    salt_equilibrium_solve(salt_ksp_gw, true);
  }
  for (int k = 1; k <= n; ++k) {
    c.salt_conc(k) = static_cast<float>(salt_eq.conc_eq[k - 1]);
    c.salt(k) = c.salt_conc(k) * v / 1000.0f;
    after += c.salt(k);
  }
  for (int m = 0; m < 5; ++m) c.salt_min(m + 1) = static_cast<float>(salt_eq.mineral[m] / to_mol[m]);
  // The day's change of the dissolved salt by the chemistry, minerals and exchanger together, so
  // that the aquifer's stored salt moves by its flows and this term alone.
  if (aqu_salt_d.in_bounds(i) && aqu_salt_d(i).size() >= 1) aqu_salt_d(i)(1).dssl = after - before;
}

void salt_chem_gw_cell(int cell, float volume) {
  using namespace gwflow_module;
  const int n = salt_count();
  const auto& ctl = gw_control;
  if (gwflow_chem_mass.ubound() < ctl.n_solutes) gwflow_chem_mass.allocate(1, ctl.n_solutes, 0.0f);
  for (int i = 1; i <= n + 2 && i <= gwflow_chem_mass.ubound(); ++i) gwflow_chem_mass(i) = 0.0f;
  if (n != salt_ion_count || !gw_cell.in_bounds(cell) || ctl.n_solutes < n + 2 || gw_minerals.ubound(1) < 5 ||
      gw_minerals.ubound(2) < cell)
    return;
  const float sy = gw_cell(cell).sy;
  // A cell without porosity or water holds no solution to react with.
  if (!(sy > 0.0f) || !(volume > 0.0f)) return;
  float before[8], factor[5];
  for (int i = 1; i <= 8; ++i) before[i - 1] = gw_solute(i + 2, cell).conc * volume;
  for (int m = 0; m < 5; ++m) {
    factor[m] = 1.855f / (salt_mineral_g_per_mol[m] * sy) * 1000.0f;
    salt_eq.mineral[m] = static_cast<double>(gw_minerals(m + 1, cell) / 100.0f * factor[m]);
  }
  for (int i = 1; i <= 8; ++i) salt_eq.ion[i - 1] = salt_mol_from_mg(i, gw_solute(i + 2, cell).conc);
  salt_equilibrium_solve(salt_ksp_gw, true);
  for (int i = 1; i <= n; ++i)
    gwflow_chem_mass(i + 2) = static_cast<float>(salt_eq.conc_eq[i - 1]) * volume - before[i - 1];
  for (int m = 0; m < 5; ++m) gw_minerals(m + 1, cell) = static_cast<float>(salt_eq.mineral[m]) * 100.0f / factor[m];
}
