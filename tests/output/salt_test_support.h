// A small salt project for the salt-table tests: HRUs with their soil layers and wetlands,
// aquifers, channels, reservoirs, routing units and recall objects with their salt records, the
// print rows of the salt tables, and a calendar that walks the days the way the time loop does
// and calls the salt writers the way the command loop does.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "constituents/recall_cs_module.h"
#include "control/basin_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/sim_clock.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "objects/objects_module.h"
#include "objects/ru_module.h"
#include "output/salt/salt_output_files.h"
#include "output/salt/salt_output_writers.h"
#include "support/object_tables.h"
#include "support/calendar_walk.h"
#include "support/test_folder.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace salt_test {

// Object counts and ion names that size one test's project. A count of 0 leaves its id loop and
// its writer loop with nothing to do, so a test raises just the kinds it needs.
struct SaltCounts {
  int hru = 2, aqu = 1, res = 0, chandeg = 0, ru = 0, recall = 0;
  std::vector<std::string> ions = {"so4", "ca", "mg", "na", "k", "cl", "co3", "hco3"};
  std::vector<int> wetland_hrus;  // HRUs that have a wetland
};

// The records live in global module state; the object itself holds just the output folder and the
// ion count. Building one resets that state, so tests set print rows, extra records and balance
// checks after construction, then open the tables and run the calendar.
class SaltProject {
 public:
  explicit SaltProject(const SaltCounts& k) : folder_({}, true), n_(static_cast<int>(k.ions.size())) {
    reset_all_modules();
    auto& cat = constituent_mass_module::constituent_catalog;
    cat.salt_list.num = n_;
    cat.total = n_;
    if (n_ > 0) {
      cat.salt_list.names.allocate(1, n_);
      // Module arrays count from 1 and the vector from 0: ion 1 is ions[0], "so4" by default.
      for (int i = 1; i <= n_; ++i) cat.salt_list.names(i) = k.ions[static_cast<std::size_t>(i - 1)];
    }
    test_support::ObjectCounts c;
    c.hru = k.hru;
    c.aqu = k.aqu;
    c.res = k.res;
    c.chandeg = k.chandeg;
    c.ru = k.ru;
    c.recall = k.recall;
    // Has to come before the id loops below, which rely on the first_* positions and the
    // spatial_object table.
    test_support::set_object_tables(c);
    object_counts_module::project_name = "salt_basin";
    auto& oc = object_counts_module::object_counts;
    // Ids tell the kind of object apart in a printed line: HRU 1 gets 101, aquifer 1 gets 301,
    // channel 1 gets 401, routing unit 1 gets 601.
    for (int j = 1; j <= k.hru; ++j) gis(oc.first_hru + j - 1, 100 + j);
    for (int j = 1; j <= k.aqu; ++j) gis(oc.first_aqu + j - 1, 300 + j);
    for (int j = 1; j <= k.chandeg; ++j) gis(oc.first_chandeg + j - 1, 400 + j);
    for (int j = 1; j <= k.res; ++j) gis(oc.first_res + j - 1, 500 + j);
    for (int j = 1; j <= k.ru; ++j) gis(oc.first_ru + j - 1, 600 + j);

    hru_module::hru.allocate(0, k.hru);
    soil_module::soil.allocate(0, k.hru);
    namespace hc = hru_cs_module;
    hc::hru_salt_bal.allocate(1, k.hru);
    hc::wet_salt_d.allocate(1, k.hru);
    hc::hru_soil_cs.allocate(1, k.hru);
    for (int j = 1; j <= k.hru; ++j) {
      // HRU areas differ (10 ha, 20 ha, ...), so a basin total that left out the area weights
      // would not match.
      hru_module::hru(j).area_ha = 10.0f * static_cast<float>(j);
      hc::hru_salt_bal(j).allocate(1, n_);
      hc::wet_salt_d(j).allocate(1, n_);
      auto& s = soil_module::soil(j);
      s.nly = 2;
      s.phys.allocate(1, 2);
      hc::hru_soil_cs(j).allocate(1, 2);
      for (int l = 1; l <= 2; ++l) {
        // Layers of 100 and 200 mm at 1.5 Mg/m3 hold 4500 Mg of soil per ha. Over 30 ha that is
        // 135000 Mg, and 2.8 % minerals in it give the 3.78e6 kg that the basin test expects.
        s.phys(l).thick = 100.0f * static_cast<float>(l);
        s.phys(l).bd = 1.5f;
        hc::hru_soil_cs(j)(l).salt.allocate(1, n_, 0.0f);
        // Five mineral slots, whatever the number of ions.
        hc::hru_soil_cs(j)(l).salt_min.allocate(1, 5, 0.0f);
      }
    }
    // The flag salt_writers tests before it calls the wetland writer. Each listed number must lie
    // within 1..k.hru.
    for (int j : k.wetland_hrus) hru_module::hru(j).db.surf_stor = 1;

    namespace am = aquifer_module;
    // Day, month, year and whole-run records share one shape: an entry per object, each with an
    // entry per ion.
    for (auto* a : {&am::aqu_salt_d, &am::aqu_salt_m, &am::aqu_salt_y, &am::aqu_salt_a}) {
      a->allocate(1, k.aqu);
      for (auto& l : *a) l.allocate(1, n_);
    }
    am::cs_aqu.allocate(1, k.aqu);
    for (auto& m : am::cs_aqu) {
      m.salt.allocate(1, n_, 0.0f);
      m.salt_min.allocate(1, 5, 0.0f);
    }
    namespace rm = reservoir_module;
    for (auto* a : {&rm::res_salt_d, &rm::res_salt_m, &rm::res_salt_y, &rm::res_salt_a}) {
      a->allocate(1, k.res);
      for (auto& l : *a) l.allocate(1, n_);
    }
    namespace vk = vk_channel_module;
    for (auto* a : {&vk::ch_salt_d, &vk::ch_salt_m, &vk::ch_salt_y, &vk::ch_salt_a}) {
      a->allocate(0, k.chandeg);
      for (auto& l : *a) l.allocate(1, n_);
    }
    namespace ru = ru_module;
    for (auto* a : {&ru::ru_hru_salt_d, &ru::ru_hru_salt_m, &ru::ru_hru_salt_y, &ru::ru_hru_salt_a}) {
      a->allocate(1, k.ru);
      for (auto& r : *a) {
        r.hd_cs.allocate(1, 5);
        for (auto& m : r.hd_cs) m.salt.allocate(1, n_, 0.0f);
      }
    }
    for (auto* a : {&ru::ru_salt_bal_d, &ru::ru_salt_bal_m, &ru::ru_salt_bal_y, &ru::ru_salt_bal_a}) {
      a->allocate(1, k.ru);
      // The term comes first and the ion second: (19, 1) is the uptake of ion 1.
      for (auto& b : *a) b.allocate(1, 20, 1, n_, 0.0f);
    }
  }

