// Reservoir objects, the names and resolved database links of the "reservoir.res" records, the
// initial-condition sets of "initial.res" and the release-condition tables of "res_conds.dat".
#pragma once

#include "constituents/constituent_mass_module.h"
#include "control/time_module.h"
#include "input/reservoir_db.h"
#include "objects/hydrograph.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace reservoir_module {

struct RESERVOIR_DATA {
  plat::Chr<13> name = "default";
  int ob = 0;     // object number of the reservoir
  int props = 0;  // "reservoir.res" record number
  plat::Chr<1> rel_tbl = "d";  // release by a decision table ("d") or a release-condition table ("c")
  float psa = 0.f;         // surface area at the principal spillway, ha
  float pvol = 0.f;        // volume at the principal spillway, m^3
  float esa = 0.f;         // surface area at the emergency spillway, ha
  float evol = 0.f;        // volume at the emergency spillway, m^3
  float br1 = 0.f;         // surface area (ha) = br1 * volume (m^3) ^ br2
  float br2 = 0.f;
  float weir_hgt = 0.f;    // weir height, m
  float flo_smooth = 0.f;  // smoothed outflow of the previous day, m^3
  float rise_co = 0.f;     // smoothing coefficient of a rising outflow
  float fall_co = 0.f;     // smoothing coefficient of a falling outflow
  plat::Array1<float> pest_diff;  // benthic-water exchange factor of each pesticide
};

// Surface area (ha) and the precipitation, evaporation and seepage (m^3) of a water body.
struct WATER_BODY_BALANCE {
  float area = 0.f;
  float precip = 0.f;
  float evap = 0.f;
  float seep = 0.f;
};

// One pesticide's balance in a reservoir, kg.
struct RES_PESTICIDE_PROCESSES {
  float tot_in = 0.f;
  float sol_out = 0.f;
  float sor_out = 0.f;
  float react_h2o = 0.f;
  float metab_h2o = 0.f;
  float volat = 0.f;
  float settle = 0.f;
  float resuspend = 0.f;
  float diffuse = 0.f;
  float react_benth = 0.f;
  float metab_benth = 0.f;
  float bury_benth = 0.f;
  float water_stor = 0.f;
  float benthic = 0.f;
};

struct RES_PESTICIDE_OUTPUT {
  plat::Array1<RES_PESTICIDE_PROCESSES> pest;  // 1..number of pesticides
};

// One salt ion's balance in a reservoir: masses kg, concentration g/m^3, volume m^3.
struct RES_SALT_BALANCE {
  float in = 0.f;
  float out = 0.f;
  float seep = 0.f;
  float fert = 0.f;
  float irr = 0.f;
  float div = 0.f;
  float mass = 0.f;
  float conc = 0.f;
  float vol_m3 = 0.f;
};

