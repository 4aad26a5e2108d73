// The "hru_lte" elements: one per "hru_lte" object.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace hru_lte_module {

struct HRU_LTE_ELEMENT {
  plat::Chr<16> name;
  int props = 0;     // record number in "hru-lte.hru"
  int obj_no = 0;    // object number
  float tc = 0.0f;   // time of concentration, s
};

inline plat::Array1<HRU_LTE_ELEMENT> hlt;  // 1..number of "hru_lte" objects

inline void reset_hru_lte_module() {
  hlt = {};
}

}  // namespace hru_lte_module
