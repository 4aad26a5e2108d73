// The HRU records and the per-HRU values that other subsystems address, and the day values of
// the HRU being computed, which the daily steps pass to each other in the driver's order.
#pragma once

#include <type_traits>

#include "climate/climate_module.h"
#include "objects/hydrograph.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace hru_module {

// Database numbers of an HRU's records.
struct HRU_DATA_INDEX {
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

struct alignas(64) HRU_RECORD {
  // The values that the daily steps of an HRU read every day lie together at the start of the
  // record, those of the pesticide and outflow steps in its first 16 bytes; the set-up values
  // follow, and the one name the record holds comes last; the other names lie in records of
  // their own (hru_names, hru_db_names). The record starts on a cache line and fills 8 of them
  // (512 bytes), so that HRU j's record lies j x 512 bytes on.
  float area_ha = 0.0f;  // HRU area, ha
  float erorgp = 0.0f;   // organic P enrichment ratio of the eroded sediment (hydrology)
  int drain_layer = 0;   // soil layer holding the drain, 0 none (tile drain)
  int obj_no = 0;        // spatial-object number of the HRU

  // Switches of the day's steps: urban land, installed practices, tile drain, schedule, plants.
  int urban_db = 0;      // "urban.urb" record of the land use, 0 not urban
  int fs_on = 0;         // filter strip installed when above 0
  int bmp_on = 0;        // user-defined practice installed when 1
  int grww_on = 0;       // the grassed waterway runs when 1
  int tiledrain = 0;     // tile-drain record, 0 none
  int mgt_ops = 0;       // management schedule, 0 the empty schedule
  int plant_cov = 0;     // plant community, 0 none
  int land_use_mgt = 0;  // current "landuse.lum" record

  // Area, topography and hydrology that the day's water and erosion steps read (m, m/m, mm).
  float km = 0.0f;         // area, km^2
  float elev = 0.0f;
  float slope = 0.0f;
  float lat_len = 0.0f;
  float canmx = 0.0f;      // maximum canopy storage, mm
  float esco = 0.0f;
  float petco = 1.0f;      // multiplier on potential evapotranspiration
  float latq_co = 0.3f;    // lateral-flow coefficient
  float perco_lim = 1.0f;  // fraction of the bottom layer's percolation that leaves the profile
  float erorgn = 0.0f;
  float cn3_swf = 0.0f;    // soil-water factor of the wet-condition curve number
  float usle_mult = 0.0f;  // fixed erosion multiplier of the soil-loss step
  float lat_ttime = 0.0f;  // lateral-flow travel time, days
  float lat_sed = 0.0f;
  float lat_orgn = 0.0f;
  float lat_orgp = 0.0f;
  float tile_dep = 0.0f;       // depth of the drain, mm
  float tile_lag_coef = 0.0f;  // share of the tile storage released per day
  float tile_dtime = 0.0f;     // time to drain the water above field capacity, h
  float tile_drain = 0.0f;     // drainage coefficient, mm/day

  // Snow.
  float snofall_tmp = 0.0f;  // deg C at or below which precipitation is snow
  float snomelt_tmp = 0.5f;  // deg C above which the pack melts
  float snomelt_max = 4.5f;  // melt factor of the summer solstice, mm/deg C/day
  float snomelt_min = 0.5f;  // melt factor of the winter solstice, mm/deg C/day
  float snomelt_lag = 0.8f;  // weight of today's air temperature in the pack temperature
  float snocov_max = 25.0f;  // snow water at full cover, mm
  float snocov_coef1 = 0.0f;
  float snocov_coef2 = 0.0f;
  float sno_mm = 0.0f;     // snow water of the HRU, mm
  float sno_tmp = 0.0f;    // temperature of the HRU's snow pack, deg C

  // Wetland and channel water of the day, mm.
  float wet_seep = 0.0f;  // seepage from the HRU wetland into the soil
  float wet_evap = 0.0f;  // evaporation from the ponded water
  float overbank = 0.0f;  // channel overbank flow onto the HRU
  float pond_seep = 0.0f;  // conductivity of the wetland bottom, mm/h

