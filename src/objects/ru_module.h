// Routing units: the unit table of "rout_unit.rtu", the elements of "rout_unit.ele", the
// element lists of "rout_unit.def", and the per-unit output hydrographs, times of
// concentration and constituent records.
#pragma once

#include "objects/hydrograph.h"
#include "objects/objects_module.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace ru_module {

using hydrograph_module::HYDROGRAPH;

struct ROUTING_UNIT {
  plat::Chr<16> name;
  float area_km2 = 0.0f;  // drainage area of the unit, km^2 (set by the routing-unit set-up)
  plat::Chr<16> spare_name_1;
  plat::Chr<16> spare_name_2;
  plat::Chr<16> topography_name;  // a record of "topography.hyd"
  plat::Chr<16> field_name;       // a record of "field.fld"
  int spare_index_1 = 1;
  int spare_index_2 = 1;
  int topography_index = 1;  // position of the topography record named
  int field_index = 1;       // position of the field record named
  plat::Chr<16> field_record_name = "default";
  float field_length = 500.0f;  // m
  float field_width = 100.0f;
  float field_angle = 30.0f;
};

struct RU_ELEMENT {
  plat::Chr<16> name;
  int obj = 1;        // object number of the element
  plat::Chr<3> obtyp;  // "hru", "hlt", "ru", "cha", "res", "exc", "dr", "out" or "vkc"
  int obtyp_no = 0;   // number of the object within its type
  float frac = 0.0f;  // fraction of the object that belongs to the unit
  plat::Chr<16> dr_name;  // a delivery-ratio record, or "calc", "0", "full", "1"
  HYDROGRAPH dr;          // delivery ratio, one factor per hydrograph field
  long ele_line = 0;      // line of "rout_unit.ele" the element was read from
};

struct RU_DEFINITION {
  plat::Chr<16> name;
  int elem_tot = 0;         // elements after range expansion
  plat::Array1<int> elem;   // element numbers in file order
};

// Unit table 0..n (entry 0 keeps the defaults), elements 1..m, definitions 1..n.
inline plat::Array1<ROUTING_UNIT, 0> ru = plat::Array1<ROUTING_UNIT, 0>(0, 0);
inline plat::Array1<RU_ELEMENT> ru_elem;
inline plat::Array1<RU_DEFINITION> ru_def;
// Membership count of each element number.
inline plat::Array1<int> ru_elem_members;

// Daily, monthly, yearly and average-annual output hydrographs, 1..n.
inline plat::Array1<HYDROGRAPH> ru_d;
inline plat::Array1<HYDROGRAPH> ru_m;
inline plat::Array1<HYDROGRAPH> ru_y;
inline plat::Array1<HYDROGRAPH> ru_a;
// Time of concentration (hours) and area-weighted unit value, 0..n.
inline plat::Array1<float, 0> ru_tc;
inline plat::Array1<float, 0> ru_n;

// Salt-ion and other-constituent output records (5 outflow records each) and balances
// (position 1..20 for salt ions, 1..21 for other constituents, by constituent), 1..n.
inline plat::Array1<objects_module::OBJECT_CONSTITUENTS> ru_hru_salt_d, ru_hru_salt_m, ru_hru_salt_y, ru_hru_salt_a;
inline plat::Array1<plat::Array2<float>> ru_salt_bal_d, ru_salt_bal_m, ru_salt_bal_y, ru_salt_bal_a;
inline plat::Array1<objects_module::OBJECT_CONSTITUENTS> ru_hru_cs_d, ru_hru_cs_m, ru_hru_cs_y, ru_hru_cs_a;
inline plat::Array1<plat::Array2<float>> ru_cs_bal_d, ru_cs_bal_m, ru_cs_bal_y, ru_cs_bal_a;

inline void reset_ru_module() {
  ru = plat::Array1<ROUTING_UNIT, 0>(0, 0);
  ru_elem = {};
  ru_def = {};
  ru_elem_members = {};
  ru_d = {};
  ru_m = {};
  ru_y = {};
  ru_a = {};
  ru_tc = {};
  ru_n = {};
  ru_hru_salt_d = {};
  ru_hru_salt_m = {};
  ru_hru_salt_y = {};
  ru_hru_salt_a = {};
  ru_salt_bal_d = {};
  ru_salt_bal_m = {};
  ru_salt_bal_y = {};
  ru_salt_bal_a = {};
  ru_hru_cs_d = {};
  ru_hru_cs_m = {};
  ru_hru_cs_y = {};
  ru_hru_cs_a = {};
  ru_cs_bal_d = {};
  ru_cs_bal_m = {};
  ru_cs_bal_y = {};
  ru_cs_bal_a = {};
}

}  // namespace ru_module
