// Period sums of the HRU wetland tables and the basin reservoir and basin aquifer tables, and
// the operators of the aquifer output record. The reservoir and aquifer sums of one object live
// beside their day records (reservoir_module, aquifer_module).
#pragma once

#include "objects/hydrograph.h"
#include "output/landscape/landscape_output_module.h"
#include "platform/farray.h"
#include "water_bodies/aquifer_module.h"

namespace water_body_output_module {

using hydrograph_module::HYDROGRAPH;
using landscape_output_module::WATER_BODY_BALANCE;
// One aquifer's water and nitrate budget (mm, m and kg/ha): its day record, its period sums.
using AQUIFER_OUTPUT_RECORD = aquifer_module::AQUIFER_BALANCE;

// Every field of an aquifer record but orgn, which is a carried value and not a flux: the sum
// takes the orgn of the record added last.
inline AQUIFER_OUTPUT_RECORD aqu_out_add(const AQUIFER_OUTPUT_RECORD& a, const AQUIFER_OUTPUT_RECORD& b) {
  AQUIFER_OUTPUT_RECORD r;
  r.flo = a.flo + b.flo;
  r.dep_wt = a.dep_wt + b.dep_wt;
  r.stor = a.stor + b.stor;
  r.rchrg = a.rchrg + b.rchrg;
  r.seep = a.seep + b.seep;
  r.revap = a.revap + b.revap;
  r.no3_st = a.no3_st + b.no3_st;
  r.minp = a.minp + b.minp;
  r.orgn = b.orgn;
  r.orgp = a.orgp + b.orgp;
  r.no3_rchg = a.no3_rchg + b.no3_rchg;
  r.no3_loss = a.no3_loss + b.no3_loss;
  r.no3_lat = a.no3_lat + b.no3_lat;
  r.no3_seep = a.no3_seep + b.no3_seep;
  r.flo_cha = a.flo_cha + b.flo_cha;
  r.flo_res = a.flo_res + b.flo_res;
  r.flo_ls = a.flo_ls + b.flo_ls;
  return r;
}

// Every field but orgn times x; orgn is copied.
inline AQUIFER_OUTPUT_RECORD aqu_out_mul(const AQUIFER_OUTPUT_RECORD& a, float x) {
  AQUIFER_OUTPUT_RECORD r;
  r.flo = a.flo * x;
  r.dep_wt = a.dep_wt * x;
  r.stor = a.stor * x;
  r.rchrg = a.rchrg * x;
  r.seep = a.seep * x;
  r.revap = a.revap * x;
  r.no3_st = a.no3_st * x;
  r.minp = a.minp * x;
  r.orgn = a.orgn;
  r.orgp = a.orgp * x;
  r.no3_rchg = a.no3_rchg * x;
  r.no3_loss = a.no3_loss * x;
  r.no3_lat = a.no3_lat * x;
  r.no3_seep = a.no3_seep * x;
  r.flo_cha = a.flo_cha * x;
  r.flo_res = a.flo_res * x;
  r.flo_ls = a.flo_ls * x;
  return r;
}

// Every field but orgn divided by x; orgn is copied.
inline AQUIFER_OUTPUT_RECORD aqu_out_div(const AQUIFER_OUTPUT_RECORD& a, float x) {
  AQUIFER_OUTPUT_RECORD r;
  r.flo = a.flo / x;
  r.dep_wt = a.dep_wt / x;
  r.stor = a.stor / x;
  r.rchrg = a.rchrg / x;
  r.seep = a.seep / x;
  r.revap = a.revap / x;
  r.no3_st = a.no3_st / x;
  r.minp = a.minp / x;
  r.orgn = a.orgn;
  r.orgp = a.orgp / x;
  r.no3_rchg = a.no3_rchg / x;
  r.no3_loss = a.no3_loss / x;
  r.no3_lat = a.no3_lat / x;
  r.no3_seep = a.no3_seep / x;
  r.flo_cha = a.flo_cha / x;
  r.flo_res = a.flo_res / x;
  r.flo_ls = a.flo_ls / x;
  return r;
}

// Month, year and whole-run sums of an HRU wetland's inflow, outflow and water balance, one per
// HRU (1..HRUs); the writer sizes them on its first call of a run.
inline plat::Array1<HYDROGRAPH> wet_in_m, wet_in_y, wet_in_a;
inline plat::Array1<HYDROGRAPH> wet_out_m, wet_out_y, wet_out_a;
inline plat::Array1<WATER_BODY_BALANCE> wet_wb_m, wet_wb_y, wet_wb_a;

// The basin's reservoirs together: today's storage, inflow, outflow and water balance, and their
// month, year and whole-run sums.
inline HYDROGRAPH bres_stor;
inline HYDROGRAPH bres_in_d, bres_in_m, bres_in_y, bres_in_a;
inline HYDROGRAPH bres_out_d, bres_out_m, bres_out_y, bres_out_a;
inline WATER_BODY_BALANCE bres_wb_d, bres_wb_m, bres_wb_y, bres_wb_a;

// The basin's aquifers weighted by their share of the basin area: today, month, year, whole run.
inline AQUIFER_OUTPUT_RECORD baqu_d, baqu_m, baqu_y, baqu_a;

inline void reset_water_body_output_module() {
  wet_in_m = {};
  wet_in_y = {};
  wet_in_a = {};
  wet_out_m = {};
  wet_out_y = {};
  wet_out_a = {};
  wet_wb_m = {};
  wet_wb_y = {};
  wet_wb_a = {};
  bres_stor = {};
  bres_in_d = {};
  bres_in_m = {};
  bres_in_y = {};
  bres_in_a = {};
  bres_out_d = {};
  bres_out_m = {};
  bres_out_y = {};
  bres_out_a = {};
  bres_wb_d = {};
  bres_wb_m = {};
  bres_wb_y = {};
  bres_wb_a = {};
  baqu_d = {};
  baqu_m = {};
  baqu_y = {};
  baqu_a = {};
}

}  // namespace water_body_output_module
