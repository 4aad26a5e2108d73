/*
 * Reads the starting sets of water bodies into module tables that other code looks up by name or
 * index. The hydrograph sets go through a shared reader and are then split into a value table and
 * a name table with matching indices. The pesticide file is walked twice, first to count complete
 * sets and then to fill tables of exactly that size.
 */
#include "constituents/water_ini_read.h"

#include <string>

#include "constituents/constituent_mass_module.h"
#include "constituents/water_body_ini_module.h"
#include "control/input_file_module.h"
#include "input/database_counts_module.h"
#include "input/table_reader.h"
#include "objects/hydrograph.h"

namespace wi = water_body_ini_module;

namespace {

struct OM_SET {
  plat::Chr<16> name;
  hydrograph_module::HYDROGRAPH hyd;
};

// One set of "pest_water.ini"; false when the end of the file cut it short.
bool read_pest_set(const dbio::InputFile& f, plat::Chr<16>& name, wi::PEST_WATER_SET& s, int n) {
  {
    plat::ListReader r(f.unit());
    r >> name;
    if (r.end() < 0) return false;
  }
  // The water line must come before the benthic line; each label is read and dropped.
  for (auto* v : {&s.water, &s.benthic}) {
    plat::ListReader r(f.unit());
    std::string label;
    r >> label;
    for (int k = 1; k <= n; ++k) r >> (*v)(k);
    if (r.end() < 0) return false;
  }
  return true;
}

}  // namespace

void om_water_ini_read() {
  plat::Array1<OM_SET, 0> sets;
  const int n = dbio::read_hydrograph_sets(input_file_module::input_file_names.initial.om_water_ini.view(), sets,
                                           &OM_SET::hyd, "organic-mineral water set");
  wi::om_water_ini.allocate(0, n);
  wi::om_water_names.allocate(0, n);
  // Starts at 1, so element 0 keeps what the allocation gave it.
  for (int j = 1; j <= n; ++j) {
    wi::om_water_ini(j) = sets(j).hyd;
    wi::om_water_names(j) = sets(j).name;
  }
  database_counts_module::database_counts.om_water_ini_count = n;
}

void pest_water_ini_read() {
  // Zeroed together with empty tables, so an absent file leaves count and tables in agreement.
  auto& count = database_counts_module::database_counts.pest_water_ini_count;
  count = 0;
  wi::pest_water_ini.allocate(1, 0);
  wi::pest_water_names.allocate(1, 0);
  dbio::InputFile f(input_file_module::input_file_names.initial.pest_water_ini.view(), plat::INPUT_UNIT);
  if (!f.is_open()) return;
  const int np = constituent_mass_module::constituent_catalog.pest_list.num;
  auto fresh = [np](wi::PEST_WATER_SET& s) {
    s.water.allocate(1, np, 0.f);
    s.benthic.allocate(1, np, 0.f);
  };
  int n = 0;
  if (f.skip_line() && f.skip_line()) {
    plat::Chr<16> name;
    // The counting pass needs a sized set too, since read_pest_set writes np values into both
    // arrays.
    wi::PEST_WATER_SET scratch;
    fresh(scratch);
    while (read_pest_set(f, name, scratch, np)) {
      ++n;
      dbio::bounded_count(f.place(), n, 0, dbio::max_entries, "initial set count", "the most entries a table may hold");
    }
  }
  wi::pest_water_ini.allocate(1, n);
  wi::pest_water_names.allocate(1, n);
  for (int i = 1; i <= n; ++i) fresh(wi::pest_water_ini(i));
  // The second pass starts over from the top and must skip the same two lines.
  f.rewind();
  if (f.skip_line() && f.skip_line()) {
    for (int i = 1; i <= n; ++i)
      if (!read_pest_set(f, wi::pest_water_names(i), wi::pest_water_ini(i), np)) break;
  }
  count = n;
}
