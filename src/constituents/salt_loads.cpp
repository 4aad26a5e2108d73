/*
 * Turns one fertilizer application into masses of the eight salt ions and adds them to an HRU's
 * stores and its daily balance. Both entry points pass the same gate first and return without
 * touching anything when it fails. They then scale the record's ion fractions by the amount, the
 * soil path staying in kg/ha and the wetland path working in kg.
 */
#include "constituents/salt_loads.h"

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/salt_module.h"
#include "hru/hru_module.h"
#include "input/chem_db.h"
#include "input/mgt_db.h"

namespace {

bool fert_salt_runs(int fert) {
  using namespace salt_module;
  // The bounds test comes last and guards the callers' unchecked salt_fert_db(fert).
  return constituent_mass_module::constituent_catalog.salt_list.num == salt_ion_count && salt_fert_on == 1 &&
         fert > 0 && salt_fert_db.in_bounds(fert);
}

}  // namespace

void salt_fert_layer_apply(int hru, int fert, float amount, int method) {
  using namespace salt_module;
  auto& soil = hru_cs_module::hru_soil_cs;
  auto& bal = hru_cs_module::hru_salt_bal;
  if (!fert_salt_runs(fert) || !soil.in_bounds(hru) || !soil(hru).in_bounds(1)) return;
  const auto& ca = db_module::chem_app_db;
  // An unknown method counts as fully surface applied, so layer 2 then gains 0.
  const float s = ca.in_bounds(method) ? ca(method).surf_frac : 1.0f;
  const bool amendment = db_module::fertdb.in_bounds(fert) && db_module::fertdb(fert).name.view()[0] == 'a';
  auto& layers = soil(hru);
  // A soil of one layer takes the whole application.
  const bool two = layers.ubound() >= 2;
  const auto& frac = salt_fert_db(fert).frac;
  for (int i = 1; i <= salt_ion_count; ++i) {
    const float total = amount * frac[i - 1];
    const float top = two ? s * total : total;
    if (layers(1).salt.in_bounds(i)) layers(1).salt(i) += top;
    // Taking the remainder keeps the split in balance: 200 kg/ha at fraction 0.1 and share 0.25
    // gives 5 above, 15 below.
    if (two && layers(2).salt.in_bounds(i)) layers(2).salt(i) += total - top;
    if (bal.in_bounds(hru) && bal(hru).in_bounds(i)) (amendment ? bal(hru)(i).amnd : bal(hru)(i).fert) += total;
  }
}

void salt_fert_apply(int hru, int fert, float amount) {
  using namespace salt_module;
  auto& wet = hru_cs_module::hru_wet_cs;
  auto& wbal = hru_cs_module::wet_salt_d;
  if (!fert_salt_runs(fert) || !wet.in_bounds(hru) || !hru_module::hru.in_bounds(hru)) return;
  const float a = hru_module::hru(hru).area_ha;
  const auto& frac = salt_fert_db(fert).frac;
  for (int i = 1; i <= salt_ion_count; ++i) {
    // For example, 0.1 x 200 kg/ha x 3 ha = 60 kg.
    const float m = frac[i - 1] * amount * a;
    if (wet(hru).salt.in_bounds(i)) wet(hru).salt(i) += m;
    if (wbal.in_bounds(hru) && wbal(hru).in_bounds(i)) wbal(hru)(i).fert += m;
  }
}
