// Salt-ion and other-constituent point-source series of the recall objects, and the day's
// loads for reporting.
#pragma once

#include "constituents/constituent_mass_module.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace recall_cs_module {

struct RECALL_CONSTITUENT_SERIES {
  plat::Chr<16> name;
  int typ = 0;           // 1 daily, 2 monthly, 3 yearly, 4 average annual
  plat::Chr<30> filename;
  int start_yr = 0;      // year of the first line used (the first simulated year or later)
  int end_yr = 0;        // year of the data file's last line
  int source_kind = 1;   // 1 point source, 2 incoming
  // (position within the year, year of the run): only the group's list is allocated.
  plat::Array2<constituent_mass_module::CONSTITUENT_MASS> series;
};

// Records 0..highest id; the id is the recall-object number.
inline plat::Array1<RECALL_CONSTITUENT_SERIES, 0> salt_recall_db;
inline plat::Array1<RECALL_CONSTITUENT_SERIES, 0> cs_recall_db;
// The day's loads by record, 1..highest id: point sources and incoming water.
inline plat::Array1<constituent_mass_module::CONSTITUENT_MASS> recall_salt_ps_day;
inline plat::Array1<constituent_mass_module::CONSTITUENT_MASS> recall_salt_in_day;
inline plat::Array1<constituent_mass_module::CONSTITUENT_MASS> recall_cs_ps_day;
inline plat::Array1<constituent_mass_module::CONSTITUENT_MASS> recall_cs_in_day;

// ---- Day of the constituent withdrawals from channels ----
// Per channel, the day (year x 1000 + day of year) whose withdrawals its diversion terms hold;
// the first withdrawal of another day starts them from zero, later ones of the day add.
inline plat::Array1<int> cs_div_day;
// "cs_fract_ptsrc": per record of "cs_recall.rec" the fraction applied to its series (1..highest
// id); not allocated when the file is absent.
inline plat::Array1<float> cs_ptsrc_frac;

inline void reset_recall_cs_module() {
  salt_recall_db = {};
  cs_recall_db = {};
  recall_salt_ps_day = {};
  recall_salt_in_day = {};
  recall_cs_ps_day = {};
  recall_cs_in_day = {};
  cs_div_day = {};
  cs_ptsrc_frac = {};
}

}  // namespace recall_cs_module
