// Catchment units and regions: named groups of objects of one kind ("*_catunit.def",
// "*_reg.def") made of the elements of an element file ("*_catunit.ele"), each element one
// object with its values. Here: the groups of the recall objects.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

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

inline plat::Array1<CATUNIT_DEF> rec_cat;             // 1..count of "rec_catunit.def"
inline plat::Array1<CATUNIT_DEF> rec_reg;             // 1..count of "rec_reg.def"
inline plat::Array1<CATUNIT_ELEMENT> rec_elem;        // 1..largest element number
inline plat::Array1<REGION_MEMBERS> rec_reg_members;  // 1..count of "rec_reg.def"

inline void reset_catunit_db() {
  rec_cat = {};
  rec_reg = {};
  rec_elem = {};
  rec_reg_members = {};
}

}  // namespace db_module
