#include "hru_support.h"

#include "control/module_reset.h"
#include "control/time_module.h"
#include "hru/hru_daily_zero.h"
#include "hru/hru_day_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"

void hru_test_setup(int nhru, float area_ha, std::initializer_list<LayerSpec> layers, int nstep) {
  reset_all_modules();
  time_module::sim_time.step = nstep;
  time_module::sim_time.dtm = 1440.0f / static_cast<float>(nstep);
  hru_module::hru.allocate(0, nhru);
  hru_module::tconc.allocate(1, nhru, 1.0f);
  soil_module::hru_soil.allocate(0, nhru);
  hru_day_arrays_allocate(nhru, nstep);
  for (int j = 1; j <= nhru; ++j) {
    hru_module::hru(j).area_ha = area_ha;
    auto& s = soil_module::hru_soil(j);
    s.nly = static_cast<int>(layers.size());
    s.phys.allocate(1, s.nly);
    s.ly.allocate(1, s.nly);
    int k = 0;
    float above = 0.0f;
    for (const auto& l : layers) {
      auto& p = s.phys(++k);
      p.d = l.d;
      p.thick = l.d - above;
      above = l.d;
      p.fc = l.fc;
      p.ul = l.ul;
      p.st = l.st;
      p.ksat = l.ksat;
      p.tmp = 10.0f;
      p.porosity = 0.4f;
      s.sw_total += l.st;
      s.sumfc += l.fc;
      s.sumul += l.ul;
    }
    s.zmx = above;
  }
  hru_module::ihru = 1;
}
