// Unit hydrographs of the objects and inflow links that spread runoff over the steps of a day,
// built once at the end of set-up when the day has several steps.
#include "control/subdaily_uh.h"

#include <cmath>

#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/unit_hydrograph.h"
#include "objects/objects_module.h"
#include "objects/ru_module.h"

namespace {

// Time of concentration (h) of HRU j or routing unit k; 0 where none is set.
float hru_tc(int j) { return hru_module::tconc.in_bounds(j) ? hru_module::tconc(j) : 0.0f; }
float ru_tc_of(int k) { return ru_module::ru_tc.in_bounds(k) ? ru_module::ru_tc(k) : 0.0f; }

}  // namespace

void subdaily_uh_setup() {
  if (time_module::sim_time.step <= 1) return;
  using objects_module::spatial_object;
  const auto& oc = object_counts_module::object_counts;

  for (int j = 1; j <= oc.hru; ++j) {
    float tc = hru_tc(j);
    unit_hydrograph_init(tc, spatial_object(oc.first_hru + j - 1).uh);
  }
  for (int k = 1; k <= oc.ru; ++k) {
    float tc = ru_tc_of(k);
    unit_hydrograph_init(tc, spatial_object(oc.first_ru + k - 1).uh);
  }

  // A link that carries only part of its source's outflow gets its own unit hydrograph, for
  // the source's time of concentration shortened by the square root of the fraction. Sources
  // without a time of concentration deliver at once.
  for (int i = 1; i <= spatial_object.ubound(); ++i) {
    auto& o = spatial_object(i);
    for (int n = 1; n <= o.in_tot; ++n) {
      const float f = o.frac_in(n);
      if (f >= 0.999f) continue;
      float tc = 0.0f;
      if (o.obtyp_in(n) == "hru") tc = hru_tc(o.obtyp_noin(n));
      if (o.obtyp_in(n) == "ru") tc = ru_tc_of(o.obtyp_noin(n));
      tc = std::sqrt(f > 0.0f ? f : 0.0f) * tc;
      unit_hydrograph_init(tc, o.in_subdaily(n).uh);
    }
  }
}
