#include "input/path_water_read.h"

#include <string>

#include "constituents/constituent_mass_module.h"
#include "control/input_file_module.h"
#include "input/database_counts_module.h"
#include "input/path_water_db.h"
#include "input/table_reader.h"

void pathogens_pth_read() {}

namespace {

// Reads one set: a name line, a water line and a benthic line, each value line a label
// followed by one value per pathogen (values may run on to the next line). Returns false when
// the file ends before the name; values the file does not hold stay 0. Values that do not
// read are reported when `report` is set (the reading pass), and keep 0.
bool read_path_water_set(dbio::InputFile& f, int npath, plat::Chr<16>& name, db_module::PATH_WATER_SET& set,
                         bool report) {
  auto ended = [report](plat::ListReader& r) {
    return report ? !dbio::read_ok(r, dbio::OnBad::warn) : r.end() < 0;
  };
  set.water.allocate(1, npath, 0.f);
  set.benthic.allocate(1, npath, 0.f);
  {
    plat::ListReader r(f.unit());
    r >> name;
    if (ended(r)) return false;
  }
  for (auto* values : {&set.water, &set.benthic}) {
    plat::ListReader r(f.unit());
    std::string label;
    r >> label;
    for (int k = 1; k <= npath; ++k) r >> (*values)(k);
    if (ended(r)) break;
  }
  return true;
}

}  // namespace

// "path_water.ini": a title, a header, then per set a name line, a water line and a benthic
// line. Every name line counts one set, also when the file ends inside its value lines.
void path_water_ini_read() {
  auto& count = database_counts_module::database_counts.path_water_count;
  count = 0;
  db_module::path_water_sets.allocate(1, 0);
  db_module::path_water_names.allocate(1, 0);
  const auto& name = input_file_module::input_file_names.initial.path_water_ini;
  if (!dbio::input_present(name.view())) return;
  dbio::InputFile f(name.view(), dbio::INPUT_UNIT);
  if (!f.is_open() || !f.skip_title_header_lines()) return;
  const int npath = constituent_mass_module::constituent_catalog.path_list.num;

  int n = 0;
  {
    plat::Chr<16> set_name;
    db_module::PATH_WATER_SET set;
    while (read_path_water_set(f, npath, set_name, set, false)) ++n;
  }
  db_module::path_water_sets.allocate(1, n);
  db_module::path_water_names.allocate(1, n);
  f.rewind();
  f.skip_title_header_lines();
  for (int i = 1; i <= n; ++i)
    if (!read_path_water_set(f, npath, db_module::path_water_names(i), db_module::path_water_sets(i), true)) break;
  // Sets the file does not reach still hold one zero per pathogen.
  for (auto& s : db_module::path_water_sets) {
    if (!s.water.allocated()) s.water.allocate(1, npath, 0.f);
    if (!s.benthic.allocated()) s.benthic.allocate(1, npath, 0.f);
  }
  count = n;
}
