// Tables of "hydrology.hyd", "topography.hyd" and "field.fld": entry 0 holds the defaults,
// entries 1..n the file's records in file order. HRUs find their records by name and keep
// copies of them.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace hru_hydrology_module {

struct HYDROLOGY_DB {
  plat::Chr<16> name;
  float lat_ttime = 0.f;  // lateral-flow travel time, days
  float lat_sed = 0.f;    // sediment in lateral flow
  float canmx = 0.f;      // maximum canopy storage, mm
  float esco = 0.f;       // soil evaporation compensation coefficient
  float epco = 0.f;       // plant uptake compensation coefficient
  float erorgn = 0.f;     // organic N enrichment ratio (above 0.001 replaces the computed ratio)
  float erorgp = 0.f;     // organic P enrichment ratio (likewise)
  float cn3_swf = 0.f;    // soil-water factor of the wet-condition curve number
  float biomix = 0.f;     // biological mixing efficiency
  float perco = 0.f;      // percolation coefficient
  float lat_orgn = 0.f;   // organic N in lateral flow
  float lat_orgp = 0.f;   // organic P in lateral flow
  float petco = 1.0f;     // potential-evapotranspiration adjustment coefficient
  float latq_co = 0.3f;   // lateral-flow coefficient
};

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

inline plat::Array1<HYDROLOGY_DB, 0> hyd_db = plat::Array1<HYDROLOGY_DB, 0>(0, 0);
inline plat::Array1<TOPOGRAPHY_DB, 0> topo_db = plat::Array1<TOPOGRAPHY_DB, 0>(0, 0);
inline plat::Array1<FIELD_DB, 0> field_db = plat::Array1<FIELD_DB, 0>(0, 0);

inline void reset_hru_hydrology_module() {
  hyd_db = plat::Array1<HYDROLOGY_DB, 0>(0, 0);
  topo_db = plat::Array1<TOPOGRAPHY_DB, 0>(0, 0);
  field_db = plat::Array1<FIELD_DB, 0>(0, 0);
}

}  // namespace hru_hydrology_module
