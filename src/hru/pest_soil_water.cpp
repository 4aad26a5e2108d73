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
  auto& bal = pest_balance_module::hru_pest_d;
  for (int p = 1; p <= np; ++p) {
    bal(p, j).surq = 0.f;
    bal(p, j).latq = 0.f;
    bal(p, j).perc = 0.f;
  }
  const auto& sol = soil_module::soil(j);
  const int nly = std::min(sol.nly, pp.soil.ubound(1));
  if (nly < 1) return;
  const auto& s1 = organic_mineral_mass_module::soil1;
  const float percop = basin_module::basin_parameters.percop;
  const int drain = hru(j).drain_layer;
  const float q_sur = surq_gen(j);
  for (int ly = 1; ly <= nly; ++ly) {
    const auto& ph = sol.phys(ly);
    const auto& lyr = sol.ly(ly);
    float w = lyr.prk + lyr.flat;
    if (ly == 1) w += q_sur;
    if (ly == drain) w += qtile_day;
    if (w <= 0.f) continue;
    const float carbon = s1.in_bounds(j) && s1(j).cbn.in_bounds(ly) ? s1(j).cbn(ly) : 0.f;
    for (int p = 1; p <= np; ++p) {
      float n = pp.soil(ly, p);
      if (n < 1.e-4f) continue;
      const int d = list.db_index(p);
      const auto* rec = db_module::pestdb.in_bounds(d) ? &db_module::pestdb(d) : nullptr;
      const float koc = rec ? rec->koc : 0.f;
      const float solub = rec ? rec->solub : 0.f;
      const float kd = koc * carbon / 100.f * ph.bd * ph.thick + ph.ul + 1.e-6f;
      // Concentration of the water leaving the layer, kg/ha per mm, capped by the solubility.
      const float conc = std::max(0.f, std::min(solub / 100.f, (1.f - std::exp(-w / kd)) * n / w));
      auto& b = bal(p, j);
      if (ly == 1 && q_sur > 0.f) {
        b.surq = std::min(n, percop * conc * q_sur);
        n -= b.surq;
      }
      if (ly == drain && qtile_day > 0.f) {
        b.tileq = std::min(n, conc * qtile_day);
        n -= b.tileq;
      }
      const float l = std::min(n, (ly == 1 ? percop : 1.f) * conc * lyr.flat);
      b.latq += l;
      const float down = std::min(n - l, conc * lyr.prk);
      pp.soil(ly, p) = n - l - down;
      if (ly < nly) {
        pp.soil(ly + 1, p) += down;
      } else {
        b.perc = down;
      }
    }
  }
}
