// A small landscape for the writer tests: HRUs and "hru_lte" objects with their records, the
// table files opened on their units, and a calendar that walks days the way the time loop
// does (period flags, printed days and years, start values, year-end resets).
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "calibration/calibration_module.h"
#include "control/basin_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/sim_clock.h"
#include "control/time_module.h"
#include "hru/hru_lte_module.h"
#include "hru/hru_module.h"
#include "hru/hru_output_day.h"
#include "hru/soil_module.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_module.h"
#include "output/landscape/landscape_output_writers.h"
#include "output/landscape/landscape_output_year_end.h"
#include "platform/units.h"
#include "support/object_tables.h"
#include "support/calendar_walk.h"
#include "support/test_folder.h"

namespace lsw_test {

namespace lo = landscape_output_module;

class Landscape {
 public:
  Landscape(int nhru, int nhlt) : folder_({}, true) {
    reset_all_modules();
    test_support::ObjectCounts c;
    c.hru = nhru;
    c.hru_lte = nhlt;
    test_support::set_object_tables(c);
    auto& oc = object_counts_module::object_counts;
    for (int j = 1; j <= nhru; ++j) name_object(oc.first_hru + j - 1, "hru" + std::to_string(j), 100 + j);
    for (int j = 1; j <= nhlt; ++j) name_object(oc.first_hru_lte + j - 1, "lte" + std::to_string(j), 200 + j);
    hru_module::hru.allocate(0, nhru);
    soil_module::soil.allocate(0, nhru);
    hru_lte_module::hlt.allocate(1, nhlt);
    hru_lte_module::hlt_day.allocate(1, nhlt);
    hru_output_allocate();
    object_counts_module::project_name = "tiny_basin";
  }

  // Opens the eight files of a family (text day..aa on base+0..3, csv on base+4..7).
  void open_family(int base, const std::string& stem) const {
    const char* per[4] = {"_day", "_mon", "_yr", "_aa"};
    for (int p = 0; p < 4; ++p) {
      plat::open_unit(base + p, folder_.file(stem + per[p] + ".txt"), plat::output_options());
      plat::open_unit(base + 4 + p, folder_.file(stem + per[p] + ".csv"), plat::output_options());
    }
  }
  void open_unit(int unit, const std::string& name) const {
    plat::open_unit(unit, folder_.file(name), plat::output_options());
  }
  std::vector<std::string> lines(const std::string& name) const {
    return test_support::lines_of(folder_.get(name));
  }
  const test_support::TestFolder& folder() const { return folder_; }

  // Landscape elements 1..n and landscape units, as "ls_unit.ele" and "ls_unit.def" give them.
  struct Element {
    const char* type;
    int number;
    float basin_frac;
    float unit_frac;
  };
  static void set_elements(const std::vector<Element>& els) {
    namespace cal = calibration_module;
    cal::lsu_elements.allocate(1, static_cast<int>(els.size()));
    for (std::size_t k = 0; k < els.size(); ++k) {
      auto& e = cal::lsu_elements(static_cast<int>(k) + 1);
      e.name = std::string("el") + std::to_string(k + 1);
      e.obj_type = els[k].type;
      e.obj_number = els[k].number;
      e.basin_frac = els[k].basin_frac;
      e.unit_frac = els[k].unit_frac;
    }
    cal::lsu_elem_count = static_cast<int>(els.size());
  }
  static void set_units(const std::vector<std::vector<int>>& units) {
    namespace cal = calibration_module;
    const int n = static_cast<int>(units.size());
    cal::lsu_units.allocate(0, n);
    lo::lsu_out.allocate(0, n);
    for (int u = 1; u <= n; ++u) {
      auto& d = cal::lsu_units(u);
      d.name = "unit" + std::to_string(u);
      const auto& l = units[static_cast<std::size_t>(u - 1)];
      d.element_count = static_cast<int>(l.size());
      d.elements.allocate(1, d.element_count);
      for (int i = 1; i <= d.element_count; ++i) d.elements(i) = l[static_cast<std::size_t>(i - 1)];
    }
    cal::lsu_count = n;
  }

 private:
  static void name_object(int ob, const std::string& name, long long gis) {
    auto& o = objects_module::spatial_object(ob);
    o.name = name;
    o.gis_id = gis;
  }
  test_support::TestFolder folder_;
};

// The run period and the writers' pass of one day, as the time loop and the command loop run
// them. `day` fills the day's process values before the writers run.
struct Calendar {
  int yr_start = 2001;
  int day_start = 1;
  int years = 1;
  int day_end = 0;  // 0: the last year ends on its last day
  int warmup = 0;
  std::function<void()> day;
  std::function<void()> writers;
};

inline void run_calendar(const Calendar& c) {
  auto& pc = basin_module::basin_print_codes;
  pc.window_on = "y";
  test_support::walk_calendar({.yr_start = c.yr_start, .day_start = c.day_start, .years = c.years,
                               .day_end = c.day_end, .warmup = c.warmup,
                               .printed_year_start =
                                   [&] {
                                     if (pc.warmup_done == "n") {
                                       wb_init_sw_snow();
                                       pc.warmup_done = "y";
                                     }
                                   },
                               .day =
                                   [&] {
                                     if (c.day) c.day();
                                     if (time_module::sim_time.yr_count > pc.warmup_years && c.writers) c.writers();
                                   },
                               .year_end =
                                   [] {
                                     hru_lte_output_year_reset();
                                     for (int j = 1; j <= object_counts_module::object_counts.hru; ++j)
                                       hru_output_year_reset(j);
                                   }});
}

using test_support::values_at;

// The items of a comma line.
inline std::vector<std::string> csv_items(const std::string& line) {
  std::vector<std::string> out;
  std::size_t p = 0;
  while (true) {
    const std::size_t e = line.find(',', p);
    out.push_back(line.substr(p, e == std::string::npos ? std::string::npos : e - p));
    if (e == std::string::npos) break;
    p = e + 1;
  }
  return out;
}

}  // namespace lsw_test