  plat::Chr<16> urban_ro;  // urban-runoff method of the land use, which the urban day compares
  HRU_DATA_INDEX db;

  int plant_gro_region = 0;  // plant-growth soft-data region of "plant_gro.sft", 0 none
  int plant_parm_region = 0;  // plant-parameter region of "plant_parms.sft", 0 none
  int manure_dtbl = 0;  // "lum.dtl" table of the HRU's manure demand, 0 none
  int irr_dtbl = 0;     // "lum.dtl" table that raises the HRU's irrigation demand, 0 none

  // Topography and field, m and m/m.
  float slope_len = 0.0f;
  float dis_stream = 0.0f;
  float dep_co = 1.0f;  // run-on infiltration coefficient
  float field_len = 500.0f;  // m
  float field_wid = 100.0f;  // m
  float field_ang = 30.0f;   // degrees

  // Hydrology.
  float epco = 0.0f;
  float biomix = 0.0f;
  float perco = 0.0f;      // percolation coefficient, 0..1

  // Land use and its practices.
  int lum_group = 0;
  int septic = 0;
  int fstrip = 0;
  int grassww = 0;
  int bmpuser = 0;
  int cn_lu = 0;      // curve-number row
  int cons_prac = 0;  // conservation practice
  float usle_p = 0.0f;
  float usle_ls = 0.0f;

  // Tile drain.
  float tile_lag = 0.0f;       // h
  float tile_rad = 0.0f;       // drain radius, mm
  float tile_dist = 0.0f;      // drain spacing, mm
  float tile_pump = 0.0f;      // pump capacity, mm/day
  float tile_latk = 0.0f;      // multiplier on the layer conductivity

  // Snow set-up.
  float snocov_50 = 0.5f;    // fraction of snocov_max at half cover
  float snow_init = 0.0f;    // mm

  // Erosion.
  float ovn = 0.05f;       // overland Manning's n

  // Filter strip and user-defined practice as installed.
  float fs_area_ratio = 0.0f;  // field area per strip area
  float fs_conc_frac = 0.0f;   // share of the field draining to the concentrated part
  float fs_chan_frac = 0.0f;   // share of that flow crossing channelised
  float bmp_sed_red = 0.0f, bmp_pp_red = 0.0f, bmp_solp_red = 0.0f, bmp_orgn_red = 0.0f,
        bmp_no3_red = 0.0f;    // removal fractions of the user-defined practice
  float bmp_red6 = 0.0f;       // sixth value of the user-defined practice, kept with the others

  // Grassed waterway as installed.
  float grww_n = 0.0f;        // Manning's n
  float grww_sed_co = 0.0f;   // sediment transport coefficient
  float grww_depth = 0.0f;    // m
  float grww_width = 0.0f;    // top width, m
  float grww_len = 0.0f;      // km
  float grww_slope = 0.0f;    // m/m
  float grww_tc = 0.0f;       // time of concentration of the waterway, h

