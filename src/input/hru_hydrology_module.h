// Tables of "topography.hyd" and "field.fld": entry 0 holds the defaults, entries 1..n the
// file's records in file order.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace hru_hydrology_module {

struct TOPOGRAPHY_DB {
  plat::Chr<16> name = "default";
  float slope = 0.02f;       // average slope, m/m
  float slope_len = 50.0f;   // slope length, m
  float lat_len = 50.0f;     // slope length of lateral flow, m
  float dis_stream = 100.0f;  // distance to the stream, m
  float runon_co = 1.0f;     // sediment transport capacity coefficient of run-on water
};

struct FIELD_DB {
  plat::Chr<16> name = "default";
  float field_len = 500.0f;  // field length, m
  float field_wid = 100.0f;  // field width, m
  float field_ang = 30.0f;   // field orientation angle
};

inline plat::Array1<TOPOGRAPHY_DB> topo_db = plat::Array1<TOPOGRAPHY_DB>(0, 0);
inline plat::Array1<FIELD_DB> field_db = plat::Array1<FIELD_DB>(0, 0);

inline void reset_hru_hydrology_module() {
  topo_db = plat::Array1<TOPOGRAPHY_DB>(0, 0);
  field_db = plat::Array1<FIELD_DB>(0, 0);
}

}  // namespace hru_hydrology_module
