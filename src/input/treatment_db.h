// Treatment records of "treatment.trt" that water-allocation demands of type "treat" name: the
// outflow fraction of the demand's water (flo) and the concentrations of the treated water in
// the fields of a hydrograph. Both tables run 0..count; element 0 is empty and zero.
#pragma once

#include "objects/hydrograph.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

inline plat::Array1<plat::Chr<16>, 0> trt_name;
inline plat::Array1<hydrograph_module::HYDROGRAPH, 0> trt;

inline void reset_treatment_db() {
  trt_name = {};
  trt = {};
}

}  // namespace db_module
