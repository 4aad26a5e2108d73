#include "input/record_check.h"
#include "input/wetland_read.h"

#include <algorithm>
#include <string>
#include <vector>

#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "gwflow/gwflow_module.h"
#include "hru/hru_module.h"
#include "input/basin_module.h"
#include "input/database_counts_module.h"
#include "input/name_index.h"
#include "input/named_record.h"
#include "input/reservoir_db.h"
#include "input/reservoir_read.h"
#include "input/table_reader.h"
#include "input/wetland_db.h"
#include "management/decision_table_module.h"
#include "objects/objects_module.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/units.h"
#include "water_bodies/reservoir_module.h"

using database_counts_module::database_counts;
namespace db = db_module;

namespace {

// The surface areas are fractions of the HRU area: a default derived from the depth is kept
// within the HRU, and a fraction above 1 from the file is reported by the prefix given
// ("<file> line <n>: ").
void wet_hydrology_derive(db::WET_HYDROLOGY& w, const std::string& where) {
  if (w.psa <= 0.f) w.psa = std::min(0.08f * w.pdep, 1.f);
  if (w.esa <= 0.f) w.esa = std::min(1.5f * w.psa, 1.f);
  if (w.evrsv <= 0.f) w.evrsv = 0.6f;
  if (w.psa > 1.f || w.esa > 1.f)
    plat::note(plat::NoteEffect::informs, where + "record " + w.name.str() +
                                              " has a surface-area fraction above 1 (psa " + std::to_string(w.psa) +
                                              ", esa " + std::to_string(w.esa) + ")");
}

// Bed thicknesses of the wetland-hydrology records when gwflow exchanges water with wetlands.
void gwflow_wetland_read(int n) {
  using namespace gwflow_module;
  if (basin_module::basin_codes.gwflow_on != 1 || gw_control.wetl_flag != 1) return;
  dbio::InputFile f("gwflow.wetland", plat::GWFLOW_WETLAND_UNIT);
  if (!f.is_open()) return;
  if (plat::unit_is_open(GWFLOW_RECORD_UNIT))
    plat::wlist(GWFLOW_RECORD_UNIT, "          found gwflow.wetland; use wetland specified bed thickness");
  for (int i = 0; i < 5; ++i) {
    if (!f.skip_line()) return;
  }
  if (n > wetl_bed_thk.ubound()) {
    plat::note(plat::NoteEffect::changes_results,
               "gwflow.wetland: " + std::to_string(n) + " wetland-hydrology records but room for " +
                   std::to_string(wetl_bed_thk.ubound()) + " bed thicknesses; the others are not read");
    n = wetl_bed_thk.ubound();
  }
  for (int i = 1; i <= n; ++i) {
    int skip = 0;
    float thk = 0.f;
    plat::ListReader r(f.unit());
    r >> skip >> thk;
    if (!dbio::read_ok(r, dbio::OnBad::warn, " (bed thickness kept at 0.25 m)")) {
      dbio::warn_line(f, dbio::file_ends_before("the bed thickness of wetland-hydrology record " + std::to_string(i)) +
                             "; the others keep 0.25 m");
      return;
    }
    if (r.iostat() != 0) continue;
    // The groundwater-wetland exchange divides by the bed thickness.
    if (!(thk > 0.f)) {
      dbio::stop_line(f, "bed thickness " + std::to_string(thk) + " of wetland-hydrology record " +
                             std::to_string(i) + " must be above 0");
    }
    wetl_bed_thk(i) = thk;
  }
}

}  // namespace

// Every record that the file reaches takes its derived values, a last record cut short by the
// end of the file included; records the file does not reach keep the defaults.
void read_hydrology_wet() {
  const auto& file = input_file_module::input_file_names.reservoir.hydrology_wet;
  int reached = 0, derived = 0;
  int n = dbio::read_table_then(
      file.view(), db::wet_hyd, [&reached](plat::ListReader& r, db::WET_HYDROLOGY& w) {
        r >> w.name;
        if (r.eof()) return;
        ++reached;
        r >> w.psa >> w.pdep >> w.esa >> w.edep >> w.k >> w.evrsv >> w.wet_par7 >> w.wet_par8 >> w.wet_par9 >>
            w.wet_par10;
      },
      [&derived](db::WET_HYDROLOGY& w, int j, dbio::Place at) {
        wet_hydrology_derive(w, dbio::where(at));
        derived = j;
      },
      dbio::named_layout("wetland hydrology", dbio::water_body_layout(dbio::WATER_BODY_UNIT)));
  for (int j = derived + 1; j <= reached && j <= n; ++j)
    wet_hydrology_derive(db::wet_hyd(j), file.str() + " (last record, cut short by the end of the file): ");
  database_counts.hydrology_wet_count = n;
  gwflow_wetland_read(n);
}

