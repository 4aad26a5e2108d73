// The constituent lists of "constituents.cs": pesticides, pathogens, heavy metals, salt ions
// and other constituents. A constituent's position in its list is its index everywhere.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace constituent_mass_module {

struct CONSTITUENT_LIST {
  int num = 0;                          // constituents in the group; 0 when absent
  plat::Array1<plat::Chr<16>> names;    // 1..num
  plat::Array1<int> db_index;           // 1..num: database record of each name, 0 = none
};

struct CONSTITUENT_CATALOG {
  int total = 0;  // sum of the five counts; above 0 when constituents are carried
  CONSTITUENT_LIST pest_list;
  CONSTITUENT_LIST path_list;
  CONSTITUENT_LIST hmet_list;
  CONSTITUENT_LIST salt_list;
  CONSTITUENT_LIST cs_list;
};

inline CONSTITUENT_CATALOG constituent_catalog;

}  // namespace constituent_mass_module
