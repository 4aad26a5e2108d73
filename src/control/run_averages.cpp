// The aquifers' pesticide storage when printing starts.
#include "control/run_averages.h"

#include "constituents/constituent_mass_module.h"
#include "control/object_counts_module.h"
#include "water_bodies/aquifer_module.h"

// Copies the pesticide masses currently in cs_aqu into stor_init of four aquifer lists and four
// basin lists, so those masses must be in place before the call.
void aqu_pest_stor_init() {
  using namespace aquifer_module;
  const int naqu = object_counts_module::object_counts.aqu;
  const int npest = constituent_mass_module::constituent_catalog.pest_list.num;
  // The smaller of count and array bound ends each loop, so zero aquifers or pesticides changes
  // nothing.
  for (int a = 1; a <= naqu && a <= cs_aqu.ubound(); ++a) {
    for (int p = 1; p <= npest && p <= cs_aqu(a).pest.ubound(); ++p) {
      const float m = cs_aqu(a).pest(p);
      for (auto* list : {&aqu_pest_d, &aqu_pest_m, &aqu_pest_y, &aqu_pest_a}) {
        // A list too short for a or p is skipped; the others are still set.
        if (list->in_bounds(a) && (*list)(a).in_bounds(p)) (*list)(a)(p).stor_init = m;
      }
      // The basin lists start from the last aquifer's mass.
      for (auto* list : {&basin_aqu_pest_d, &basin_aqu_pest_m, &basin_aqu_pest_y, &basin_aqu_pest_a}) {
        // Assigned, not summed: masses 2 then 3 leave 3.
        if (list->in_bounds(p)) (*list)(p).stor_init = m;
      }
    }
  }
}
