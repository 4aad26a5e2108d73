// The plant database ("plants.plt") with the S-curve coefficients derived from it, the plant
// communities ("plant.ini") and the transplant records ("transplant.plt"). Tables are indexed
// 0..count with the default record in element 0.
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

// One plant species or cover, fields in file order.
// The plant classes and growth triggers that the plant steps know.
inline constexpr std::string_view plant_classes[] = {"warm_annual", "cold_annual", "perennial", "warm_annual_tuber",
                                                     "cold_annual_tuber"};
inline constexpr std::string_view growth_triggers[] = {"temp_gro", "moisture_gro"};

struct PLANT_DB_RECORD {
  plat::Chr<40> name;            // plant name; records are found by it
  plat::Chr<18> plant_class;     // "warm_annual", "cold_annual", "perennial", "warm_annual_tuber", "cold_annual_tuber"
  plat::Chr<18> growth_trigger;  // "temp_gro" or "moisture_gro"
  float n_fix_coef = 0.f;        // nitrogen-fixation coefficient; above 0 the plant fixes nitrogen
  int days_to_maturity = 110;    // days from planting to maturity
  float rue = 15.f;              // radiation-use efficiency at ambient CO2
  float harvest_index = 0.76f;   // harvest index under optimal conditions
  float lai_max = 5.f;           // maximum leaf-area index
  float lai_hu_frac1 = 0.05f;    // heat-unit fraction of the first point of the leaf-area curve
  float lai_frac1 = 0.05f;       // fraction of lai_max at the first point
  float lai_hu_frac2 = 0.4f;     // heat-unit fraction of the second point
  float lai_frac2 = 0.95f;       // fraction of lai_max at the second point
  float lai_decline_hu = 0.99f;  // heat-unit fraction at which leaf area starts to decline
  float lai_decline_rate = 1.f;  // shape of the leaf-area decline
  float canopy_height_max = 6.f;
  float root_depth_max = 3.5f;
  float temp_opt = 30.f;         // optimal temperature for growth, deg C
  float temp_base = 10.f;        // base temperature of heat units and growth, deg C
  float spare_19 = 0.0015f;
  float spare_20 = 0.0003f;
  float n_frac_emerge = 0.006f;  // nitrogen fraction of the plant at emergence
  float n_frac_half = 0.002f;    // ... at half of maturity
  float n_frac_mature = 0.0015f; // ... at maturity
  float p_frac_emerge = 0.0007f; // phosphorus fraction at emergence
  float p_frac_half = 0.0004f;
  float p_frac_mature = 0.0003f;
  float harvest_index_min = 0.01f;
  float usle_c_min = 0.001f;     // minimum cover factor
  float stom_cond_max = 0.002f;  // maximum stomatal conductance
  float vpd_threshold = 4.f;     // vapour-pressure deficit of the second point of the conductance line
  float stom_cond_frac = 0.75f;  // relative conductance at vpd_threshold
  float rue_vpd_decline = 8.f;   // drop of radiation-use efficiency per unit of deficit above 1
  float co2_high = 660.f;        // CO2 of the second point of the CO2 curve, ppm
  float rue_co2_high = 16.f;     // radiation-use efficiency at co2_high
  float residue_decomp = 0.05f;  // decomposition coefficient of the plant's residue
  float lai_min_dormant = 0.75f; // leaf-area index of a dormant perennial
  float tree_lai_exp = 0.3f;     // exponent of the age share in a perennial's maximum leaf area
  int years_to_maturity = 10;    // years for a perennial to reach maturity, at least 1
  float tree_biomass_max = 1000.f;
  float light_extinction = 0.65f;
  float leaf_turnover_min = 12.f;
  float leaf_turnover_max = 3.f;
  float biomass_dieoff = 0.f;    // fraction of biomass dying when a perennial goes dormant
  float root_frac_start = 0.f;   // root share of the biomass at emergence
  float root_frac_end = 0.f;     // root share at maturity
  float pop1 = 0.f;              // plant population of the first point of the population curve
  float pop_lai_frac1 = 0.f;     // fraction of lai_max at pop1
  float pop2 = 0.f;
  float pop_lai_frac2 = 0.f;
  float spare_50 = 0.5f;
  float aeration_thresh = 0.2f;  // water-filled pore fraction above which aeration stress begins
  float residue_cover_coef = 0.f;
  float community_sum_coef = 0.f;
};

// S-curve coefficients of a plant: each curve gives y = x / (x + exp(c1 - c2 x)).
struct PLANT_CURVES {
  float pop_c1 = 0.f, pop_c2 = 0.f;      // fraction of lai_max against plant population
  float lai_c1 = 0.f, lai_c2 = 0.f;      // fraction of lai_max against heat-unit fraction
  float co2_c1 = 0.f, co2_c2 = 0.f;      // radiation-use efficiency / 100 against CO2 (ppm)
  float n_c1 = 0.f, n_c2 = 0.f;          // nitrogen uptake against heat-unit fraction
  float p_c1 = 0.f, p_c2 = 0.f;          // phosphorus uptake against heat-unit fraction
  float spare_c1 = 0.f, spare_c2 = 0.f;
  float ln_usle_c_min = 0.f;             // natural logarithm of usle_c_min
  float stom_cond_slope = 0.f;           // drop of relative conductance per unit of deficit
};

// One plant of a community with its starting state.
struct PLANT_INI_ENTRY {
  plat::Chr<40> name = "frsd";
  int db_index = 1;             // plants.plt record of the name (not read from the file)
  plat::Chr<1> growing = "y";   // "y": growing at the start
  float lai_init = 0.f;
  float biomass_init = 0.f;
  float hu_frac_init = 0.f;
  float spare_60 = 0.f;
  float age_frac_init = 1.f;    // starting fraction of years_to_maturity
  float residue_init = 10000.f; // starting surface residue, kg/ha
};

struct PLANT_COMMUNITY_INI {
  plat::Chr<40> name = "frsd_frsd";
  int plant_count = 1;
  int rotation_year = 1;
  plat::Array1<PLANT_INI_ENTRY> plants;  // 1..plant_count (empty when the count is not above 0)
};

struct TRANSPLANT_RECORD {
  plat::Chr<40> name = "frsd";
  float spare_1 = 0.f;
  float biomass = 0.f;     // biomass of the plant when set out
  float hu_frac = 0.f;     // fraction of the plant's heat units already reached
  float age_frac = 0.05f;  // fraction of the plant's maturity
  float population = 0.f;  // plant population
};

inline plat::Array1<PLANT_DB_RECORD, 0> plant_db;               // 0..plant_db_count
inline plat::Array1<PLANT_CURVES, 0> plant_curves;              // indexed like plant_db
inline plat::Array1<PLANT_COMMUNITY_INI, 0> plant_communities;  // 0..plant_community_count
inline plat::Array1<TRANSPLANT_RECORD, 0> transplants;          // 0..transplant_count

inline void reset_plant_db() {
  plant_db = {};
  plant_curves = {};
  plant_communities = {};
  transplants = {};
}

}  // namespace db_module
