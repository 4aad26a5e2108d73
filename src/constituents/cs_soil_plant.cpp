#include "constituents/cs_soil_plant.h"

#include <algorithm>
#include <limits>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_layer_sorption.h"
#include "constituents/cs_reactions_module.h"
#include "constituents/cs_soil_plant_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/salt_equilibrium.h"
#include "constituents/soil_layer_solution.h"
#include "constituents/soil_transport.h"
#include "control/run_needs_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/mgt_db.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "platform/four_lanes.h"

namespace {

int cs_num() { return constituent_mass_module::constituent_catalog.cs_list.num; }

inline bool balance_ok(int j, int n) {
  return hru_cs_module::hru_cs_bal.in_bounds(j) && hru_cs_module::hru_cs_bal(j).ubound() >= n;
}

// Sorption of the three constituents of layers 1..nly (records lay, properties phys) at once in
// the first three lanes, each lane with the operations of the one-by-one loop of hru_cs_sorption;
// the dissolved masses before and after added to s, layer after layer. WithConc: the layers'
// dissolved concentrations too.
template <bool WithConc>
void sorb_three(constituent_mass_module::CONSTITUENT_MASS* lay, const soil_module::SOIL_PHYSICAL_PROPERTIES* phys,
                int nly, float area, plat::Float4 kd3, CS_SORPTION_SUMS& s) {
  CS_SORPTION_SUMS sums = s;
  for (int k = 0; k < nly; ++k) {
    const auto& p = phys[k];
    auto& c = lay[k];
    if (!cs_layer_holds_three(c)) continue;
    // A layer dry to its last film holds no solution: as a layer without water, it holds all on
    // the soil until the water returns, rather than dissolving into a film's water without bound.
    const float vol = soil_layer_holds_solution(p.st, p.ul) ? p.st / 1000.f * 10000.f * area : 0.f;  // water, m3
    cs_sorb_layer3<WithConc>(c, p, vol, area, kd3, sums);
  }
  s = sums;
}

}  // namespace

float cs_root_share(float bottom, float thick, float root_depth) {
  if (root_depth <= 0.f) return 0.f;
  if (bottom <= root_depth) return thick / root_depth;
  const float part = root_depth - (bottom - thick);
  return part > 0.f ? part / root_depth : 0.f;
}

void hru_cs_sorption(int j) {
  using namespace hru_cs_module;
  const auto& sets = cs_reactions_module::hru_cs_reaction_sets;
  const int n = std::min(cs_num(), 3);
  if (n < 1 || !sets.in_bounds(j) || !hru_soil_cs.in_bounds(j) || !soil_module::soil.in_bounds(j)) return;
  const float area = hru_module::hru(j).area_ha;
  if (area <= 0.f) return;
  const auto& set = sets(j);
  const float kd[3] = {set.kd_seo4, set.kd_seo3, set.kd_born};  // L/kg
  const plat::Float4 kd3 = {kd[0], kd[1], kd[2], 0.f};
  const auto& sol = soil_module::soil(j);
  auto& layers = hru_soil_cs(j);
  const int nly = std::min(sol.nly, layers.ubound());

  // No step of the day reads a soil layer's dissolved concentrations: only the HRU's day record of
  // the constituents does. In a run that forms no such record the sorption leaves them as they are.
  const bool with_conc = run_needs_module::run_needs.hru_cs_day_record;
  double before[3] = {0., 0., 0.}, after[3] = {0., 0., 0.};  // dissolved, mg
  // The layers' records side by side, layer k at [k - 1] (the last ones read through their arrays
  // first, so that test builds check the walk's bounds).
  constituent_mass_module::CONSTITUENT_MASS* lay = nullptr;
  const soil_module::SOIL_PHYSICAL_PROPERTIES* phys = nullptr;
  if (nly >= 1) {
    static_cast<void>(layers(nly));
    static_cast<void>(sol.phys(nly));
    lay = &layers(1);
    phys = &sol.phys(1);
  }
  if (n == 3) {
    CS_SORPTION_SUMS sums;
    // The loop without the concentrations makes no call, so that its sums stay in registers.
    if (with_conc)
      sorb_three<true>(lay, phys, nly, area, kd3, sums);
    else
      sorb_three<false>(lay, phys, nly, area, kd3, sums);
    if (balance_ok(j, 3)) cs_book_sorption3(&hru_cs_bal(j)(1), sums, area);
    return;
  }
  for (int k = 1; k <= nly; ++k) {
    const auto& p = phys[k - 1];
    auto& c = lay[k - 1];
    if (c.cs.ubound() < n || c.cs_conc.ubound() < n || c.cs_sorb.ubound() < n || c.cs_sorb_conc.ubound() < n) continue;
    // A dry layer's water, as above.
    const float vol = soil_layer_holds_solution(p.st, p.ul) ? p.st / 1000.f * 10000.f * area : 0.f;  // water, m3
    const float soil_vol = p.thick / 1000.f * 10000.f * area;  // soil, m3
    const float mass = soil_vol * p.bd * 1000.f;           // soil, kg
    for (int i = 1; i <= n; ++i) {
      // The layer's own masses (mg), not a concentration carried over from another water content.
      const float d0 = c.cs(i) * 1.0e6f * area;
      const float total = d0 + c.cs_sorb(i) * 1.0e6f * area;
      float d1 = 0.f;  // a layer without water holds everything sorbed
      if (vol > 0.f) d1 = total / (kd[i - 1] * mass / (1000.f * vol) + 1.f);
      // At most boron's solubility, as above.
      if (i == cs_boron) d1 = std::min(d1, cs_boron_solubility * vol * 1000.f);
      const float sorbed = total - d1;
      if (with_conc) c.cs_conc(i) = vol > 0.f ? d1 / vol / 1000.f : 0.f;
      // At most what the water holds, as in cs_hold_dissolved3.
      if (with_conc && i == n) hold_in_layer_water(&c.cs_conc(1), n);
      c.cs(i) = d1 / 1.0e6f / area;
      c.cs_sorb(i) = sorbed / 1.0e6f / area;
      c.cs_sorb_conc(i) = mass > 0.f ? sorbed / mass : 0.f;
      before[i - 1] += d0;
      after[i - 1] += d1;
    }
  }
  if (!balance_ok(j, n)) return;
  HRU_CS_BALANCE* const bal = &hru_cs_bal(j)(1);  // constituents 1..n side by side
  for (int i = 0; i < n; ++i) bal[i].sorb = static_cast<float>((before[i] - after[i]) / 1.0e6 / area);
}

