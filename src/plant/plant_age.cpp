/*
 * Steps one HRU's plants into the next year, bounds-checking each lookup so that a plant without a
 * database record still has its yearly sums cleared.
 */
#include "plant/plant_age.h"

#include <algorithm>

#include "input/plant_db.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"

void plant_age_year_end(int j) {
  if (!plant_module::pcom.in_bounds(j)) return;
  auto& pc = plant_module::pcom(j);
  auto& pm = organic_mineral_mass_module::pl_mass;
  for (int ipl = 1; ipl <= pc.npl && pc.status.in_bounds(ipl); ++ipl) {
    auto& st = pc.status(ipl);
    if (db_module::plant_db.in_bounds(st.pl_db)) {
      const auto& d = db_module::plant_db(st.pl_db);
      // With 10 years to maturity, age 9 becomes 10 and then stays there, holding the growth
      // curves' age share at 1.
      if (d.plant_class == "perennial") st.cur_yrs_mat = std::min(st.cur_yrs_mat + 1, d.years_to_maturity);
    }
    st.harv_count_yr = 0;
    if (pm.in_bounds(j) && pm(j).yield_yr.in_bounds(ipl)) pm(j).yield_yr(ipl) = {};
  }
}
