#include "constituents/hru_soil_constituents.h"

#include <algorithm>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_soil_plant_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/hru_ini_module.h"
#include "constituents/soil_plant_cs_link.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/table_reader.h"
#include "management/mgt_module.h"
#include "management/mgt_pesticide.h"
#include "output/pesticide/pest_balance_module.h"
#include "plant/plant_module.h"

namespace {

void ensure(plat::Array1<float>& a, int n) {
  if (!a.allocated() || a.lbound() != 1 || a.ubound() != n) a.allocate(1, n, 0.f);
}

// The other-constituent records of HRU j: its layers' four lists, its irrigation-water and
// wetland-water lists and its balances, created where absent.
void cs_hru_records_ensure(int j, int nly, int n) {
  using namespace hru_cs_module;
  auto& layers = hru_soil_cs(j);
  if (!layers.allocated() || layers.ubound() != nly) layers.allocate(1, nly);
  for (auto& c : layers) {
    ensure(c.cs, n);
    ensure(c.cs_conc, n);
    ensure(c.cs_sorb, n);
    ensure(c.cs_sorb_conc, n);
  }
  ensure(hru_irr_cs(j).cs_conc, n);
  ensure(hru_wet_cs(j).cs, n);
  ensure(hru_wet_cs(j).cs_conc, n);
  if (hru_cs_bal(j).ubound() != n) hru_cs_bal(j).allocate(1, n);
  if (wet_cs_d(j).ubound() != n) wet_cs_d(j).allocate(1, n);
}

template <class T>
void ensure_per_hru(plat::Array1<T>& a, int nhru) {
  if (!a.allocated() || a.lbound() != 1 || a.ubound() < nhru) a.allocate(1, nhru);
}

}  // namespace

// Every HRU's pesticide pools start from the "pest_hru.ini" set that its soil/plant record names
// (set 1 when the name is not found; no set, no pesticide): each layer holds the set's soil
// concentration (mg/kg) over its soil mass, and each plant its leaf-area share of the set's
// foliar amount (kg/ha). The irrigation water of every HRU starts without pesticide.
void hru_pest_soil_plant_init() {
  using namespace hru_cs_module;
  const int npest = std::max(0, constituent_mass_module::constituent_catalog.pest_list.num);
  const int nhru = std::max(0, hru_module::hru.ubound());
  if (npest < 1 || nhru < 1) return;
  mgt_pest_pools_allocate();
  ensure_per_hru(hru_irr_cs, nhru);
  const auto& sets = cs_soil_plant_module::soil_plant_cs_sets;
  const auto& ini = hru_ini_module::pest_hru_ini;
  auto& pools = mgt_module::hru_pest;
  auto& bal = pest_balance_module::hru_pest_d;
  for (int j = 1; j <= nhru; ++j) {
    ensure(hru_irr_cs(j).pest, npest);
    if (!pools.in_bounds(j)) continue;
    auto& pp = pools(j);
    for (auto* a : {&pp.soil, &pp.plant_in, &pp.plant_on}) a->fill(0.f);
    const int isp = hru_module::hru(j).db.soil_plant_init;
    const int s = sets.allocated() && sets.in_bounds(isp) ? sets(isp).pest_ini : 1;
    if (!ini.allocated() || !ini.in_bounds(s)) continue;
    const auto& set = ini(s);

    const auto& soils = soil_module::soil;
    const int nly = soils.in_bounds(j) ? std::min(soils(j).nly, pp.soil.ubound(1)) : 0;
    for (int l = 1; l <= nly; ++l) {
      const auto& p = soils(j).phys(l);
      // mg/kg x Mg/m3 x mm / 100 = kg/ha
      for (int k = 1; k <= npest && set.soil.in_bounds(k); ++k) pp.soil(l, k) = p.bd * p.thick / 100.f * set.soil(k);
    }

    // The foliar amount is shared by the plants' leaf areas when the community has leaves.
    const auto& pcom = plant_module::pcom;
    const int npl = pcom.in_bounds(j) ? std::min(pcom(j).npl, pp.plant_on.ubound(1)) : 0;
    float lai_sum = 0.f;
    for (int ipl = 1; ipl <= npl; ++ipl) lai_sum += pcom(j).growth(ipl).lai;
    for (int k = 1; k <= npest && set.plant.in_bounds(k); ++k) {
      if (lai_sum > 1.e-6f)
        for (int ipl = 1; ipl <= npl; ++ipl)
          pp.plant_on(ipl, k) += std::min(pcom(j).growth(ipl).lai / lai_sum, 1.f) * set.plant(k);
      if (bal.allocated() && k <= bal.ubound(1) && j <= bal.ubound(2)) bal(k, j).on_plant = set.plant(k);
    }
  }
}