namespace {

// Resolves the names of wetland i and reports those that match nothing.
// A name that a table holding records lacks would run the wetland on the table's defaults: the
// read stops at the wetland's line, naming the name and the file searched.
// It stops rather than only reporting.
void wet_resolve(int i, dbio::Place at) {
  const auto& dc = database_counts;
  const auto& nm = db::wet_names(i);
  auto& d = db::wet_data(i);
  // Every initial set of the name counts (the last one wins), and each has its water sets
  // resolved for the wetlands.
  for (int k = 1; k <= dc.initial_res_count; ++k) {
    if (!plat::same_text(reservoir_module::res_init_names(k).name.view(), nm.init.view())) continue;
    d.init = k;
    res_init_set_resolve(k, reservoir_module::wet_init_links(k), "wet");
  }
  d.hyd = dbio::find_name(db::wet_hyd, dc.hydrology_wet_count, nm.hyd.view());
  d.rel = dbio::find_name(decision_table_module::res_rel_dtbls, dc.res_rel_dtl_count, nm.rel.view());
  d.sed = dbio::find_name(db::res_seddb, dc.sediment_res_count, nm.sed.view());
  d.nut = dbio::find_name(db::res_nut, dc.nutrients_res_count, nm.nut.view());

  const auto& files = input_file_module::input_file_names;
  const std::string user = "wetland " + nm.name.str();
  auto require = [&](const plat::Chr<25>& file, int count, std::string_view what, const auto& name, int index) {
    dbio::require_record_of_held_database(at, user, {file.view(), count, what}, name.view(), index);
  };
  require(files.reservoir.initial_res, dc.initial_res_count, "reservoir initial set", nm.init, d.init);
  require(files.reservoir.hydrology_wet, dc.hydrology_wet_count, "wetland hydrology", nm.hyd, d.hyd);
  require(files.decision_table.res_rel_dtl, dc.res_rel_dtl_count, "release decision table", nm.rel, d.rel);
  require(files.reservoir.sediment_res, dc.sediment_res_count, "reservoir sediment", nm.sed, d.sed);
  require(files.reservoir.nutrients_res, dc.nutrients_res_count, "reservoir nutrient", nm.nut, d.nut);
  if (d.init == 0) dbio::diag(plat::NoteEffect::changes_results, nm.init, " not found (wet-init)");
  if (d.hyd == 0) dbio::diag(plat::NoteEffect::changes_results, nm.hyd, " not found (wet-hyd)");
  if (d.rel == 0) dbio::diag(plat::NoteEffect::changes_results, nm.rel, " not found (wet-release)");
  if (d.sed == 0) dbio::diag(plat::NoteEffect::changes_results, nm.sed, " not found (wet-sed)");
  if (d.nut == 0) dbio::diag(plat::NoteEffect::changes_results, nm.nut, " not found (wet-nut)");
}

}  // namespace

// "wetland.wet": one wetland per line, in file order (the number that starts a line is not
// used), then every HRU whose surface storage names a wetland gets its position. A missing
// file, "null" or a file that ends before its records leaves the default wetland 0 alone.
void wet_read() {
  auto& count = database_counts.wetland_count;
  count = 0;
  db::wet_names.allocate(0, 0);
  db::wet_data.allocate(0, 0);
  const auto& name = input_file_module::input_file_names.reservoir.wetland_wet;
  bool headed = false;  // title and header present: the HRUs are matched, even against no wetland
  std::vector<dbio::NamedLine> names;  // the HRUs name their wetlands
  const int n = dbio::read_table_lines(
      name.view(), dbio::water_body_layout(dbio::WATER_BODY_UNIT), [&headed](int cnt) {
        headed = true;
        db::wet_names.allocate(0, cnt);
        db::wet_data.allocate(0, cnt);
      },
      [&names](plat::ListReader& r, int i, const dbio::InputFile& f) {
        auto& nm = db::wet_names(i);
        int skip = 0;
        r >> skip >> nm.name >> nm.init >> nm.hyd >> nm.rel >> nm.sed >> nm.nut;
        if (r.eof()) return;
        names.push_back({nm.name.str(), r.first_value_line()});
        wet_resolve(i, {f.path(), r.first_value_line()});
      });
  // A missing file, "null" or one that ends before its header: no HRU gets a wetland or a report.
  if (!headed) return;
  dbio::check_names_unique(plat::rtrim(name.view()), names, "wetland");
  count = n;

  // HRUs name their wetland by its 40-character surface-storage name.
  auto& hru = hru_module::hru;
  const dbio::NameIndex wetlands(db::wet_names, count);  // formed once: a wetland may serve each HRU
  for (int j = 1; j <= hru.ubound(); ++j) {
    auto& h = hru(j);
    const auto& stor = hru_module::hru_db_names(j).surf_stor;
    if (dbio::is_null_name(stor.view())) continue;
    if (count >= 1) {
      const int k = wetlands.find(stor.view());
      if (k > 0) h.db.surf_stor = k;
    }
    if (h.db.surf_stor == 0) dbio::diag(plat::NoteEffect::changes_results, stor, "not found (wetland.wet)");
    // A wetland name that a database holding wetlands lacks (a typo) would leave the HRU without
    // its wetland: the run stops naming the HRU's connection line and its hru-data.hru record.
    // It stops rather than only reporting.
    if (h.db.surf_stor == 0 && count >= 1) {
      const int iob = object_counts_module::object_counts.first_hru + j - 1;
      const auto& so = objects_module::spatial_object;
      const long line = so.in_bounds(iob) ? so(iob).con_line : 0;
      const std::string record = so.in_bounds(iob) ? " record " + std::to_string(so(iob).props) : std::string();
      dbio::require_named_record({input_file_module::input_file_names.connect.hru_con.trim(), line},
                                 "HRU " + std::to_string(j) + " (by its hru-data.hru" + record + ", " +
                                     hru_module::hru_db_names(j).name.str() + ")",
                                 {name.view(), count, "wetland"}, stor.view(), 0);
    }
  }
}
