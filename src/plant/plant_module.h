// Plant communities of the HRUs and the work values that the daily plant routines share.
#pragma once

#include "input/ops_db.h"
#include "objects/organic_mineral_mass_module.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace plant_module {

// Phenology and bookkeeping of one plant.
struct PLANT_STATUS {
  int pl_db = 0;          // "plants.plt" record
  int bsn_yld_idx = 0;    // position of the plant's name in plant_list_bsn
  plat::Chr<1> gro = "y";      // growing
  plat::Chr<1> dorm = "n";     // dormant
  plat::Chr<1> monsoon = "n";
  float phu_mat = 0.0f;        // heat units to maturity, deg C days
  float phu_mat_yrs = 0.0f;    // phu_mat times the years to maturity
  float phu_plant = 0.0f;      // heat units reached, fraction of phu_mat
  float phu_yrs = 0.0f;        // heat units reached, fraction of phu_mat_yrs
  int harv_count = 0;
  int harv_count_yr = 0;
  int cur_yrs_mat = 1;         // years of growth counted toward maturity
  float plant_pop = 0.0f;
  float spare_1 = 0.0f;
  float leaf_turnover = 0.0f;  // 1/day
  float lai_pot = 0.0f;        // maximum leaf-area index
  float harv_idx = 0.0f;       // potential harvest index
  float moist_frac = 0.0f;
  float epco = 0.0f;           // uptake compensation factor
  float spare_2 = 0.0f;
  float yld_red = 0.0f;        // fraction by which the harvested yield is reduced
  plat::Array1<float> uptake_layer;  // water taken from each soil layer today, mm (1..nly)
};

struct PLANT_GROWTH {
  float cht = 0.0f;           // canopy height, m
  float lai = 0.0f;           // leaf-area index
  float et_sum = 0.0f;        // transpiration since the harvest index started, mm
  float pet_sum = 0.0f;       // potential evapotranspiration over the same days, mm
  float lai_frac = 0.0f;      // fraction of the maximum leaf area on the leaf-area curve
  float lai_frac_yrs = 0.0f;
  float hi = 0.0f;            // accumulated harvest index
  float hi_day = 0.0f;        // harvest index of the previous day
  float lai_peak = 0.0f;      // leaf area at the end of leaf growth
  float phu_lai = 0.0f;       // phu_plant of the last day of leaf growth
  float decline_days = 0.0f;  // leaf-decline days of a temperature-triggered perennial, 0..15
  float lai_perennial = 0.0f; // set to 0.03 each growing day of a perennial; read by nothing
  float root_dep = 0.0f;      // root depth, mm
  float root_frac = 0.0f;     // root share of the whole plant
};

// Stress factors: 1 no stress, 0 full stress; the sums count stress days.
struct PLANT_STRESS {
  float growth_factor = 0.0f;
  float strsw = 1.0f;    // water
  float strsa = 1.0f;    // aeration
  float strsn = 1.0f;    // nitrogen
  float strsp = 1.0f;    // phosphorus
  float strstmp = 1.0f;  // temperature
  float strss = 1.0f;    // salt
  float strsw_sum = 0.0f;
  float strstmp_sum = 0.0f;
  float strsn_sum = 0.0f;
  float strsp_sum = 0.0f;
  float strsa_sum = 0.0f;
};

struct AUTO_OPERATIONS {
  int num = 0;
  plat::Array1<int> num_actions;  // runs of each action this year plus 1
  plat::Array1<int> days_act;     // days since each action ran
};

struct FERTILIZE_FUTURE {
  plat::Chr<35> fut_name;
  int fut_num = 0;
  plat::Chr<35> fert_name;
  int fert_idx = 0;
  int fut_day = 0;
  float fert_kg = 0.0f;
  plat::Chr<35> app_name;
  int app_idx = 0;
};

// Optimal nitrogen and phosphorus fractions of a plant's biomass.
struct PLANT_NUT_FRAC {
  float spare = 0.0f;
  float n = 0.0f;
  float p = 0.0f;
};

