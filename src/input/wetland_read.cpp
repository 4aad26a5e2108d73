#include "input/wetland_read.h"

#include <algorithm>
#include <string>

#include "control/input_file_module.h"
#include "input/basin_module.h"
#include "input/database_counts_module.h"
#include "input/table_reader.h"
#include "input/wetland_db.h"
#include "gwflow/gwflow_module.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/units.h"

using database_counts_module::database_counts;
namespace db = db_module;

namespace {

// The surface areas are fractions of the HRU area: a default derived from the depth is kept
// within the HRU, and a fraction above 1 from the file is reported.
void wet_hydrology_derive(db::WET_HYDROLOGY& w, dbio::Place at) {
  if (w.psa <= 0.f) w.psa = std::min(0.08f * w.pdep, 1.f);
  if (w.esa <= 0.f) w.esa = std::min(1.5f * w.psa, 1.f);
  if (w.evrsv <= 0.f) w.evrsv = 0.6f;
  if (w.psa > 1.f || w.esa > 1.f)
    dbio::report(at, dbio::OnBad::warn,
                 "record " + w.name.str() + " has a surface-area fraction above 1 (psa " + std::to_string(w.psa) +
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
    plat::warning("gwflow.wetland: " + std::to_string(n) + " wetland-hydrology records but room for " +
                  std::to_string(wetl_bed_thk.ubound()) + " bed thicknesses; the others are not read");
    n = wetl_bed_thk.ubound();
  }
  for (int i = 1; i <= n; ++i) {
    int skip = 0;
    float thk = 0.f;
    plat::ListReader r(f.unit());
    r >> skip >> thk;
    if (!dbio::read_ok(r, dbio::OnBad::warn, " (bed thickness kept at 0.25 m)")) {
      dbio::warn_line(f, "the file ends before the bed thickness of wetland-hydrology record " + std::to_string(i) +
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

void read_hydrology_wet() {
  int n = dbio::read_table_then(
      input_file_module::input_file_names.reservoir.hydrology_wet.view(), db::wet_hyd, dbio::OnBad::warn,
      [](plat::ListReader& r, db::WET_HYDROLOGY& w) {
        r >> w.name >> w.psa >> w.pdep >> w.esa >> w.edep >> w.k >> w.evrsv >> w.wet_par7 >> w.wet_par8 >>
            w.wet_par9 >> w.wet_par10;
      },
      [](db::WET_HYDROLOGY& w, int, dbio::Place at) { wet_hydrology_derive(w, at); },
      dbio::water_body_layout(dbio::WATER_BODY_UNIT));
  database_counts.hydrology_wet_count = n;
  gwflow_wetland_read(n);
}

void wet_read() {}
