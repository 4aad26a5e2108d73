#include "hru/pest_soil_water.h"

#include <algorithm>
#include <cmath>

#include "constituents/constituent_mass_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/basin_module.h"
#include "input/chem_db.h"
#include "management/mgt_module.h"
#include "output/pesticide/pest_balance_module.h"
#include "plant/organic_mineral_mass_module.h"

void pest_soil_water_move() {
  using namespace hru_module;
  const auto& list = constituent_mass_module::constituent_catalog.pest_list;
  const int np = list.num;
  const int j = ihru;
  if (np <= 0 || !mgt_module::hru_pest.in_bounds(j)) return;
  auto& pp = mgt_module::hru_pest(j);
  // The HRU's balances lie side by side, pesticide p at element p - 1.
  auto& bal_all = pest_balance_module::hru_pest_d;
  PLAT_CHECK_BOUND("pesticide balances", np, bal_all.lbound(1), bal_all.ubound(1));
  pest_balance_module::LANDSCAPE_PEST_BALANCE* const bal = &bal_all(1, j);
  for (int p = 0; p < np; ++p) {
    bal[p].surq = 0.f;
    bal[p].latq = 0.f;
    bal[p].perc = 0.f;
  }
  const auto& sol = soil_module::soil(j);
  const int nly = std::min(sol.nly, pp.soil.ubound(1));
  if (nly < 1) return;
  const auto& s1 = organic_mineral_mass_module::soil1;
  const plat::Array1<float>* cbn = s1.in_bounds(j) ? &s1(j).cbn : nullptr;
  const float percop = basin_module::basin_parameters.percop;
  const int drain = hru(j).drain_layer;
  const float q_sur = surq_gen(j);
  const float q_tile = qtile_day;
  // Each pesticide moves on its own, top layer to bottom: what percolates from a layer joins the
  // next one before that layer is treated.
  for (int p = 1; p <= np; ++p) {
    const int d = list.db_index(p);
    const auto* rec = db_module::pestdb.in_bounds(d) ? &db_module::pestdb(d) : nullptr;
    const float koc = rec ? rec->koc : 0.f;
    // Solubility limit of the leaving water, kg/ha per mm.
    const float sol_max = (rec ? rec->solub : 0.f) / 100.f;
    auto& b = bal[p - 1];
    float* mass = &pp.soil(1, p);  // layers 1..nly of the pesticide, side by side
    for (int ly = 1; ly <= nly; ++ly) {
      float n = mass[ly - 1];
      if (n < 1.e-4f) continue;
      const auto& ph = sol.phys(ly);
      const auto& water = sol.ly(ly);
      float w = water.prk + water.flat;
      if (ly == 1) w += q_sur;
      if (ly == drain) w += q_tile;
      if (w <= 0.f) continue;
      const float carbon = cbn && cbn->in_bounds(ly) ? (*cbn)(ly) : 0.f;
      const float kd = koc * carbon / 100.f * ph.bd * ph.thick + ph.ul + 1.e-6f;
      // Concentration of the water leaving the layer, kg/ha per mm, capped by the solubility.
      const float conc = std::max(0.f, std::min(sol_max, (1.f - std::exp(-w / kd)) * n / w));
      if (ly == 1 && q_sur > 0.f) {
        b.surq = std::min(n, percop * conc * q_sur);
        n -= b.surq;
      }
      if (ly == drain && q_tile > 0.f) {
        b.tileq = std::min(n, conc * q_tile);
        n -= b.tileq;
      }
      const float l = std::min(n, (ly == 1 ? percop : 1.f) * conc * water.flat);
      b.latq += l;
      const float down = std::min(n - l, conc * water.prk);
      mass[ly - 1] = n - l - down;
      if (ly < nly) {
        mass[ly] += down;
      } else {
        b.perc = down;
      }
    }
  }
}
