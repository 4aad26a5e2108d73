/*
 * Builds the global HRU state that tests run on, either with soils filled from a layer list or
 * with bare allocated records. Both paths reset the modules first, so a test must set its own
 * values after the call.
 */
#include "hru_support.h"

#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_allocate.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"

void hru_test_setup(int nhru, float area_ha, std::initializer_list<LayerSpec> layers, int nstep) {
  reset_all_modules();
  time_module::sim_time.step = nstep;
  // Minutes per step: 24 steps give 60, and nstep must not be 0.
  time_module::sim_time.dtm = 1440.0f / static_cast<float>(nstep);
  object_counts_module::object_counts.hru = nhru;
  hru_allocate();
  hru_module::tconc.fill(1.0f);
  hru_module_allocate();
  for (int j = 1; j <= nhru; ++j) {
    hru_module::hru(j).area_ha = area_ha;
    hru_module::hru(j).km = area_ha / 100.0f;
    auto& s = soil_module::soil(j);
    s.nly = static_cast<int>(layers.size());
    s.phys.allocate(1, s.nly);
    s.ly.allocate(1, s.nly);
    int k = 0;
    float above = 0.0f;
    for (const auto& l : layers) {
      auto& p = s.phys(++k);
      p.z = l.z;
      // Layers must come top down: bottoms at 300 and 1000 mm give thicknesses of 300 and 700.
      p.thick = l.z - above;
      above = l.z;
      p.fc = l.fc;
      p.ul = l.ul;
      p.st = l.st;
      p.k = l.k;
      p.tmp = 10.0f;
      p.por = 0.4f;
      s.sw += l.st;
      s.sumfc += l.fc;
      s.sumul += l.ul;
    }
    s.sw_prev = s.sw;
    s.zmx = above;
  }
}

namespace hru_test {

void make_hrus(int n) {
  reset_all_modules();
  // Set before the allocators run, as they take no size argument.
  object_counts_module::object_counts.hru = n;
  hru_allocate();
  hru_module_allocate();
}

}  // namespace hru_test
