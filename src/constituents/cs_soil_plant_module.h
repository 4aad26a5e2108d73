// Inputs of the other constituents (seo4, seo3, boron) in HRU soils and plants: which initial
// set of each constituent group an HRU takes ("soil_plant.ini_cs"), the initial soil
// concentrations ("cs_hru.ini"), plant uptake rates ("cs_uptake"), fertilizer contents
// ("fertilizer.frt_cs"), irrigation-water concentrations ("cs_irrigation"), and the urban and
// boron-plant tables that are read and drive no process ("cs_urban", "cs_plants_boron").
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace cs_soil_plant_module {

// The initial sets of one record of "soil_plant.ini", by name and by resolved record number.
struct SOIL_PLANT_CS_SET {
  plat::Chr<16> name;
  plat::Chr<16> pest_set;
  plat::Chr<16> path_set;
  plat::Chr<16> salt_set;
  plat::Chr<16> hmet_set;
  plat::Chr<16> cs_set;
  int pest_ini = 1;
  int path_ini = 1;
  int salt_ini = 1;
  int hmet_ini = 1;
  int cs_ini = 1;
  long line = 0;  // line of "soil_plant.ini_cs" that gave the names, 0 when none did
};

// One record of "cs_hru.ini": dissolved (mg/L) then sorbed (mg/kg) concentrations of the n
// constituents in `soil`; `plant` is read and not used.
struct CS_INI_SET {
  plat::Chr<16> name;
  plat::Array1<float> soil;   // 1..2n
  plat::Array1<float> plant;  // 1..2n
};

// Constituent content of one fertilizer, kg per kg of fertilizer.
struct FERT_CS {
  plat::Chr<16> name;
  float seo4 = 0.f;
  float seo3 = 0.f;
  float born = 0.f;
};

// One record of "cs_irrigation": concentrations of the irrigation water, mg/L.
struct CS_IRR_SET {
  plat::Chr<16> name;
  plat::Array1<float> conc;  // 1..n
};

// One element per record of "soil_plant.ini" (1..count), defaults before reading.
inline plat::Array1<SOIL_PLANT_CS_SET> soil_plant_cs_sets;
inline plat::Array1<CS_INI_SET> cs_ini_sets;  // 1..cs_ini_count
inline int cs_ini_count = 0;
// Plant-database record x constituent: daily uptake, kg/ha per day.
inline plat::Array2<float> cs_uptake_rates;
inline bool cs_uptake_on = false;
inline plat::Array1<FERT_CS, 0> fert_cs;  // 0..fertilizer records, element 0 blank
inline bool fert_cs_on = false;
inline plat::Array1<CS_IRR_SET> cs_irr_sets;  // 1..cs_irr_count
inline int cs_irr_count = 0;
// Urban-database record x constituent, mg/L; read and used by no process.
inline plat::Array2<float> cs_urban_conc;
// "cs_plants_boron": a switch and two values per plant-database record; used by no process.
inline int cs_plants_boron_switch = 0;
inline plat::Array2<float> cs_plants_boron;

inline void reset_cs_soil_plant_module() {
  soil_plant_cs_sets = {};
  cs_ini_sets = {};
  cs_ini_count = 0;
  cs_uptake_rates = {};
  cs_uptake_on = false;
  fert_cs = {};
  fert_cs_on = false;
  cs_irr_sets = {};
  cs_irr_count = 0;
  cs_urban_conc = {};
  cs_plants_boron_switch = 0;
  cs_plants_boron = {};
}

}  // namespace cs_soil_plant_module
