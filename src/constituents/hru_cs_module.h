// Salt ions and other constituents of the HRUs: the masses in each soil layer and in the water of
// an HRU wetland, the concentrations of each HRU's irrigation water, and the daily balances of
// the HRUs and their wetlands. Soil masses and HRU balance terms are kg/ha, wetland masses kg.
#pragma once

#include "constituents/constituent_mass_module.h"
#include "platform/farray.h"
#include "water_bodies/reservoir_module.h"

namespace hru_cs_module {

using constituent_mass_module::CONSTITUENT_MASS;

// One salt ion's daily balance in an HRU, in the order of the HRU salt output columns.
struct HRU_SALT_BALANCE {
  float soil = 0.f, dssl = 0.f, surq = 0.f, latq = 0.f, urbq = 0.f, wetq = 0.f, tile = 0.f, perc = 0.f,
        gwup = 0.f, wtsp = 0.f, irsw = 0.f, irgw = 0.f, irwo = 0.f, rain = 0.f, dryd = 0.f, road = 0.f,
        fert = 0.f, amnd = 0.f, uptk = 0.f, conc = 0.f;
};

// One other constituent's daily balance in an HRU, in the order of the HRU cs output columns.
struct HRU_CS_BALANCE {
  float sl = 0.f, surq = 0.f, sedm = 0.f, latq = 0.f, urbq = 0.f, wetq = 0.f, tile = 0.f, perc = 0.f,
        gwup = 0.f, wtsp = 0.f, irsw = 0.f, irgw = 0.f, irwo = 0.f, rain = 0.f, dryd = 0.f, fert = 0.f,
        uptk = 0.f, rctn = 0.f, sorb = 0.f, conc = 0.f, srbd = 0.f;
};

inline plat::Array1<plat::Array1<CONSTITUENT_MASS>> hru_soil_cs;  // per HRU, per soil layer
inline plat::Array1<CONSTITUENT_MASS> hru_wet_cs;                  // per HRU: its wetland water
inline plat::Array1<CONSTITUENT_MASS> hru_irr_salt;                // per HRU: salt_conc of its irrigation water
inline plat::Array1<CONSTITUENT_MASS> hru_irr_cs;                  // per HRU: cs_conc of its irrigation water
inline plat::Array1<plat::Array1<HRU_SALT_BALANCE>> hru_salt_bal;  // per HRU, per salt ion
inline plat::Array1<plat::Array1<HRU_CS_BALANCE>> hru_cs_bal;      // per HRU, per cs constituent
inline plat::Array1<plat::Array1<reservoir_module::RES_SALT_BALANCE>> wet_salt_d;  // per HRU wetland, per ion
inline plat::Array1<plat::Array1<reservoir_module::RES_CS_BALANCE>> wet_cs_d;      // per HRU wetland, per cs

inline void reset_hru_cs_module() {
  hru_soil_cs = {};
  hru_wet_cs = {};
  hru_irr_salt = {};
  hru_irr_cs = {};
  hru_salt_bal = {};
  hru_cs_bal = {};
  wet_salt_d = {};
  wet_cs_d = {};
}

}  // namespace hru_cs_module
