// The spatial objects of the watershed: one record per object, indexed by object number
// (1..objs of "object.cnt"), with the parallel constituent records.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace objects_module {

struct SPATIAL_OBJECT {
  plat::Chr<16> name = "default";  // object name
  float lat = 0.0f;                // latitude, degrees
};

// Constituent masses carried by an object's inflows and outflows.
struct OBJECT_CONSTITUENTS {};

inline plat::Array1<SPATIAL_OBJECT> spatial_object;
inline plat::Array1<OBJECT_CONSTITUENTS> object_constituents;
// 1 for objects that carry constituent masses.
inline plat::Array1<int> object_cs_flag;

}  // namespace objects_module
