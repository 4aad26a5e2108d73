// A small project for the other-constituent (cs) output tests: the cs list, HRUs with soil
// layers, aquifers, channels, reservoirs and routing units with their cs day records and period
// sums as the set-ups leave them, the tables opened by the opener in a temporary folder, and a
// calendar that walks days the way the time loop does and runs the writers in the command
// loop's order (the object families past the warm-up, the basin writer every day).
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "control/basin_module.h"
#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "control/sim_clock.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "objects/objects_module.h"
#include "objects/ru_module.h"
#include "output/cs/cs_output_files.h"
#include "output/cs/cs_output_writers.h"
#include "platform/units.h"
#include "support/object_tables.h"
#include "support/calendar_walk.h"
#include "support/test_folder.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

namespace cs_out_test {

struct Counts {
  int hru = 0, aqu = 0, chandeg = 0, res = 0, ru = 0, recall = 0;
  int ncs = 3;
  int layers = 2;
};

class CsProject {
 public:
  explicit CsProject(const Counts& c) : folder_({}, true) {
    reset_all_modules();
    auto& cat = constituent_mass_module::constituent_catalog;
    const char* names[5] = {"seo4", "seo3", "boron", "arsenic", "uranium"};
    cat.cs_list.num = c.ncs;
    cat.cs_list.names.allocate(1, c.ncs);
    for (int k = 1; k <= c.ncs; ++k) cat.cs_list.names(k) = names[k - 1];
    cat.total = c.ncs;
    test_support::ObjectCounts oc;
    oc.hru = c.hru;
    oc.aqu = c.aqu;
    oc.chandeg = c.chandeg;
    oc.res = c.res;
    oc.ru = c.ru;
    oc.recall = c.recall;
    test_support::set_object_tables(oc);
    const auto& o = object_counts_module::object_counts;
    object_counts_module::project_name = "cs_basin";
    auto gis = [](int first, int n, long long base) {
      for (int i = 1; i <= n; ++i) objects_module::spatial_object(first + i - 1).gis_id = base + i;
    };
    gis(o.first_hru, c.hru, 100);
    gis(o.first_aqu, c.aqu, 300);
    gis(o.first_chandeg, c.chandeg, 600);
    gis(o.first_res, c.res, 400);
    gis(o.first_ru, c.ru, 200);

    const int n = c.ncs;
    using namespace hru_cs_module;
    hru_module::hru.allocate(0, c.hru);
    soil_module::soil.allocate(0, c.hru);
    hru_cs_bal.allocate(1, c.hru);
    wet_cs_d.allocate(1, c.hru);
    hru_soil_cs.allocate(1, c.hru);
    for (int j = 1; j <= c.hru; ++j) {
      hru_module::hru(j).area_ha = 10.0f * static_cast<float>(j);
      hru_module::hru(j).obj_no = o.first_hru + j - 1;
      soil_module::soil(j).nly = c.layers;
      hru_cs_bal(j).allocate(1, n);
      wet_cs_d(j).allocate(1, n);
      hru_soil_cs(j).allocate(1, c.layers);
      for (auto& l : hru_soil_cs(j)) {
        l.cs.allocate(1, n, 0.0f);
        l.cs_sorb.allocate(1, n, 0.0f);
      }
    }
    using namespace aquifer_module;
    for (auto* a : {&aqu_cs_d, &aqu_cs_m, &aqu_cs_y, &aqu_cs_a}) {
      a->allocate(1, c.aqu);
      for (auto& l : *a) l.allocate(1, n);
    }
    cs_aqu.allocate(1, c.aqu);
    for (auto& m : cs_aqu) {
      m.cs.allocate(1, n, 0.0f);
      m.cs_sorb.allocate(1, n, 0.0f);
    }
    using namespace vk_channel_module;
    for (auto* a : {&ch_cs_d, &ch_cs_m, &ch_cs_y, &ch_cs_a}) {
      a->allocate(0, c.chandeg);
      for (auto& l : *a) l.allocate(1, n);
    }
    ch_outflow_d.allocate(0, c.chandeg);
    using namespace reservoir_module;
    for (auto* a : {&res_cs_d, &res_cs_m, &res_cs_y, &res_cs_a}) {
      a->allocate(1, c.res);
      for (auto& l : *a) l.allocate(1, n);
    }
    using namespace ru_module;
    for (auto* a : {&ru_hru_cs_d, &ru_hru_cs_m, &ru_hru_cs_y, &ru_hru_cs_a}) {
      a->allocate(1, c.ru);
      for (auto& u : *a) {
        u.hd_cs.allocate(1, 5);
        for (auto& m : u.hd_cs) m.cs.allocate(1, n, 0.0f);
      }
    }
    for (auto* a : {&ru_cs_bal_d, &ru_cs_bal_m, &ru_cs_bal_y, &ru_cs_bal_a}) {
      a->allocate(1, c.ru);
      for (auto& b : *a) b.allocate(1, 21, 1, n, 0.0f);
    }
    counts_ = c;
  }

