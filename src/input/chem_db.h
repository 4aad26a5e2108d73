// Property databases of pesticides, fertilizers, septic structures and snow parameter sets.
// Tables are indexed 0..count; element 0 holds the defaults.
#pragma once

#include "platform/farray.h"
#include "platform/fchar.h"

namespace db_module {

// "pesticide.pes"
struct PESTICIDE_RECORD {
  plat::Chr<16> name;
  float koc = 0.f;          // soil adsorption coefficient normalised for organic carbon
  float washoff = 0.f;      // fraction on foliage that rain washes off
  float foliar_hlife = 0.f; // days
  float soil_hlife = 0.f;   // days
  float solub = 0.f;        // solubility limit
  float aq_hlife = 0.f;     // half-life in the water column, days
  float aq_volat = 0.f;     // volatilisation coefficient (divided by water depth: daily fraction)
  float mol_wt = 0.f;       // molecular weight
  float aq_resus = 0.f;     // resuspension velocity
  float aq_settle = 0.f;    // settling velocity
  float ben_act_dep = 0.f;  // depth of the active bed-sediment layer
  float ben_bury = 0.f;     // burial velocity
  float ben_hlife = 0.f;    // half-life in the bed sediment, days
  float pl_uptake = 0.f;    // fraction carried by transpired water that plants take up
  plat::Chr<32> descrip;
};

// One metabolite of a pesticide (filled by the metabolite reader): fractions of the decayed
// parent mass that become this metabolite, by where the parent decays.
struct PESTICIDE_METABOLITE {
  plat::Chr<16> name;
  int num = 0;      // position of the metabolite in the pesticide list, 0 when not in it
  float m1 = 0.f;   // held, unused
  float frac = 0.f; // soils, foliage, reservoirs, aquifers
  float m3 = 0.f;   // channel water
  float m4 = 0.f;   // channel benthic sediment
};

// Decay factors: the fraction of the amount that remains after one day, exp(-0.693 / half-life),
// 0 when the half-life is not above 0. Metabolites are filled by the metabolite reader.
struct PESTICIDE_DECAY_RECORD {
  int num_metab = 0;
  plat::Array1<PESTICIDE_METABOLITE> metab;
  float foliar = 0.f;
  float soil = 0.f;
  float aq = 0.f;
  float ben = 0.f;
};

// "fertilizer.frt": fractions per kg of fertilizer
struct FERTILIZER_RECORD {
  plat::Chr<16> name;
  float fminn = 0.f;  // mineral N
  float fminp = 0.f;  // mineral P
  float forgn = 0.f;  // organic N
  float forgp = 0.f;  // organic P
  float fnh3n = 0.f;  // ammonium share of the mineral N (the rest is nitrate)
};

// "septic.str"
struct SEPTIC_STRUCTURE_RECORD {
  plat::Chr<13> name = "default";
  int typ = 0;         // record number in the "septic.sep" table whose effluent the system releases
  int yr = 0;          // calendar year from which the system operates
  int opt = 0;         // status: 0 none, 1 active, 2 failing (rewritten by the daily septic step)
  float cap = 0.f;     // system parameters
  float area = 0.f;
  int tfail = 0;       // days a failing system needs before it is repaired
  float z = 0.f;       // depth of the biozone, mm from the surface
  float thk = 0.f;     // thickness of the biozone, mm
  float coef[19] = {}; // biozone process coefficients, in file order
};

// "snow.sno"
struct SNOW_RECORD {
  plat::Chr<40> name;
  float falltmp = 0.f;   // air temperature at or below which precipitation is snow, deg C
  float melttmp = 0.5f;  // temperature above which the pack melts, deg C
  float meltmx = 4.5f;   // melt factor at its yearly maximum
  float meltmn = 0.5f;   // melt factor at its yearly minimum
  float timp = 0.8f;     // weight of the day's air temperature in the pack temperature
  float covmx = 25.f;    // snow water at and above which the area is fully covered, mm
  float cov50 = 0.5f;    // fraction of covmx at which half the area is covered
  float init_mm = 0.f;
};

inline plat::Array1<PESTICIDE_RECORD, 0> pestdb;
inline plat::Array1<PESTICIDE_DECAY_RECORD, 0> pestcp;
inline plat::Array1<FERTILIZER_RECORD, 0> fertdb;
inline plat::Array1<SEPTIC_STRUCTURE_RECORD, 0> sep;
inline plat::Array1<SNOW_RECORD, 0> snodb;

inline void reset_chem_db() {
  pestdb = {};
  pestcp = {};
  fertdb = {};
  sep = {};
  snodb = {};
}

}  // namespace db_module