  plat::Chr<40> hyd_name;  // name of the HRU's hydrology record, which the calibration writes
};
static_assert(sizeof(HRU_RECORD) == 512, "the HRU record fills 8 cache lines");

// The names of an HRU that the run reads after its set-up besides its hydrology record's: the land
// use its "hru-data.hru" record names, the current land use and the land use's calibration group.
// The names of its other records are read only by the set-up (hru_db_names).
// The snow and tile records' names stay in their databases alone: no step reads them through the HRU.
struct HRU_NAMES {
  plat::Chr<40> land_use_mgt;    // land use of the HRU's "hru-data.hru" record
  plat::Chr<40> land_use_mgt_c;  // name of the current land use
  plat::Chr<40> lum_group_c;     // calibration-group name of the land use
};

// Ponded storage of an HRU wetland or paddy: areas (ha), volumes (m3), depths (m).
struct HRU_WETLAND_BODY {
  int weir = 0;            // "weir.res" record, 0 none
  float psa = 0.0f;        // surface area at the principal level
  float pvol = 0.0f;       // principal volume
  float esa = 0.0f;        // surface area at the emergency level
  float evol = 0.0f;       // emergency volume
  float depth = 0.0f;      // water depth
  float weir_hgt = 0.0f;   // weir crest height
  float weir_c = 0.0f;     // weir coefficient
};

// The day's balance of an HRU wetland, ha, m and m3; what leaves is negative.
struct WETLAND_DAY_BALANCE {
  float area = 0.0f, depth = 0.0f, vol_beg = 0.0f, vol_end = 0.0f, precip = 0.0f, irrig = 0.0f,
        inflow = 0.0f, gw_inflow = 0.0f, overbank = 0.0f, upflow = 0.0f, evap = 0.0f, outflow = 0.0f,
        seepage = 0.0f;
};


// Irrigation of an HRU: the day's demand (m3), the water applied and its runoff (mm), the
// application efficiency and runoff share of the last irrigation operation, and the applied
// water with what it carries.
struct HRU_IRRIGATION {
  float demand = 0.0f;
  float applied = 0.0f;
  float runoff = 0.0f;
  // Of the water a pond's supply takes: the share that reaches the field and the share of that
  // which runs off; the ponded-irrigation operation sets them.
  float eff = 1.0f;
  float frac_surq = 0.0f;
  hydrograph_module::HYDROGRAPH water;
};

// Geometry of an HRU's grassed waterway: full section and one tenth of its depth.
struct HRU_CHANNEL_GEOMETRY {
  float area_bf = 0.0f;    // m2
  float flo_bf = 0.0f;     // m3/s
  float wid_btm = 0.0f;    // m
  float dep_bf = 0.0f;     // m
  float vel_bf = 0.0f;     // m/s
  float cel_bf = 0.0f;     // m/s
  float ttime_bf = 0.0f;   // h
  float vel_low = 0.0f;    // m/s
  float cel_low = 0.0f;    // m/s
  float ttime_low = 0.0f;  // h
};

inline plat::Array1<HRU_RECORD, 0> hru;            // 0..number of HRUs, element 0 the default
inline plat::Array1<HRU_DATA_RECORD, 0> hru_data;  // 0..largest record number of "hru-data.hru"
// Line of "hru-data.hru" that gives each record of hru_data (0..largest); 0 for a record no line gives.
inline plat::Array1<long, 0> hru_data_line;
inline plat::Array1<HRU_NAMES, 0> hru_names;       // 0..number of HRUs, like hru
// The names of each HRU's records as its "hru-data.hru" record gives them (0..number of HRUs):
// the set-up's checks of the named databases and the wetlands read them, and the set-up frees
// them once the last check is done.
inline plat::Array1<HRU_DATA_NAMES, 0> hru_db_names;
inline plat::Array1<float> tconc;               // time of concentration of each HRU, h
inline plat::Array1<HRU_CHANNEL_GEOMETRY, 0> hru_chan_geom;  // 0..number of HRUs

// HRU wetlands (1..number of HRUs): the ponded water (flo in m3, masses in kg and t), the pond's
// geometry, its wetted area (ha), the day's balance and the masses the day's seepage carried into
// the soil. The starting ponded water has no copy of its own: the calibration re-runs save and
// restore hru_wet_stor itself.
inline plat::Array1<hydrograph_module::HYDROGRAPH> hru_wet_stor;
inline plat::Array1<HRU_WETLAND_BODY> hru_wet_body;
inline plat::Array1<float> hru_wet_area;
inline plat::Array1<WETLAND_DAY_BALANCE> hru_wet_bal;
inline plat::Array1<hydrograph_module::HYDROGRAPH> hru_wet_seep;
// What entered each HRU wetland from upstream today and what its release carried away.
inline plat::Array1<hydrograph_module::HYDROGRAPH> hru_wet_in_d;
inline plat::Array1<hydrograph_module::HYDROGRAPH> hru_wet_out_d;


// The day of one HRU: the HRU and the values its own steps pass to each other, in the driver's
// order. The driver begins one record for each HRU's day (hru_day_begin) and hands it by reference
// to the steps, which read it and write their rates into it. Water in mm over the HRU.
// The values, every one of them plain numbers, which the begin of a day clears in one assignment.
struct HRU_DAY_VALUES {
  int ihru;             // the HRU whose day this is (its number within the HRU type)
  float precip_net;     // water reaching the ground: rain after snowfall, plus melt and run-on
  float snofall;        // precipitation that fell as snow
  float snomlt;         // snowmelt
  float infiltration;   // water entering the soil surface today
  float albedo_day;     // surface albedo, fraction
  float vap_deficit;    // vapour-pressure deficit, kPa
  float pet;            // potential evapotranspiration after petco
  float eplant_max;     // maximum plant transpiration
  float eplant;         // plant transpiration: the water the plants took up
  float ecanopy;        // evaporation from the canopy
  float esnow;          // sublimation from the snow pack
  float esoil;          // soil evaporation
  float ei_day;         // rainfall erosion index of the day
  float erosion_mult;   // c_factor times the HRU's fixed erosion multiplier
  float usle;           // soil loss of the losses record, t/ha
  float sed_enrich;     // enrichment ratio of sediment-attached nutrients and pathogens
  float surq_out;       // surface runoff leaving the HRU: before the lag, then after it
  float peak_r;         // peak runoff rate, m3/s
  float crack_volume;   // crack volume of the profile
  float crack_flow;     // water sent down the cracks today
  float crack_flow_left;  // what of it was left after filling the layers
  float perc_layer;     // percolation out of the layer being routed
  float latq_layer;     // lateral flow out of it
  float qtile_layer;    // tile flow out of it
  float sw_excess;      // its water above field capacity
  float satex_out;      // saturation-excess water leaving after its lag
  float wt_height;      // water table above the profile bottom
  float surq_runon;     // surface run-on
  float latq_runon;     // lateral run-on
  float runon_day;      // water run on from other objects today
  float no3atmo;        // nitrate deposited from the atmosphere today, kg/ha
  float nh4atmo;        // ammonium deposited from the atmosphere today, kg/ha
  float latno3;         // nitrate in lateral flow, kg/ha, through its lag and practices
  float wet_eroded;     // sediment (t) the wetland's release eroded from a pond dry at dawn
  float sw_change;      // soil water at the end of the day less that at its start
  float qtile_day;      // tile flow: the drains' flow, then after its lag
  // What the run-on leaves on an HRU without a wetland: the sediment it deposits (sed, t) with
  // the organic N and sediment P on it (orgn, sedp) and what its water carries in solution (no3,
  // nh3, solp), kg/ha. Its other fields stay 0.
  hydrograph_module::HYDROGRAPH hyd_work1;
  // The run-on sediment that passes the HRU with its yield (sed, t) and the organic N and sediment
  // P on it (orgn, sedp, kg/ha). Its other fields stay 0.
  hydrograph_module::HYDROGRAPH hyd_work2;
};
static_assert(std::is_trivially_copyable_v<HRU_DAY_VALUES>, "the day's values are cleared as plain numbers");

struct HRU_DAY : HRU_DAY_VALUES {
  // The HRU's copy of its station's weather of the day, with the HRU's corrections: every daily
  // step of the HRU takes the day's weather from it. The driver copies it in before it begins the
  // day; its step lists keep their sizes from one HRU's day to the next.
  climate_module::WEATHER_DAILY w;
};

// Begins the day of HRU ihru with precip mm of precipitation (the station's, with the HRU's
// corrections) reaching the ground: the record's weather as it is, every other value of the day
// at zero. The begin gives the record its values; a record is read only after it is begun.
inline void hru_day_begin(HRU_DAY& day, int ihru, float precip) {
  static_cast<HRU_DAY_VALUES&>(day) = HRU_DAY_VALUES{};
  day.ihru = ihru;
  day.precip_net = precip;
}

// Per-HRU daily arrays (1..number of HRUs), cleared in full at the start of every day.
// Water in mm over the HRU, nutrients in kg/ha, sediment in t for the whole HRU.
inline plat::Array1<float> surq_cbod;
inline plat::Array1<float> surq_chla;
inline plat::Array1<float> cn_day;          // curve number of the day
inline plat::Array1<float> surq_dox;
inline plat::Array1<float> latno3;          // nitrate in lateral flow
inline plat::Array1<float> latq;            // lateral flow
inline plat::Array1<float> n_uptake_day;    // N taken up by the plants
inline plat::Array1<float> percn;           // nitrate leached below the profile
inline plat::Array1<float> p_uptake_day;    // P taken up by the plants
inline plat::Array1<float> wateryld;        // water yield
inline plat::Array1<float> sedminp_act;
inline plat::Array1<float> sedminp_sta;
inline plat::Array1<float> sedorgn;
inline plat::Array1<float> sedorgp;
inline plat::Array1<float> sedyld;          // sediment yield of the whole HRU, t
inline plat::Array1<float> sed_san;
inline plat::Array1<float> sed_sil;
inline plat::Array1<float> sed_cla;
inline plat::Array1<float> sed_sag;
inline plat::Array1<float> sed_lag;
inline plat::Array1<float> sed_grv;
inline plat::Array1<float> perc;            // percolation out of the profile bottom
inline plat::Array1<float> surq_gen;        // surface runoff generated today, before the lag
inline plat::Array1<float> surqno3;
inline plat::Array1<float> surqsolp;
inline plat::Array1<float> tileno3;         // nitrate in tile flow
inline plat::Array1<float> gwsoilq;         // groundwater moved into the soil
inline plat::Array1<float> gwsoiln;
inline plat::Array1<float> gwsoilp;
inline plat::Array1<float> sat_excess;      // saturation excess of the profile

// Per-HRU values kept from day to day (1..number of HRUs).
inline plat::Array1<float> soil_no3;        // profile mineral N, kg/ha, recomputed every morning
inline plat::Array1<float> soil_solp;       // profile labile P, kg/ha, recomputed every morning
inline plat::Array1<float> canopy_store;    // water held on the canopy
inline plat::Array1<float> c_factor;        // cover-management factor of the HRU's latest day
inline plat::Array1<float> cn2;             // curve number of average moisture
inline plat::Array1<float> cn_retention;    // retention of the driest soil
inline plat::Array2<float> cn_shape;        // (1..2, HRU) retention-curve coefficients
inline plat::Array1<float> surlag_coef;     // share of the surface and saturation-excess lag released per day
inline plat::Array2<float> lag_store;       // (1..56, HRU) lag storages of the surface runoff and what it carries
// (1..4, HRU) the lateral-flow lag's four storages, one slot each: lateral water, lateral
// nitrate, tile water, tile nitrate.
inline plat::Array2<float> lat_lag_store;
// (1..33, HRU) erosion statistics: the day's sediment, precipitation, runoff, peak rate, soil
// factors and cover terms in 1..16, as the "erosion.out" heading names them, their sums in 17..32.
inline plat::Array2<float> erosion_stat;
inline plat::Array2<float> satex_lag_store;  // (1..1, HRU) saturation-excess lag storage, one slot an HRU
inline plat::Array1<float> wfsh;            // wetting-front suction head
inline plat::Array1<int> ga_wet_start;      // 1: the next sub-daily day starts from ga_last_rate
inline plat::Array1<float> ga_last_rate;    // infiltration rate of the last step of the last sub-daily day, mm/h
inline plat::Array1<float> urban_abst;      // open initial abstraction of the impervious part
inline plat::Array1<float> phubase;         // fraction of the year's base-0 heat units
inline plat::Array1<int> sep_type;          // septic record of the HRU, 0 none
inline plat::Array1<int> sep_layer;         // soil layer receiving septic effluent
inline plat::Array1<float> sep_flow;        // septic effluent, mm/day
inline plat::Array1<HRU_IRRIGATION> irrig;
inline plat::Array1<float> urban_dry_days;  // street-dirt build-up time of an urban HRU, days
inline plat::Array1<int> sweep_day;         // day of year of the HRU's scheduled street sweeping, 0 none
inline plat::Array1<float> sweep_trigger;   // heat-unit fraction that starts sweeping on dry steps, 0 none
inline plat::Array1<float> sstmax;          // maximum depressional storage
inline plat::Array1<int> tillage_switch;    // 1 after a tillage that resets the roughness
inline plat::Array1<float> rand_rough;      // random roughness after the last tillage, mm
inline plat::Array1<float> till_cum_ei;     // rainfall energy since that tillage
inline plat::Array1<float> till_cum_rain;   // rain since that tillage
inline plat::Array1<float> till_ei_used;    // the sums the roughness decay uses
inline plat::Array1<float> till_rain_used;

// By time step.
inline plat::Array2<float> surq_gen_step;   // (HRU, step) runoff generated by step
inline plat::Array2<float> surq_step;       // (HRU, step) runoff by step: generated, then released after the lag
inline plat::Array2<float> sed_step;        // (HRU, step) sediment by step, t
inline plat::Array3<float> lag_store_step;  // (1..2, HRU, step) end-of-step lag storage of runoff and sediment
inline plat::Array1<float> surq_steps;      // (step) impervious runoff of the HRU being computed
inline plat::Array1<float> urb_sed_steps;   // (step) urban wash-off sediment of the HRU being computed, t

inline void reset_hru_module() {
  hru = {};
  hru_data = {};
  hru_data_line = {};
  hru_names = {};
  hru_db_names = {};
  tconc = {};
  hru_wet_stor = {};
  hru_wet_body = {};
  hru_wet_area = {};
  hru_wet_bal = {};
  hru_wet_seep = {};
  hru_wet_in_d = {};
  hru_wet_out_d = {};
  hru_chan_geom = {};
  surq_cbod = {};
  surq_chla = {};
  cn_day = {};
  surq_dox = {};
  latno3 = {};
  latq = {};
  n_uptake_day = {};
  percn = {};
  p_uptake_day = {};
  wateryld = {};
  sedminp_act = {};
  sedminp_sta = {};
  sedorgn = {};
  sedorgp = {};
  sedyld = {};
  sed_san = {};
  sed_sil = {};
  sed_cla = {};
  sed_sag = {};
  sed_lag = {};
  sed_grv = {};
  perc = {};
  surq_gen = {};
  surqno3 = {};
  surqsolp = {};
  tileno3 = {};
  gwsoilq = {};
  gwsoiln = {};
  gwsoilp = {};
  sat_excess = {};
  soil_no3 = {};
  soil_solp = {};
  canopy_store = {};
  cn2 = {};
  c_factor = {};
  cn_retention = {};
  cn_shape = {};
  surlag_coef = {};
  lag_store = {};
  lat_lag_store = {};
  satex_lag_store = {};
  erosion_stat = {};
  wfsh = {};
  ga_wet_start = {};
  ga_last_rate = {};
  urban_abst = {};
  phubase = {};
  sep_type = {};
  sep_layer = {};
  sep_flow = {};
  irrig = {};
  sstmax = {};
  urban_dry_days = {};
  sweep_day = {};
  sweep_trigger = {};
  tillage_switch = {};
  rand_rough = {};
  till_cum_ei = {};
  till_cum_rain = {};
  till_ei_used = {};
  till_rain_used = {};
  surq_gen_step = {};
  surq_step = {};
  sed_step = {};
  lag_store_step = {};
  surq_steps = {};
  urb_sed_steps = {};
}

}  // namespace hru_module
