#include "constituents/cs_reactions.h"

#include <algorithm>
#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_layer_sorption.h"
#include "constituents/hru_cs_module.h"
#include "constituents/soil_layer_solution.h"
#include "control/run_needs_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "objects/objects_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "platform/four_lanes.h"
#include "water_bodies/aquifer_module.h"

using cs_reactions_module::CS_REACTION_SET;

namespace {

// One set's parameters at one dissolved oxygen, as every stage of a step reads them: the
// material columns as plain rows of `nmat` values, and the oxygen-driven release, which depends
// on no concentration and so is the same in every stage and every layer that the set serves.
struct REACTION_COEFS {
  float no3_inhib = 0.f;
  float k_seo4 = 0.f;
  float release_oxy = 0.f;  // mg/L per day
  // Whether no material consumes nitrate: every nitrate rate zero, every fraction finite and
  // every ratio a number.
  bool no3_inert = true;
  int nmat = 0;
  const float* k_no3 = nullptr;
  const float* frac = nullptr;
  const float* ratio = nullptr;
};

// The set's rates and its material rows (none where a row is empty), the terms of its water not yet formed.
inline __attribute__((always_inline)) REACTION_COEFS reaction_rows(const CS_REACTION_SET& set) {
  REACTION_COEFS c;
  c.no3_inhib = set.no3_inhib;
  c.k_seo4 = set.k_seo4;
  c.nmat = std::min({set.material_frac.size(), set.material_ratio.size(), set.material_k_oxy.size(),
                     set.material_k_no3.size()});
  if (c.nmat < 1) return c;
  // Both ends of each row, so that test builds check the rows as the walk over them would.
  for (const auto* a : {&set.material_frac, &set.material_ratio, &set.material_k_oxy, &set.material_k_no3})
    static_cast<void>((*a)(c.nmat));
  c.k_no3 = &set.material_k_no3(1);
  c.frac = &set.material_frac(1);
  c.ratio = &set.material_ratio(1);
  return c;
}

inline __attribute__((always_inline)) REACTION_COEFS reaction_coefs(const CS_REACTION_SET& set, float oxy) {
  REACTION_COEFS c = reaction_rows(set);
  if (c.nmat < 1) return c;
  const float* k_oxy = &set.material_k_oxy(1);
  for (int m = 0; m < c.nmat; ++m) {
    if (c.k_no3[m] != 0.f || !std::isfinite(c.frac[m]) || std::isnan(c.ratio[m])) c.no3_inert = false;
    // A material without a ratio releases nothing.
    const float ratio = c.ratio[m];
    if (ratio <= 0.f) continue;
    c.release_oxy += k_oxy[m] * oxy * c.frac[m] * 1.41f / ratio;
  }
  return c;
}

// The terms of the set's soil water, from those formed when the set was read where they are.
inline __attribute__((always_inline)) REACTION_COEFS soil_reaction_coefs(const CS_REACTION_SET& set) {
  if (!set.soil_terms_formed) return reaction_coefs(set, set.oxy_soil);
  REACTION_COEFS c = reaction_rows(set);
  if (c.nmat < 1) return c;
  c.no3_inert = set.soil_no3_inert;
  c.release_oxy = set.soil_release_oxy;
  return c;
}

// Whether no material consumes nitrate at the nitrate concentration `no3`: then the nitrate
// consumed and the nitrate-driven release are +0 (each term of the consumed total is a zero, and
// 4.028571 x 0 / ratio of a ratio above zero is +0), and the walk over the materials is skipped.
// A stage's nitrate rate is then -0, so every stage of a step from `no3` has that same nitrate
// (x + -0 is x) and the same inhibition.
inline bool no3_steady(const REACTION_COEFS& c, float no3) { return c.no3_inert && std::isfinite(no3); }

// Inhibition of seo4 reduction at the nitrate concentration `no3`.
inline float no3_inhibition(const REACTION_COEFS& c, float no3) {
  const float denom = c.no3_inhib + no3;
  return denom > 0.f ? c.no3_inhib / denom : 1.f;  // no nitrate, no inhibition
}

// The rates at seo4 and no3 concentrations `seo4` and `no3` (the rates read no seo3), with the
// inhibition `inh` at `no3`; `steady` is no3_steady at `no3`.
inline CS_REACTION_STATE stage_rates(const REACTION_COEFS& c, float seo4, float no3, float inh, bool steady) {
  // The stages are taken as they come (a stage may dip below zero): clipping them would break
  // the step's conservation of selenate plus selenite.
  // Nitrate-driven release uses the running total of the nitrate consumed over the materials
  // walked so far; a material without a ratio releases nothing.
  float d = 0.f, release_no3 = 0.f;
  if (!steady) {
    for (int m = 0; m < c.nmat; ++m) {
      d += no3 * c.k_no3[m] * c.frac[m];
      const float ratio = c.ratio[m];
      if (ratio <= 0.f) continue;
      release_no3 += 4.028571f * d / ratio;
    }
  }
  const float red = c.k_seo4 * inh * seo4;
  CS_REACTION_STATE r;
  r.seo4 = c.release_oxy + release_no3 - red;
  r.seo3 = red;
  r.no3 = -d;
  return r;
}

// One step of the reactions from the state y, formed within each of its callers (the single step
// and the walks over a soil's layers), so that a layer walk keeps its values in registers across
// the step.
inline __attribute__((always_inline)) CS_REACTION_STATE step_of(const REACTION_COEFS& c, const CS_REACTION_STATE& y) {
  // The stages carry seo4 and no3 only: no rate reads seo3. With steady nitrate every stage has
  // the nitrate y.no3 and its inhibition. Materials that consume no nitrate make a non-finite
  // nitrate non-finite in every stage, so the walk is taken in every stage or in none.
  const bool steady = no3_steady(c, y.no3);
  const float inh1 = no3_inhibition(c, y.no3);
  auto inh_at = [&](float no3) { return steady ? inh1 : no3_inhibition(c, no3); };
  const CS_REACTION_STATE k1 = stage_rates(c, y.seo4, y.no3, inh1, steady);
  const float no3_2 = y.no3 + 0.5f * k1.no3;
  const CS_REACTION_STATE k2 = stage_rates(c, y.seo4 + 0.5f * k1.seo4, no3_2, inh_at(no3_2), steady);
  const float no3_3 = y.no3 + 0.5f * k2.no3;
  const CS_REACTION_STATE k3 = stage_rates(c, y.seo4 + 0.5f * k2.seo4, no3_3, inh_at(no3_3), steady);
  const float no3_4 = y.no3 + 1.f * k3.no3;
  const CS_REACTION_STATE k4 = stage_rates(c, y.seo4 + 1.f * k3.seo4, no3_4, inh_at(no3_4), steady);
  CS_REACTION_STATE n;
  n.seo4 = y.seo4 + (k1.seo4 + 2.f * k2.seo4 + 2.f * k3.seo4 + k4.seo4) / 6.f;
  n.seo3 = y.seo3 + (k1.seo3 + 2.f * k2.seo3 + 2.f * k3.seo3 + k4.seo3) / 6.f;
  n.no3 = y.no3 + (k1.no3 + 2.f * k2.no3 + 2.f * k3.no3 + k4.no3) / 6.f;
  // A step that overshoots leaves no negative mass; what one selenium form lacks comes out of the
  // other, so selenate plus selenite stays what the step made of it.
  if (n.seo4 < 0.f) {
    n.seo3 = std::max(0.f, n.seo3 + n.seo4);
    n.seo4 = 0.f;
  } else if (n.seo3 < 0.f) {
    n.seo4 = std::max(0.f, n.seo4 + n.seo3);
    n.seo3 = 0.f;
  }
  n.no3 = std::max(0.f, n.no3);
  return n;
}

// The reactions of one layer's seo4 and seo3 (record c, its nitrate no3 in kg/ha) in its water
// vol (m3, above 0) of an HRU of area ha (above 0); the changes of the two masses added to
// change4 and change3. store_conc: the layer's dissolved concentrations too (a walk whose
// sorption stores the layer's concentrations next leaves them).
inline __attribute__((always_inline)) void react_layer(const REACTION_COEFS& coefs,
                                                       constituent_mass_module::CONSTITUENT_MASS& c, float& no3,
                                                       float vol, float area, float& change4, float& change3,
                                                       bool store_conc) {
  const float to_conc = area * 1000.f / vol;  // kg/ha to mg/L
  float* const cs = &c.cs(1);                 // seo4 at cs[0], seo3 at cs[1]
  const float old4 = cs[0], old3 = cs[1];
  const CS_REACTION_STATE y{old4 * to_conc, old3 * to_conc, no3 * to_conc};
  const CS_REACTION_STATE n = step_of(coefs, y);
  if (store_conc) {
    float* const cs_conc = &c.cs_conc(1);
    cs_conc[0] = n.seo4;
    cs_conc[1] = n.seo3;
  }
  const float new4 = n.seo4 / to_conc, new3 = n.seo3 / to_conc;
  cs[0] = new4;
  cs[1] = new3;
  no3 = n.no3 / to_conc;
  change4 += new4 - old4;
  change3 += new3 - old3;
}

// The reactions, then the sorption, of each of layers 1..nly of an HRU of area ha (above 0) in
// turn (records lay, properties phys, mineral nitrogen mn_lay): each layer's steps read and write
// that layer alone, so that layer after layer is what the walk of the reactions over every layer
// and then the walk of the sorption make of it. The changes of seo4 and seo3 added to change4 and
// change3, the dissolved masses of the sorption to s. WithConc: the sorption stores the layers'
// dissolved concentrations.
template <bool WithConc>
void react_and_sorb(constituent_mass_module::CONSTITUENT_MASS* lay, const soil_module::SOIL_PHYSICAL_PROPERTIES* phys,
                    organic_mineral_mass_module::MINERAL_NITROGEN* mn_lay, int nly, float area,
                    const REACTION_COEFS& coefs, plat::Float4 kd3, float& change4, float& change3,
                    CS_SORPTION_SUMS& s) {
  float c4 = change4, c3 = change3;
  CS_SORPTION_SUMS sums = s;
  for (int k = 0; k < nly; ++k) {
    auto& c = lay[k];
    const auto& p = phys[k];
    const bool three = cs_layer_holds_three(c);
    if (!three && (c.cs.ubound() < 2 || c.cs_conc.ubound() < 2)) continue;
    // A layer without water, or dry to its last film, holds no solution: nothing dissolved reacts
    // and the sorption holds all on the soil.
    const float vol = soil_layer_holds_solution(p.st, p.ul) ? p.st / 1000.f * 10000.f * area : 0.f;  // m3
    if (vol > 0.f) react_layer(coefs, c, mn_lay[k].no3, vol, area, c4, c3, !(WithConc && three));
    if (three) cs_sorb_layer3<WithConc>(c, p, vol, area, kd3, sums);
  }
  change4 = c4;
  change3 = c3;
  s = sums;
}

}  // namespace