void plant_cs_uptake(int j, int ipl) {
  using namespace cs_soil_plant_module;
  const int n = cs_num();
  if (n < 1 || !cs_uptake_on || !plant_module::pcom.in_bounds(j)) return;
  const auto& pc = plant_module::pcom(j);
  const auto& pm = organic_mineral_mass_module::pl_mass;
  if (ipl < 1 || ipl > pc.npl || !pc.growth.in_bounds(ipl) || !pc.status.in_bounds(ipl)) return;
  if (!pm.in_bounds(j) || !pm(j).root.in_bounds(ipl)) return;
  const float rd = pc.growth(ipl).root_dep;
  if (rd <= 0.f || pm(j).root(ipl).mass <= 0.f) return;
  const int p = pc.status(ipl).pl_db;
  if (!cs_uptake_rates.allocated() || p < cs_uptake_rates.lbound(1) || p > cs_uptake_rates.ubound(1)) return;
  if (!hru_cs_module::hru_soil_cs.in_bounds(j) || !soil_module::soil.in_bounds(j)) return;
  const auto& sol = soil_module::soil(j);
  auto& layers = hru_cs_module::hru_soil_cs(j);
  const int nly = std::min(sol.nly, layers.ubound());
  const int nc = std::min(n, cs_uptake_rates.ubound(2));
  if (nc < 1) return;  // no constituent has a rate
  // The HRU's balance row of constituents 1..nc, when it has one.
  hru_cs_module::HRU_CS_BALANCE* const bal = balance_ok(j, nc) ? &hru_cs_module::hru_cs_bal(j)(1) : nullptr;
  if (nc == 3) {
    // The usual three constituents (seo4, seo3, boron) in the first three lanes, each lane with the
    // operations of the loop below and the balance's running sum (a rate of 0 and +0 in the fourth
    // lane). Where the lanes' minimum keeps a subnormal mass's bits the scalar minimum gives its
    // zero: the layer's new mass and the sum read both as that zero.
    const plat::Float4 zero = {};
    const plat::Float4 rate3 = {cs_uptake_rates(p, 1), cs_uptake_rates(p, 2), cs_uptake_rates(p, 3), 0.f};
    plat::Float4 taken3 = bal ? plat::Float4{bal[0].uptk, bal[1].uptk, bal[2].uptk, 0.f} : zero;
    // The layers' records side by side, layer k at [k - 1] (the last ones read through their
    // arrays first, so that test builds check the walk's bounds).
    const soil_module::SOIL_PHYSICAL_PROPERTIES* phys = nullptr;
    constituent_mass_module::CONSTITUENT_MASS* lay = nullptr;
    if (nly >= 1) {
      static_cast<void>(sol.phys(nly));
      static_cast<void>(layers(nly));
      phys = &sol.phys(1);
      lay = &layers(1);
    }
    for (int k = 0; k < nly; ++k) {
      const float share = cs_root_share(phys[k].z, phys[k].thick, rd);
      if (share <= 0.f) continue;
      auto& cs_row = lay[k].cs;
      const int m = std::min(3, cs_row.ubound());
      if (m < 1) continue;
      float* const cs = &cs_row(1);
      if (m == 3) {
        const plat::Float4 held = plat::load3(cs);
        const plat::Float4 u = plat::max4(zero, plat::min4(held, share * rate3));
        plat::store3(cs, held - u);
        if (bal) taken3 += u;
        continue;
      }
      for (int i = 0; i < m; ++i) {
        const float held = cs[i];
        const float u = std::max(0.f, std::min(held, share * rate3[i]));
        cs[i] = held - u;
        if (bal) taken3[i] += u;
      }
    }
    if (bal)
      for (int i = 0; i < 3; ++i) bal[i].uptk = taken3[i];
    return;
  }
  for (int k = 1; k <= nly; ++k) {
    const float share = cs_root_share(sol.phys(k).z, sol.phys(k).thick, rd);
    if (share <= 0.f) continue;
    auto& cs_row = layers(k).cs;
    const int m = std::min(nc, cs_row.ubound());
    if (m < 1) continue;
    float* const cs = &cs_row(1);
    for (int i = 1; i <= m; ++i) {
      // Never more than the layer holds.
      const float held = cs[i - 1];
      const float want = share * cs_uptake_rates(p, i);
      const float u = std::max(0.f, std::min(held, want));
      cs[i - 1] = held - u;
      if (bal) bal[i - 1].uptk += u;
    }
  }
}

