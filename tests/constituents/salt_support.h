// A small salt world for the salt tests: eight ions, one HRU with its soil layers, its salt
// stores and balances, and the day's flows its soil routing would leave.
#pragma once

#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/salt_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "objects/objects_module.h"
#include "water_bodies/aquifer_module.h"

namespace salt_test {

struct Layer {
  float thick = 100.f, bd = 1.5f, st = 30.f, ul = 50.f;
  float prk = 0.f, flat = 0.f;  // percolation and lateral (plus tile) flow out of the layer, mm
};

// Resets every module and sets the salt list to `ions` names.
inline void salt_list(int ions = 8) {
  reset_all_modules();
  auto& l = constituent_mass_module::constituent_catalog.salt_list;
  l.num = ions;
  l.names.allocate(1, ions);
  constituent_mass_module::constituent_catalog.total = ions;
}

// One HRU of area `area` ha with the given layers, current, with salt arrays at 0.
inline void one_hru(const std::vector<Layer>& layers, float area = 1.f) {
  using namespace hru_module;
  const int n = constituent_mass_module::constituent_catalog.salt_list.num;
  object_counts_module::object_counts.hru = 1;
  hru.allocate(0, 1);
  hru(1).area_ha = area;
  surq_gen.allocate(1, 1, 0.f);
  auto& s = soil_module::soil;
  s.allocate(0, 1);
  const int nly = static_cast<int>(layers.size());
  s(1).nly = nly;
  s(1).anion_excl = 0.5f;
  s(1).phys.allocate(1, nly);
  s(1).ly.allocate(1, nly);
  for (int k = 1; k <= nly; ++k) {
    const Layer& x = layers[static_cast<std::size_t>(k - 1)];
    auto& p = s(1).phys(k);
    p.thick = x.thick;
    p.bd = x.bd;
    p.st = x.st;
    p.ul = x.ul;
    s(1).ly(k).prk = x.prk;
    s(1).ly(k).flat = x.flat;
  }
  auto& cs = hru_cs_module::hru_soil_cs;
  cs.allocate(1, 1);
  cs(1).allocate(1, nly);
  for (int k = 1; k <= nly; ++k) {
    cs(1)(k).salt.allocate(1, n, 0.f);
    cs(1)(k).salt_conc.allocate(1, n, 0.f);
    cs(1)(k).salt_min.allocate(1, 5, 0.f);
  }
  hru_cs_module::hru_salt_bal.allocate(1, 1);
  hru_cs_module::hru_salt_bal(1).allocate(1, n);
  salt_module::hru_salt_exchanger.allocate(1, 1);
  salt_module::hru_salt_exchanger(1).allocate(1, nly);
}

inline constituent_mass_module::CONSTITUENT_MASS& layer(int k) { return hru_cs_module::hru_soil_cs(1)(k); }

// One aquifer under the current spatial object of `area` ha, without water, salt or minerals; its
// salt store.
inline constituent_mass_module::CONSTITUENT_MASS& one_aquifer(float area) {
  auto& obs = objects_module::spatial_object;
  obs.allocate(1, 1);
  obs(1).num = 1;
  obs(1).area_ha = area;
  aquifer_module::aqu_d.allocate(1, 1);
  auto& c = aquifer_module::cs_aqu;
  c.allocate(1, 1);
  c(1).salt.allocate(1, 8, 0.f);
  c(1).salt_conc.allocate(1, 8, 0.f);
  c(1).salt_min.allocate(1, 5, 0.f);
  return c(1);
}

}  // namespace salt_test
