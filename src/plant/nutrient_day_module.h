// The soil and plant nutrient and carbon values of each HRU's day that the landscape output
// sums: the nutrient balance, the nutrient losses, the soil-carbon losses and the plant and
// residue carbon fluxes. The HRU's daily reset zeroes them.
#pragma once

#include "platform/farray.h"

namespace nutrient_day_module {

// Nutrient balance of the day, kg/ha.
struct NUTRIENT_BALANCE_DAY {
  float grzn = 0.0f;          // N in grazing manure
  float grzp = 0.0f;          // P in grazing manure
  float fertn = 0.0f;         // N applied as fertilizer
  float fertp = 0.0f;         // P applied as fertilizer
  float fixn = 0.0f;          // N fixed by plants
  float denit = 0.0f;         // N denitrified
  float act_nit_n = 0.0f;     // humus N mineralised
  float act_sta_n = 0.0f;     // N moved from active to stable humus
  float org_lab_p = 0.0f;     // humus P mineralised
  float rsd_nitorg_n = 0.0f;  // N mineralised from surface residue
  float rsd_laborg_p = 0.0f;  // P mineralised from surface residue
  float nuptake = 0.0f;       // N taken up by plants
  float puptake = 0.0f;       // P taken up by plants
  float lab_min_p = 0.0f;     // mineral P moved from labile to active (negative: back to labile)
  float act_sta_p = 0.0f;     // mineral P moved from active to stable (negative: back to active)
  // Nitrogen that no table prints, kept so that the HRU's nitrogen can be balanced.
  float volat_n = 0.0f;       // ammonium N volatilised as ammonia
  float harv_n = 0.0f;        // N removed with the harvested yield
  float graze_n = 0.0f;       // N of the plant mass that grazing animals eat or trample away
  float irr_n = 0.0f;         // nitrate brought to the soil by irrigation water
  float urban_n = 0.0f;       // N of the street dirt that urban runoff washes off
  float septic_n = 0.0f;      // N of the septic effluent loaded into the biozone
  float manure_n = 0.0f;      // N of the manure that manure allocation spreads
  // Phosphorus that no table prints, kept so that the HRU's phosphorus can be balanced.
  float harv_p = 0.0f;        // P removed with the harvested yield
  float graze_p = 0.0f;       // P of the plant mass that grazing animals eat or trample away
  float irr_p = 0.0f;         // soluble and sediment P brought to the soil by irrigation water
  float urban_p = 0.0f;       // P of the street dirt that urban runoff washes off
  float septic_p = 0.0f;      // P of the septic effluent loaded into the biozone
  float manure_p = 0.0f;      // P of the manure that manure allocation spreads
};

// Soluble phosphorus lost with water, kg/ha.
struct NUTRIENT_LOSSES_DAY {
  float surqsolp = 0.0f;  // with surface runoff
  float lchlabp = 0.0f;   // leached below the profile
  float tilelabp = 0.0f;  // with tile flow
};

// Carbon losses of the soil, kg C/ha, in the order of the output columns.
struct SOIL_CARBON_LOSS {
  float sed_c = 0.0f;
  float surq_c = 0.0f;
  float surq_doc = 0.0f;
  float surq_dic = 0.0f;
  float latq_c = 0.0f;
  float latq_doc = 0.0f;
  float latq_dic = 0.0f;
  float perc_c = 0.0f;
  float perc_doc = 0.0f;
  float perc_dic = 0.0f;
  float res_decay = 0.0f;
  float man_app_c = 0.0f;
  float man_graze_c = 0.0f;
  float rsp_c = 0.0f;
  float emit_c = 0.0f;
};

struct PLANT_CARBON_FLUX {
  float npp_c = 0.0f;
  float harv_c = 0.0f;
  float drop_c = 0.0f;
  float grazeat_c = 0.0f;
  float emit_c = 0.0f;
};

struct RESIDUE_CARBON_FLUX {
  float plant_c = 0.0f;
  float res_decay_c = 0.0f;
  float harv_stov_c = 0.0f;
  float emit_c = 0.0f;
};

// Per HRU, 1..number of HRUs.
inline plat::Array1<NUTRIENT_BALANCE_DAY> hnb_day;
inline plat::Array1<NUTRIENT_LOSSES_DAY> hls_day;
inline plat::Array1<SOIL_CARBON_LOSS> soil_c_loss;
inline plat::Array1<PLANT_CARBON_FLUX> pl_cflux;
inline plat::Array1<RESIDUE_CARBON_FLUX> rsd_cflux;
inline plat::Array1<float> solp_recharge;  // labile P leaving the profile bottom, kg/ha
// The unprinted nitrogen and phosphorus terms above summed over the run, kg/ha, per HRU; never reset by the day.
inline plat::Array1<NUTRIENT_BALANCE_DAY> hnb_run;

// Adds v (kg/ha) to term `f` of HRU j's day record and of its run total.
inline void nb_book(int j, float NUTRIENT_BALANCE_DAY::*f, float v) {
  if (hnb_day.in_bounds(j)) hnb_day(j).*f += v;
  if (!hnb_run.allocated() && hnb_day.allocated()) hnb_run.allocate(hnb_day.lbound(), hnb_day.ubound());
  if (hnb_run.in_bounds(j)) hnb_run(j).*f += v;
}

inline void reset_nutrient_day_module() {
  hnb_day = {};
  hls_day = {};
  soil_c_loss = {};
  pl_cflux = {};
  rsd_cflux = {};
  solp_recharge = {};
  hnb_run = {};
}

}  // namespace nutrient_day_module
