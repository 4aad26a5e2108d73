// Manure-allocation objects of "manure_allo.mnu": manure sources with their monthly production
// and stock, and the HRU demands that ask for manure through a land-use decision table.
// Element 0 of the object table is an empty object.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace manure_allocation_module {

struct MANURE_SOURCE {
  int num = 0;
  plat::Chr<3> src_code;
  plat::Chr<25> manure_name;  // manure of the fertilizer database
  float spare[4] = {0.f, 0.f, 0.f, 0.f};
  float prod_mon[12] = {};    // manure production by month
  int manure_pos = 0;         // fertilizer record of manure_name, 0 none
  float stock = 0.f;          // manure in stock
  float prod = 0.f;           // production of the month
  float withdr = 0.f;         // amount applied last
};

struct MANURE_DEMAND {
  int num = 0;
  plat::Chr<10> ob_typ;      // "hru" demands get a decision table
  int ob_num = 0;            // HRU number
  plat::Chr<25> dtbl_name;   // land-use decision table; "null" none
  plat::Chr<2> dmd_text;
  int dtbl_pos = 0;          // position of the table in "lum.dtl", 0 none
  int op_pos = 0;            // chemical-application operation of the table's first action, 0 none
  // The day's request, set by the "manure_demand" action.
  int rq_flag = 0;
  int rq_src = 0;
  float rq_amt = 0.f;
  int rq_op = 0;
  // Per source of the object: amount drawn from it for the day, month, year and whole run.
  plat::Array1<float> withdr_d, withdr_m, withdr_y, withdr_a;
};

struct MANURE_ALLOCATION {
  plat::Chr<25> name;
  plat::Chr<25> mallo_text;
  int src_count = 0;
  int dmd_count = 0;
  float day_totals[3] = {0.f, 0.f, 0.f};  // set each day by the allocation
  plat::Array1<MANURE_SOURCE> src;  // 1..src_count
  plat::Array1<MANURE_DEMAND> dmd;  // 1..dmd_count
};

inline int manure_allo_count = 0;
inline plat::Array1<MANURE_ALLOCATION, 0> manure_allocation;  // 0..manure_allo_count

// The object and demand whose decision table runs, for the "manure_demand" action.
inline int imallo_cur = 0;
inline int idmd_cur = 0;

inline void reset_manure_allocation_module() {
  manure_allo_count = 0;
  manure_allocation = {};
  imallo_cur = 0;
  idmd_cur = 0;
}

}  // namespace manure_allocation_module
