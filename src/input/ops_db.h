// Management-operation databases: burning, irrigation, street sweeping, grazing and puddling.
// Tables are indexed 0..count; element 0 holds the defaults that unmatched names refer to.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

// "fire.ops"
struct BURN_OP_RECORD {
  plat::Chr<40> name;
  float cn2_chg = 0.f;  // added to the HRU's CN2 when the burn runs
  float fr_left = 0.f;  // factor applied to plant and surface-residue masses by the burn
};

// "irr.ops". Water into the soil = irr_eff * amt_mm * (1 - runoff_frac); to runoff = runoff_frac * amt_mm.
struct IRRIGATION_OP_RECORD {
  plat::Chr<40> name;
  float amt_mm = 25.4f;     // water applied per application, mm
  float irr_eff = 0.f;      // fraction of the water not lost to runoff that enters the soil
  float runoff_frac = 0.f;  // fraction of the amount that leaves as surface runoff
  float dep_mm = 0.f;       // application depth below the surface, mm ("irrp")
  float extra[3] = {0.f, 0.f, 0.f};
};

// "sweep.ops"
struct SWEEP_OP_RECORD {
  plat::Chr<40> name;
  float eff = 0.f;  // sweeping efficiency
  float extra = 0.f;
};

// "graze.ops"
struct GRAZE_OP_RECORD {
  plat::Chr<40> name;
  plat::Chr<40> fertnm;  // manure: fertilizer record whose fractions it has
  int manure_id = 0;     // index of that fertilizer record, set by the reader
  float eat = 0.f;       // biomass eaten, kg/ha/day
  float tramp = 0.f;     // biomass trampled, kg/ha/day
  float manure = 0.f;    // manure deposited, kg/ha/day
  float biomin = 0.f;    // above-ground biomass below which no grazing takes place, kg/ha
};

// "puddle.ops"
struct PUDDLE_OP_RECORD {
  plat::Chr<40> name;
  float pond = 0.f;      // when above 0, stored in the HRU's ponded-water settings
  float sed_conc = 0.f;  // sediment concentration of the ponded water after puddling, mg/L
  float extra[6] = {0.f, 0.f, 0.f, 0.f, 0.f, 0.f};
};

inline plat::Array1<BURN_OP_RECORD, 0> fire_db;
inline plat::Array1<IRRIGATION_OP_RECORD, 0> irrop_db;
inline plat::Array1<SWEEP_OP_RECORD, 0> sweepop_db;
inline plat::Array1<GRAZE_OP_RECORD, 0> grazeop_db;
inline plat::Array1<PUDDLE_OP_RECORD, 0> pudl_db;

inline void reset_ops_db() {
  fire_db = {};
  irrop_db = {};
  sweepop_db = {};
  grazeop_db = {};
  pudl_db = {};
}

}  // namespace db_module
