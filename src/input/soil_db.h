// Soil databases: the layered profiles of "soils.sol" (indexed 0..count, record 0 the default
// soil with one default layer), the twelve texture records of "soils_lte.sol" and the soil and
// plant initial sets of "soil_plant.ini" (indexed 1..count).
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

struct SOIL_DB_LAYER {
  float z = 1500.f;     // depth from the surface to the bottom of the layer, mm
  float bd = 1.3f;      // bulk density, g/cm3
  float awc = 0.2f;     // available water capacity, mm/mm
  float k = 10.f;       // saturated hydraulic conductivity
  float cbn = 2.f;      // organic carbon content
  float clay = 10.f;    // percent
  float silt = 60.f;    // percent
  float sand = 30.f;    // percent
  float rock = 0.f;     // rock fragments, percent
  float alb = 0.1f;     // soil albedo
  float usle_k = 0.2f;  // USLE erodibility factor
  float ec = 0.f;       // electrical conductivity
  float cal = 0.f;      // calcium carbonate content
  float ph = 0.f;       // soil pH
};

struct SOIL_DB_RECORD {
  // Kept up to the 40 characters of the HRUs' soil names, so that a name given alike in both
  // files matches. A name cut to 20 characters never matched a longer HRU soil name.
  plat::Chr<40> name;
  int nly = 1;              // number of layers
  plat::Chr<16> hydgrp = "A";
  float zmx = 1500.f;       // maximum rooting depth, mm
  float anion_excl = 0.5f;  // fraction of the pore space from which anions are excluded
  float crk = 0.01f;        // crack volume potential
  plat::Chr<16> texture;
  plat::Array1<SOIL_DB_LAYER> ly;  // 1..nly, from the surface down
};

struct SOIL_LTE_RECORD {
  plat::Chr<16> texture;
  float awc = 0.f;    // available water as a fraction of the soil depth
  float por = 0.f;    // water at saturation as a fraction of the soil depth
  float scon = 0.f;   // drainage rate, mm/day
};

struct SOIL_PLANT_INIT_RECORD {
  plat::Chr<40> name;
  float value = 0.f;    // read and kept with the record
  plat::Chr<40> nutc;   // "nutrients.sol" record
  plat::Chr<40> pestc;  // "pest_hru.ini" set
  plat::Chr<40> pathc;  // "path_hru.ini" set
  plat::Chr<40> hmetc;  // "hmet_hru.ini" set
  plat::Chr<40> saltc;  // "salt_hru.ini" set
  int nut = 0;          // set indices used by the soil and constituent set-up
  int pest = 1;
  int path = 1;
  int hmet = 1;
  int salt = 1;
  int cs = 1;
};

inline plat::Array1<SOIL_DB_RECORD, 0> soildb;
inline plat::Array1<SOIL_LTE_RECORD, plat::ANY_LBOUND> soil_lte;
inline plat::Array1<SOIL_PLANT_INIT_RECORD> sol_plt_ini;

inline void reset_soil_db() {
  soildb = {};
  soil_lte = {};
  sol_plt_ini = {};
}

}  // namespace db_module
