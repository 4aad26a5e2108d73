// Plant-growth calibration: the crop-yield targets of the plant-calibration regions with their
// run sums and adjustments, the parameter bounds of each crop, and the per-HRU aeration stress
// of the last completed year.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace calibration_module {

// Adjustment slots of a crop record, from 1.
inline constexpr int PL_SLOT_EPCO = 1;
inline constexpr int PL_SLOT_PEST = 2;
inline constexpr int PL_SLOT_HI = 3;
inline constexpr int PL_SLOT_LAI = 4;

// A crop's name with six values: as a target, the target yield (t/ha) first; as a run sum, the
// simulated average yield (t/ha) first.
struct CROP_YIELD_SET {
  plat::Chr<16> name = "default";
  float val[6] = {};
};

// One record of "plant_parms.sft" as the calibration reads it: the bounds of a parameter's
// cumulative change and of the plant value.
struct PLANT_CALIB_PARM {
  plat::Chr<16> name;   // "pest_stress", "epco", "lai_pot" or "harv_idx"
  plat::Chr<16> plant;
  float val = 0.0f;
  plat::Chr<16> chg_typ;
  float adj_min = 0.0f;
  float adj_max = 0.0f;
  float val_min = 0.0f;
  float val_max = 0.0f;
};

// One crop of a plant-calibration region.
struct CROP_GRO_CALIB {
  float ha = 0.0f;         // crop area summed over the printed years, ha
  int nbyr = 0;            // printed years summed
  CROP_YIELD_SET target;   // target.name is the crop name
  float yield_sum = 0.0f;  // yield summed over the printed years, t
  float yield_seen = 0.0f; // the crop's harvested yield of the run up to the last year end, t
  CROP_YIELD_SET run_sum;
  CROP_YIELD_SET run_sum_prev;
  // Slots epco, pest stress, harvest index, potential LAI (PL_SLOT_*, from 1): the epco slot
  // holds epco itself, the others the cumulative change of their parameter.
  float adj[4] = {0.0f, -1.0e-9f, 0.0f, 0.0f};
  float adj_prev[4] = {};
  float adj_done[4] = {};  // 1 once the slot has reached a bound
  float adj_hi[4] = {};    // brackets of the epco search
  float adj_lo[4] = {};
  // Position in the region's "plant_parms.sft" records of the crop's record of each slot's
  // parameter, 0 when the file has none.
  int parm[4] = {};
};

struct PLANT_CALIB_REGION {
  plat::Chr<16> name;
  int crop_count = 0;
  int hru_count = 0;
  plat::Array1<int> hrus;              // 1..hru_count
  plat::Array1<CROP_GRO_CALIB> crops;  // 1..crop_count
  // The region's "plant_parms.sft" records: four groups of crop_count records, pest stress,
  // epco, potential LAI and harvest index, record k of a group belonging to crop k.
  int parm_count = 0;                     // parameters per crop, as the file gives it
  plat::Array1<PLANT_CALIB_PARM> parms;   // 1..records read
};

inline plat::Array1<PLANT_CALIB_REGION> plant_cal_regions;  // 1..plant_cal_region_count
inline int plant_cal_region_count = 0;
// Per HRU 1..number of HRUs: the aeration-stress days of its last completed year.
inline plat::Array1<float> hru_strsa_yr;

inline void reset_plant_calibration_module() {
  plant_cal_regions = {};
  plant_cal_region_count = 0;
  hru_strsa_yr = {};
}

}  // namespace calibration_module
