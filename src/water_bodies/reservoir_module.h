// Reservoir objects, the names and resolved database links of the "reservoir.res" records, the
// initial-condition sets of "initial.res" and the release-condition tables of "res_conds.dat".
#pragma once

#include "objects/hydrograph.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace reservoir_module {

struct RESERVOIR_DATA {
  plat::Chr<13> name = "default";
  int ob = 0;     // object number of the reservoir
  int props = 0;  // "reservoir.res" record number
  plat::Chr<1> rel_tbl = "d";  // release by a decision table ("d") or a release-condition table ("c")
};

// The names of a "reservoir.res" record (also of a "wetland.wet" record).
struct RES_DATABASE_NAMES {
  plat::Chr<25> name = "default";
  plat::Chr<25> init;     // "initial.res" set
  plat::Chr<25> hyd;      // "hydrology.res" record
  plat::Chr<25> release;  // "res_rel.dtl" decision table, or "res_conds.dat" table when it starts "ctbl_"
  plat::Chr<25> sed;      // "sediment.res" record
  plat::Chr<25> nut;      // "nutrients.res" record
};

// Indexes of the records that a "reservoir.res" record names (0: not resolved).
struct RES_DATABASE_LINKS {
  plat::Chr<25> name = "default";
  int init = 0;
  int hyd = 0;
  int release = 0;
  int sed = 0;
  int nut = 0;
  int salt = 0;  // reservoir salt initial set
  int cs = 0;    // reservoir cs parameter set
};

// An initial-condition set of "initial.res": the names of its water initial sets.
struct RES_INIT_NAMES {
  plat::Chr<25> name;
  plat::Chr<25> org_min;  // "om_water.ini"
  plat::Chr<25> pest;     // "pest_water.ini"
  plat::Chr<25> path;     // "path_water.ini"
  plat::Chr<25> hmet;
  plat::Chr<25> salt;
};

// Positions of those sets; 1 (the first set of each file) until resolved.
struct RES_INIT_LINKS {
  int org_min = 1;
  int pest = 1;
  int path = 1;
};

// "res_conds.dat": a condition compares a variable ("stor", "inflo", "pdsi", "day") with a
// limit by an operator ("<", ">", "<=", ">=", "=", "/=").
struct RES_COND {
  plat::Chr<10> var;
  plat::Chr<2> op;
  float lim = 0.f;
};

struct RES_COND_SET {
  int nconds = 0;
  float tbl_num = 0.f;  // release table chosen when every condition holds, counted from 0
  plat::Array1<RES_COND> conds;
};

struct RES_RELEASE_ROW {
  int nconds = 0;
  float rel_vol = 0.f;  // release of the day, m^3
  plat::Array1<RES_COND> conds;
};

struct RES_RELEASE_TABLE {
  int nrows = 0;
  plat::Array1<RES_RELEASE_ROW> rows;
};

struct RES_CONDS {
  plat::Chr<25> name;
  int nsets = 0;
  int ntables = 0;
  plat::Array1<RES_COND_SET> sets;          // 1..nsets
  plat::Array1<RES_RELEASE_TABLE> tables;   // 1..ntables
};

// Outflow of the water body being stepped, set by its release.
inline hydrograph_module::HYDROGRAPH wbody_outflow;

inline plat::Array1<RESERVOIR_DATA> res_ob;        // 0..number of reservoirs
inline plat::Array1<RES_DATABASE_NAMES> res_names;  // 0..count of "reservoir.res"
inline plat::Array1<RES_DATABASE_LINKS> res_links;  // 0..count of "reservoir.res"
inline plat::Array1<RES_INIT_NAMES> res_init_names;  // 0..count of "initial.res"
inline plat::Array1<RES_INIT_LINKS> res_init_links;  // 0..count of "initial.res", for reservoirs
inline plat::Array1<RES_INIT_LINKS> wet_init_links;  // 0..count of "initial.res", for HRU wetlands
inline plat::Array1<RES_CONDS> res_conds;            // 1..count of "res_conds.dat"

inline void reset_reservoir_module() {
  wbody_outflow = {};
  res_ob = {};
  res_names = {};
  res_links = {};
  res_init_names = {};
  res_init_links = {};
  wet_init_links = {};
  res_conds = {};
}

}  // namespace reservoir_module
