// Sediment records of the "cha" channels ("sediment.cha"), indexed 0..count.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace cha_sed_module {

struct CHA_SED_RECORD {
  plat::Chr<16> name;
};

inline plat::Array1<CHA_SED_RECORD> cha_sed;

inline void reset_cha_sed_module() {
  cha_sed = {};
}

}  // namespace cha_sed_module
