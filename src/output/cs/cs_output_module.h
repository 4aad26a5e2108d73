// Period sums of the other-constituent (cs) output tables that no object family keeps itself:
// the HRUs' and HRU wetlands' month, year and whole-run sums, and the basin-wide day values and
// sums of the first three cs constituents with the count of days summed into the whole run.
#pragma once

#include "constituents/hru_cs_module.h"
#include "platform/farray.h"
#include "water_bodies/reservoir_module.h"

namespace cs_output_module {

// One cs constituent's watershed-wide balance for a period, kg. Fields 21, 22, 28 and 29
// (dis_sl, sbd_sl, dis_aq, sbd_aq) are stored masses, the others masses moved.
struct BASIN_CS_OUTPUT {
  float latq = 0.f, surq = 0.f, sedm = 0.f, urbq = 0.f, wetq = 0.f, tile = 0.f, perc = 0.f, gwup = 0.f,
        wtsp = 0.f, irsw = 0.f, irgw = 0.f, irwo = 0.f, rain = 0.f, dryd = 0.f, fert = 0.f, uptk = 0.f,
        rct_sl = 0.f, srb_sl = 0.f, ptso = 0.f, ptout = 0.f, dis_sl = 0.f, sbd_sl = 0.f, gw = 0.f, rchg = 0.f,
        seep = 0.f, rct_aq = 0.f, srb_aq = 0.f, dis_aq = 0.f, sbd_aq = 0.f;
};
inline constexpr int BASIN_CS_FIELDS = 29;
// The basin record holds the first three constituents of the cs list.
inline constexpr int BASIN_CS_MAX = 3;

// Per HRU (1..HRU count) one record per cs constituent: month, year and whole-run sums.
inline plat::Array1<plat::Array1<hru_cs_module::HRU_CS_BALANCE>> hru_cs_m, hru_cs_y, hru_cs_a;
// Per HRU, the sums of its wetland.
inline plat::Array1<plat::Array1<reservoir_module::RES_CS_BALANCE>> wet_cs_m, wet_cs_y, wet_cs_a;
// Basin day values and sums, constituents 1..min(3, cs count).
inline plat::Array1<BASIN_CS_OUTPUT> basin_cs_d, basin_cs_m, basin_cs_y, basin_cs_a;
// Days added into the basin's whole-run sums.
inline int basin_cs_days = 0;
inline void reset_cs_output_module() {
  hru_cs_m = {};
  hru_cs_y = {};
  hru_cs_a = {};
  wet_cs_m = {};
  wet_cs_y = {};
  wet_cs_a = {};
  basin_cs_d = {};
  basin_cs_m = {};
  basin_cs_y = {};
  basin_cs_a = {};
  basin_cs_days = 0;
}

}  // namespace cs_output_module
