/*
 * Turns atmospheric deposition records into daily wet and dry loads and adds them to the first
 * soil layer of an HRU. atmo_dep_index moves a shared record index along a monthly or yearly
 * series, atmo_dep_rate uses that index to get one constituent's load, and the salt and cs
 * routines apply it through the HRU's weather station. The index must move once a day, before the
 * loads are taken, since a second call on the first day of a period would skip a record.
 */
#include "constituents/atmo_dep.h"

#include <algorithm>

#include "climate/climate_module.h"
#include "constituents/atmo_dep_module.h"
#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "objects/objects_module.h"

void atmo_dep_index() {
  auto& c = climate_module::atmodep_cntrl;
  const auto& t = time_module::sim_time;
  if (c.num_sta < 1) return;
  const bool monthly = c.time_code == "mo";
  const bool yearly = c.time_code == "yr";
  // Code "aa" uses the same rates on every day and needs no index.
  if (!monthly && !yearly) return;

  if (c.not_started == 1) {
    // The series begins on the first simulated day of its first year (and month).
    if (t.yr == c.yr_init && (yearly || t.mon == c.mo_init)) {
      c.record_ix = 1;
      c.not_started = 0;
    }
    // Leaving here on the starting day keeps record 1 in use; a start on the 1st would otherwise
    // go straight to record 2. A monthly series from March reaches record 2 on 1 April.
    return;
  }
  // Each record serves its own month or year: the next one starts on the first day of the
  // next period. The run's first day keeps the record found when the file was read.
  const bool first_day_of_run = t.yr_count == 1 && t.jday == t.day_start;
  if (first_day_of_run) return;
  const bool period_starts = yearly ? t.jday == 1 : t.day == 1;
  // The index may run past the last record; atmo_dep_rate then returns false.
  if (period_starts) ++c.record_ix;
}

bool atmo_dep_rate(const atmo_dep_module::ATMO_CONSTITUENT_DEP& d, float precip, ATMO_DAY_RATE& out) {
  const auto& c = climate_module::atmodep_cntrl;
  const auto& t = time_module::sim_time;
  const int k = c.record_ix;
  // 0.01 turns mg/L times mm into kg/ha.
  if (c.time_code == "aa") {
    // For example, 20 mm of rain at 1.5 mg/L gives 0.01 * 20 * 1.5 = 0.3 kg/ha.
    out.wet = 0.01f * precip * d.wet_aa;
    out.dry = d.dry_aa / 365.0f;
    return true;
  }
  if (c.time_code == "mo" && k >= 1 && k <= c.num && d.wet_mo.in_bounds(k) && d.dry_mo.in_bounds(k)) {
    const auto& nd = time_module::ndays;
    // ndays is cumulative, so a month's length is the difference of two entries; a dry load of
    // 0.62 in a 31-day month gives 0.02 a day.
    const int days = nd.in_bounds(t.mon + 1) && t.mon >= 1 ? nd(t.mon + 1) - nd(t.mon) : 30;
    out.wet = 0.01f * precip * d.wet_mo(k);
    out.dry = d.dry_mo(k) / static_cast<float>(std::max(days, 1));
    return true;
  }
  if (c.time_code == "yr" && k >= 1 && k <= c.num && d.wet_yr.in_bounds(k) && d.dry_yr.in_bounds(k)) {
    out.wet = 0.01f * precip * d.wet_yr(k);
    out.dry = d.dry_yr(k) / 365.0f;
    return true;
  }
  // Here out is left untouched, so a caller must test the result before using it.
  return false;
}

namespace {

// The deposition station of the current HRU's weather station; 0 when it has none.
int hru_deposition_station(int j) {
  if (!hru_module::hru.in_bounds(j)) return 0;
  const int iob = hru_module::hru(j).obj_no;
  if (!objects_module::spatial_object.in_bounds(iob)) return 0;
  const int ist = objects_module::spatial_object(iob).wst;
  if (!climate_module::wst.in_bounds(ist)) return 0;
  // Also sets the shared current station, even when that station has no deposition link.
  climate_module::iwst = ist;
  return climate_module::wst(ist).gage_ix.atmodep;
}

}  // namespace

void salt_atmo_dep_hru(int j, float precip) {
  using atmo_dep_module::salt_atmo_dep;
  const int s = hru_deposition_station(j);
  if (s < 1 || !salt_atmo_dep.in_bounds(s)) return;
  auto& soil = hru_cs_module::hru_soil_cs;
  auto& bal = hru_cs_module::hru_salt_bal;
  const int n = constituent_mass_module::constituent_catalog.salt_list.num;
  for (int i = 1; i <= n && salt_atmo_dep(s).in_bounds(i); ++i) {
    ATMO_DAY_RATE r;
    if (!atmo_dep_rate(salt_atmo_dep(s)(i), precip, r)) continue;
    if (bal.in_bounds(j) && bal(j).in_bounds(i)) {
      // The balance is overwritten with the day's loads, while the soil store below accumulates
      // them.
      bal(j)(i).rain = r.wet;
      bal(j)(i).dryd = r.dry;
    }
    if (soil.in_bounds(j) && soil(j).in_bounds(1) && soil(j)(1).salt.in_bounds(i)) soil(j)(1).salt(i) += r.wet + r.dry;
  }
}

// Follows the same steps as the salts, with the cs list, deposition table and balance.
void hru_cs_atmo_dep(int j, float precip) {
  using atmo_dep_module::cs_atmo_dep;
  const int s = hru_deposition_station(j);
  if (s < 1 || !cs_atmo_dep.in_bounds(s)) return;
  auto& soil = hru_cs_module::hru_soil_cs;
  auto& bal = hru_cs_module::hru_cs_bal;
  const int n = constituent_mass_module::constituent_catalog.cs_list.num;
  for (int i = 1; i <= n && cs_atmo_dep(s).in_bounds(i); ++i) {
    ATMO_DAY_RATE r;
    if (!atmo_dep_rate(cs_atmo_dep(s)(i), precip, r)) continue;
    if (bal.in_bounds(j) && bal(j).in_bounds(i)) {
      bal(j)(i).rain = r.wet;
      bal(j)(i).dryd = r.dry;
    }
    if (soil.in_bounds(j) && soil(j).in_bounds(1) && soil(j)(1).cs.in_bounds(i)) soil(j)(1).cs(i) += r.wet + r.dry;
  }
}
