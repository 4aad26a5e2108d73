/*
 * Sets up the salt state of the HRUs: soil layers, wetland water, irrigation water, balance terms
 * and daily flux tables. The soil profiles, the salt_hru.ini sets with their links and the
 * salt_irrigation records must be in place first, because the starting values are computed from
 * them. Each HRU resolves to one set number, which selects both its soil record and its irrigation
 * record.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_soil_plant_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/hru_soil_constituents.h"
#include "constituents/salt_module.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/database_counts_module.h"
#include "platform/stop.h"

namespace {

using namespace salt_module;

void sized(plat::Array1<float>& a, int n) {
  // An array that already has n elements keeps its values; any other is allocated anew, filled
  // with zeros.
  if (!a.allocated() || a.size() != n) a.allocate(1, n, 0.0f);
}

// The "salt_hru.ini" record that HRU j's soil-plant constituent set names; 0 when it names none.
int salt_set_of(int j) {
  const int isp = hru_module::hru(j).db.soil_plant_init;
  const auto& sets = cs_soil_plant_module::soil_plant_cs_sets;
  if (!sets.allocated() || !sets.in_bounds(isp)) return 0;
  const int k = sets(isp).salt_ini;
  // Any number outside the records read becomes 0, so a caller may index salt_soil_init_db with
  // any result above 0.
  return k >= 1 && k <= salt_soil_init_count && salt_soil_init_db.in_bounds(k) ? k : 0;
}

}  // namespace

void hru_salt_soil_alloc() {
  const int n = constituent_mass_module::constituent_catalog.salt_list.num;
  const int nhru = std::min(object_counts_module::object_counts.hru, hru_module::hru.ubound());
  if (n <= 0 || nhru <= 0) return;
  auto& soil_cs = hru_cs_module::hru_soil_cs;
  // Containers allocated earlier are kept, here and below, so that what they already hold is not
  // lost.
  if (!soil_cs.allocated()) soil_cs.allocate(1, nhru);
  auto& irr = hru_cs_module::hru_irr_salt;
  if (!irr.allocated()) irr.allocate(1, nhru);
  auto& wet = hru_cs_module::hru_wet_cs;
  if (!wet.allocated()) wet.allocate(1, nhru);
  auto& bal = hru_cs_module::hru_salt_bal;
  if (!bal.allocated()) bal.allocate(1, nhru);
  auto& wbal = hru_cs_module::wet_salt_d;
  if (!wbal.allocated()) wbal.allocate(1, nhru);
  hru_salt_set.allocate(1, nhru, 0);
  hru_salt_exchanger.allocate(1, nhru);
  for (auto* a : {&salt_surq, &salt_latq, &salt_tile, &salt_perc, &salt_gwup, &salt_wetq, &salt_wtsp, &salt_urbq})
    a->allocate(1, nhru, 1, n, 0.0f);

  std::vector<bool> irrigation_noted(static_cast<std::size_t>(std::max(0, salt_soil_init_count)) + 1, false);
  for (int j = 1; j <= nhru; ++j) {
    const auto& sol = soil_module::soil(j);
    const float a = hru_module::hru(j).area_ha;
    auto& layers = soil_cs(j);
    if (!layers.allocated()) layers.allocate(1, sol.nly);
    // Follows the layer array, not sol.nly, since layers allocated earlier may differ in number.
    hru_salt_exchanger(j).allocate(1, layers.ubound());
    bal(j).allocate(1, n);
    wbal(j).allocate(1, n);
    sized(wet(j).salt, n);
    sized(wet(j).salt_conc, n);
    sized(irr(j).salt_conc, n);

    const int k = salt_set_of(j);
    hru_salt_set(j) = k;
    // An HRU without a salt set starts without salt and minerals.
    const SALT_SOIL_INIT* set = k > 0 ? &salt_soil_init_db(k) : nullptr;
    for (int l = 1; l <= layers.ubound(); ++l) {
      auto& cs = layers(l);
      sized(cs.salt, n);
      sized(cs.salt_min, salt_mineral_count);
      sized(cs.salt_conc, n);
      // Layers beyond the soil profile hold no water, so they get a concentration but no salt
      // mass.
      const float st = l <= sol.nly ? sol.phys(l).st : 0.0f;
      for (int i = 1; i <= n; ++i) {
        const float conc = set && set->soil_set.in_bounds(i) ? set->soil_set(i) : 0.0f;
        cs.salt_conc(i) = conc;
        // Gives kg/ha from mm of water and mg/L: 100 mm at 500 mg/L is 0.1 * 0.5 * 10000 = 500.
        // The area cancels out; an HRU of zero area gets no mass, which avoids dividing by zero.
        cs.salt(i) = a > 0.0f ? (st / 1000.0f) * (conc / 1000.0f) * a * 10000.0f / a : 0.0f;
      }
      // The minerals follow the n ions in the record, so with 8 ions the first mineral is value 9.
      for (int m = 1; m <= salt_mineral_count; ++m)
        cs.salt_min(m) = set && set->soil_set.in_bounds(n + m) ? set->soil_set(n + m) : 0.0f;
    }
    // The irrigation water of the HRU: the record of "salt_irrigation" of the same number. A file
    // that holds records but not this one gives water without salt, with a counted note once per set.
    if (k > salt_irrigation_count && salt_irrigation_count > 0 && !irrigation_noted[static_cast<std::size_t>(k)]) {
      irrigation_noted[static_cast<std::size_t>(k)] = true;
      plat::note(plat::NoteEffect::changes_results,
                 "salt_irrigation holds " + std::to_string(salt_irrigation_count) +
                     (salt_irrigation_count == 1 ? " record" : " records") + ", none for salt set " + std::to_string(k) + " (" + salt_soil_init_db(k).name.str() +
                     ") of salt_hru.ini: the HRUs of that set, which take the irrigation record of their set's "
                     "number, irrigate with water without salt");
    }
    // Set 0 and sets beyond the last irrigation record both give zero concentrations.
    for (int i = 1; i <= n; ++i)
      irr(j).salt_conc(i) = k >= 1 && k <= salt_irrigation_count && salt_irrigation_db(k).conc.in_bounds(i)
                                ? salt_irrigation_db(k).conc(i)
                                : 0.0f;
  }
}
