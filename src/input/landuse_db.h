// Land uses of "landuse.lum" and the small tables they name: curve numbers ("cntable.lum"),
// conservation practices ("cons_practice.lum") and overland roughness ("ovn_table.lum"). Every
// table is indexed 0..count; element 0 holds the record type's defaults (a blank land use).
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

// The name "null" in plant_com .. bmpuser means none.
struct LANDUSE_DB {
  plat::Chr<40> name;
  plat::Chr<40> lum_group;
  plat::Chr<40> plant_com;      // "plant.ini" community
  plat::Chr<40> mgt_sch;        // "management.sch" schedule
  plat::Chr<40> cn_table;       // "cntable.lum" record
  plat::Chr<40> cons_practice;  // "cons_practice.lum" record
  plat::Chr<40> urban;          // "urban.urb" record
  plat::Chr<40> urban_ro;       // urban load method ("buildup_washoff", "qern_reg")
  plat::Chr<40> ovn_table;      // "ovn_table.lum" record
  plat::Chr<40> tiledrain;      // "tiledrain.str" record
  plat::Chr<40> septic;         // "septic.str" record
  plat::Chr<40> fstrip;         // "filterstrip.str" record
  plat::Chr<40> grassww;        // "grassedww.str" record
  plat::Chr<40> bmpuser;        // "bmpuser.str" record
};

// Positions (from 1) of the records a land use names; 0 for "null", a name not found or an
// empty table.
struct LANDUSE_LINKS {
  int plant_cov = 0;  // plant community
  int mgt_ops = 0;    // management schedule
  int cn_lu = 0;      // curve-number table
  int cons_prac = 0;  // conservation practice
  int tiledrain = 0;
  int septic = 0;
  int fstrip = 0;
  int grassww = 0;
  int bmpuser = 0;
};

// Curve numbers of hydrologic soil groups A, B, C and D.
struct CN_TABLE_DB {
  plat::Chr<40> name;
  float cn[4] = {30.f, 55.f, 70.f, 77.f};
};

struct CONS_PRACTICE_DB {
  plat::Chr<40> name;
  float usle_p = 1.0f;  // support-practice factor of the soil-loss equation
  float cons_b = 1.0f;
};

struct OVN_TABLE_DB {
  plat::Chr<40> name;
  float ovn = 0.5f;  // overland Manning's n
  float ovn_b = 0.5f;
  float ovn_c = 0.5f;
};

inline plat::Array1<LANDUSE_DB, 0> lum;
inline plat::Array1<LANDUSE_LINKS, 0> lum_links;  // same bounds as lum
inline plat::Array1<CN_TABLE_DB, 0> cn_table_db;
inline plat::Array1<CONS_PRACTICE_DB, 0> cons_prac_db;
inline plat::Array1<OVN_TABLE_DB, 0> ovn_table_db;

inline void reset_landuse_db() {
  lum = {};
  lum_links = {};
  cn_table_db = {};
  cons_prac_db = {};
  ovn_table_db = {};
}

}  // namespace db_module
