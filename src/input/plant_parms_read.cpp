#include "input/plant_parms_read.h"

#include <string>
#include <vector>

#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "input/database_counts_module.h"
#include "input/element_list.h"
#include "input/named_record.h"
#include "input/plant_db.h"
#include "input/plant_parms_db.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "plant/plant_module.h"

using database_counts_module::database_counts;
namespace db = db_module;

namespace {

// Reads a region line: name, plant and parameter counts and the region's HRUs.
bool read_region_line(dbio::InputFile& f, db::PLANT_PARM_REGION& g, int nhru) {
  std::vector<int> elems;
  int* const counts[] = {&g.n_plants, &g.n_parms};
  const bool more = read_region_elements(f, g.name, counts, nhru, elems);
  g.hru_count = static_cast<int>(elems.size());
  g.hrus.allocate(1, g.hru_count);
  for (int k = 1; k <= g.hru_count; ++k) g.hrus(k) = elems[static_cast<std::size_t>(k - 1)];
  return more;
}

// The header line and the override lines of a region.
void read_overrides(dbio::InputFile& f, db::PLANT_PARM_REGION& g) {
  // Each override is a line of values of the file: the file bounds the count before it sizes.
  const std::string what = "the override count (plants x parameters) of region " + g.name.str();
  const int n = dbio::bounded_count(f.place(), static_cast<long long>(g.n_plants) * g.n_parms, 0,
                                    dbio::values_in_file_at_most(f.path()), what, "the values the file can hold");
  // The end of the file among the overrides the counts announce, or inside one, stops the run:
  // the missing overrides would keep defaults that name no parameter.
  const auto ends_inside = [&](int given) {
    dbio::stop_file_ends_inside(f, "region " + g.name.str() + ", which announces " + dbio::count_of(n, "override") +
                                       " (" + std::to_string(given) + " given)");
  };
  if (!f.skip_item_line()) {
    if (n > 0) ends_inside(0);
    return;
  }
  dbio::allocate_checked(f, g.overrides, what, 1, n);
  for (int k = 1; k <= n; ++k) {
    auto& o = g.overrides(k);
    plat::ListReader r(f.unit());
    r >> o.parm >> o.plant >> o.value >> o.spare_text >> o.spare_a >> o.spare_b >> o.spare_c >> o.spare_d;
    if (!dbio::record_read_ok(r, dbio::OnBad::warn)) ends_inside(k - 1);
    // A parameter other than the four, or a plant that the plant database lacks,
    // stops instead of changing nothing.
    const std::string user = "override " + std::to_string(k) + " of region " + g.name.str();
    dbio::require_choice(f.place(), user, "parm", o.parm.view(), {"lai_pot", "harv_idx", "pest_stress", "epco"});
    const int nplants = database_counts.plant_db_count;
    dbio::require_record_of_cio_database(f.place(), user, input_file_module::input_file_names.parameter_db.plants_plt,
                                         nplants, "plant", o.plant.view(),
                                         dbio::find_name(db::plant_db, nplants, o.plant.view()));
  }
}

// The plant value that an override names; nullptr for any other name. The pest-stress factor is
// the share of the harvest the plant loses, kept after the harvest index.
float* override_target(plant_module::PLANT_STATUS& s, const plat::Chr<16>& parm) {
  if (parm == "lai_pot") return &s.lai_pot;
  if (parm == "harv_idx") return &s.harv_idx;
  if (parm == "pest_stress") return &s.moist_frac;
  if (parm == "epco") return &s.epco;
  return nullptr;
}

// Writes the region's overrides into the plants of its HRUs' communities whose full database
// name is the override's plant name.
void overrides_apply(db::PLANT_PARM_REGION& g) {
  auto& pcom = plant_module::pcom;
  const auto& plants = db::plant_db;
  for (int e = 1; e <= g.hru_count; ++e) {
    const int h = g.hrus(e);
    if (!pcom.in_bounds(h)) continue;
    auto& pc = pcom(h);
    for (int k = g.overrides.lbound(); k <= g.overrides.ubound(); ++k) {
      const auto& o = g.overrides(k);
      for (int p = 1; p <= pc.npl && pc.status.in_bounds(p); ++p) {
        auto& st = pc.status(p);
        if (st.pl_db < 1 || !plants.in_bounds(st.pl_db) || !(plants(st.pl_db).name == o.plant.trim())) continue;
        if (float* v = override_target(st, o.parm)) *v = o.value;
      }
    }
  }
}

}  // namespace

// The regions mark their HRUs (an HRU listed in several regions keeps the last) and keep their
// override lines, and their overrides set the values of the plants growing in their HRUs (a
// later region's overrides applied over an earlier one's).
void plant_parms_sft_read() {
  auto& regions = db::plant_parm_regions;
  auto& count = database_counts.plant_parm_region_count;
  count = 0;
  regions.allocate(0, 0);
  const auto& name = input_file_module::input_file_names.calibration.plant_parms_sft;
  if (!dbio::input_present(name.view())) return;
  dbio::InputFile f(name.view(), dbio::INPUT_UNIT);
  if (!f.is_open() || !f.skip_item_line()) return;
  int c = 0;
  if (!dbio::read_count_line(f, c, "the number of regions", dbio::OnBad::warn)) return;
  if (!f.skip_item_line()) {
    if (c > 0)
      dbio::stop_file_ends_inside_count(f, c, "region", 0);
    return;
  }

  const int nhru = object_counts_module::object_counts.hru;
  auto& hru = hru_module::hru;
  dbio::allocate_checked(f, regions, "the number of regions", 1, c);
  // The regions the count announces that the file does not hold would run without their HRUs
  // and overrides: the end of the file among them stops the run.
  const auto regions_end = [&](int given) {
    dbio::stop_file_ends_inside_count(f, c, "region", given);
  };
  for (int d = 1; d <= c; ++d) {
    auto& g = regions(d);
    if (!read_region_line(f, g, nhru)) regions_end(d - 1);
    for (int e = 1; e <= g.hru_count; ++e)
      if (hru.in_bounds(g.hrus(e))) hru(g.hrus(e)).plant_parm_region = d;
    if (g.n_plants >= 1) read_overrides(f, g);
    overrides_apply(g);
  }
  count = c;
}
