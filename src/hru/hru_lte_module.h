// The "hru_lte" elements: one per "hru_lte" object, and the records of "hru-lte.hru".
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/fchar.h"

namespace hru_lte_module {

// The words of a record's irrigation source (outside the basin, unlimited; the shallow or the deep
// aquifer).
inline constexpr std::string_view irrigation_sources[] = {"outside_bsn", "shal_aqu", "deep_aqu"};

// One record of "hru-lte.hru", stored at its own record number.
struct HRU_LTE_DATA {
  plat::Chr<16> name;
  float area_km2 = 0.0f;
  float cn2 = 0.0f;
  float cn3_swf = 0.0f;     // wet point of the retention curve between field capacity (0) and saturation (1)
  float tc = 0.0f;          // time of concentration: minutes as read (0 computed), seconds after set-up
  float soildep = 0.0f;     // mm
  float perco = 0.0f;       // share of the available water above which percolation starts
  float slope = 0.0f;       // m/m
  float slopelen = 0.0f;    // m
  float etco = 0.0f;
  float sy = 0.0f;
  float abf = 0.0f;         // baseflow recession, 1/day as read; exp(-abf) after set-up
  float revapc = 0.0f;
  float percc = 0.0f;       // share of the percolation passed to the deep aquifer
  float sw = 0.0f;          // initial soil water as a share of the available water
  float gw = 0.0f;
  float gwflow = 0.0f;
  float gwdeep = 0.0f;
  float snow = 0.0f;
  float lat = 0.0f;         // degrees
  plat::Chr<16> texture;
  plat::Chr<16> text_spare;
  plat::Chr<16> dtbl_start;  // "lum.dtl" table run while no plant grows
  plat::Chr<16> dtbl_end;    // "lum.dtl" table run while the plant grows
  plat::Chr<16> plant;
  float bio_fac = 0.0f;
  plat::Chr<16> pet_formula = "harg";  // "harg" Hargreaves, "pt" Priestley-Taylor
  plat::Chr<16> irr = "no_irr";
  plat::Chr<16> irr_src = "outside_bsn";
  float tile_ttime = 0.0f;  // h, 0 no tile
  float uslek = 0.0f;
  float uslec = 0.0f;
  float uslep = 0.0f;
  float uslels = 0.0f;
};

struct HRU_LTE_ELEMENT {
  plat::Chr<16> name;
  int props = 0;     // record number in "hru-lte.hru"
  int obj_no = 0;    // object number
  plat::Chr<16> plant;
  int iplant = 0;    // "plants.plt" record, 0 not found
  float area_km2 = 0.0f;
  float cn2 = 0.0f;
  float cn3_swf = 0.0f;   // wet point of the retention curve, as in the record; soft calibration changes it
  float soildep = 0.0f;
  float etco = 0.0f;
  float revapc = 0.0f;
  float perco = 0.0f;
  float tile_ttime = 0.0f;
  float bio_fac = 0.0f;
  float usle_mult = 0.0f;
  float scurve_a = 0.0f;  // retention-curve coefficients
  float scurve_b = 0.0f;
  float smx = 0.0f;       // retention of the dry condition, mm
  float s_last = 0.0f;    // retention of the element's last evaluation, mm
  float hk = 0.0f;        // percolation travel time, h
  float sin_lat = 0.0f;
  float cos_lat = 0.0f;
  float awc = 0.0f;       // available water at field capacity, mm
  float phu_frac = 0.0f;
  float lai_frac = 0.0f;
  float phu = 0.0f;       // potential heat units to maturity
  float ul = 0.0f;        // water at saturation, mm
  float scon = 0.0f;      // saturated conductivity, mm/h
  float sw = 0.0f;        // soil water, mm
  float gw = 0.0f;        // shallow aquifer, mm
  float snow = 0.0f;      // mm
  float gwflow = 0.0f;    // groundwater flow of the previous day, mm
  plat::Chr<1> gro = "n";
  float bioms = 0.0f;     // kg/ha
  float lai = 0.0f;
  float yield = 0.0f;     // t/ha
  float bioms_harv = 0.0f;
  float lai_harv = 0.0f;
  float gwdeep = 0.0f;    // deep aquifer, mm
  float et_sum = 0.0f;
  float pet_sum = 0.0f;
  int dtbl_start_no = 0;
  int dtbl_end_no = 0;
  float tc = 0.0f;        // time of concentration, s
};

// The water of an element's day, mm (and the stresses of its growth).
struct HRU_LTE_DAY {
  float precip = 0.0f, snofall = 0.0f, snomlt = 0.0f, surq = 0.0f, latq = 0.0f, qtile = 0.0f;
  float perc = 0.0f, et = 0.0f, pet = 0.0f, irr = 0.0f, revap = 0.0f, wateryld = 0.0f;
  float peak = 0.0f;     // m3/s
  float sedyld = 0.0f;   // t
  float cn = 0.0f;
  float strsw = 0.0f, strsa = 0.0f, strstmp = 0.0f;
};

inline plat::Array1<HRU_LTE_DATA, 0> hlt_db;    // 0..largest record number of "hru-lte.hru"
inline plat::Array1<HRU_LTE_ELEMENT> hlt;    // 1..number of "hru_lte" objects
inline plat::Array1<HRU_LTE_DAY> hlt_day;    // 1..number of "hru_lte" objects

inline void reset_hru_lte_module() {
  hlt_db = {};
  hlt = {};
  hlt_day = {};
}

}  // namespace hru_lte_module
