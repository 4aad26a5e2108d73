// The output record of a "cha" channel: the day's budget and the shape of its period sums,
// with the per-channel records and the basin sums that the channel writers keep.
#pragma once

#include <array>

#include "platform/farray.h"

namespace channel_output_module {

// The 59 fields in column order of the channel tables: water in ha-m, sediment in tons and
// mg/L, nutrients and oxygen in kg, pesticides in mg.
#define PLOV_CHAN_OUT_FIELDS(X)                                                                                    \
  X(flo_in) X(flo_out) X(evap) X(tloss) X(sed_in) X(sed_out) X(sed_conc) X(orgn_in) X(orgn_out) X(orgp_in)       \
  X(orgp_out) X(no3_in) X(no3_out) X(nh4_in) X(nh4_out) X(no2_in) X(no2_out) X(solp_in) X(solp_out) X(chla_in)   \
  X(chla_out) X(cbod_in) X(cbod_out) X(dis_in) X(dis_out) X(solpst_in) X(solpst_out) X(sorbpst_in)               \
  X(sorbpst_out) X(react) X(volat) X(setlpst) X(resuspst) X(difus) X(reactb) X(bury) X(sedpest) X(bacp) X(baclp) \
  X(met1) X(met2) X(met3) X(sand_in) X(sand_out) X(silt_in) X(silt_out) X(clay_in) X(clay_out) X(smag_in)        \
  X(smag_out) X(lag_in) X(lag_out) X(grvl_in) X(grvl_out) X(bnk_ero) X(ch_deg) X(ch_dep) X(fp_dep) X(tot_ssed)

inline constexpr int CHAN_OUT_COUNT = 59;

struct CHANNEL_OUTPUT_RECORD {
#define X(f) float f = 0.0f;
  PLOV_CHAN_OUT_FIELDS(X)
#undef X
};

// The fields in column order.
inline std::array<float, CHAN_OUT_COUNT> chan_out_values(const CHANNEL_OUTPUT_RECORD& r) {
  std::array<float, CHAN_OUT_COUNT> v{};
  int k = 0;
#define X(f) v[static_cast<std::size_t>(k++)] = r.f;
  PLOV_CHAN_OUT_FIELDS(X)
#undef X
  return v;
}

// a + b: every flux and mass summed; the sediment concentration is the outflow-weighted mean of
// the two (0 when together they carry no outflow), so that a sum of days or channels shows the
// concentration of the water that left.
inline CHANNEL_OUTPUT_RECORD chan_out_add(const CHANNEL_OUTPUT_RECORD& a, const CHANNEL_OUTPUT_RECORD& b) {
  CHANNEL_OUTPUT_RECORD r;
#define X(f) r.f = a.f + b.f;
  PLOV_CHAN_OUT_FIELDS(X)
#undef X
  const float q = a.flo_out + b.flo_out;
  r.sed_conc = q > 1.0e-6f ? (a.flo_out * a.sed_conc + b.flo_out * b.sed_conc) / q : 0.0f;
  return r;
}

// a / c in every summed field; the concentration is kept.
inline CHANNEL_OUTPUT_RECORD chan_out_div(const CHANNEL_OUTPUT_RECORD& a, float c) {
  CHANNEL_OUTPUT_RECORD r;
#define X(f) r.f = a.f / c;
  PLOV_CHAN_OUT_FIELDS(X)
#undef X
  r.sed_conc = a.sed_conc;
  return r;
}

// Per "cha" channel 1..count: the day's output record and the month, year and whole-run sums.
// Named for the "cha" channels' output, apart from the chandeg outflow hydrographs, so that
// the two do not share a name.
inline plat::Array1<CHANNEL_OUTPUT_RECORD> cha_output_d;
inline plat::Array1<CHANNEL_OUTPUT_RECORD> cha_output_m;
inline plat::Array1<CHANNEL_OUTPUT_RECORD> cha_output_y;
inline plat::Array1<CHANNEL_OUTPUT_RECORD> cha_output_a;
// The basin sums of every "cha" channel: day, month, year and whole run.
inline CHANNEL_OUTPUT_RECORD bsn_cha_d;
inline CHANNEL_OUTPUT_RECORD bsn_cha_m;
inline CHANNEL_OUTPUT_RECORD bsn_cha_y;
inline CHANNEL_OUTPUT_RECORD bsn_cha_a;

inline void reset_channel_output_module() {
  cha_output_d = {};
  cha_output_m = {};
  cha_output_y = {};
  cha_output_a = {};
  bsn_cha_d = {};
  bsn_cha_m = {};
  bsn_cha_y = {};
  bsn_cha_a = {};
}

// Gives channels 1..n their four records, all zero, unless they already have them.
inline void ch_out_allocate(int n) {
  if (cha_output_d.allocated() && cha_output_d.lbound() == 1 && cha_output_d.ubound() == n) return;
  cha_output_d.allocate(1, n);
  cha_output_m.allocate(1, n);
  cha_output_y.allocate(1, n);
  cha_output_a.allocate(1, n);
}

}  // namespace channel_output_module