// Every HRU starts from the "cs_hru.ini" set that its soil/plant record names (set 1 when it
// names none; a named set the file lacks stopped the reading): dissolved and sorbed masses of each layer from the set's concentrations,
// and the irrigation-water concentrations of the "cs_irrigation" record at the same position.
// A set number beyond the sets read gives zero amounts.
void hru_cs_init() {
  using namespace cs_soil_plant_module;
  using namespace hru_cs_module;
  const int n = std::max(0, constituent_mass_module::constituent_catalog.cs_list.num);
  const auto& hrus = hru_module::hru;
  const auto& soils = soil_module::soil;
  const int nhru = std::max(0, hrus.ubound());
  if (n < 1 || nhru < 1) return;
  soil_plant_cs_link(cs_ini_sets, cs_ini_count, &SOIL_PLANT_CS_SET::cs_set, &SOIL_PLANT_CS_SET::cs_ini, 1);
  ensure_per_hru(hru_soil_cs, nhru);
  ensure_per_hru(hru_irr_cs, nhru);
  ensure_per_hru(hru_wet_cs, nhru);
  ensure_per_hru(hru_cs_bal, nhru);
  ensure_per_hru(wet_cs_d, nhru);

  for (int j = 1; j <= nhru; ++j) {
    const int nly = soils.in_bounds(j) ? std::max(0, soils(j).nly) : 0;
    cs_hru_records_ensure(j, nly, n);
    const int isp = hrus(j).db.soil_plant_init;
    const int s = soil_plant_cs_sets.in_bounds(isp) ? soil_plant_cs_sets(isp).cs_ini : 1;
    const bool have_set = s >= 1 && s <= cs_ini_count && cs_ini_sets(s).soil.ubound() >= 2 * n;
    const float area = hrus(j).area_ha;
    auto& layers = hru_soil_cs(j);
    for (int k = 1; k <= nly; ++k) {
      const auto& p = soils(j).phys(k);
      auto& c = layers(k);
      for (int i = 1; i <= n; ++i) {
        const float conc = have_set ? cs_ini_sets(s).soil(i) : 0.f;        // mg/L
        const float sorb = have_set ? cs_ini_sets(s).soil(n + i) : 0.f;    // mg/kg
        c.cs_conc(i) = conc;
        // mm of water x mg/L = 0.01 kg/ha; mg/kg x Mg/m3 x mm = 0.01 kg/ha.
        c.cs(i) = area > 0.f ? p.st / 1000.f * (conc / 1000.f * 10000.f * area) / area : 0.f;
        c.cs_sorb_conc(i) = sorb;
        c.cs_sorb(i) = area > 0.f ? p.thick / 1000.f * 10000.f * area * sorb * p.bd * 1000.f / 1.0e6f / area : 0.f;
      }
    }
    if (s >= 1 && s <= cs_irr_count && cs_irr_sets(s).conc.ubound() >= n) {
      for (int i = 1; i <= n; ++i) hru_irr_cs(j).cs_conc(i) = cs_irr_sets(s).conc(i);
    }
  }
}
