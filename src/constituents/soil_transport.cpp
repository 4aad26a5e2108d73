#include "constituents/soil_transport.h"

#include <algorithm>
#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_reactions_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/salt_module.h"
#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"

namespace {

using namespace salt_module;
using constituent_mass_module::constituent_catalog;
using plat::Array1;
using plat::Array2;

// The arrays of one constituent group moving through the soil.
struct Group {
  Array1<float> constituent_mass_module::CONSTITUENT_MASS::*mass;
  Array1<float> constituent_mass_module::CONSTITUENT_MASS::*conc;
  HruIonTable* surq;
  HruIonTable* latq;
  HruIonTable* tile;
  HruIonTable* perc;
  HruIonTable* gwup;
  bool salt;
};

void ensure(HruIonTable& a, int nhru, int n) {
  if (!a.allocated() || a.ubound(1) < nhru || a.ubound(2) < n) a.allocate(1, nhru, 1, n, 0.0f);
}

// Share of a layer's mobile mass m that leaves per mm of water w: the salt flushing rule with
// anion exclusion, or the layer's own mass per mm of its water for the other constituents.
float salt_conc_per_mm(float m, float w, float ul, float anion_excl) {
  const float mobile = (1.0f - anion_excl) * ul;
  if (!(mobile > 0.0f)) return m / w;
  return std::max(0.0f, (1.0f - std::exp(-w / mobile)) * m / w);
}

// Groundwater solute number of constituent i of the group, and whether gwflow exchanges it.
int gw_solute_of(const Group& g, int i) {
  return g.salt ? i + 2 : constituent_catalog.salt_list.num + 2 + i;
}

void move(const Group& g, int n) {
  using namespace hru_module;
  const int j = ihru;
  if (n <= 0 || !hru.in_bounds(j) || !soil_module::soil.in_bounds(j) || !hru_cs_module::hru_soil_cs.in_bounds(j))
    return;
  auto& sol = soil_module::soil(j);
  auto& layers = hru_cs_module::hru_soil_cs(j);
  const int nly = std::min(sol.nly, layers.ubound());
  if (nly < 1) return;
  for (int l = 1; l <= nly; ++l)
    if ((layers(l).*g.mass).size() < n || (layers(l).*g.conc).size() < n) return;
  const int nhru = hru.ubound();
  for (HruIonTable* a : {g.surq, g.latq, g.tile, g.perc, g.gwup}) ensure(*a, nhru, n);

  const float a = hru(j).area_ha;
  const int td = hru(j).drain_layer;
  // A wetland's pond covers the soil: the runoff of such an HRU is the pond's release, whose salt
  // and constituents the wetland step books from the pond water, so it takes nothing from the soil.
  const bool ponded = hru(j).db.surf_stor > 0;
  const float surq = !ponded && surq_gen.in_bounds(j) ? surq_gen(j) : 0.0f;
  const float tile = qtile_day;
  float coef = basin_module::basin_parameters.nperco;
  if (coef < 1.0e-6f) coef = 0.1f;
  // The other constituents' lateral multiplier comes from the HRU's reaction set (1 without sets).
  const auto& sets = cs_reactions_module::hru_cs_reaction_sets;
  const float lat_coef = sets.in_bounds(j) ? sets(j).cs_lat_coef : 1.0f;
  const auto& gw = gwflow_module::gw_control;
  const bool gw_solutes = gw.solute_flag == 1;

  // Groundwater-to-soil delivery.
  if (gw_solutes && gw.soil_flag == 1) {
    const auto& d = gwflow_module::hru_gw_soil_mass;
    for (int l = 1; l <= nly; ++l)
      for (int i = 1; i <= n; ++i) {
        const int s = gw_solute_of(g, i);
        if (j > d.ubound(1) || l > d.ubound(2) || s > d.ubound(3)) continue;
        const float m = d(j, l, s);
        (layers(l).*g.mass)(i) += m;
        (*g.gwup)(j, i) += m;
      }
  }

  for (int i = 1; i <= n; ++i) {
    float carry = 0.0f;
    float lateral = (*g.latq)(j, i);
    for (int l = 1; l <= nly; ++l) {
      const auto& p = sol.phys(l);
      const auto& ly = sol.ly(l);
      float& stored = (layers(l).*g.mass)(i);
      const bool drain = l == td;
      // The layer's lateral flow of the day as the soil water routing left it; the tile flow
      // leaves at the drain layer's concentration besides.
      const float lat = std::max(0.0f, ly.flat);
      float m;
      float c;
      if (g.salt) {
        m = stored + carry;
        float w = 1.0e-10f + ly.prk + lat;
        if (l == 1) w += surq;
        if (drain) w += tile;
        // A trace below 1e-6 kg/ha stays where it is.
        c = m < 1.0e-6f ? 0.0f : salt_conc_per_mm(m, w, p.ul, sol.anion_excl);
      } else {
        const float own = std::max(stored, 0.0f);
        m = carry + own;
        c = p.st > 0.0f ? own / p.st : 0.0f;
      }
      if (l == 1) {
        const float s = std::min(surq * (g.salt ? coef : 1.0f) * c, m);
        (*g.surq)(j, i) = s;
        m -= s;
      }
      if (drain) {
        const float d = std::min(c * tile, m);
        (*g.tile)(j, i) = d;
        m -= d;
      }
      const float lat_share = g.salt ? (l == 1 ? coef : 1.0f) : lat_coef;
      const float q = std::min(lat * lat_share * c, m);
      m -= q;
      lateral += q;
      const float pc = std::min(c * ly.prk, m);
      carry = pc;
      stored = m - pc;
    }
    (*g.latq)(j, i) = lateral;
    (*g.perc)(j, i) = carry;
    if (basin_module::basin_codes.gwflow_on == 1 && gw_solutes) {
      auto& pm = gwflow_module::hru_perc_mass;
      const int s = gw_solute_of(g, i);
      if (j <= pm.ubound(1) && s <= pm.ubound(2) && pm.allocated()) pm(j, s) = carry;
    }
  }

  // Concentrations of the water left in each layer.
  for (int l = 1; l <= nly; ++l) {
    const float v = a * 10000.0f * (sol.phys(l).st / 1000.0f);
    for (int i = 1; i <= n; ++i) {
      float& stored = (layers(l).*g.mass)(i);
      stored = std::max(stored, 0.0f);
      (layers(l).*g.conc)(i) = v > 0.0f ? stored * a * 1000.0f / v : 0.0f;
    }
  }
}

void zero_row(HruIonTable& a, int j) {
  if (!a.allocated() || j < a.lbound(1) || j > a.ubound(1)) return;
  for (int i = a.lbound(2); i <= a.ubound(2); ++i) a(j, i) = 0.0f;
}

}  // namespace

