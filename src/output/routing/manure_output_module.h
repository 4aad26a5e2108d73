// Manure-allocation source records of the outputs: a source's stock and the day's movements in
// and out of it, and their month, year and whole-run sums per object and source.
#pragma once

#include "platform/farray.h"

namespace manure_output_module {

struct MANURE_SOURCE_RECORD {
  float stock = 0.0f;    // manure held by the source (a state, carried, never summed)
  float added = 0.0f;    // added to the stock on the first day of a month
  float applied = 0.0f;  // taken from the stock and applied
};

// sum = plov_rec3_add_tail(sum, day): the amounts added up, the stock of the later record, so a
// period record shows the stock at its end.
inline MANURE_SOURCE_RECORD plov_rec3_add_tail(const MANURE_SOURCE_RECORD& a, const MANURE_SOURCE_RECORD& b) {
  return {b.stock, a.added + b.added, a.applied + b.applied};
}
// The amounts divided by x, the stock kept.
inline MANURE_SOURCE_RECORD plov_rec3_div_tail(const MANURE_SOURCE_RECORD& a, float x) {
  return {a.stock, a.added / x, a.applied / x};
}

// Month, year and whole-run sums by manure-allocation object and source.
inline plat::Array1<plat::Array1<MANURE_SOURCE_RECORD>> manure_src_mon;
inline plat::Array1<plat::Array1<MANURE_SOURCE_RECORD>> manure_src_yr;
inline plat::Array1<plat::Array1<MANURE_SOURCE_RECORD>> manure_src_aa;

inline void reset_manure_output_module() {
  manure_src_mon = {};
  manure_src_yr = {};
  manure_src_aa = {};
}

}  // namespace manure_output_module
