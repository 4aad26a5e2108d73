// A small project for the pesticide, pathogen and constituent-hydrograph table tests: objects of
// each kind with names and GIS ids, the constituent lists, the day records the processes fill and
// their period sums, the print row of the tables, and "files_out.out" open in a fresh folder.
#pragma once

#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "output/landscape_files_support.h"
#include "output/landscape_writers_support.h"
#include "output/pesticide/pest_balance_module.h"
#include "support/object_tables.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/aquifer_setup.h"
#include "water_bodies/ch_pesticide_module.h"
#include "water_bodies/reservoir_module.h"

namespace pest_test {

namespace pb = pest_balance_module;

struct Lists {
  std::vector<std::string> pests;
  std::vector<std::string> paths;
  int hmet = 0;
  int salt = 0;
  int cs = 0;
};

inline void set_list(constituent_mass_module::CONSTITUENT_LIST& l, const std::vector<std::string>& names) {
  l.num = static_cast<int>(names.size());
  l.names.allocate(1, l.num);
  for (int i = 1; i <= l.num; ++i) l.names(i) = names[static_cast<std::size_t>(i - 1)];
}

inline void set_list(constituent_mass_module::CONSTITUENT_LIST& l, int n) {
  l.num = n;
  l.names.allocate(1, n);
  for (int i = 1; i <= n; ++i) l.names(i) = "c" + std::to_string(i);
}

// Every module at its starting values in a fresh current folder with "files_out.out" open
// (project "proj"), the objects of `counts` named "<kind><n>" with GIS ids 100 + object number,
// and the constituent lists.
class Project {
 public:
  Project(const test_support::ObjectCounts& counts, const Lists& lists) {
    test_support::set_object_tables(counts);
    object_counts_module::project_name = "proj";
    auto& cat = constituent_mass_module::constituent_catalog;
    set_list(cat.pest_list, lists.pests);
    set_list(cat.path_list, lists.paths);
    set_list(cat.hmet_list, lists.hmet);
    set_list(cat.salt_list, lists.salt);
    set_list(cat.cs_list, lists.cs);
    cat.total = cat.pest_list.num + cat.path_list.num + lists.hmet + lists.salt + lists.cs;
    const auto& oc = object_counts_module::object_counts;
    name_objects(oc.first_hru, oc.hru, "hru");
    name_objects(oc.first_chandeg, oc.chandeg, "cha");
    name_objects(oc.first_res, oc.res, "res");
    name_objects(oc.first_aqu, oc.aqu, "aqu");
    allocate_day_records();
    // The HRU records the calendar's year-end resets walk.
    hru_module::hru.allocate(0, oc.hru);
    soil_module::soil.allocate(0, oc.hru);
    hru_output_allocate();
  }

  lsout_test::OpenerFolder& folder() { return folder_; }
  std::vector<std::string> lines(const std::string& name) const { return folder_.lines(name); }
  bool exists(const std::string& name) const { return folder_.exists(name); }

 private:
  static void name_objects(int first, int n, const std::string& kind) {
    for (int k = 1; k <= n; ++k) {
      auto& o = objects_module::spatial_object(first + k - 1);
      o.name = kind + std::to_string(k);
      o.gis_id = 100 + first + k - 1;
      o.area_ha = 10.f * static_cast<float>(k);
    }
  }

  static void allocate_day_records() {
    const auto& oc = object_counts_module::object_counts;
    const auto& cat = constituent_mass_module::constituent_catalog;
    const int np = cat.pest_list.num;
    if (np > 0 && oc.hru > 0) pb::hru_pest_d.allocate(1, np, 1, oc.hru);
    if (cat.path_list.num > 0 && oc.hru > 0) pb::hru_path_d.allocate(1, cat.path_list.num, 1, oc.hru);
    using namespace ch_pesticide_module;
    for (auto* r : {&ch_pest_d, &ch_pest_m, &ch_pest_y, &ch_pest_a}) {
      r->allocate(0, oc.chandeg);
      if (np > 0)
        for (auto& c : *r) c.pest.allocate(1, np);
    }
    if (np > 0)
      for (auto* r : {&bch_pest_d, &bch_pest_m, &bch_pest_y, &bch_pest_a}) r->pest.allocate(1, np);
    using namespace reservoir_module;
    for (auto* r : {&res_pest_d, &res_pest_m, &res_pest_y, &res_pest_a}) {
      r->allocate(1, oc.res);
      if (np > 0)
        for (auto& c : *r) c.pest.allocate(1, np);
    }
    if (np > 0)
      for (auto* r : {&bres_pest_d, &bres_pest_m, &bres_pest_y, &bres_pest_a}) r->allocate(1, np);
    aquifer_arrays_init();
  }

  lsout_test::OpenerFolder folder_;
};

// Sets the four switches of a print row from a text such as "ynyn".
inline void set_row(basin_module::PRINT_PERIOD_SWITCHES& row, const char* dmya) {
  row.d = std::string(1, dmya[0]);
  row.m = std::string(1, dmya[1]);
  row.y = std::string(1, dmya[2]);
  row.a = std::string(1, dmya[3]);
}

inline void set_csv(bool on) { basin_module::basin_print_codes.csv = on ? "y" : "n"; }

}  // namespace pest_test