void hru_constituent_day_start() {
  const int j = hru_module::ihru;
  for (HruIonTable* a : {&salt_surq, &salt_latq, &salt_tile, &salt_perc, &salt_gwup, &salt_wetq, &salt_wtsp,
                           &salt_urbq, &cs_surq, &cs_latq, &cs_tile, &cs_perc, &cs_gwup, &cs_wetq, &cs_wtsp,
                           &cs_urbq, &cs_sedm})
    zero_row(*a, j);
  auto& wbal = hru_cs_module::wet_salt_d;
  if (wbal.in_bounds(j))
    for (auto& b : wbal(j)) b.fert = 0.0f;
  // Terms that the day's steps add to start from zero (irrigation terms excepted: allocated water
  // may reach the HRU before its day starts).
  auto& csbal = hru_cs_module::hru_cs_bal;
  if (csbal.in_bounds(j))
    for (auto& b : csbal(j)) b.fert = b.uptk = 0.0f;
  auto& bal = hru_cs_module::hru_salt_bal;
  if (!bal.in_bounds(j)) return;
  for (auto& b : bal(j)) {
    b.dssl = b.surq = b.latq = b.urbq = b.wetq = b.tile = b.perc = b.gwup = b.wtsp = 0.0f;
    b.rain = b.dryd = b.road = b.fert = b.amnd = b.uptk = 0.0f;
  }
}

void hru_salt_soil_flux() {
  const Group g{&constituent_mass_module::CONSTITUENT_MASS::salt, &constituent_mass_module::CONSTITUENT_MASS::salt_conc,
                &salt_surq, &salt_latq, &salt_tile, &salt_perc, &salt_gwup, true};
  move(g, constituent_catalog.salt_list.num);
}

