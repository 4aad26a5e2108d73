// Atmospheric deposition: the record of the day, and the salt ions and other constituents that
// rain and dry deposition bring to HRU j.
#pragma once

void atmo_dep_index();
// The day's wet and dry deposition of the salt ions (other constituents) on HRU j, on a day of
// precip mm: into its balance (rain, dryd) and its first soil layer, kg/ha.
void salt_atmo_dep_hru(int j, float precip);
void hru_cs_atmo_dep(int j, float precip);

// Wet and dry deposition (kg/ha) of one constituent on a day with precip mm of rain, for the
// deposition control's time code and record index; false when nothing is deposited.
struct ATMO_DAY_RATE {
  float wet = 0.f;
  float dry = 0.f;
};
namespace atmo_dep_module {
struct ATMO_CONSTITUENT_DEP;
}
bool atmo_dep_rate(const atmo_dep_module::ATMO_CONSTITUENT_DEP& d, float precip, ATMO_DAY_RATE& out);