// One cs constituent's balance in a reservoir: masses kg, concentration g/m^3, volume m^3.
struct RES_CS_BALANCE {
  float in = 0.f;
  float out = 0.f;
  float seep = 0.f;
  float setl = 0.f;
  float rctn = 0.f;
  float prod = 0.f;
  float fert = 0.f;
  float irrg = 0.f;
  float div = 0.f;
  float mass = 0.f;
  float conc = 0.f;
  float vol = 0.f;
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
  plat::Chr<1> rel_tbl = "d";  // kind of the release table named: "d" decision table, "c" condition table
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

// What a water body's release decision table keeps from day to day: the last target volume
// (m^3), condition number and irrigation demand (m^3) that its actions chose.
struct RELEASE_STATE {
  float rel_targ_vol = 0.f;
  int rel_cond_num = 0;
  float rel_irr_dmd = 0.f;
};

inline plat::Array1<RESERVOIR_DATA, 0> res_ob;        // 0..number of reservoirs
inline plat::Array1<RES_DATABASE_NAMES, 0> res_names;  // 0..count of "reservoir.res"
inline plat::Array1<RES_DATABASE_LINKS, 0> res_links;  // 0..count of "reservoir.res"
inline plat::Array1<RES_INIT_NAMES, 0> res_init_names;  // 0..count of "initial.res"
inline plat::Array1<long, 0> res_init_lines;            // 0..count of "initial.res": the line of each set
inline plat::Array1<RES_INIT_LINKS, 0> res_init_links;  // 0..count of "initial.res", for reservoirs
inline plat::Array1<RES_INIT_LINKS, 0> wet_init_links;  // 0..count of "initial.res", for HRU wetlands
inline plat::Array1<RES_CONDS> res_conds;            // 1..count of "res_conds.dat"

using hydrograph_module::HYDROGRAPH;
using constituent_mass_module::CONSTITUENT_MASS;
using PeriodHyd = plat::Array1<HYDROGRAPH>;
using PeriodWb = plat::Array1<WATER_BODY_BALANCE>;
using PeriodPest = plat::Array1<RES_PESTICIDE_OUTPUT>;
using PeriodSalt = plat::Array1<plat::Array1<RES_SALT_BALANCE>>;
using PeriodCs = plat::Array1<plat::Array1<RES_CS_BALANCE>>;

inline plat::Array1<HYDROGRAPH, 0> res_stor;       // 0..reservoirs: water m^3 and masses stored
inline plat::Array1<HYDROGRAPH, 0> res_stor_init;  // 0..reservoirs: the storage at the start of the run
// Day, month, year and average-annual records, 1..reservoirs.
inline PeriodHyd res_in_d, res_in_m, res_in_y, res_in_a;
inline PeriodHyd res_out_d, res_out_m, res_out_y, res_out_a;
inline PeriodWb res_wb_d, res_wb_m, res_wb_y, res_wb_a;
inline plat::Array1<CONSTITUENT_MASS> res_water_cs;    // 1..reservoirs: constituents in the water
inline plat::Array1<CONSTITUENT_MASS> res_benthic_cs;  // 1..reservoirs: constituents in the bed sediment
inline PeriodPest res_pest_d, res_pest_m, res_pest_y, res_pest_a;
inline PeriodSalt res_salt_d, res_salt_m, res_salt_y, res_salt_a;  // per reservoir one entry per salt ion
inline PeriodCs res_cs_d, res_cs_m, res_cs_y, res_cs_a;            // per reservoir one entry per cs constituent
// ---- Work state of the water body being processed ----
// A water body's day (a reservoir's or an HRU wetland's): what its release, settling and
// constituent steps read and write between taking the inflow and handing on the outflow. The
// steps take it as an argument; the caller of the day holds it and begins it afresh for each
// water body's day (water_body_day_begin), so that the same steps serve either kind.
struct WATER_BODY_DAY {
  // The water body: its storage (water m^3 and masses), its balance record (area of the previous
  // day, ha), the state of its release table (none: the table's choices last for one call) and
  // its weir crest height (m).
  HYDROGRAPH* wbody = nullptr;
  WATER_BODY_BALANCE* wbody_wb = nullptr;
  RELEASE_STATE* wbody_rel = nullptr;
  float wbody_weir_hgt = 0.f;
  // The day's inflow and outflow; the release rules set the outflow's water, the settling its
  // sediment and nutrients.
  HYDROGRAPH res_inflow;
  HYDROGRAPH res_outflow;
  // Constituent masses of that outflow. Its lists keep their sizes from one day to the next; the
  // reservoir step clears them before its constituent steps.
  CONSTITUENT_MASS res_outflow_cs;
  // What settled out of the water today (sediment and classes in tons, nutrients kg).
  HYDROGRAPH wbody_settled;
};

// Begins the day of the water body with storage `stor`, balance record `wb`, release-table state
// `rel` (nullptr: none) and weir crest height `weir_hgt` (m), whose day brings `inflow`: the
// outflow and what settled at zero. The outflow's constituent lists keep their
// sizes.
inline void water_body_day_begin(WATER_BODY_DAY& day, HYDROGRAPH& stor, WATER_BODY_BALANCE& wb, RELEASE_STATE* rel,
                                 float weir_hgt, const HYDROGRAPH& inflow) {
  day.wbody = &stor;
  day.wbody_wb = &wb;
  day.wbody_rel = rel;
  day.wbody_weir_hgt = weir_hgt;
  day.res_inflow = inflow;
  day.res_outflow = HYDROGRAPH{};
  day.wbody_settled = HYDROGRAPH{};
}

// Release-table state of every reservoir (1..reservoirs) and HRU wetland (1..HRUs).
inline plat::Array1<RELEASE_STATE> res_rel_state;
inline plat::Array1<RELEASE_STATE> wet_rel_state;

// Basin sums over all reservoirs, 1..pesticides.
inline plat::Array1<RES_PESTICIDE_PROCESSES> bres_pest_d, bres_pest_m, bres_pest_y, bres_pest_a;

inline void reset_reservoir_module() {
  res_ob = {};
  res_names = {};
  res_links = {};
  res_init_names = {};
  res_init_lines = {};
  res_init_links = {};
  wet_init_links = {};
  res_conds = {};
  res_stor = {};
  res_stor_init = {};
  res_rel_state = {};
  wet_rel_state = {};
  res_in_d = {};
  res_in_m = {};
  res_in_y = {};
  res_in_a = {};
  res_out_d = {};
  res_out_m = {};
  res_out_y = {};
  res_out_a = {};
  res_wb_d = {};
  res_wb_m = {};
  res_wb_y = {};
  res_wb_a = {};
  res_water_cs = {};
  res_benthic_cs = {};
  res_pest_d = {};
  res_pest_m = {};
  res_pest_y = {};
  res_pest_a = {};
  res_salt_d = {};
  res_salt_m = {};
  res_salt_y = {};
  res_salt_a = {};
  res_cs_d = {};
  res_cs_m = {};
  res_cs_y = {};
  res_cs_a = {};
  bres_pest_d = {};
  bres_pest_m = {};
  bres_pest_y = {};
  bres_pest_a = {};
}

// Whether reservoir jres operates today: the calendar has reached the start year and month of its
// hydrology record. Before that the reservoir is not there and its object passes its inflow on.
// A reservoir without records (none set up) counts as operating.
inline bool res_operating(int jres) {
  if (!res_ob.in_bounds(jres)) return true;
  const int props = res_ob(jres).props;
  const int hyd = res_links.in_bounds(props) ? res_links(props).hyd : 0;
  const db_module::RES_HYDROLOGY h = db_module::res_hyddb.in_bounds(hyd) ? db_module::res_hyddb(hyd)
                                                                       : db_module::RES_HYDROLOGY{};
  const auto& t = time_module::sim_time;
  return t.yr > h.yr_op || (t.yr == h.yr_op && t.mon >= h.mon_op);
}

}  // namespace reservoir_module
