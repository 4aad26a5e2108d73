// Output records of the vk channels: the operators of the channel morphology record and of the
// groundwater-exchange record, the water-body balance operators on the channels' own balance
// type, and the basin sums of all vk channels (water-body balance, storage, inflow, outflow and
// morphology) with their month, year and whole-run accumulators.
#pragma once

#include "objects/hydrograph.h"
#include "output/landscape/landscape_output_module.h"
#include "platform/farray.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace vk_output_module {

using hydrograph_module::HYDROGRAPH;
using vk_channel_module::VK_GW_EXCHANGE_RECORD;
using vk_channel_module::VK_MORPH_RECORD;
using WB = reservoir_module::WATER_BODY_BALANCE;

// ---- Morphology record ----------------------------------------------------------------------
// Fields 13 to 15 (width, depth, slope) are the latest values; the rate and state fields (flows,
// stored sediment and nutrients, bankfull depth and flow) become means over days; the rest are
// period totals.
inline bool morph_latest(int i) { return i >= 13 && i <= 15; }
inline bool morph_state(int i) { return i <= 4 || i >= 22; }

// a + b, except width, depth and slope, which are b's.
inline VK_MORPH_RECORD vk_morph_add(const VK_MORPH_RECORD& a, const VK_MORPH_RECORD& b) {
  VK_MORPH_RECORD r;
  for (int i = 1; i <= 26; ++i) r.val[i - 1] = morph_latest(i) ? b.val[i - 1] : a.val[i - 1] + b.val[i - 1];
  return r;
}
// The rate and state fields divided by d, the others copied.
inline VK_MORPH_RECORD vk_morph_div_states(const VK_MORPH_RECORD& r, float d) {
  VK_MORPH_RECORD o = r;
  for (int i = 1; i <= 26; ++i)
    if (morph_state(i)) o.val[i - 1] = r.val[i - 1] / d;
  return o;
}
// The period totals divided by d, the others copied.
inline VK_MORPH_RECORD vk_morph_div_fluxes(const VK_MORPH_RECORD& r, float d) {
  VK_MORPH_RECORD o = r;
  for (int i = 1; i <= 26; ++i)
    if (!morph_state(i) && !morph_latest(i)) o.val[i - 1] = r.val[i - 1] / d;
  return o;
}

// ---- Groundwater exchange -------------------------------------------------------------------
inline VK_GW_EXCHANGE_RECORD gw_exch_add(const VK_GW_EXCHANGE_RECORD& a, const VK_GW_EXCHANGE_RECORD& b) {
  return {a.gwsw + b.gwsw,     a.canl + b.canl,     a.drng + b.drng,     a.gwsw_n + b.gwsw_n, a.canl_n + b.canl_n,
          a.drng_n + b.drng_n, a.gwsw_p + b.gwsw_p, a.canl_p + b.canl_p, a.drng_p + b.drng_p};
}
inline VK_GW_EXCHANGE_RECORD gw_exch_div(const VK_GW_EXCHANGE_RECORD& a, float d) {
  return {a.gwsw / d,   a.canl / d,   a.drng / d,   a.gwsw_n / d, a.canl_n / d,
          a.drng_n / d, a.gwsw_p / d, a.canl_p / d, a.drng_p / d};
}

// ---- Water-body balance of the channels ----------------------------------------------------
// The channels keep their balance in the water bodies' record; the operators are those of the
// landscape output records, applied field for field.
namespace lo = landscape_output_module;
inline lo::WATER_BODY_BALANCE as_output_balance(const WB& w) { return {w.area, w.precip, w.evap, w.seep}; }
inline WB as_channel_balance(const lo::WATER_BODY_BALANCE& w) { return {w.area, w.precip, w.evap, w.seep}; }
inline WB wbody_bal_add(const WB& a, const WB& b) {
  return as_channel_balance(lo::wbody_bal_add(as_output_balance(a), as_output_balance(b)));
}
inline WB wbody_bal_area_avg(const WB& a, float x) {
  return as_channel_balance(lo::wbody_bal_area_avg(as_output_balance(a), x));
}
inline WB wbody_bal_div(const WB& a, float x) { return as_channel_balance(lo::wbody_bal_div(as_output_balance(a), x)); }

// ---- Basin sums of all vk channels ----------------------------------------------------------
// The day's sums over the channels and the month, year and whole-run accumulators; the storage
// is the day's only.
struct BASIN_VK_PERIOD {
  WB wb;
  HYDROGRAPH in;
  HYDROGRAPH out;
};
inline BASIN_VK_PERIOD basin_vk_cha_d;
inline BASIN_VK_PERIOD basin_vk_cha_m;
inline BASIN_VK_PERIOD basin_vk_cha_y;
inline BASIN_VK_PERIOD basin_vk_cha_a;
inline HYDROGRAPH basin_vk_cha_stor;
inline VK_MORPH_RECORD basin_vk_morph_d;
inline VK_MORPH_RECORD basin_vk_morph_m;
inline VK_MORPH_RECORD basin_vk_morph_y;
inline VK_MORPH_RECORD basin_vk_morph_a;

// This year's daily outflows of the vk channels for their flow-duration curves, m^3 a day,
// indexed (channel, day of year): the channels of a day lie side by side, so the daily pass
// writes them in one sweep, and a channel's year is read back once, at the year end.
inline plat::Array2<float> fdc_day_flows;

inline void reset_vk_output_module() {
  basin_vk_cha_d = {};
  basin_vk_cha_m = {};
  basin_vk_cha_y = {};
  basin_vk_cha_a = {};
  basin_vk_cha_stor = {};
  basin_vk_morph_d = {};
  basin_vk_morph_m = {};
  basin_vk_morph_y = {};
  basin_vk_morph_a = {};
  fdc_day_flows = {};
}

}  // namespace vk_output_module