CS_REACTION_STATE cs_reaction_rates(const CS_REACTION_SET& set, float oxy, const CS_REACTION_STATE& y) {
  const REACTION_COEFS c = reaction_coefs(set, oxy);
  return stage_rates(c, y.seo4, y.no3, no3_inhibition(c, y.no3), no3_steady(c, y.no3));
}

CS_REACTION_STATE cs_reaction_step(const CS_REACTION_SET& set, float oxy, const CS_REACTION_STATE& y) {
  return step_of(reaction_coefs(set, oxy), y);
}

void cs_soil_reactions(int j) {
  using namespace hru_cs_module;
  const auto& sets = cs_reactions_module::hru_cs_reaction_sets;
  if (constituent_mass_module::constituent_catalog.cs_list.num < 2 || !sets.in_bounds(j) ||
      !hru_soil_cs.in_bounds(j) || !soil_module::soil.in_bounds(j) || !organic_mineral_mass_module::soil1.in_bounds(j))
    return;
  const CS_REACTION_SET& set = sets(j);
  const float area = hru_module::hru(j).area_ha;
  const auto& sol = soil_module::soil(j);
  auto& mn = organic_mineral_mass_module::soil1(j).mn;
  auto& layers = hru_soil_cs(j);
  const int nly = std::min({sol.nly, layers.ubound(), mn.ubound()});
  const REACTION_COEFS coefs = soil_reaction_coefs(set);  // the same for every layer

  float change4 = 0.f, change3 = 0.f;
  // The layers' records side by side, layer k at [k - 1] (the last ones read through their arrays
  // first, so that test builds check the walk's bounds).
  constituent_mass_module::CONSTITUENT_MASS* lay = nullptr;
  const soil_module::SOIL_PHYSICAL_PROPERTIES* phys = nullptr;
  organic_mineral_mass_module::MINERAL_NITROGEN* mn_lay = nullptr;
  if (nly >= 1) {
    static_cast<void>(layers(nly));
    static_cast<void>(sol.phys(nly));
    static_cast<void>(mn(nly));
    lay = &layers(1);
    phys = &sol.phys(1);
    mn_lay = &mn(1);
  }
  for (int k = 1; k <= nly; ++k) {
    auto& c = lay[k - 1];
    if (c.cs.ubound() < 2 || c.cs_conc.ubound() < 2) continue;
    // A layer without water, or dry to its last film (no solution), keeps its masses: nothing
    // dissolved can react, rather than reacting at a film's brine concentrations.
    const float vol = phys[k - 1].st / 1000.f * 10000.f * area;  // m3
    if (vol <= 0.f || area <= 0.f || !soil_layer_holds_solution(phys[k - 1].st, phys[k - 1].ul)) continue;
    react_layer(coefs, c, mn_lay[k - 1].no3, vol, area, change4, change3, true);
  }
  if (hru_cs_bal.in_bounds(j) && hru_cs_bal(j).ubound() >= 2) {
    hru_cs_bal(j)(1).rctn = change4;
    hru_cs_bal(j)(2).rctn = change3;
  }
}

