// The landscape balance records (water balance, nutrient balance, losses, plant and weather) of
// HRUs, "hru_lte" objects, landscape units and the basin, their operators, and the day, month,
// year and average-annual accumulators that the landscape writers keep.
#pragma once

#include <array>
#include <bit>
#include <vector>

#include "plant/nutrient_day_module.h"
#include "platform/farray.h"
#include "platform/fchar.h"

namespace landscape_output_module {

// Water balance, mm unless noted.
struct LANDSCAPE_WB_RECORD {
  float precip = 0.0f, snofall = 0.0f, snomlt = 0.0f, surq_gen = 0.0f, latq = 0.0f, wateryld = 0.0f;
  float perc = 0.0f, et = 0.0f, ecanopy = 0.0f, eplant = 0.0f, esoil = 0.0f, surq_cont = 0.0f;
  float cn = 0.0f;  // curve number, a mean
  float sw_init = 0.0f, sw_final = 0.0f, sw_ave = 0.0f, sw_300 = 0.0f;
  float sno_init = 0.0f, sno_final = 0.0f, snopack = 0.0f;
  float pet = 0.0f, qtile = 0.0f, irr = 0.0f, surq_runon = 0.0f, latq_runon = 0.0f, overbank = 0.0f;
  float surq_cha = 0.0f, surq_res = 0.0f, surq_ls = 0.0f, latq_cha = 0.0f, latq_res = 0.0f, latq_ls = 0.0f;
  float gwsoilq = 0.0f, satex = 0.0f, satex_chan = 0.0f, sw_change = 0.0f;
  float lagsurf = 0.0f, laglatq = 0.0f, lagsatex = 0.0f;
  float wet_evap = 0.0f, wet_oflo = 0.0f, wet_stor = 0.0f, wet_seep = 0.0f;
};

// Nutrient balance, kg/ha, every field a period sum.
struct LANDSCAPE_NB_RECORD {
  float grzn = 0.0f, grzp = 0.0f, lab_min_p = 0.0f, act_sta_p = 0.0f, fertn = 0.0f, fertp = 0.0f;
  float fixn = 0.0f, denit = 0.0f, act_nit_n = 0.0f, act_sta_n = 0.0f, org_lab_p = 0.0f;
  float rsd_nitorg_n = 0.0f, rsd_laborg_p = 0.0f, no3atmo = 0.0f, nh4atmo = 0.0f;
  float nuptake = 0.0f, puptake = 0.0f, gwsoiln = 0.0f, gwsoilp = 0.0f;
};

// Losses (sediment t/ha, usle t, nutrients kg/ha), every field a period sum.
struct LANDSCAPE_LS_RECORD {
  float sedyld = 0.0f, sedorgn = 0.0f, sedorgp = 0.0f, surqno3 = 0.0f, lat3no3 = 0.0f, surqsolp = 0.0f;
  float usle = 0.0f, sedminp = 0.0f, tileno3 = 0.0f, lchlabp = 0.0f, tilelabp = 0.0f, satexn = 0.0f;
};

// Plants and weather. The stresses, the yield and the nitrate percolated are period sums; the
// last four fields are never carried through an operator.
struct LANDSCAPE_PW_RECORD {
  float lai = 0.0f, bioms = 0.0f, yield = 0.0f, residue = 0.0f, sol_tmp = 0.0f;
  float strsw = 0.0f, strsa = 0.0f, strstmp = 0.0f, strsn = 0.0f, strsp = 0.0f, strss = 0.0f;
  float nplt = 0.0f, percn = 0.0f, pplnt = 0.0f;
  float tmx = 0.0f, tmn = 0.0f, tmpav = 0.0f, solarad = 0.0f, wndspd = 0.0f, rhum = 0.0f, phubas0 = 0.0f;
  float lai_max = 0.0f, bm_max = 0.0f, bm_grow = 0.0f, c_gro = 0.0f;
};

// Nutrient-cycle and nutrient-carbon records: their tables are headed only, nothing fills them.
struct LANDSCAPE_NCYCLE_RECORD {
  float lab_min_p = 0.0f, act_sta_p = 0.0f, act_nit_n = 0.0f, act_sta_n = 0.0f, org_lab_p = 0.0f;
  float rsd_hs_c = 0.0f, rsd_nitrorg_n = 0.0f, rsd_laborg_p = 0.0f;
};
struct LANDSCAPE_NUT_CARB_RECORD {
  float v[29] = {};
};

// Water balance of a reservoir, wetland or channel: area (ha, a mean) and volumes (m3, sums).
struct WATER_BODY_BALANCE {
  float area = 0.0f, precip = 0.0f, evap = 0.0f, seep = 0.0f;
};

// The HRU carbon records are the day records that the soil, plant and management processes fill.
using HRU_SOILCARB_RECORD = nutrient_day_module::SOIL_CARBON_LOSS;
using HRU_RESCARB_RECORD = nutrient_day_module::RESIDUE_CARBON_FLUX;
using HRU_PLCARB_RECORD = nutrient_day_module::PLANT_CARBON_FLUX;
// Carbon moved between the soil pools, kg C/ha.
struct HRU_SCF_RECORD {
  float meta_micr = 0.0f, str_micr = 0.0f, str_hs = 0.0f, co2_meta = 0.0f, co2_str = 0.0f, micr_hs = 0.0f;
  float micr_hp = 0.0f, hs_micr = 0.0f, hs_hp = 0.0f, hp_micr = 0.0f, co2_micr = 0.0f, co2_hs = 0.0f;
  float co2_hp = 0.0f;
};

// ---- Field views ---------------------------------------------------------------------------
// Every record is a plain sequence of single-precision reals; the operators and the writers
// see it as an array of its fields in record order.
template <class R>
inline constexpr int field_count = static_cast<int>(sizeof(R) / sizeof(float));
template <class R>
using Fields = std::array<float, field_count<R>>;
template <class R>
inline Fields<R> fields(const R& r) {
  static_assert(sizeof(R) % sizeof(float) == 0);
  return std::bit_cast<Fields<R>>(r);
}
template <class R>
inline R record(const Fields<R>& f) {
  return std::bit_cast<R>(f);
}

// How an operator treats a field.
enum class Kind : unsigned char { sum, mean, start_end, both, reset };

// Water-balance kinds: sums, the means of the stores and the four start and end values.
inline constexpr std::array<Kind, 43> wb_kinds = [] {
  std::array<Kind, 43> k{};
  k.fill(Kind::sum);
  for (int i : {12, 15, 16, 19, 41}) k[i] = Kind::mean;  // cn, sw_ave, sw_300, snopack, wet_stor
  // lagsurf, laglatq and lagsatex are the lag stores at the end of the day, not amounts moved:
  // a period shows their mean, as for the other stores, instead of a sum of daily stores.
  for (int i : {36, 37, 38}) k[i] = Kind::mean;
  for (int i : {13, 14, 17, 18}) k[i] = Kind::start_end;  // sw_init, sw_final, sno_init, sno_final
  return k;
}();
// Plant-weather kinds: yield, the six stresses and percn are sums (strss like the other
// stresses); the last four fields are reset by every operator.
inline constexpr std::array<Kind, 25> pw_kinds = [] {
  std::array<Kind, 25> k{};
  k.fill(Kind::mean);
  for (int i : {2, 5, 6, 7, 8, 9, 10, 12}) k[i] = Kind::sum;
  for (int i : {21, 22, 23, 24}) k[i] = Kind::reset;
  return k;
}();

// ---- Operators -----------------------------------------------------------------------------
// Each returns a new record; the left operand of an addition is the one whose start and end
// values survive.

// Coefficients of an addition: r = keep * a + take * b, field by field, so that the sums run
// without a branch per field.
template <std::size_t N>
struct AddCoefficients {
  std::array<float, N> keep, take;
};
template <std::size_t N>
constexpr AddCoefficients<N> add_coefficients(const std::array<Kind, N>& k) {
  AddCoefficients<N> c{};
  for (std::size_t i = 0; i < N; ++i) {
    c.keep[i] = k[i] == Kind::reset ? 0.0f : 1.0f;
    c.take[i] = (k[i] == Kind::reset || k[i] == Kind::start_end) ? 0.0f : 1.0f;
  }
  return c;
}
inline constexpr AddCoefficients<43> wb_add = add_coefficients(wb_kinds);
inline constexpr AddCoefficients<25> pw_add = add_coefficients(pw_kinds);

template <std::size_t N>
inline std::array<float, N> kind_add(const std::array<float, N>& a, const std::array<float, N>& b,
                                     const AddCoefficients<N>& c) {
  std::array<float, N> r;
  for (std::size_t i = 0; i < N; ++i) r[i] = c.keep[i] * a[i] + c.take[i] * b[i];
  return r;
}
// Divides the fields of kind `divided` by x, copies the other sums and means, and zeroes the
// start and end values when `keep_start_end` is false.
template <std::size_t N>
inline std::array<float, N> kind_div(const std::array<float, N>& a, float x, const std::array<Kind, N>& k,
                                     Kind divided, bool keep_start_end) {
  std::array<float, N> r;
  for (std::size_t i = 0; i < N; ++i) {
    if (k[i] == divided) r[i] = a[i] / x;
    else if (k[i] == Kind::reset || (k[i] == Kind::start_end && !keep_start_end)) r[i] = 0.0f;
    else r[i] = a[i];
  }
  return r;
}
template <std::size_t N>
inline std::array<float, N> kind_mul(const std::array<float, N>& a, float x, const std::array<Kind, N>& k) {
  std::array<float, N> r;
  for (std::size_t i = 0; i < N; ++i) r[i] = (k[i] == Kind::start_end || k[i] == Kind::reset) ? 0.0f : a[i] * x;
  return r;
}

// Field-by-field sum, quotient and product of plain records (every field a sum).
template <class R>
inline R rec_add(const R& a, const R& b) {
  auto fa = fields(a);
  const auto fb = fields(b);
  for (std::size_t i = 0; i < fa.size(); ++i) fa[i] += fb[i];
  return record<R>(fa);
}
template <class R>
inline R rec_div(const R& a, float x) {
  auto f = fields(a);
  for (float& v : f) v /= x;
  return record<R>(f);
}
template <class R>
inline R rec_mul(const R& a, float x) {
  auto f = fields(a);
  for (float& v : f) v *= x;
  return record<R>(f);
}

inline LANDSCAPE_WB_RECORD lswb_rec_add(const LANDSCAPE_WB_RECORD& a, const LANDSCAPE_WB_RECORD& b) {
  return record<LANDSCAPE_WB_RECORD>(kind_add(fields(a), fields(b), wb_add));
}
// Means divided by x (days); sums and the start and end values copied.
inline LANDSCAPE_WB_RECORD lswb_rec_div_state(const LANDSCAPE_WB_RECORD& r, float x) {
  return record<LANDSCAPE_WB_RECORD>(kind_div(fields(r), x, wb_kinds, Kind::mean, true));
}
// Sums divided by x (years); means copied; start and end values zero.
inline LANDSCAPE_WB_RECORD lswb_rec_div_flux(const LANDSCAPE_WB_RECORD& r, float x) {
  return record<LANDSCAPE_WB_RECORD>(kind_div(fields(r), x, wb_kinds, Kind::sum, false));
}
// Weighted by x (an area fraction); start and end values zero.
inline LANDSCAPE_WB_RECORD lswb_rec_mul(const LANDSCAPE_WB_RECORD& r, float x) {
  return record<LANDSCAPE_WB_RECORD>(kind_mul(fields(r), x, wb_kinds));
}

inline LANDSCAPE_NB_RECORD lsnb_rec_add(const LANDSCAPE_NB_RECORD& a, const LANDSCAPE_NB_RECORD& b) {
  return rec_add(a, b);
}
inline LANDSCAPE_NB_RECORD lsnb_rec_div(const LANDSCAPE_NB_RECORD& r, float x) { return rec_div(r, x); }
inline LANDSCAPE_NB_RECORD lsnb_rec_mul(const LANDSCAPE_NB_RECORD& r, float x) { return rec_mul(r, x); }
inline LANDSCAPE_LS_RECORD lsls_rec_add(const LANDSCAPE_LS_RECORD& a, const LANDSCAPE_LS_RECORD& b) {
  return rec_add(a, b);
}
inline LANDSCAPE_LS_RECORD lsls_rec_div(const LANDSCAPE_LS_RECORD& r, float x) { return rec_div(r, x); }
inline LANDSCAPE_LS_RECORD lsls_rec_mul(const LANDSCAPE_LS_RECORD& r, float x) { return rec_mul(r, x); }

inline LANDSCAPE_PW_RECORD lspw_rec_add(const LANDSCAPE_PW_RECORD& a, const LANDSCAPE_PW_RECORD& b) {
  return record<LANDSCAPE_PW_RECORD>(kind_add(fields(a), fields(b), pw_add));
}
inline LANDSCAPE_PW_RECORD lspw_rec_div_state(const LANDSCAPE_PW_RECORD& r, float x) {
  return record<LANDSCAPE_PW_RECORD>(kind_div(fields(r), x, pw_kinds, Kind::mean, false));
}
inline LANDSCAPE_PW_RECORD lspw_rec_div_flux(const LANDSCAPE_PW_RECORD& r, float x) {
  return record<LANDSCAPE_PW_RECORD>(kind_div(fields(r), x, pw_kinds, Kind::sum, false));
}
inline LANDSCAPE_PW_RECORD lspw_rec_mul(const LANDSCAPE_PW_RECORD& r, float x) {
  return record<LANDSCAPE_PW_RECORD>(kind_mul(fields(r), x, pw_kinds));
}

inline WATER_BODY_BALANCE wbody_bal_add(const WATER_BODY_BALANCE& a, const WATER_BODY_BALANCE& b) {
  return rec_add(a, b);
}
inline WATER_BODY_BALANCE wbody_bal_div(const WATER_BODY_BALANCE& r, float x) { return rec_div(r, x); }
inline WATER_BODY_BALANCE wbody_bal_area_avg(const WATER_BODY_BALANCE& r, float x) {
  WATER_BODY_BALANCE o = r;
  o.area = r.area / x;
  return o;
}

// ---- Accumulators --------------------------------------------------------------------------

// The four landscape records of one object for one period.
struct LANDSCAPE_PERIOD {
  LANDSCAPE_WB_RECORD wb;
  LANDSCAPE_NB_RECORD nb;
  LANDSCAPE_LS_RECORD ls;
  LANDSCAPE_PW_RECORD pw;
};
// An object's day record and its month, year and average-annual accumulators.
struct LANDSCAPE_SET {
  LANDSCAPE_PERIOD d, m, y, a;
};

// The four carbon records of one HRU for one period.
struct CARBON_PERIOD {
  HRU_SOILCARB_RECORD soil;
  HRU_RESCARB_RECORD res;
  HRU_PLCARB_RECORD pl;
  HRU_SCF_RECORD scf;
};
struct CARBON_SET {
  CARBON_PERIOD m, y, a;
};

// Per HRU 1..number of HRUs: the day records, filled by the HRU's day, and the accumulators.
inline plat::Array1<LANDSCAPE_SET> hru_out;
// Per HRU: the carbon month, year and average-annual sums (the day records are the processes'
// own, nutrient_day_module), made zero by the carbon writer on its first day, and the day record
// of the carbon moved between soil pools, which no process fills.
inline plat::Array1<CARBON_SET> hru_carb;
inline plat::Array1<HRU_SCF_RECORD> hru_scf_d;
// Nutrient-cycle and nutrient-carbon records per HRU: headed tables, never filled.
inline plat::Array1<LANDSCAPE_NCYCLE_RECORD> hru_ncycle_d;
inline plat::Array1<LANDSCAPE_NUT_CARB_RECORD> hru_nut_carb_d;
// Per HRU: 1 once the irrigation summed over the printed years exceeds 10 mm.
inline plat::Array1<int> hru_irr_mark;
// Per HRU: average-annual precipitation, water yield, percolation, surface runoff generated,
// lateral flow and tile flow (mm) of the last run, set on its last day.
inline plat::Array1<std::array<float, 6>> hru_wb_aa;
// Per HRU: the plants' harvested yield summed over the run as last seen, kg/ha; the day's
// harvested yield is what it grew by since.
inline plat::Array1<float> hru_yield_seen;
// Where one outflow link sends an HRU's generated runoff and lateral flow: its receiver kind
// and which of the two flows its hydrograph carries.
enum RunoffDestination : unsigned char { RUNOFF_NOWHERE = 0, RUNOFF_TO_CHANNEL, RUNOFF_TO_RESERVOIR, RUNOFF_TO_LANDSCAPE };
struct RUNOFF_LINK {
  RunoffDestination dest = RUNOFF_NOWHERE;
  bool surface = false;  // hydrograph "sur" or "tot"
  bool lateral = false;  // hydrograph "lat" or "tot"
};
// Per HRU: the outflow links that share its day's flows, decided from their codes on the HRU's
// first day (codes and receivers are fixed once the connections are read; the fractions are
// read every day). The links lie in hru_runoff_link_pool from `first` on.
struct HRU_RUNOFF_LINKS {
  int obj_no = 0;  // the HRU's object when decided
  int iob = 0;     // object whose links share the flows, 0 for none
  int first = 0;
  int count = -1;  // number of links, -1 before the HRU's first day
};
inline plat::Array1<HRU_RUNOFF_LINKS> hru_runoff_links;
inline std::vector<RUNOFF_LINK> hru_runoff_link_pool;
// Per "hru_lte" object 1..count.
inline plat::Array1<LANDSCAPE_SET> hlt_out;
// The basin, and per landscape unit 1..number of units (0 holds nothing).
inline LANDSCAPE_SET bsn_out;
inline plat::Array1<LANDSCAPE_SET, 0> lsu_out;

// Land-use tables of one landscape calibration region (a landscape unit's HRUs): its land uses
// in ascending number, their areas, and per land use the day, month, year and interval records.
struct REGION_LANDUSE {
  plat::Chr<16> name;
  float area = 0.0f;                       // ha
  plat::Array1<int> hrus;                  // HRU numbers of the region
  plat::Array1<int> lum;                   // land-use numbers present, ascending
  plat::Array1<float> lu_area;             // ha, per position of lum
  plat::Array1<LANDSCAPE_SET> rec;         // per position of lum: the day, month and year records
  int months = 0;                          // months summed into the year records
  int interval_years = 0;                  // years summed into the interval records
  plat::Array1<float> lu_area_int;         // per land-use number, summed at year ends
  plat::Array1<LANDSCAPE_PERIOD> rec_int;  // per land-use number, the interval sums
};
inline plat::Array1<REGION_LANDUSE> region_lu;  // 1..number of regions, made on first use

inline void reset_landscape_output_module() {
  hru_out = {};
  hru_carb = {};
  hru_scf_d = {};
  hru_ncycle_d = {};
  hru_nut_carb_d = {};
  hru_irr_mark = {};
  hru_wb_aa = {};
  hru_yield_seen = {};
  hru_runoff_links = {};
  hru_runoff_link_pool = {};
  hlt_out = {};
  bsn_out = {};
  lsu_out = {};
  region_lu = {};
}

}  // namespace landscape_output_module
