// The HRU records and the per-HRU values that other subsystems address, and the day values of
// the HRU being computed, which the daily steps pass to each other in the driver's order.
#pragma once

#include "objects/hydrograph.h"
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

// One record of "hru-data.hru", stored at its own record number.
struct HRU_DATA_RECORD {
  plat::Chr<40> name = "default";
  HRU_DATA_INDEX db;
  HRU_DATA_NAMES db_names;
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
  int land_use_mgt = 0;          // current "landuse.lum" record
  plat::Chr<40> land_use_mgt_c;  // its name

  // Topography, m and m/m.
  plat::Chr<40> topo_name;
  float elev = 0.0f;
  float slope = 0.0f;
  float slope_len = 0.0f;
  float lat_len = 0.0f;
  float dis_stream = 0.0f;
  float dep_co = 1.0f;  // run-on infiltration coefficient

  // Field.
  plat::Chr<40> field_name = "default";
  float field_len = 500.0f;  // m
  float field_wid = 100.0f;  // m
  float field_ang = 30.0f;   // degrees

  // Hydrology.
  plat::Chr<40> hyd_name;
  float lat_ttime = 0.0f;  // lateral-flow travel time, days
  float lat_sed = 0.0f;
  float canmx = 0.0f;      // maximum canopy storage, mm
  float esco = 0.0f;
  float epco = 0.0f;
  float erorgn = 0.0f;
  float erorgp = 0.0f;
  float cn3_swf = 0.0f;    // soil-water factor of the wet-condition curve number
  float biomix = 0.0f;
  float perco = 0.0f;      // percolation coefficient, 0..1
  float lat_orgn = 0.0f;
  float lat_orgp = 0.0f;
  float petco = 1.0f;      // multiplier on potential evapotranspiration
  float latq_co = 0.3f;    // lateral-flow coefficient
  float perco_lim = 1.0f;  // fraction of the bottom layer's percolation that leaves the profile

  // Land use and its practices.
  plat::Chr<40> lum_group_c;  // calibration-group name of the land use
  int lum_group = 0;
  int plant_cov = 0;  // plant community, 0 none
  int mgt_ops = 0;    // management schedule, 0 the empty schedule
  int tiledrain = 0;  // tile-drain record, 0 none
  int septic = 0;
  int fstrip = 0;
  int grassww = 0;
  int bmpuser = 0;
  int cn_lu = 0;      // curve-number row
  int cons_prac = 0;  // conservation practice
  float usle_p = 0.0f;
  float usle_ls = 0.0f;

  // Tile drain.
  float tile_dep = 0.0f;       // depth of the drain, mm
  int drain_layer = 0;         // soil layer holding the drain, 0 none
  float tile_lag_coef = 0.0f;  // share of the tile storage released per day
  plat::Chr<40> tile_name = "null";
  float tile_dtime = 0.0f;     // time to drain the water above field capacity, h
  float tile_lag = 0.0f;       // h
  float tile_rad = 0.0f;       // drain radius, mm
  float tile_dist = 0.0f;      // drain spacing, mm
  float tile_drain = 0.0f;     // drainage coefficient, mm/day
  float tile_pump = 0.0f;      // pump capacity, mm/day
  float tile_latk = 0.0f;      // multiplier on the layer conductivity

  // Snow.
  plat::Chr<40> snow_name;
  float snofall_tmp = 0.0f;  // deg C at or below which precipitation is snow
  float snomelt_tmp = 0.5f;  // deg C above which the pack melts
  float snomelt_max = 4.5f;  // melt factor of the summer solstice, mm/deg C/day
  float snomelt_min = 0.5f;  // melt factor of the winter solstice, mm/deg C/day
  float snomelt_lag = 0.8f;  // weight of today's air temperature in the pack temperature
  float snocov_max = 25.0f;  // snow water at full cover, mm
  float snocov_50 = 0.5f;    // fraction of snocov_max at half cover
  float snow_init = 0.0f;    // mm
  float snocov_coef1 = 0.0f;
  float snocov_coef2 = 0.0f;

  float sno_mm = 0.0f;     // snow water of the HRU, mm
  float sno_tmp = 0.0f;    // temperature of the HRU's snow pack, deg C
};

inline plat::Array1<HRU_RECORD> hru;   // 1..number of HRUs
inline plat::Array1<HRU_DATA_RECORD> hru_data;  // 0..largest record number of "hru-data.hru"
inline plat::Array1<float> tconc;      // time of concentration of each HRU, h

// The HRU whose day is being computed (its number within the HRU type).
inline int ihru = 0;