bool cs_soil_reactions_and_sorption(int j) {
  using namespace hru_cs_module;
  const auto& sets = cs_reactions_module::hru_cs_reaction_sets;
  if (constituent_mass_module::constituent_catalog.cs_list.num < 3 || !sets.in_bounds(j) ||
      !hru_soil_cs.in_bounds(j) || !soil_module::soil.in_bounds(j) || !organic_mineral_mass_module::soil1.in_bounds(j))
    return false;
  const float area = hru_module::hru(j).area_ha;
  if (!(area > 0.f)) return false;
  const auto& sol = soil_module::soil(j);
  auto& mn = organic_mineral_mass_module::soil1(j).mn;
  auto& layers = hru_soil_cs(j);
  const int nly = std::min(sol.nly, layers.ubound());
  if (mn.ubound() < nly) return false;  // the reactions walk fewer layers than the sorption
  const CS_REACTION_SET& set = sets(j);
  const REACTION_COEFS coefs = soil_reaction_coefs(set);  // the same for every layer
  const plat::Float4 kd3 = {set.kd_seo4, set.kd_seo3, set.kd_born, 0.f};  // L/kg

  float change4 = 0.f, change3 = 0.f;
  CS_SORPTION_SUMS sums;
  if (nly >= 1) {
    // The layers' records side by side, layer k at [k - 1] (the last ones read through their
    // arrays first, so that test builds check the walk's bounds).
    static_cast<void>(layers(nly));
    static_cast<void>(sol.phys(nly));
    static_cast<void>(mn(nly));
    // The walk without the concentrations makes no call, so that its sums stay in registers.
    if (run_needs_module::run_needs.hru_cs_day_record)
      react_and_sorb<true>(&layers(1), &sol.phys(1), &mn(1), nly, area, coefs, kd3, change4, change3, sums);
    else
      react_and_sorb<false>(&layers(1), &sol.phys(1), &mn(1), nly, area, coefs, kd3, change4, change3, sums);
  }
  if (hru_cs_bal.in_bounds(j) && hru_cs_bal(j).ubound() >= 2) {
    HRU_CS_BALANCE* const bal = &hru_cs_bal(j)(1);
    bal[0].rctn = change4;
    bal[1].rctn = change3;
    if (hru_cs_bal(j).ubound() >= 3) cs_book_sorption3(bal, sums, area);
  }
  return true;
}

