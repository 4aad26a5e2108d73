// Small helpers the plant and soil nutrient routines share: the classes of a plant record, the
// weather generator of an HRU's station and the S-curve of the plant curves.
#pragma once

#include <cmath>

#include "climate/climate_module.h"
#include "hru/hru_module.h"
#include "input/plant_db.h"
#include "objects/objects_module.h"
#include "plant/plant_module.h"
#include "platform/value_memo.h"

namespace plant_support {

// Bits of a plant record's class and growth trigger.
enum : int {
  ANNUAL = 1,       // "warm_annual", "cold_annual" and the two tuber classes
  TUBER = 2,        // "warm_annual_tuber", "cold_annual_tuber"
  PERENNIAL = 4,    // "perennial"
  COLD_ANNUAL = 8,  // "cold_annual"
  TEMP_GRO = 16,    // trigger "temp_gro"
  MOISTURE_GRO = 32 // trigger "moisture_gro"
};

inline int class_bits(const db_module::PLANT_DB_RECORD& d) {
  int b = 0;
  if (d.plant_class == "warm_annual") b = ANNUAL;
  else if (d.plant_class == "cold_annual") b = ANNUAL | COLD_ANNUAL;
  else if (d.plant_class == "warm_annual_tuber" || d.plant_class == "cold_annual_tuber") b = ANNUAL | TUBER;
  else if (d.plant_class == "perennial") b = PERENNIAL;
  if (d.growth_trigger == "temp_gro") b |= TEMP_GRO;
  else if (d.growth_trigger == "moisture_gro") b |= MOISTURE_GRO;
  return b;
}

inline bool is_annual(const db_module::PLANT_DB_RECORD& d) { return (class_bits(d) & ANNUAL) != 0; }
inline bool is_tuber(const db_module::PLANT_DB_RECORD& d) { return (class_bits(d) & TUBER) != 0; }
inline bool is_perennial(const db_module::PLANT_DB_RECORD& d) { return (class_bits(d) & PERENNIAL) != 0; }

// Class bits of plant ipl of HRU j's community; a record without built bits has them formed
// from its texts.
int plant_bits_of_record(int idb);
// Always in line: a few loads that the daily steps make per plant.
[[gnu::always_inline]] inline int plant_bits(int j, int ipl) {
  const int idb = plant_module::pcom(j).status(ipl).pl_db;
  const auto& bits = plant_module::pl_class_bits;
  if (bits.in_bounds(idb)) return bits(idb);
  return plant_bits_of_record(idb);
}
// Builds the class bits of every plant-database record when they are missing or out of date.
void plant_class_bits_build();

// y = x / (x + exp(c1 - c2 x)).
inline float scurve(float x, float c1, float c2) {
  const float d = x + std::exp(c1 - c2 * x);
  return d > 0.0f ? x / d : 0.0f;
}
// The same, its exponential through memo m.
inline float scurve(plat::ValueMemo& m, float x, float c1, float c2) {
  const float d = x + plat::memo_exp(m, c1 - c2 * x);
  return d > 0.0f ? x / d : 0.0f;
}

// Weather-station number of HRU j (0 when it has none).
inline int hru_station(int j) {
  const int ob = hru_module::hru(j).obj_no;
  if (!objects_module::spatial_object.in_bounds(ob)) return 0;
  const int ist = objects_module::spatial_object(ob).wst;
  return climate_module::wst.in_bounds(ist) ? ist : 0;
}

// Weather-generator record of HRU j's station (0 when there is none).
inline int hru_wgn(int j) {
  const int ist = hru_station(j);
  if (ist == 0) return 0;
  const int ig = climate_module::wst(ist).gage_ix.wgn;
  return climate_module::wgn.in_bounds(ig) && climate_module::wgn_pms.in_bounds(ig) ? ig : 0;
}

// The plant-database record of plant ipl of HRU j's community (record 0 when its number lies
// outside the database). Always in line: a look-up of a few loads that the daily steps make per
// plant, which the compiler would otherwise call out of line from the larger ones.
[[gnu::always_inline]] inline const db_module::PLANT_DB_RECORD& plant_record(int j, int ipl) {
  const int idb = plant_module::pcom(j).status(ipl).pl_db;
  return db_module::plant_db(db_module::plant_db.in_bounds(idb) ? idb : 0);
}
inline const db_module::PLANT_CURVES& plant_curve(int j, int ipl) {
  const int idb = plant_module::pcom(j).status(ipl).pl_db;
  return db_module::plant_curves(db_module::plant_curves.in_bounds(idb) ? idb : 0);
}

// A plant's one-letter status flag ("y" or "n") holds letter c: the same test as comparing the
// flag's text with that letter, trailing blanks ignored, without forming the texts.
inline bool flag_is(const plat::Chr<1>& f, char c) { return f.c[0] == c; }

}  // namespace plant_support