  // Print rows of the cs tables and the csv option.
  static void rows(const char* d, const char* m, const char* y, const char* a, bool csv) {
    auto& pc = basin_module::basin_print_codes;
    for (auto* r : {&pc.basin_cs, &pc.hru_cs, &pc.rout_unit_cs, &pc.aquifer_cs, &pc.channel_cs, &pc.reservoir_cs})
      *r = {d, m, y, a};
    pc.csv = csv ? "y" : "n";
  }

  std::vector<std::string> lines(const std::string& name) const {
    return test_support::lines_of(folder_.get(name));
  }
  bool exists(const std::string& name) const { return folder_.exists(name); }
  const test_support::TestFolder& folder() const { return folder_; }
  const Counts& counts() const { return counts_; }

 private:
  test_support::TestFolder folder_;
  Counts counts_;
};

// The run period; `day` fills the day records before the writers run.
struct Calendar {
  int yr_start = 2001;
  int day_start = 1;
  int years = 1;
  int day_end = 0;  // 0: the last year ends on its last day
  int warmup = 0;
  std::function<void()> day;
};

// Walks the calendar like the time loop, running the writers after each day like the command
// loop: HRUs (wetlands first), aquifers, channels and the stream observations, reservoirs and
// routing units in years past the warm-up, then the basin writer on every day.
inline void run_calendar(const Calendar& c) {
  const auto& oc = object_counts_module::object_counts;
  test_support::walk_calendar({.yr_start = c.yr_start, .day_start = c.day_start, .years = c.years,
                               .day_end = c.day_end, .warmup = c.warmup,
                               .day = [&] {
    if (c.day) c.day();
    if (time_module::sim_time.yr_count > basin_module::basin_print_codes.warmup_years) {
      for (int j = 1; j <= oc.hru; ++j) {
        if (hru_module::hru(j).db.surf_stor > 0) write_wetland_cs_outputs(j);
        write_hru_cs_outputs(j);
      }
      for (int i = 1; i <= oc.aqu; ++i) write_aquifer_cs_outputs(i);
      for (int i = 1; i <= oc.chandeg; ++i) write_channel_cs_outputs(i);
      write_cs_streamobs_output();
      for (int i = 1; i <= oc.res; ++i) write_reservoir_cs_outputs(i);
      for (int i = 1; i <= oc.ru; ++i) write_ru_cs_outputs(i);
    }
    write_basin_cs_outputs();
  }});
}

// Data lines of a table: the lines after its column line (the first line starting "   jday"
// or "       yr").
inline std::vector<std::string> data_lines(const std::vector<std::string>& all) {
  std::vector<std::string> out;
  bool past = false;
  for (const auto& l : all) {
    if (past) out.push_back(l);
    if (l.rfind("   jday", 0) == 0 || l.rfind("       yr", 0) == 0) past = true;
  }
  return out;
}

using test_support::values_at;

}  // namespace cs_out_test