void hru_cs_soil_flux() {
  const int nc = constituent_catalog.cs_list.num;
  if (nc > 0 && hru_module::hru.allocated()) {
    ensure(cs_urbq, hru_module::hru.ubound(), nc);
    ensure(cs_sedm, hru_module::hru.ubound(), nc);
  }
  const Group g{&constituent_mass_module::CONSTITUENT_MASS::cs, &constituent_mass_module::CONSTITUENT_MASS::cs_conc,
                &cs_surq, &cs_latq, &cs_tile, &cs_perc, &cs_gwup, false};
  move(g, constituent_catalog.cs_list.num);
}

void hru_salt_balance_day() {
  const int j = hru_module::ihru;
  auto& bal = hru_cs_module::hru_salt_bal;
  const int n = constituent_catalog.salt_list.num;
  if (!bal.in_bounds(j) || !hru_cs_module::hru_soil_cs.in_bounds(j)) return;
  const auto& layers = hru_cs_module::hru_soil_cs(j);
  auto path = [j](const HruIonTable& a, int i) {
    return a.allocated() && j <= a.ubound(1) && i <= a.ubound(2) ? a(j, i) : 0.0f;
  };
  const int nly = layers.allocated() ? layers.ubound() : 0;
  for (int i = 1; i <= n && bal(j).in_bounds(i); ++i) {
    auto& b = bal(j)(i);
    b.surq = path(salt_surq, i);
    b.latq = path(salt_latq, i);
    b.urbq = path(salt_urbq, i);
    b.wetq = path(salt_wetq, i);
    b.tile = path(salt_tile, i);
    b.perc = path(salt_perc, i);
    b.gwup = path(salt_gwup, i);
    b.wtsp = path(salt_wtsp, i);
    float soil = 0.0f, conc = 0.0f;
    int counted = 0;
    for (int l = 1; l <= nly; ++l) {
      if (!layers(l).salt.in_bounds(i) || !layers(l).salt_conc.in_bounds(i)) continue;
      soil += layers(l).salt(i);
      conc += layers(l).salt_conc(i);
      ++counted;
    }
    b.soil = soil;
    b.conc = counted > 0 ? conc / static_cast<float>(counted) : 0.0f;
  }
}

void hru_cs_balance_day() {
  const int j = hru_module::ihru;
  auto& bal = hru_cs_module::hru_cs_bal;
  const int n = constituent_catalog.cs_list.num;
  if (!bal.in_bounds(j) || !hru_cs_module::hru_soil_cs.in_bounds(j)) return;
  const auto& layers = hru_cs_module::hru_soil_cs(j);
  auto path = [j](const HruIonTable& a, int i) {
    return a.allocated() && j <= a.ubound(1) && i <= a.ubound(2) ? a(j, i) : 0.0f;
  };
  const int nly = layers.allocated() ? layers.ubound() : 0;
  for (int i = 1; i <= n && bal(j).in_bounds(i); ++i) {
    auto& b = bal(j)(i);
    b.surq = path(cs_surq, i);
    b.sedm = path(cs_sedm, i);
    b.latq = path(cs_latq, i);
    b.urbq = path(cs_urbq, i);
    b.tile = path(cs_tile, i);
    b.perc = path(cs_perc, i);
    b.gwup = path(cs_gwup, i);
    b.wetq = path(cs_wetq, i);
    b.wtsp = path(cs_wtsp, i);
    // Dissolved and sorbed mass of the profile, and the mean concentration of its layers.
    float sl = 0.0f, conc = 0.0f, sorbed = 0.0f;
    int counted = 0;
    for (int l = 1; l <= nly; ++l) {
      const auto& m = layers(l);
      if (!m.cs.in_bounds(i) || !m.cs_conc.in_bounds(i)) continue;
      sl += m.cs(i);
      conc += m.cs_conc(i);
      if (m.cs_sorb.in_bounds(i)) sorbed += m.cs_sorb(i);
      ++counted;
    }
    b.sl = sl;
    b.conc = counted > 0 ? conc / static_cast<float>(counted) : 0.0f;
    b.srbd = sorbed;
  }
}
