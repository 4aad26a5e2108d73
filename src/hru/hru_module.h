// The HRU records and the per-HRU values that other subsystems address.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace hru_module {

// Database numbers of an HRU's records.
struct HRU_DATA_INDEX {
  plat::Chr<40> name;
  int topo = 1;
  int hyd = 1;
  int soil = 1;
  int land_use_mgt = 1;
  int soil_plant_init = 1;
  int surf_stor = 0;  // wetland record; above 0 marks an HRU wetland
  int snow = 1;
  int field = 0;
};

// Names of an HRU's records as "hru-data.hru" gives them.
struct HRU_DATA_NAMES {
  plat::Chr<40> name;
  plat::Chr<40> topo;
  plat::Chr<40> hyd;
  plat::Chr<40> soil;
  plat::Chr<40> land_use_mgt;
  plat::Chr<40> soil_plant_init;
  plat::Chr<40> surf_stor;  // "wetland.wet" record; "null" none
  plat::Chr<40> snow;
  plat::Chr<40> field;
};

struct HRU_RECORD {
  plat::Chr<40> name;
  int obj_no = 0;        // spatial-object number of the HRU
  float area_ha = 0.0f;  // HRU area, ha
  float km = 0.0f;       // area, km^2
  int plant_gro_region = 0;  // plant-growth soft-data region of "plant_gro.sft", 0 none
  int plant_parm_region = 0;  // plant-parameter region of "plant_parms.sft", 0 none
  HRU_DATA_INDEX db;
  HRU_DATA_NAMES db_names;
  int manure_dtbl = 0;  // "lum.dtl" table of the HRU's manure demand, 0 none
  // Values the daily runoff, soil-water, lag and practice steps read.
  float slope = 0.0f;            // m/m
  float lat_len = 0.0f;          // slope length of lateral flow, m
  float latq_co = 0.3f;          // lateral-flow coefficient
  float perco_lim = 0.0f;        // share of the bottom layer's percolation leaving the profile
  float lat_ttime = 0.0f;        // lateral travel time, days; after start-up the daily release share
  float tile_lag_factor = 0.0f;  // share of the tile storage released per day
  int urban_type = 0;            // "urban.urb" record, 0 not urban
  int wet_no = 0;                // HRU wetland record, 0 none
  int tile_layer = 0;            // soil layer of the tile drain, 0 none
  float tile_dtime = 0.0f;       // time to drain the tile, h
  float tile_drain = 0.0f;       // drainage capacity, mm/day
  int fs_on = 0;                 // filter strip installed when above 0
  float fs_area_ratio = 0.0f;    // field area per strip area
  float fs_conc_frac = 0.0f;     // share of the field draining to the concentrated part
  float fs_chan_frac = 0.0f;     // share of that flow crossing channelised
  int bmp_on = 0;                // user-defined practice installed when 1
  float lat_sed = 0.0f;          // sediment concentration of lateral and tile flow, mg/l
  float lat_orgn = 0.0f;         // organic N concentration of lateral flow, mg/l
  float lat_orgp = 0.0f;         // organic P concentration of lateral flow, mg/l
  float usle_p = 0.0f;           // support-practice factor P
  float usle_ls = 0.0f;          // slope length and steepness factor LS
  float musle_factor = 0.0f;     // combined erosion factor of the soil-loss step
  int tiledrain = 0;             // "tiledrain.str" record, 0 none
  float bmp_sed_red = 0.0f, bmp_pp_red = 0.0f, bmp_solp_red = 0.0f, bmp_orgn_red = 0.0f,
        bmp_no3_red = 0.0f;      // removal fractions of the user-defined practice
};

inline plat::Array1<HRU_RECORD> hru;   // 1..number of HRUs
inline plat::Array1<float> tconc;      // time of concentration of each HRU, h

// The HRU whose day is being computed (its number within the HRU type).
inline int ihru = 0;

inline void reset_hru_module() {
  hru = {};
  tconc = {};
  ihru = 0;
}

}  // namespace hru_module
