// Structural practices that a land use puts on an HRU: tile drains ("tiledrain.str"), grassed
// waterways ("grassedww.str"), filter strips ("filterstrip.str") and user-defined practices
// ("bmpuser.str"). Each table is indexed 0..count with the default record in element 0. Values
// are kept as read; the practice step substitutes defaults and limits when it applies a record.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

struct TILEDRAIN_DB {
  plat::Chr<40> name = "null";
  float tile_dep = 0.f;    // drain depth, mm (0: no drain)
  float tile_dtime = 0.f;  // time to drain, h
  float tile_lag = 0.f;    // drain lag, h
  float tile_rad = 0.f;    // drain radius, mm
  float tile_dist = 0.f;   // distance between drains, mm
  float tile_drain = 0.f;  // drainage coefficient, mm/day
  float tile_pump = 0.f;   // pump capacity, mm/day
  float tile_latk = 0.f;   // lateral conductivity factor
};

struct GRASSWW_DB {
  plat::Chr<40> name;
  int grww_on = 0;           // the waterway runs on days when this is 1
  float grww_n = 0.f;        // Manning's n of the waterway
  float grww_sed_co = 0.f;   // sediment transport coefficient
  float grww_depth = 0.f;    // channel depth, m
  float grww_width = 0.f;    // top width, m
  float grww_len = 0.f;      // length, km
  float grww_slope = 0.f;    // slope, m/m
};

struct FILTERSTRIP_DB {
  plat::Chr<40> name;
  int fs_on = 0;               // the strip runs when this is above 0
  float fs_area_ratio = 0.f;   // field area per strip area
  float fs_conc_frac = 0.f;    // fraction of the runoff reaching the strip's concentrated part
  float fs_chan_frac = 0.f;    // fraction of that flow crossing the strip channelised
};

// Removal fractions of the day's losses.
struct BMPUSER_DB {
  plat::Chr<40> name;
  int bmp_flag = 0;
  float bmp_sed_red = 0.f;   // sediment yield
  float bmp_pp_red = 0.f;    // sediment-bound organic and mineral P
  float bmp_solp_red = 0.f;  // soluble P in surface runoff
  float bmp_orgn_red = 0.f;  // sediment-bound organic N
  float bmp_no3_red = 0.f;   // nitrate in surface runoff and lateral flow
  float bmp_red6 = 0.f;
};

inline plat::Array1<TILEDRAIN_DB, 0> tile_db;
inline plat::Array1<GRASSWW_DB, 0> grwaterway_db;
inline plat::Array1<FILTERSTRIP_DB, 0> filtstrip_db;
inline plat::Array1<BMPUSER_DB, 0> bmpuser_db;

inline void reset_structural_db() {
  tile_db = {};
  grwaterway_db = {};
  filtstrip_db = {};
  bmpuser_db = {};
}

}  // namespace db_module
