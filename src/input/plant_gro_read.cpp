#include "input/plant_gro_read.h"

#include <string>
#include <vector>

#include "input/element_list.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "input/plant_gro_db.h"
#include "input/table_reader.h"

namespace db = db_module;

namespace {

// Reads a region line: name, plant count and the region's HRUs. False at the end of the file.
bool read_region_line(dbio::InputFile& f, db::PLANT_GRO_REGION& g, int nhru) {
  std::vector<int> elems;
  int* const counts[] = {&g.plant_tot};
  const bool more = read_region_elements(f, g.name, counts, nhru, elems);
  g.elem_tot = static_cast<int>(elems.size());
  g.elem.allocate(1, g.elem_tot);
  for (int k = 1; k <= g.elem_tot; ++k) g.elem(k) = elems[static_cast<std::size_t>(k - 1)];
  return more;
}

}  // namespace

void read_plant_gro_sft() {
  auto& regions = db::plant_gro_regions;
  db::plant_gro_region_count = 0;
  regions.allocate(1, 0);
  const auto& name = input_file_module::input_file_names.calibration.plant_gro_sft;
  if (!dbio::input_present(name.view())) return;
  dbio::InputFile f(name.view(), dbio::INPUT_UNIT);
  if (!f.is_open() || !f.skip_item_line()) return;
  int c = 0;
  if (!dbio::read_count_line(f, c, "the number of regions", dbio::OnBad::warn)) return;
  if (!f.skip_item_line()) return;

  const int nhru = object_counts_module::object_counts.hru;
  auto& hru = hru_module::hru;
  dbio::allocate_checked(f, regions, "the number of regions", 1, c);
  for (int k = 1; k <= c; ++k) {
    auto& g = regions(k);
    if (!read_region_line(f, g, nhru)) break;
    // A later region overrides an earlier one for the same HRU.
    for (int e = 1; e <= g.elem_tot; ++e)
      if (hru.in_bounds(g.elem(e))) hru(g.elem(e)).plant_gro_region = k;
    if (g.plant_tot < 1) continue;
    // Each plant is a line of values of the file: the file bounds the count before it sizes.
    dbio::bounded_count(f.place(), g.plant_tot, 1, dbio::values_in_file_at_most(f.path()),
                        "the plant count of region " + g.name.str(), "the values the file can hold");
    if (!f.skip_item_line()) break;
    dbio::allocate_checked(f, g.plants, "the plant count of region " + g.name.str(), 1, g.plant_tot);
    bool eof = false;
    for (int p = 1; p <= g.plant_tot; ++p) {
      auto& s = g.plants(p);
      plat::ListReader r(f.unit());
      r >> s.plant_name;
      r.items(s.obs, 6);
      if (!dbio::read_ok(r, dbio::OnBad::warn)) {
        eof = true;
        break;
      }
    }
    if (eof) break;
  }
  db::plant_gro_region_count = c;
}
