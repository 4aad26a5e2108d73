// Soft-calibration targets, bounds, regions and yearly sums: the water balance by region and
// land use, and the channel-sediment changes by region and channel class.
#pragma once

#include "calibration/calibration_module.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace calibration_module {

// Ten water-balance components: as targets, ratios to precipitation; as run sums, depths (mm;
// sediment t/ha); as the year's sums, volumes (mm x ha x 10; sediment t).
struct WB_PROCESS_SET {
  plat::Chr<16> name = "default";
  float srr = 0.0f;      // surface runoff
  float lfr = 0.0f;      // lateral flow
  float pcr = 0.0f;      // percolation
  float etr = 0.0f;      // evapotranspiration
  float tfr = 0.0f;      // tile flow
  float spare6 = 0.0f;   // carried, never summed
  float sedyld = 0.0f;   // sediment yield
  float wyld = 0.0f;     // water yield
  float bflow = 0.0f;    // base flow
  float spare10 = 0.0f;  // carried, never summed
};

// Cumulative adjustments of the ten hydrology parameters of one land use.
struct WB_PARM_ADJUST {
  float val[10] = {};
};

// Soft data of one land use in one region, with its yearly and run sums.
struct LANDUSE_WB_CALIB {
  plat::Chr<16> name = "default";
  float ha = 0.0f;         // area of the land use in the region this year, ha
  int nbyr = 0;            // years summed into run_sum
  WB_PROCESS_SET target;   // targets; target.name is the land-use key
  float precip_yr = 0.0f;  // mm x ha x 10
  float precip = 0.0f;     // mm summed over the years; average annual after the run
  float precip_aa = 0.0f;
  float pet_yr = 0.0f;
  float pet = 0.0f;
  WB_PROCESS_SET yr_sum;
  WB_PROCESS_SET run_sum;
  WB_PROCESS_SET run_sum_prev;
  WB_PARM_ADJUST adj;
  WB_PARM_ADJUST adj_prev;
  float adj_done[10] = {};  // 1 once a parameter has reached a bound
};

// One calibration region: its HRUs with their areas (ha) by position in `hrus`.
struct CALIB_REGION_DEF {
  plat::Chr<16> name = "basin";
  float area = 0.0f;
  int hru_count = 0;
  plat::Array1<int> hrus;      // 1..hru_count
  int lum_count = 0;
  plat::Array1<float> hru_ha;  // 1..hru_count, area of hrus(k), ha
};

struct REGION_WB_CALIB {
  plat::Chr<16> name = "default";
  int lum_count = 0;
  plat::Array1<LANDUSE_WB_CALIB> lum;  // 1..land uses of the region
  // The hru_lte soft data keep the region's hru_lte elements here, with their areas (ha): the
  // region's HRU list numbers HRUs, not elements.
  int elem_count = 0;
  plat::Array1<int> elems;      // 1..elem_count, hru_lte element numbers
  plat::Array1<float> elem_ha;  // 1..elem_count
};

// One line of "wb_parms.sft" or "ch_sed_parms.sft": bounds of a parameter's adjustment and value.
struct WB_CALIB_PARM {
  plat::Chr<16> name;
  plat::Chr<16> chg_typ;
  float adj_min = 0.0f;
  float adj_max = 0.0f;
  float val_min = 0.0f;
  float val_max = 0.0f;
};
using CH_SED_CALIB_PARM = WB_CALIB_PARM;

// Four channel changes: 1 bank widening relative to top width, 2 bed deepening relative to
// depth, 3 head-cut advance (m), 4 carried.
struct CH_SED_VALUES {
  plat::Chr<16> name = "default";
  float val[4] = {};
};
struct CH_SED_TARGET {
  plat::Chr<16> cls;  // channel class key; "basin" matches every channel
  float val[4] = {};
};
struct CH_SED_CALIB {
  plat::Chr<16> name = "default";
  float len_yr = 0.0f;
  int nbyr = 0;
  CH_SED_TARGET target;
  CH_SED_VALUES yr_sum;
  CH_SED_VALUES run_sum;
  CH_SED_VALUES run_sum_prev;
  float adj[4] = {};
  float adj_prev[4] = {};
  float adj_done[4] = {};
};
struct CH_SED_REGION {
  plat::Chr<16> name = "default";
  int item_count = 0;
  int chan_count = 0;
  plat::Array1<int> chans;            // 1..chan_count, chandeg channel numbers
  plat::Array1<CH_SED_CALIB> items;   // 1..item_count
};

inline plat::Array1<CALIB_REGION_DEF, 0> wb_regions;  // 0..wb_region_count, 0 the default
inline plat::Array1<REGION_WB_CALIB, 0> wb_soft;      // 0..wb_region_count
// The same regions and land-use targets for the hru_lte elements, built when switch 2 is on.
inline plat::Array1<REGION_WB_CALIB, 0> wb_soft_lte;  // 0..wb_region_count
inline int wb_region_count = 0;
inline plat::Array1<WB_CALIB_PARM, plat::ANY_LBOUND> wb_parms;       // 1..wb_parms_count (0 only when absent)
inline int wb_parms_count = 0;

inline plat::Array1<CH_SED_REGION, plat::ANY_LBOUND> ch_sed_regions;  // 1..ch_sed_region_count (0 only when absent)
inline int ch_sed_region_count = 0;
inline plat::Array1<CH_SED_CALIB_PARM, plat::ANY_LBOUND> ch_sed_parms;

// Channel catchment units ("ch_catunit.def"), channel regions ("ch_reg.def") and their elements
// ("element.ccu"); each channel region's objects and areas (ha) are in ch_cal_regions.
inline plat::Array1<UNIT_DEFINITION, 0> ccu_units;       // 0..units, 0 the default
inline plat::Array1<UNIT_DEFINITION, 0> ch_regions;      // 0..regions; elements index ccu_elements
inline plat::Array1<LANDSCAPE_ELEMENT> ccu_elements;  // 1..largest id, placed by id
inline plat::Array1<CALIB_REGION_DEF, 0> ch_cal_regions;  // 0..regions

// One line of "ls_reg.ele": an HRU ("hru") or a whole landscape unit ("lsu").
struct REGION_ELEMENT {
  plat::Chr<16> name;
  float frac = 0.0f;  // kept, not used
  plat::Chr<3> obj_type;
  int obj_number = 0;
};
// Landscape calibration regions of "ls_reg.def" (elements index lsreg_elements) and the land
// uses to be calibrated.
inline plat::Array1<UNIT_DEFINITION, 0> lsreg_defs;       // 0..regions
inline plat::Array1<REGION_ELEMENT> lsreg_elements;    // 1..lsreg_element_count, placed by id
inline int lsreg_element_count = 0;
inline plat::Array1<plat::Chr<40>> cal_lum_names;      // 1..cal_lum_count
inline int cal_lum_count = 0;

inline void reset_soft_calibration_module() {
  wb_regions = {};
  wb_soft = {};
  wb_soft_lte = {};
  wb_region_count = 0;
  wb_parms = {};
  wb_parms_count = 0;
  ch_sed_regions = {};
  ch_sed_region_count = 0;
  ch_sed_parms = {};
  ccu_units = {};
  ch_regions = {};
  ccu_elements = {};
  ch_cal_regions = {};
  lsreg_defs = {};
  lsreg_elements = {};
  lsreg_element_count = 0;
  cal_lum_names = {};
  cal_lum_count = 0;
}

}  // namespace calibration_module
