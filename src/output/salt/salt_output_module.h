// Period sums of the salt-ion output tables that no simulation record holds: the monthly,
// yearly and average-annual balances of the HRUs and their wetlands, and the basin's day record
// with its period sums. The reservoir, aquifer, channel and routing-unit period instances live
// beside their day records.
#pragma once

#include "constituents/hru_cs_module.h"
#include "platform/farray.h"
#include "water_bodies/reservoir_module.h"

namespace salt_output_module {

using hru_cs_module::HRU_SALT_BALANCE;
using reservoir_module::RES_SALT_BALANCE;

// The basin's salt totals of one period, kg: 24 fluxes (lat_kg .. dsaq_kg), then 4 stores.
struct BASIN_SALT_BALANCE {
  float lat_kg = 0.f, gw_kg = 0.f, sur_kg = 0.f, urb_kg = 0.f, wet_kg = 0.f, tile_kg = 0.f, perc_kg = 0.f,
        gwup_kg = 0.f, wtsp_kg = 0.f, irsw_kg = 0.f, irgw_kg = 0.f, irwo_kg = 0.f, rain_kg = 0.f, dryd_kg = 0.f,
        road_kg = 0.f, fert_kg = 0.f, amnd_kg = 0.f, uptk_kg = 0.f, ptso_kg = 0.f, ptout_kg = 0.f, rchg_kg = 0.f,
        seep_kg = 0.f, dssl_kg = 0.f, dsaq_kg = 0.f, soilds_kg = 0.f, soilmn_kg = 0.f, aquds_kg = 0.f,
        aqumn_kg = 0.f;
};
inline constexpr int BASIN_SALT_FIELDS = 28;
inline constexpr int BASIN_SALT_FLUXES = 24;

// Per HRU, one entry per salt ion (1..n): month, year and whole-run sums of the HRU balance and
// of its wetland's balance.
inline plat::Array1<plat::Array1<HRU_SALT_BALANCE>> hru_salt_m, hru_salt_y, hru_salt_a;
inline plat::Array1<plat::Array1<RES_SALT_BALANCE>> wet_salt_m, wet_salt_y, wet_salt_a;
// The basin: the day's totals and their month, year and whole-run sums.
inline BASIN_SALT_BALANCE bsn_salt_d, bsn_salt_m, bsn_salt_y, bsn_salt_a;
inline void reset_salt_output_module() {
  hru_salt_m = {};
  hru_salt_y = {};
  hru_salt_a = {};
  wet_salt_m = {};
  wet_salt_y = {};
  wet_salt_a = {};
  bsn_salt_d = {};
  bsn_salt_m = {};
  bsn_salt_y = {};
  bsn_salt_a = {};
}

}  // namespace salt_output_module
