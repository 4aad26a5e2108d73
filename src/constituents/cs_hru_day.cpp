/*
 * Scales a day's weather in place, so a repeated call compounds the factors, and runs the soil
 * chemistry; both do nothing without other constituents.
 */
#include "constituents/cs_hru_day.h"

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_reactions.h"
#include "constituents/cs_reactions_module.h"
#include "constituents/cs_soil_plant.h"

void cs_weather_factors(climate_module::WEATHER_DAILY& w) {
  using namespace cs_reactions_module;
  if (constituent_mass_module::constituent_catalog.cs_list.num <= 0) return;
  if (cs_precip_factor_on) w.precip *= cs_precip_factor;
  if (cs_temp_factor_on) {
    w.tmax *= cs_temp_factor;
    w.tmin *= cs_temp_factor;
    w.tave *= cs_temp_factor;
  }
}

void cs_hru_soil_chemistry(int j) {
  if (constituent_mass_module::constituent_catalog.cs_list.num <= 0) return;
  // True means one walk did both steps; false comes before any mass changes, so the separate walks
  // neither repeat nor miss a reaction.
  if (cs_soil_reactions_and_sorption(j)) return;
  cs_soil_reactions(j);
  hru_cs_sorption(j);
}
