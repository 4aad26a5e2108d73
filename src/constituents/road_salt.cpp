/*
 * Reads road-salt loads per deposition station and puts each day's share on an HRU. read_salt_road
 * fills salt_road_db in the layout the time code asks for; for yearly loads it calls
 * salt_road_distribute at once, so the weather series must already be loaded or the daily loads
 * stay zero. Monthly and average annual loads are kept as read and divided only when
 * hru_salt_road_apply uses them.
 */
#include "constituents/road_salt.h"

#include <algorithm>
#include <string>

#include "climate/climate_module.h"
#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/salt_module.h"
#include "constituents/salt_read.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "objects/objects_module.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"

using salt_module::salt_road_db;

int salt_road_year_days(int y) {
  // 1900 gives 365, while 2000 and 2024 give 366.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return leap ? 366 : 365;
}

void salt_road_distribute(int s) {
  const auto& c = climate_module::atmodep_cntrl;
  const auto& t = time_module::sim_time;
  if (!salt_road_db.in_bounds(s)) return;
  auto& ions = salt_road_db(s);
  const auto& tmp = climate_module::tmp_series;
  const auto& pcp = climate_module::pcp_series;
  const bool have_tmp = tmp.in_bounds(s) && s >= 1 && tmp(s).daily.allocated() && tmp(s).daily_tmin.allocated();
  const bool have_pcp = pcp.in_bounds(s) && s >= 1 && pcp(s).daily.allocated();
  float prec[367];
  int w = 1;  // simulated year of the series year
  for (int j = 1; j <= c.num; ++j) {
    const int y = c.yr_init + j - 1;
    // A skipped year leaves w alone: with yr_init 1998 and yr_start 2000, j = 3 is the first year
    // handled and has w = 1.
    if (y < t.yr_start) continue;
    const int days = salt_road_year_days(y);
    float sum = 0.0f;
    // Days that fail the test below are not written, so without this reset the previous year's
    // precipitation would stay in prec and take a share.
    for (int d = 1; d <= 366; ++d) prec[d] = 0.0f;
    // The measured records hold their first year in column 1, which is a later simulated year
    // when a record starts after the run does.
    const int wt = have_tmp ? w - tmp(s).year_offset : 0;
    // With a year_offset of 2, w = 3 reads column 1, while w = 2 gives 0 and fails the check
    // below.
    const int wp = have_pcp ? w - pcp(s).year_offset : 0;
    // A station without measured weather for this year has no day that takes a share.
    if (have_tmp && have_pcp && wt >= 1 && wp >= 1 && wt <= tmp(s).daily.ubound(2) &&
        wt <= tmp(s).daily_tmin.ubound(2) && wp <= pcp(s).daily.ubound(2)) {
      for (int d = 1; d <= days; ++d) {
        const float tmx = tmp(s).daily(d, wt);
        const float tmn = tmp(s).daily_tmin(d, wt);
        const float p = pcp(s).daily(d, wp);
        if (tmx == -99.0f || tmn == -99.0f) continue;  // either temperature missing
        const float tav = (tmx + tmn) * 0.5f;
        // A mean of exactly 0 does not count: 3 and -5 average -1 and qualify, 5 and -5 do not.
        if (p > 0.0f && tav < 0.0f) {
          prec[d] = p;
          sum += p;
        }
      }
    }
    // Guards the division. A yearly load of 100 with 2 and 6 of precipitation on two qualifying
    // days gives 25 and 75; a year with no such day keeps its zeros, and its load is not carried
    // over.
    if (sum > 0.0f) {
      for (auto& ion : ions) {
        if (!ion.yr_load.in_bounds(j)) continue;
        for (int d = 1; d <= days; ++d)
          if (prec[d] > 0.0f) ion.daily_load(d, j) = ion.yr_load(j) * prec[d] / sum;
      }
    }
    ++w;
  }
}