  int ions() const { return n_; }
  std::vector<std::string> lines(const std::string& name) const { return test_support::lines_of(folder_.get(name)); }
  bool has(const std::string& name) const { return folder_.exists(name); }
  const test_support::TestFolder& folder() const { return folder_; }

 private:
  static void gis(int ob, long long id) { objects_module::spatial_object(ob).gis_id = id; }
  test_support::TestFolder folder_;
  int n_;
};

// Turns every period of a print row on ("yyyy") or as given.
inline void set_row(basin_module::PRINT_PERIOD_SWITCHES& r, const char* codes) {
  // One character per period, in the order day, month, year, whole run: "nyyy" turns off just the
  // day table. The string needs at least four characters.
  r.d = std::string(1, codes[0]);
  r.m = std::string(1, codes[1]);
  r.y = std::string(1, codes[2]);
  r.a = std::string(1, codes[3]);
}

// The run period; `day` fills the day records before the writers run.
struct SaltCalendar {
  int yr_start = 2001;
  int day_start = 1;
  int years = 1;
  // Last day of the final year; 0 runs that year to its end. With years = 2 and day_end = 100 the
  // run stops on day 100 of the second year.
  int day_end = 0;
  // Warm-up years are counted within `years`, so years = 2 with warmup = 1 prints one year.
  int warmup = 0;
  std::function<void()> day;
};

// The command loop's pass after the objects: the per-object writers in years past the warm-up,
// then the basin writer every day.
inline void salt_writers() {
  const auto& oc = object_counts_module::object_counts;
  const auto& t = time_module::sim_time;
  // With one warm-up year, year 1 fails the test (1 > 1) and year 2 is the first one written.
  if (t.yr_count > basin_module::basin_print_codes.warmup_years) {
    for (int j = 1; j <= oc.hru; ++j) {
      if (hru_module::hru(j).db.surf_stor > 0) write_wetland_salt_outputs(j);
      write_hru_salt_outputs(j);
    }
    for (int i = 1; i <= oc.aqu; ++i) write_aquifer_salt_outputs(i);
    for (int i = 1; i <= oc.chandeg; ++i) write_channel_salt_outputs(i);
    for (int i = 1; i <= oc.res; ++i) write_reservoir_salt_outputs(i);
    for (int i = 1; i <= oc.ru; ++i) write_ru_salt_outputs(i);
  }
  // Must stay last, and outside the warm-up test: when the basin day is formed, this call also
  // clears the day's salt terms. Run earlier, it would leave the object writers zeros; skipped in
  // warm-up, terms that a test adds to with += would carry over into the first printed day.
  write_basin_salt_outputs();
}

// Can be called again on the same project; the second run appends its lines to the open tables and
// starts its sums afresh.
inline void run_calendar(const SaltCalendar& c) {
  test_support::walk_calendar({.yr_start = c.yr_start, .day_start = c.day_start, .years = c.years,
                               .day_end = c.day_end, .warmup = c.warmup, .day = [&c] {
                                 // The day's values have to be in place before the writers read
                                 // them. An empty std::function throws when called, hence the
                                 // test.
                                 if (c.day) c.day();
                                 salt_writers();
                               }});
}

using test_support::values_at;

// The data lines of a salt text table (those after the column-name line).
inline std::vector<std::string> data_lines(const std::vector<std::string>& all) {
  std::vector<std::string> out;
  bool past = false;
  for (const auto& l : all) {
    // Storing comes before the heading check, so the column-name line itself is left out. Without
    // such a line the result is empty.
    if (past) out.push_back(l);
    if (l.find("  jday") != std::string::npos || l.find("    jday") != std::string::npos) past = true;
  }
  return out;
}

}  // namespace salt_test
