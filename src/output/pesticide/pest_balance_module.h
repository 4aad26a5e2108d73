// The pesticide and pathogen balances of HRUs, channels, reservoirs and aquifers with their
// period operators, and the HRU period sums of the pesticide and pathogen tables. Fields are in
// the column order of their tables; every record is a flat row of single-precision reals.
//
// Operators return a new record and never change their operands. The `_div` operators divide the
// amounts moved (by printed years, for average-annual lines); the `_ave` operators divide the
// stores (by the days summed), so that every field of a period line is divided exactly once.
#pragma once

#include "platform/farray.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/ch_pesticide_module.h"
#include "water_bodies/reservoir_module.h"

namespace pest_balance_module {

// One pesticide in one HRU, kg/ha. on_plant, soil and in_plant are the day's end stores; the
// other fields are amounts moved during the day.
struct LANDSCAPE_PEST_BALANCE {
  float on_plant = 0.f;  // store: on the plant foliage
  float soil = 0.f;      // store: in the soil
  float sed = 0.f;       // carried off with eroded sediment
  float surq = 0.f;      // carried off in surface runoff
  float latq = 0.f;      // carried off in lateral flow
  float tileq = 0.f;     // carried off in tile flow
  float perc = 0.f;      // percolated below the profile
  float apply_s = 0.f;   // applied to the soil
  float apply_f = 0.f;   // applied to the foliage
  float decay_s = 0.f;   // decayed in the soil
  float decay_f = 0.f;   // decayed on the foliage
  float wash = 0.f;      // washed off the foliage
  float metab_s = 0.f;   // formed as metabolite in the soil
  float metab_f = 0.f;   // formed as metabolite on the foliage
  float uptake = 0.f;    // taken up by the plants
  float in_plant = 0.f;  // store: inside the plants
};

// One pathogen in one HRU, in the pathogen unit. plant and soil are stores; the other fields are
// amounts moved. Fields 9 to 11 have no column name: 10 is the day's die-off and 11 the day's
// wash-off.
struct PATHOGEN_BALANCE {
  float plant = 0.f;
  float soil = 0.f;
  float sed = 0.f;
  float surq = 0.f;
  float latq = 0.f;
  float perc = 0.f;
  float apply = 0.f;
  float decay = 0.f;
  float spare9 = 0.f;
  float die_off = 0.f;
  float wash = 0.f;
};

using aquifer_module::AQUIFER_PEST_BALANCE;
using ch_pesticide_module::CH_PESTICIDE_PROCESSES;
using reservoir_module::RES_PESTICIDE_PROCESSES;

// ---- landscape ----

inline LANDSCAPE_PEST_BALANCE pestbal_rec_add(const LANDSCAPE_PEST_BALANCE& a, const LANDSCAPE_PEST_BALANCE& b) {
  LANDSCAPE_PEST_BALANCE r;
  r.on_plant = a.on_plant + b.on_plant;
  r.soil = a.soil + b.soil;
  r.sed = a.sed + b.sed;
  r.surq = a.surq + b.surq;
  r.latq = a.latq + b.latq;
  r.tileq = a.tileq + b.tileq;
  r.perc = a.perc + b.perc;
  r.apply_s = a.apply_s + b.apply_s;
  r.apply_f = a.apply_f + b.apply_f;
  r.decay_s = a.decay_s + b.decay_s;
  r.decay_f = a.decay_f + b.decay_f;
  r.wash = a.wash + b.wash;
  r.metab_s = a.metab_s + b.metab_s;
  r.metab_f = a.metab_f + b.metab_f;
  r.uptake = a.uptake + b.uptake;
  r.in_plant = a.in_plant + b.in_plant;
  return r;
}

// The amounts moved times x; the three stores as they are.
inline LANDSCAPE_PEST_BALANCE pestbal_rec_scale(const LANDSCAPE_PEST_BALANCE& a, float x) {
  LANDSCAPE_PEST_BALANCE r = a;
  r.sed = a.sed * x;
  r.surq = a.surq * x;
  r.latq = a.latq * x;
  r.tileq = a.tileq * x;
  r.perc = a.perc * x;
  r.apply_s = a.apply_s * x;
  r.apply_f = a.apply_f * x;
  r.decay_s = a.decay_s * x;
  r.decay_f = a.decay_f * x;
  r.wash = a.wash * x;
  r.metab_s = a.metab_s * x;
  r.metab_f = a.metab_f * x;
  r.uptake = a.uptake * x;
  return r;
}

// Every field times x: an HRU's share of a basin sum, stores and amounts moved alike.
inline LANDSCAPE_PEST_BALANCE pestbal_rec_mult(const LANDSCAPE_PEST_BALANCE& a, float x) {
  LANDSCAPE_PEST_BALANCE r = pestbal_rec_scale(a, x);
  r.on_plant = a.on_plant * x;
  r.soil = a.soil * x;
  r.in_plant = a.in_plant * x;
  return r;
}

// The amounts moved divided by x; the stores as they are.
inline LANDSCAPE_PEST_BALANCE pestbal_rec_div(const LANDSCAPE_PEST_BALANCE& a, float x) {
  LANDSCAPE_PEST_BALANCE r = a;
  r.sed = a.sed / x;
  r.surq = a.surq / x;
  r.latq = a.latq / x;
  r.tileq = a.tileq / x;
  r.perc = a.perc / x;
  r.apply_s = a.apply_s / x;
  r.apply_f = a.apply_f / x;
  r.decay_s = a.decay_s / x;
  r.decay_f = a.decay_f / x;
  r.wash = a.wash / x;
  r.metab_s = a.metab_s / x;
  r.metab_f = a.metab_f / x;
  r.uptake = a.uptake / x;
  return r;
}

// The stores divided by x; the amounts moved as they are.
inline LANDSCAPE_PEST_BALANCE pestbal_rec_ave(const LANDSCAPE_PEST_BALANCE& a, float x) {
  LANDSCAPE_PEST_BALANCE r = a;
  r.on_plant = a.on_plant / x;
  r.soil = a.soil / x;
  r.in_plant = a.in_plant / x;
  return r;
}

// ---- aquifer ----

// tot_in to stor_ave summed; stor_init and stor_final of the sum being built (a) kept.
inline AQUIFER_PEST_BALANCE aqupest_rec_add(const AQUIFER_PEST_BALANCE& a, const AQUIFER_PEST_BALANCE& b) {
  AQUIFER_PEST_BALANCE r = a;
  r.tot_in = a.tot_in + b.tot_in;
  r.sol_flo = a.sol_flo + b.sol_flo;
  r.sor_flo = a.sor_flo + b.sor_flo;
  r.sol_perc = a.sol_perc + b.sol_perc;
  r.react = a.react + b.react;
  r.metab = a.metab + b.metab;
  r.stor_ave = a.stor_ave + b.stor_ave;
  return r;
}

// Every field summed, the stores included (sums over aquifers).
inline AQUIFER_PEST_BALANCE aqupest_rec_sum(const AQUIFER_PEST_BALANCE& a, const AQUIFER_PEST_BALANCE& b) {
  AQUIFER_PEST_BALANCE r = aqupest_rec_add(a, b);
  r.stor_init = a.stor_init + b.stor_init;
  r.stor_final = a.stor_final + b.stor_final;
  return r;
}

inline AQUIFER_PEST_BALANCE aqupest_rec_div(const AQUIFER_PEST_BALANCE& a, float x) {
  AQUIFER_PEST_BALANCE r = a;
  r.tot_in = a.tot_in / x;
  r.sol_flo = a.sol_flo / x;
  r.sor_flo = a.sor_flo / x;
  r.sol_perc = a.sol_perc / x;
  r.react = a.react / x;
  r.metab = a.metab / x;
  return r;
}

inline AQUIFER_PEST_BALANCE aqupest_rec_ave(const AQUIFER_PEST_BALANCE& a, float x) {
  AQUIFER_PEST_BALANCE r = a;
  r.stor_ave = a.stor_ave / x;
  return r;
}

// ---- channel and reservoir: water_stor and benthic are the stores ----

template <class R>
R water_pest_add(const R& a, const R& b) {
  R r;
  r.tot_in = a.tot_in + b.tot_in;
  r.sol_out = a.sol_out + b.sol_out;
  r.sor_out = a.sor_out + b.sor_out;
  r.react_h2o = a.react_h2o + b.react_h2o;
  r.metab_h2o = a.metab_h2o + b.metab_h2o;
  r.volat = a.volat + b.volat;
  r.settle = a.settle + b.settle;
  r.resuspend = a.resuspend + b.resuspend;
  r.diffuse = a.diffuse + b.diffuse;
  r.react_benth = a.react_benth + b.react_benth;
  r.metab_benth = a.metab_benth + b.metab_benth;
  r.bury_benth = a.bury_benth + b.bury_benth;
  r.water_stor = a.water_stor + b.water_stor;
  r.benthic = a.benthic + b.benthic;
  return r;
}

template <class R>
R water_pest_div(const R& a, float x) {
  R r = a;
  r.tot_in = a.tot_in / x;
  r.sol_out = a.sol_out / x;
  r.sor_out = a.sor_out / x;
  r.react_h2o = a.react_h2o / x;
  r.metab_h2o = a.metab_h2o / x;
  r.volat = a.volat / x;
  r.settle = a.settle / x;
  r.resuspend = a.resuspend / x;
  r.diffuse = a.diffuse / x;
  r.react_benth = a.react_benth / x;
  r.metab_benth = a.metab_benth / x;
  r.bury_benth = a.bury_benth / x;
  return r;
}

template <class R>
R water_pest_ave(const R& a, float days) {
  R r = a;
  r.water_stor = a.water_stor / days;
  r.benthic = a.benthic / days;
  return r;
}

inline CH_PESTICIDE_PROCESSES chpest_rec_add(const CH_PESTICIDE_PROCESSES& a, const CH_PESTICIDE_PROCESSES& b) {
  return water_pest_add(a, b);
}
// The twelve amounts moved divided by x; the stores as they are.
inline CH_PESTICIDE_PROCESSES chpest_rec_div(const CH_PESTICIDE_PROCESSES& a, float x) { return water_pest_div(a, x); }
// water_stor and benthic divided by the days summed.
inline CH_PESTICIDE_PROCESSES chpest_rec_ave(const CH_PESTICIDE_PROCESSES& a, float days) {
  return water_pest_ave(a, days);
}

inline RES_PESTICIDE_PROCESSES respest_rec_add(const RES_PESTICIDE_PROCESSES& a, const RES_PESTICIDE_PROCESSES& b) {
  return water_pest_add(a, b);
}
inline RES_PESTICIDE_PROCESSES respest_rec_div(const RES_PESTICIDE_PROCESSES& a, float x) {
  return water_pest_div(a, x);
}
inline RES_PESTICIDE_PROCESSES respest_rec_ave(const RES_PESTICIDE_PROCESSES& a, float days) {
  return water_pest_ave(a, days);
}

// ---- pathogen ----

// All eleven fields summed (lateral flow included).
inline PATHOGEN_BALANCE pathbal_rec_add(const PATHOGEN_BALANCE& a, const PATHOGEN_BALANCE& b) {
  PATHOGEN_BALANCE r;
  r.plant = a.plant + b.plant;
  r.soil = a.soil + b.soil;
  r.sed = a.sed + b.sed;
  r.surq = a.surq + b.surq;
  r.latq = a.latq + b.latq;
  r.perc = a.perc + b.perc;
  r.apply = a.apply + b.apply;
  r.decay = a.decay + b.decay;
  r.spare9 = a.spare9 + b.spare9;
  r.die_off = a.die_off + b.die_off;
  r.wash = a.wash + b.wash;
  return r;
}

// The nine amounts moved divided by x; plant and soil as they are.
inline PATHOGEN_BALANCE pathbal_rec_div(const PATHOGEN_BALANCE& a, float x) {
  PATHOGEN_BALANCE r = a;
  r.sed = a.sed / x;
  r.surq = a.surq / x;
  r.latq = a.latq / x;
  r.perc = a.perc / x;
  r.apply = a.apply / x;
  r.decay = a.decay / x;
  r.spare9 = a.spare9 / x;
  r.die_off = a.die_off / x;
  r.wash = a.wash / x;
  return r;
}

// plant and soil divided by x; the amounts moved as they are.
inline PATHOGEN_BALANCE pathbal_rec_ave(const PATHOGEN_BALANCE& a, float x) {
  PATHOGEN_BALANCE r = a;
  r.plant = a.plant / x;
  r.soil = a.soil / x;
  return r;
}

// (pesticide, HRU) and (pathogen, HRU): the day's balances, allocated at the HRU set-up when
// the lists hold pesticides or pathogens.
inline plat::Array2<LANDSCAPE_PEST_BALANCE> hru_pest_d;
inline plat::Array2<PATHOGEN_BALANCE> hru_path_d;
// Their month, year and whole-run sums, shaped like the day's balances by the writers.
inline plat::Array2<LANDSCAPE_PEST_BALANCE> hru_pest_m, hru_pest_y, hru_pest_a;
inline plat::Array2<PATHOGEN_BALANCE> hru_path_m, hru_path_y, hru_path_a;
// The basin landscape sums of each pesticide: the day's (rebuilt every day), month, year, run.
inline plat::Array1<LANDSCAPE_PEST_BALANCE> bls_pest_d, bls_pest_m, bls_pest_y, bls_pest_a;

inline void reset_pest_balance_module() {
  hru_pest_d = {};
  hru_path_d = {};
  hru_pest_m = {};
  hru_pest_y = {};
  hru_pest_a = {};
  hru_path_m = {};
  hru_path_y = {};
  hru_path_a = {};
  bls_pest_d = {};
  bls_pest_m = {};
  bls_pest_y = {};
  bls_pest_a = {};
}

}  // namespace pest_balance_module