// "salt_road": four heading lines, then per deposition station a station line and one line per
// salt ion with an ion word and the load(s) of the time code of "atmodep.cli". The file is closed
// once read.
void read_salt_road() {
  dbio::InputFile f("salt_road", plat::SALT_ROAD_UNIT);
  if (!f.is_open()) return;
  for (int k = 1; k <= 4; ++k)
    if (!f.skip_line()) dbio::stop_file_ends_inside(f, "its four heading lines");
  const auto& c = climate_module::atmodep_cntrl;
  const int nsta = std::max(c.num_sta, 0);
  const int num = std::max(c.num, 0);
  const int n = constituent_mass_module::constituent_catalog.salt_list.num;
  const bool aa = c.time_code == "aa", mo = c.time_code == "mo", yr = c.time_code == "yr";
  salt_road_db.allocate(0, nsta);
  auto need = [&](plat::ListReader& r, const std::string& what) {
    dbio::require_statement(f, r, what);
  };
  for (int s = 1; s <= nsta; ++s) {
    auto& ions = salt_road_db(s);
    ions.allocate(1, n);
    // With any other time code no station lines are read, and the ions keep their initial state.
    if (!aa && !mo && !yr) continue;
    {
      plat::ListReader r(f.unit());
      std::string name;
      r >> name;
      need(r, "the heading line of station " + std::to_string(s));
    }
    for (int i = 1; i <= n; ++i) {
      auto& ion = ions(i);
      plat::ListReader r(f.unit());
      std::string word;
      // The word is read but not compared, so a line's position alone decides which ion gets the
      // loads.
      r >> word;
      if (aa) {
        r >> ion.aa_load;
      } else {
        auto& v = mo ? ion.mo_load : ion.yr_load;
        v.allocate(1, num, 0.0f);
        for (int k = 1; k <= num; ++k) r >> v(k);
      }
      need(r, "the loads of ion " + std::to_string(i) + " of station " + std::to_string(s));
    }
    if (yr) {
      // Indexed by day, then series year. It must be allocated before the call below, which writes
      // to it without a bounds check.
      for (auto& ion : ions) ion.daily_load.allocate(1, 366, 1, std::max(num, 1), 0.0f);
      salt_road_distribute(s);
    }
  }
}

void hru_salt_road_apply(int j) {
  if (!hru_module::hru.in_bounds(j)) return;
  const int iob = hru_module::hru(j).obj_no;
  if (!objects_module::spatial_object.in_bounds(iob)) return;
  const int ist = objects_module::spatial_object(iob).wst;
  if (!climate_module::wst.in_bounds(ist)) return;
  // Sets the module's current weather station, which stays changed after the return.
  climate_module::iwst = ist;
  const int s = climate_module::wst(ist).gage_ix.atmodep;
  // Index 0 exists in salt_road_db but is not a station that was read.
  if (s < 1 || !salt_road_db.in_bounds(s)) return;
  const auto& c = climate_module::atmodep_cntrl;
  const auto& t = time_module::sim_time;
  const int k = c.record_ix;
  auto& soil = hru_cs_module::hru_soil_cs;
  auto& bal = hru_cs_module::hru_salt_bal;
  const int n = constituent_mass_module::constituent_catalog.salt_list.num;
  // The two-character time code read as its two characters.
  const char c0 = c.time_code.c[0], c1 = c.time_code.c[1];
  const bool mo = c0 == 'm' && c1 == 'o' && k >= 1 && k <= c.num;
  const bool yr = c0 == 'y' && c1 == 'r' && k >= 1 && k <= c.num && t.jday >= 1 && t.jday <= 366;
  const bool aa = c0 == 'a' && c1 == 'a';
  if (!mo && !yr && !aa) return;  // outside the series: nothing is applied
  const auto& nd = time_module::ndays;
  // The difference of neighbouring entries is the month's length: 31 and 59 give 28.
  const int month_days = t.mon >= 1 && nd.in_bounds(t.mon + 1) ? nd(t.mon + 1) - nd(t.mon) : 30;
  for (int i = 1; i <= n && salt_road_db(s).in_bounds(i); ++i) {
    const auto& ion = salt_road_db(s)(i);
    float load = 0.0f;
    if (mo) {
      if (ion.mo_load.in_bounds(k)) load = ion.mo_load(k) / static_cast<float>(std::max(month_days, 1));
    } else if (yr) {
      if (ion.daily_load.allocated() && k <= ion.daily_load.ubound(2)) load = ion.daily_load(t.jday, k);
    } else {
      // A yearly 730 kg/ha gives 2 kg/ha a day.
      load = ion.aa_load / 365.0f;
    }
    // The balance is overwritten but the soil below is added to, so a second call on the same day
    // would double the soil's salt and not show in the balance.
    if (bal.in_bounds(j) && bal(j).in_bounds(i)) bal(j)(i).road = load;
    if (soil.in_bounds(j) && soil(j).in_bounds(1) && soil(j)(1).salt.in_bounds(i)) soil(j)(1).salt(i) += load;
  }
}
