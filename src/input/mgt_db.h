// Tillage, harvest and chemical-application databases, indexed 0..count; element 0 is the
// default entry (blank text, zero numbers).
#pragma once

#include <string_view>

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

struct TILLAGE_RECORD {
  plat::Chr<16> name;
  float mix_eff = 0.f;    // fraction of the soil in the mixing depth that is mixed
  float mix_depth = 0.f;  // mm
  float spare_3 = 0.f;
  float spare_4 = 0.f;
  float spare_5 = 0.f;
};

// The harvest types that the harvest step knows ("tree" harvests nothing by design).
inline constexpr std::string_view harvest_types[] = {"biomass", "grain", "residue", "tree",
                                                     "tuber",   "peanuts", "stripper", "picker"};

struct HARVEST_RECORD {
  plat::Chr<40> name;
  plat::Chr<40> harv_type;   // "biomass", "grain", "residue", "tree", "tuber", ...
  float biomass_frac = 0.f;  // "biomass" harvest: fraction of leaf, stem and seed pools removed
  float harv_eff = 0.f;      // fraction of the harvested material that leaves the field
  float bm_min = 0.f;        // harvests take place only above this plant biomass
};

struct CHEM_APP_RECORD {
  plat::Chr<40> name;
  plat::Chr<40> spare_text_b;
  plat::Chr<40> spare_text_c;
  float app_eff = 0.f;    // application efficiency
  float spare_r2 = 0.f;
  float spare_r3 = 0.f;
  float surf_frac = 0.f;  // share of the application placed in the top soil layer
  float spare_r5 = 0.f;
  float spare_r6 = 0.f;
};

inline plat::Array1<TILLAGE_RECORD, 0> tillage_db;
inline plat::Array1<HARVEST_RECORD, 0> harvest_db;
inline plat::Array1<CHEM_APP_RECORD, 0> chem_app_db;

inline void reset_mgt_db() {
  tillage_db = {};
  harvest_db = {};
  chem_app_db = {};
}

}  // namespace db_module
