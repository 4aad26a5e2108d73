// Catchment units and regions: named groups of objects of one kind ("*_catunit.def",
// "*_reg.def") made of the elements of an element file ("*_catunit.ele"), each element one
// object with its values. Here: the groups of the recall objects, of the aquifers and of the
// reservoirs.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"
#include "water_bodies/aquifer_module.h"

namespace db_module {

struct CATUNIT_DEF {
  plat::Chr<16> name;
  float area = 0.f;         // as read
  int elem_tot = 0;         // elements after expansion
  plat::Array1<int> elem;   // element numbers, 1..elem_tot
};

struct CATUNIT_ELEMENT {
  plat::Chr<16> name;
  plat::Chr<3> obtyp;  // object type
  int obtyp_no = 0;    // number of the object within its type
  float val1 = 0.f;
  float frac = 0.f;    // the element's fraction
  float val3 = 0.f;
};

// The objects of a region and their fractions, one entry per listed element.
struct REGION_MEMBERS {
  plat::Array1<int> obj;
  plat::Array1<float> frac;
};

// A region of aquifers or reservoirs and the object numbers of its elements.
struct REGION_LINK {
  plat::Chr<16> name = "basin";
  float area = 0.f;
  plat::Array1<int> obj;  // 1..elements of the region
};

inline plat::Array1<CATUNIT_DEF> rec_cat;             // 1..count of "rec_catunit.def"
inline plat::Array1<CATUNIT_DEF> rec_reg;             // 1..count of "rec_reg.def"
inline plat::Array1<CATUNIT_ELEMENT> rec_elem;        // 1..largest element number
inline plat::Array1<REGION_MEMBERS> rec_reg_members;  // 1..count of "rec_reg.def"

// Aquifer and reservoir units and regions are indexed from 0, element 0 the default "basin".
inline plat::Array1<CATUNIT_DEF, 0> aqu_cat;         // 0..count of "aqu_catunit.def"
inline plat::Array1<CATUNIT_DEF, 0> aqu_reg;         // 0..count of "aqu_reg.def"
inline plat::Array1<CATUNIT_ELEMENT> aqu_elem;    // 1..largest element number
inline plat::Array1<REGION_LINK, 0> aqu_reg_link;    // 0..count of "aqu_reg.def"
// Aquifer balances per catchment unit for the day, month, year and whole run.
inline plat::Array1<aquifer_module::AQUIFER_BALANCE, 0> aqu_cat_bal_d, aqu_cat_bal_m, aqu_cat_bal_y, aqu_cat_bal_a;
inline plat::Array1<CATUNIT_DEF, 0> res_cat;         // 0..count of "res_catunit.def"
inline plat::Array1<CATUNIT_DEF, 0> res_reg;         // 0..count of "res_reg.def"
inline plat::Array1<CATUNIT_ELEMENT> res_elem;    // 1..largest element number
inline plat::Array1<REGION_LINK, 0> res_reg_link;    // 0..count of "res_reg.def"

inline void reset_catunit_db() {
  rec_cat = {};
  rec_reg = {};
  rec_elem = {};
  rec_reg_members = {};
  aqu_cat = {};
  aqu_reg = {};
  aqu_elem = {};
  aqu_reg_link = {};
  aqu_cat_bal_d = {};
  aqu_cat_bal_m = {};
  aqu_cat_bal_y = {};
  aqu_cat_bal_a = {};
  res_cat = {};
  res_reg = {};
  res_elem = {};
  res_reg_link = {};
}

}  // namespace db_module