// Day values of the current HRU.
inline int cur_plant = 0;
inline float precip_net = 0.0f;  // water reaching the ground, mm
inline float snofall = 0.0f;     // mm
inline float snomlt = 0.0f;      // mm
inline float hru_pet = 0.0f;     // potential evapotranspiration after petco, mm
inline float eplant_max = 0.0f;  // maximum plant transpiration, mm
inline float vap_deficit = 0.0f;  // kPa
inline float albedo_day = 0.0f;
inline float peak_r = 0.0f;      // m3/s
inline float qtile_day = 0.0f;   // mm

// Irrigation of an HRU: the day's demand (m3), the water applied and its runoff (mm), and the
// applied water with what it carries.
struct HRU_IRRIGATION {
  float demand = 0.0f;
  float applied = 0.0f;
  float runoff = 0.0f;
  hydrograph_module::HYDROGRAPH water;
};

inline float infiltration = 0.0f;  // water entering the soil surface today, mm
inline hydrograph_module::HYDROGRAPH hyd_work1;  // extra water for the soil: wetland seepage m3, else mm
inline float crack_volume = 0.0f;  // crack volume of the profile, mm
inline float crack_flow = 0.0f;    // water sent down the cracks today, mm
inline float crack_flow_left = 0.0f;  // what of it was left after filling the layers, mm
inline float perc_layer = 0.0f;    // percolation out of the layer being routed, mm
inline float latq_layer = 0.0f;    // lateral flow out of it, mm
inline float qtile_layer = 0.0f;   // tile flow out of it, mm
inline float sw_excess = 0.0f;     // its water above field capacity, mm
inline float wt_height = 0.0f;     // water table above the profile bottom, mm
inline float ei_day = 0.0f;        // rainfall erosion index of the day
inline float ecanopy = 0.0f;       // evaporation from the canopy, mm
inline float esnow = 0.0f;         // sublimation from the snow pack, mm
inline float esoil = 0.0f;         // soil evaporation, mm

// Per-HRU values, 1..number of HRUs.
inline plat::Array1<float> cn2;           // curve number of average moisture
inline plat::Array1<float> cn_day;        // curve number of the day
inline plat::Array1<float> cn_retention;  // retention of the driest soil, mm
inline plat::Array2<float> cn_shape;      // (1..2, HRU) retention-curve coefficients
inline plat::Array1<float> surq_gen;      // runoff generated today, mm
inline plat::Array1<float> latq;          // lateral flow of the day, mm
inline plat::Array1<float> perc;          // percolation out of the profile bottom, mm
inline plat::Array1<float> canopy_store;  // mm
inline plat::Array1<float> wfsh;          // wetting-front suction head, mm
inline plat::Array1<int> sep_type;        // septic record of the HRU, 0 none
inline plat::Array1<int> sep_layer;       // soil layer receiving septic effluent
inline plat::Array1<float> sep_flow;      // septic effluent, mm/day
inline plat::Array1<float> sat_excess;    // saturation excess of the profile today, mm
inline plat::Array1<HRU_IRRIGATION> irrig;
inline plat::Array1<float> sstmax;          // maximum depressional storage, mm
inline plat::Array1<int> tillage_switch;    // 1 after a tillage that resets the roughness
inline plat::Array1<float> rand_rough;      // random roughness after the last tillage, mm
inline plat::Array1<float> till_cum_ei;     // rainfall energy since that tillage
inline plat::Array1<float> till_cum_rain;   // rain since that tillage, mm
inline plat::Array1<float> till_ei_used;    // the sums the roughness decay uses
inline plat::Array1<float> till_rain_used;

inline void reset_hru_module() {
  hru = {};
  hru_data = {};
  tconc = {};
  ihru = 0;
  cur_plant = 0;
  precip_net = 0.0f;
  snofall = 0.0f;
  snomlt = 0.0f;
  hru_pet = 0.0f;
  eplant_max = 0.0f;
  vap_deficit = 0.0f;
  albedo_day = 0.0f;
  peak_r = 0.0f;
  qtile_day = 0.0f;
  cn2 = {};
  cn_day = {};
  cn_retention = {};
  cn_shape = {};
  surq_gen = {};
  latq = {};
  perc = {};
  canopy_store = {};
  wfsh = {};
  sep_type = {};
  sep_layer = {};
  sep_flow = {};
  sat_excess = {};
  irrig = {};
  sstmax = {};
  tillage_switch = {};
  rand_rough = {};
  till_cum_ei = {};
  till_cum_rain = {};
  till_ei_used = {};
  till_rain_used = {};
  ei_day = 0.0f;
  ecanopy = 0.0f;
  esnow = 0.0f;
  esoil = 0.0f;
  infiltration = 0.0f;
  hyd_work1 = {};
  crack_volume = 0.0f;
  crack_flow = 0.0f;
  crack_flow_left = 0.0f;
  perc_layer = 0.0f;
  latq_layer = 0.0f;
  qtile_layer = 0.0f;
  sw_excess = 0.0f;
  wt_height = 0.0f;
}

}  // namespace hru_module