// The values that the daily steps of every HRU read (the plant count, the plants' status,
// growth, stress and nutrient records, the canopy sums and the day counters) come first, so
// that they share the fewest cache lines; the names and set-up values follow.
struct PLANT_COMMUNITY {
  plat::Array1<PLANT_STATUS> status;  // 1..npl
  int npl = 0;                       // number of plants
  float cht_mx = 0.0f;      // tallest canopy, m
  plat::Array1<PLANT_GROWTH> growth;  // 1..npl
  plat::Array1<PLANT_STRESS> stress;  // 1..npl
  plat::Array1<PLANT_NUT_FRAC> nut_frac;  // 1..npl
  float lai_sum = 0.0f;
  int days_plant = 0;
  int days_harv = 0;
  int days_irr = 0;
  plat::Array1<AUTO_OPERATIONS> auto_ops;
  plat::Array1<FERTILIZE_FUTURE> fert_fut;
  int fert_fut_num = 0;
  float laimx_sum = 0.0f;   // sum of the plants' maximum leaf-area indices
  float cover_coef = 0.0f;  // mean residue-cover coefficient
  int com_db = 0;                    // "plant.ini" community
  int rot_yr = 1;
  float spare = 0.0f;
  plat::Array1<plat::Chr<4>> pl_name;  // 1..npl
  plat::Chr<35> name;
  plat::Chr<16> last_kill;
};

// Harvested area (ha) and yield (t) of one basin crop.
struct CROP_YIELD {
  float area_ha = 0.0f;
  float yield = 0.0f;
};

inline plat::Array1<PLANT_COMMUNITY> pcom;  // 1..number of HRUs

// Per-plant work values, indexed by the plant's place in its community and sized to the
// largest community (at least 20 plants).
inline plat::Array1<float> n_demand;  // kg/ha
inline plat::Array1<float> p_demand;
inline plat::Array1<float> n_opt;
inline plat::Array1<float> p_opt;
inline plat::Array1<float> par_plant;  // intercepted photosynthetic radiation, MJ/m2
inline plat::Array1<float> ep_plant;   // potential water uptake, mm
inline float n_demand_com = 0.0f;
inline float p_demand_com = 0.0f;
inline float soil_no3_sum = 0.0f;
inline float soil_labp_sum = 0.0f;
inline float n_share = 0.0f;
inline float p_share = 0.0f;
inline float bioday_pot = 0.0f;  // potential growth of the current plant today, kg/ha
inline organic_mineral_mass_module::ORGANIC_MASS bm_grow;  // growth of the current plant today
inline plat::Array1<float> cover_min_hru;   // per HRU: mean minimum-cover term of the plants
inline plat::Array1<float> rsd_decomp_hru;  // per HRU: summed residue decomposition coefficients
inline plat::Array1<plat::Chr<16>> plant_list_bsn;  // distinct plant names of the basin
inline plat::Array1<CROP_YIELD> crop_yld_bsn;       // per entry of plant_list_bsn, of the year
inline plat::Array1<CROP_YIELD> crop_yld_aa;        // of the run
// Class and growth trigger of every plant-database record as bits (see plant_support.h), so
// that the daily steps need not compare texts; built with the communities.
inline plat::Array1<int, 0> pl_class_bits;
// The grazing period's daily rates; the grazing operation sets them.
inline db_module::GRAZE_OP_RECORD graze;

// Distribution of plant water, nitrogen and phosphorus uptake with depth: the share of the
// demand that may be taken above depth z is (1 - exp(-d z / root depth)) / norm. Set once
// at set-up from the basin parameters.
inline float uptake_water_dist = 0.f;
inline float uptake_water_norm = 0.f;
inline float uptake_n_norm = 0.f;
inline float uptake_p_norm = 0.f;

inline void reset_plant_module() {
  pcom = {};
  n_demand = {};
  p_demand = {};
  n_opt = {};
  p_opt = {};
  par_plant = {};
  ep_plant = {};
  n_demand_com = 0.0f;
  p_demand_com = 0.0f;
  soil_no3_sum = 0.0f;
  soil_labp_sum = 0.0f;
  n_share = 0.0f;
  p_share = 0.0f;
  bioday_pot = 0.0f;
  bm_grow = {};
  cover_min_hru = {};
  rsd_decomp_hru = {};
  plant_list_bsn = {};
  crop_yld_bsn = {};
  crop_yld_aa = {};
  pl_class_bits = {};
  graze = {};
  uptake_water_dist = 0.f;
  uptake_water_norm = 0.f;
  uptake_n_norm = 0.f;
  uptake_p_norm = 0.f;
}

}  // namespace plant_module