void cs_fert_layer_apply(int hru, int fert, float amount, int app_op) {
  using namespace cs_soil_plant_module;
  const int n = std::min(cs_num(), 3);
  if (n < 1 || !fert_cs_on || fert < 1 || !fert_cs.in_bounds(fert)) return;
  if (!hru_cs_module::hru_soil_cs.in_bounds(hru)) return;
  auto& layers = hru_cs_module::hru_soil_cs(hru);
  if (layers.ubound() < 1) return;
  const auto& ca = db_module::chem_app_db;
  const float surf = ca.in_bounds(app_op) ? ca(app_op).surf_frac : 1.f;
  // A single-layer soil takes the whole application.
  const float f = layers.ubound() >= 2 ? surf : 1.f;
  const FERT_CS& fc = fert_cs(fert);
  const float content[3] = {fc.seo4, fc.seo3, fc.born};
  const bool bal = balance_ok(hru, n);
  for (int i = 1; i <= n; ++i) {
    const float a = content[i - 1] * amount;  // kg/ha
    if (layers(1).cs.ubound() >= i) layers(1).cs(i) += f * a;
    if (layers.ubound() >= 2 && layers(2).cs.ubound() >= i) layers(2).cs(i) += (1.f - f) * a;
    if (bal) hru_cs_module::hru_cs_bal(hru)(i).fert += a;
  }
}

void cs_fert_apply(int hru, int fert, float amount) {
  using namespace cs_soil_plant_module;
  using hru_cs_module::hru_wet_cs;
  using hru_cs_module::wet_cs_d;
  const int n = std::min(cs_num(), 3);
  if (n < 1 || !fert_cs_on || fert < 1 || !fert_cs.in_bounds(fert) || !hru_wet_cs.in_bounds(hru)) return;
  if (!hru_module::hru.in_bounds(hru)) return;
  const float area = hru_module::hru(hru).area_ha;
  const FERT_CS& fc = fert_cs(fert);
  const float content[3] = {fc.seo4, fc.seo3, fc.born};
  auto& w = hru_wet_cs(hru);
  const bool bal = wet_cs_d.in_bounds(hru) && wet_cs_d(hru).ubound() >= n;
  for (int i = 1; i <= n && i <= w.cs.ubound(); ++i) {
    const float m = content[i - 1] * amount * area;  // kg
    w.cs(i) += m;
    // Several applications on one day add up.
    if (bal) wet_cs_d(hru)(i).fert += m;
  }
}
