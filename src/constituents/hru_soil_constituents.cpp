#include "constituents/hru_soil_constituents.h"

#include <algorithm>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_soil_plant_module.h"
#include "constituents/hru_cs_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/table_reader.h"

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
  if (hru_cs_bal(j).ubound() != n) hru_cs_bal(j).allocate(1, n);
  if (wet_cs_d(j).ubound() != n) wet_cs_d(j).allocate(1, n);
}

template <class T>
void ensure_per_hru(plat::Array1<T>& a, int nhru) {
  if (!a.allocated() || a.lbound() != 1 || a.ubound() < nhru) a.allocate(1, nhru);
}

}  // namespace

// The pesticide lists of every HRU's soil layers and irrigation water, all zero; the initial
// amounts of the HRU's pesticide set are added to them by the pesticide set-up.
void hru_cs_soil_init() {
  using namespace hru_cs_module;
  const int npest = std::max(0, constituent_mass_module::constituent_catalog.pest_list.num);
  const auto& soils = soil_module::soil;
  const int nhru = std::max(0, hru_module::hru.ubound());
  if (npest < 1 || nhru < 1) return;
  ensure_per_hru(hru_soil_cs, nhru);
  ensure_per_hru(hru_irr_cs, nhru);
  for (int j = 1; j <= nhru; ++j) {
    const int nly = soils.in_bounds(j) ? std::max(0, soils(j).nly) : 0;
    auto& layers = hru_soil_cs(j);
    if (!layers.allocated() || layers.ubound() != nly) layers.allocate(1, nly);
    for (auto& c : layers) ensure(c.pest, npest);
    ensure(hru_irr_cs(j).pest, npest);
  }
}

// Every HRU starts from the "cs_hru.ini" set that its soil/plant record names (set 1 when the
// name is not found): dissolved and sorbed masses of each layer from the set's concentrations,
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
  for (auto& s : soil_plant_cs_sets) {
    const int k = s.cs_set.blank() ? 0 : dbio::find_name(cs_ini_sets, cs_ini_count, s.cs_set.view());
    s.cs_ini = k > 0 ? k : 1;
  }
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
