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

void pest_soil_water_move(const hru_module::HRU_DAY& day) {
  using namespace hru_module;
  const auto& list = constituent_mass_module::constituent_catalog.pest_list;
  const int np = list.num;
  const int j = day.ihru;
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
  // A wetland's pond covers the soil: the runoff of such an HRU is the pond's release, which never
  // flowed over the soil, so no pesticide leaves the top layer with it.
  const bool ponded = hru(j).db.surf_stor > 0;
  const float q_sur = ponded ? 0.f : surq_gen(j);
  const float q_tile = day.qtile_day;
  // Each pesticide moves on its own, top layer to bottom: what percolates from a layer joins the
  // next one before that layer is treated. The pesticides share nothing, so a block of them goes
  // down the profile together: the layer's water is looked up once for the block, and the
  // pesticides' chains of arithmetic overlap.
  constexpr int kBlock = 8;
  constexpr int kHeldLayers = 16;  // profiles of up to this many layers have their shares computed first
  for (int p0 = 1; p0 <= np; p0 += kBlock) {
    const int nb = std::min(kBlock, np - p0 + 1);
    float koc[kBlock];
    float sol_max[kBlock];
    float* mass[kBlock];  // layers 1..nly of each pesticide, side by side
    for (int i = 0; i < nb; ++i) mass[i] = &pp.soil(1, p0 + i);
    // A layer gives pesticide to the water only from 1e-4 kg/ha up, and a layer below such a
    // layer is the only one that can gain: a block whose pesticides hold less than that in every
    // layer (the usual day of an untreated HRU) moves nothing and computes no shares.
    bool any = false;
    for (int i = 0; i < nb && !any; ++i)
      for (int ly = 0; ly < nly; ++ly)
        if (!(mass[i][ly] < 1.e-4f)) {
          any = true;
          break;
        }
    if (!any) continue;
    for (int i = 0; i < nb; ++i) {
      const int d = list.db_index(p0 + i);
      const auto* rec = db_module::pestdb.in_bounds(d) ? &db_module::pestdb(d) : nullptr;
      koc[i] = rec ? rec->koc : 0.f;
      // Solubility limit of the leaving water, kg/ha per mm.
      sol_max[i] = (rec ? rec->solub : 0.f) / 100.f;
    }
    pest_balance_module::LANDSCAPE_PEST_BALANCE* const bb = bal + (p0 - 1);
    // The water leaving layer ly, mm: percolation and lateral flow, with the surface runoff from
    // the top layer and the tile flow from the drained layer.
    auto water_out = [&](int ly) {
      float w = sol.ly(ly).prk + sol.ly(ly).flat;
      if (ly == 1) w += q_sur;
      if (ly == drain) w += q_tile;
      return w;
    };
    // The share of pesticide i that stays sorbed in layer ly when the water w leaves it,
    // exp(-w / kd); the leaving water can take the rest.
    auto kept_share = [&](int ly, float w, int i) {
      const auto& ph = sol.phys(ly);
      const float carbon = cbn && cbn->in_bounds(ly) ? (*cbn)(ly) : 0.f;
      const float kd = koc[i] * carbon / 100.f * ph.bd * ph.thick + ph.ul + 1.e-6f;
      return std::exp(-w / kd);
    };
    // Moves the block's pesticides out of layer ly with the water w that leaves it; kept[i] is
    // pesticide i's kept share, set wherever the layer holds at least 1e-4 kg/ha of it.
    auto move = [&](int ly, float w, const float* kept) {
      const float prk = sol.ly(ly).prk;
      const float flat = sol.ly(ly).flat;
      const float flat_coef = ly == 1 ? percop : 1.f;
      for (int i = 0; i < nb; ++i) {
        float n = mass[i][ly - 1];
        if (n < 1.e-4f) continue;
        auto& b = bb[i];
        // Concentration of the water leaving the layer, kg/ha per mm, capped by the solubility.
        const float conc = std::max(0.f, std::min(sol_max[i], (1.f - kept[i]) * n / w));
        if (ly == 1 && q_sur > 0.f) {
          b.surq = std::min(n, percop * conc * q_sur);
          n -= b.surq;
        }
        if (ly == drain && q_tile > 0.f) {
          b.tileq = std::min(n, conc * q_tile);
          n -= b.tileq;
        }
        const float l = std::min(n, flat_coef * conc * flat);
        b.latq += l;
        const float down = std::min(n - l, conc * prk);
        mass[i][ly - 1] = n - l - down;
        if (ly < nly) {
          mass[i][ly] += down;
        } else {
          b.perc = down;
        }
      }
    };
    if (nly <= kHeldLayers) {
      // The kept shares do not depend on the masses: they are computed for the whole profile
      // first, so that the moves go down it without waiting on them. A layer can hold 1e-4 kg/ha
      // or more of a pesticide only when it or a layer above did at the start; the shares are
      // computed from the first such layer down.
      float kept[kHeldLayers][kBlock];
      bool reached[kBlock] = {};
      for (int ly = 1; ly <= nly; ++ly) {
        for (int i = 0; i < nb; ++i)
          if (!(mass[i][ly - 1] < 1.e-4f)) reached[i] = true;
        const float w = water_out(ly);
        if (w <= 0.f) continue;
        for (int i = 0; i < nb; ++i)
          if (reached[i]) kept[ly - 1][i] = kept_share(ly, w, i);
      }
      for (int ly = 1; ly <= nly; ++ly) {
        const float w = water_out(ly);
        if (w <= 0.f) continue;
        move(ly, w, kept[ly - 1]);
      }
    } else {
      for (int ly = 1; ly <= nly; ++ly) {
        const float w = water_out(ly);
        if (w <= 0.f) continue;
        float kept[kBlock];
        for (int i = 0; i < nb; ++i)
          if (!(mass[i][ly - 1] < 1.e-4f)) kept[i] = kept_share(ly, w, i);
        move(ly, w, kept);
      }
    }
  }
}