void cs_reaction_sets_form_soil_terms() {
  for (auto& set : cs_reactions_module::hru_cs_reaction_sets) {
    const REACTION_COEFS c = reaction_coefs(set, set.oxy_soil);
    set.soil_release_oxy = c.release_oxy;
    set.soil_no3_inert = c.no3_inert;
    set.soil_terms_formed = true;
  }
}

void aqu_cs_reactions(int iob) {
  using namespace aquifer_module;
  const auto& ob = objects_module::spatial_object(iob);
  const int i = ob.num;
  const auto& sets = cs_reactions_module::aqu_cs_reaction_sets;
  if (constituent_mass_module::constituent_catalog.cs_list.num < 2 || !sets.in_bounds(i) || !cs_aqu.in_bounds(i) ||
      !aqu_d.in_bounds(i))
    return;
  auto& c = cs_aqu(i);
  auto& d = aqu_d(i);
  if (c.cs.ubound() < 2 || c.cs_conc.ubound() < 2) return;
  const bool balance = aqu_cs_d.in_bounds(i) && aqu_cs_d(i).ubound() >= 2;
  if (balance) {
    aqu_cs_d(i)(1).rctn = 0.f;
    aqu_cs_d(i)(2).rctn = 0.f;
  }
  const float area = ob.area_ha;
  // Yesterday's storage: an aquifer without water keeps its masses and adds no reaction.
  const float vol = d.stor / 1000.f * 10000.f * area;  // m3
  if (vol <= 0.f || area <= 0.f) return;
  const CS_REACTION_SET& set = sets(i);
  const CS_REACTION_STATE y{c.cs_conc(1), c.cs_conc(2), d.no3_st * area * 1000.f / vol};
  const CS_REACTION_STATE n = cs_reaction_step(set, set.oxy_aqu, y);
  const float old4 = c.cs(1), old3 = c.cs(2);
  c.cs_conc(1) = n.seo4;
  c.cs_conc(2) = n.seo3;
  c.cs(1) = n.seo4 * vol / 1000.f;  // kg
  c.cs(2) = n.seo3 * vol / 1000.f;
  d.no3_st = n.no3 / 1000.f * vol / area;
  if (balance) {
    aqu_cs_d(i)(1).rctn = c.cs(1) - old4;
    aqu_cs_d(i)(2).rctn = c.cs(2) - old3;
  }
}
