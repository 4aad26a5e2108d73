// The constituent lists of "constituents.cs": pesticides, pathogens, heavy metals, salt ions
// and other constituents. A constituent's position in its list is its index everywhere.
// CONSTITUENT_MASS is the record in which constituent amounts ride beside every hydrograph.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace constituent_mass_module {

struct CONSTITUENT_LIST {
  int num = 0;                          // constituents in the group; 0 when absent
  plat::Array1<plat::Chr<16>> names;    // 1..num
  plat::Array1<int> db_index;           // 1..num: database record of each name, 0 = none
  long line = 0;                        // line of "constituents.cs" that ends the group's names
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

// Amounts of every constituent group; each list is absent (never allocated) or allocated to
// exactly its group's count. Masses that ride with hydrographs use pest, path, hmet, salt and
// cs, in kg (pathogens in their input unit); those five lists come first in the record, together
// in its first 80 bytes.
struct CONSTITUENT_MASS {
  plat::Array1<float> pest;          // pesticide masses
  plat::Array1<float> path;          // pathogen amounts
  plat::Array1<float> hmet;          // heavy-metal masses
  plat::Array1<float> salt;          // salt-ion masses
  plat::Array1<float> cs;            // other constituents, dissolved mass
  plat::Array1<float> salt_min;      // the five salt minerals
  plat::Array1<float> salt_conc;     // salt-ion concentrations, mg/L
  plat::Array1<float> cs_conc;       // other constituents, dissolved concentration, mg/L
  plat::Array1<float> cs_sorb;       // other constituents, sorbed mass
  plat::Array1<float> cs_sorb_conc;  // other constituents, sorbed concentration, mg/kg
};

// Zero masses, allocated to the counts during the connection set-up; copied to clear.
inline CONSTITUENT_MASS cs_zero;
// Scratch records of the daily routines.
inline CONSTITUENT_MASS cs_work1;
inline CONSTITUENT_MASS cs_work2;
inline CONSTITUENT_MASS cs_work3;

inline void reset_constituent_mass_module() {
  constituent_catalog = {};
  cs_zero = {};
  cs_work1 = {};
  cs_work2 = {};
  cs_work3 = {};
}

// A record whose five hydrograph lists (pest, path, hmet, salt, cs) are allocated to the
// current counts and hold zeros; the other five lists stay unallocated.
CONSTITUENT_MASS cs_mass_zero_record();
// (Re)allocates the five hydrograph lists of cs_zero and the three work records.
void cs_work_records_allocate();

// a + b element by element, in a new record with the five hydrograph lists at the counts.
CONSTITUENT_MASS cs_mass_add(const CONSTITUENT_MASS& a, const CONSTITUENT_MASS& b);
// c x a element by element, in a new record with the five hydrograph lists at the counts.
CONSTITUENT_MASS cs_mass_mul(float c, const CONSTITUENT_MASS& a);

// In-place forms used by the daily routines, with no allocation once the lists exist:
// receiver = receiver + f x source over the five hydrograph lists (the receiver's lists are
// created at the counts when absent).
void cs_mass_add_scaled(CONSTITUENT_MASS& receiver, float f, const CONSTITUENT_MASS& source);
// receiver = f x source over the five hydrograph lists.
void cs_mass_set_scaled(CONSTITUENT_MASS& receiver, float f, const CONSTITUENT_MASS& source);
// Zeroes the five hydrograph lists (created at the counts when absent).
void cs_mass_clear(CONSTITUENT_MASS& m);

}  // namespace constituent_mass_module
