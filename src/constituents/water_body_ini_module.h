// Initial constituent sets of water bodies that the aquifer, channel and reservoir set-ups
// look up by name: pesticides ("pest_water.ini"), aquifer salt ions ("salt_aqu.ini") and
// aquifer other constituents ("cs_aqu.ini"). Each table runs 1..its count.
#pragma once

#include "objects/hydrograph.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace water_body_ini_module {

struct PEST_WATER_SET {
  plat::Array1<float> water;    // one value per pesticide
  plat::Array1<float> benthic;  // one value per pesticide
};

struct SALT_AQU_INIT {
  plat::Chr<16> name;
  plat::Array1<float> conc;  // one concentration per salt ion, mg/L
  float minerals[5] = {0.f, 0.f, 0.f, 0.f, 0.f};
};

// Dissolved concentrations of the n cs constituents (mg/L), then their sorbed ones (mg/kg).
struct CS_WATER_SET {
  plat::Chr<16> name;
  plat::Array1<float> conc;  // 1..2n
};

// "om_water.ini": per set a hydrograph of concentrations (mg/L) whose flo is the initial
// volume as a fraction of the water body's principal volume or bankfull depth.
inline plat::Array1<hydrograph_module::HYDROGRAPH> om_water_ini;
inline plat::Array1<plat::Chr<16>> om_water_names;
inline plat::Array1<PEST_WATER_SET> pest_water_ini;
inline plat::Array1<plat::Chr<16>> pest_water_names;
inline plat::Array1<SALT_AQU_INIT> salt_aqu_init_db;
inline plat::Array1<CS_WATER_SET> cs_aqu_ini_sets;

inline void reset_water_body_ini_module() {
  om_water_ini = {};
  om_water_names = {};
  pest_water_ini = {};
  pest_water_names = {};
  salt_aqu_init_db = {};
  cs_aqu_ini_sets = {};
}

}  // namespace water_body_ini_module
