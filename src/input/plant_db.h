// The plant database ("plants.plt") and the transplant records ("transplant.plt"), indexed
// 0..count with the default record in element 0.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

struct PLANT_DB_RECORD {
  plat::Chr<40> name;  // plant name; records are found by it
};

struct TRANSPLANT_RECORD {
  plat::Chr<40> name = "frsd";
  float spare_1 = 0.f;
  float biomass = 0.f;     // biomass of the plant when set out
  float hu_frac = 0.f;     // fraction of the plant's heat units already reached
  float age_frac = 0.05f;  // fraction of the plant's maturity
  float population = 0.f;  // plant population
};

// A plant community of "plant.ini"; land uses refer to it by name.
struct PLANT_COMMUNITY_INI {
  plat::Chr<40> name = "frsd_frsd";
};

inline plat::Array1<PLANT_DB_RECORD> plant_db;
inline plat::Array1<PLANT_COMMUNITY_INI> plant_communities;  // 0..plant_community_count
inline plat::Array1<TRANSPLANT_RECORD> transplants;

inline void reset_plant_db() {
  plant_db = {};
  plant_communities = {};
  transplants = {};
}

}  // namespace db_module
