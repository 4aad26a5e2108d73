/*
 * Fills the program's global module state with the smallest set-up the constituent tests need.
 * declare_cs fills the catalogue alone, while one_hru sizes the records of HRU 1 and then calls
 * hru_layer_constituents, which loops over hru_soil_cs(1) and so needs that list sized beforehand.
 * The constituent arrays have a fixed length of three and do not follow the catalogue's count.
 */
#include "constituents/cs_support.h"

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_reactions_module.h"
#include "constituents/hru_cs_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "plant/organic_mineral_mass_module.h"

namespace cs_test {

void declare_cs() {
  auto& cat = constituent_mass_module::constituent_catalog;
  auto& l = cat.cs_list;
  l.num = 3;
  l.names.allocate(1, 3);
  l.names(1) = "seo4";
  l.names(2) = "seo3";
  l.names(3) = "boron";
  cat.total = 3;
}

void one_hru(float area, const std::vector<Layer>& layers) {
  using namespace hru_cs_module;
  const int nly = static_cast<int>(layers.size());
  hru_module::hru.allocate(0, 1);
  hru_module::hru(1).area_ha = area;
  soil_module::soil.allocate(0, 1);
  auto& sol = soil_module::soil(1);
  sol.nly = nly;
  sol.phys.allocate(1, nly);
  sol.ly.allocate(1, nly);
  float z = 0.f;
  for (int k = 1; k <= nly; ++k) {
    const Layer& l = layers[static_cast<std::size_t>(k - 1)];
    // The running sum makes z the depth of each layer's lower edge: thicknesses of 100 and 200 mm
    // give 100 and 300.
    z += l.thick;
    sol.phys(k).thick = l.thick;
    sol.phys(k).z = z;
    sol.phys(k).st = l.st;
    sol.phys(k).bd = l.bd;
  }
  auto& s1 = organic_mineral_mass_module::soil1;
  s1.allocate(1, 1);
  s1(1).nly = nly;
  s1(1).mn.allocate(1, nly);
  hru_soil_cs.allocate(1, 1);
  hru_soil_cs(1).allocate(1, nly);
  hru_layer_constituents();
  hru_wet_cs.allocate(1, 1);
  hru_wet_cs(1).cs.allocate(1, 3, 0.f);
  wet_cs_d.allocate(1, 1);
  wet_cs_d(1).allocate(1, 3);
  cs_reactions_module::hru_cs_reaction_sets.allocate(1, 1);
}

void hru_layer_constituents() {
  using namespace hru_cs_module;
  for (auto& c : hru_soil_cs(1)) {
    c.cs.allocate(1, 3, 0.f);
    c.cs_conc.allocate(1, 3, 0.f);
    c.cs_sorb.allocate(1, 3, 0.f);
    c.cs_sorb_conc.allocate(1, 3, 0.f);
  }
  hru_cs_bal.allocate(1, 1);
  hru_cs_bal(1).allocate(1, 3);
}

}  // namespace cs_test
