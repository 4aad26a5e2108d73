/*
 * Clears the daily nutrient and carbon records that the HRU processes then add to, and sums a
 * profile's mineral nitrogen and labile phosphorus.
 */
#include "plant/soil_nutrient_day.h"

#include "plant/nutrient_day_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"

void plant_daily_zero() {
  using namespace nutrient_day_module;
  hnb_day.fill({});
  hls_day.fill({});
  soil_c_loss.fill({});
  pl_cflux.fill({});
  rsd_cflux.fill({});
  plant_module::bioday_pot = 0.0f;
}

void soil_mineral_totals(int j, float& soil_no3, float& soil_solp) {
  soil_no3 = 0.0f;
  soil_solp = 0.0f;
  // An HRU outside the soil array yields zero for both sums.
  if (!organic_mineral_mass_module::soil1.in_bounds(j)) return;
  const auto& s = organic_mineral_mass_module::soil1(j);
  for (int ly = 1; ly <= s.nly; ++ly) {
    soil_no3 += s.mn(ly).no3 + s.mn(ly).nh4;
    soil_solp += s.mp(ly).lab;
  }
}
