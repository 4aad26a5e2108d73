#include "input/hru_hydrology_read.h"

#include "control/input_file_module.h"
#include "input/database_counts_module.h"
#include "input/hru_hydrology_module.h"
#include "input/table_reader.h"

using database_counts_module::database_counts;
using input_file_module::input_file_names;
namespace hh = hru_hydrology_module;

// The three tables follow the common layout: a missing file, "null" or a file that ends
// before its records leaves the default entry 0 alone. Values are stored as read; HRUs take
// copies of the records they name.

void topography_hyd_read() {
  database_counts.topography_count = dbio::read_table_then(
      input_file_names.hru_hydrology.topography_hyd.view(), hh::topo_db,
      [](plat::ListReader& r, hh::TOPOGRAPHY_DB& t) {
        r >> t.name >> t.slope >> t.slope_len >> t.lat_len >> t.dis_stream >> t.runon_co;
      },
      // A slope or slope length below 0 has no overland flow time or USLE slope factor (their
      // powers turn to non-numbers): it stops at its line.
      [](hh::TOPOGRAPHY_DB& t, int, dbio::Place at) {
        dbio::check_range(at, "slope", t.slope, plat::at_least(0.0));
        dbio::check_range(at, "slp_len", t.slope_len, plat::at_least(0.0));
      },
      dbio::numbers_only(dbio::named_layout("topography")));
}

void field_read() {
  database_counts.field_count = dbio::read_table(
      input_file_names.hru_hydrology.field_fld.view(), hh::field_db, [](plat::ListReader& r, hh::FIELD_DB& f) { r >> f.name >> f.field_len >> f.field_wid >> f.field_ang; },
      dbio::numbers_only(dbio::named_layout("field")));
}

void hydrology_hyd_read() {
  database_counts.hydrology_count = dbio::read_table(
      input_file_names.hru_hydrology.hydrology_hyd.view(), hh::hyd_db,
      [](plat::ListReader& r, hh::HYDROLOGY_DB& h) {
        r >> h.name >> h.lat_ttime >> h.lat_sed >> h.canmx >> h.esco >> h.epco >> h.erorgn >> h.erorgp >> h.cn3_swf >>
            h.biomix >> h.perco >> h.lat_orgn >> h.lat_orgp >> h.petco >> h.latq_co;
      },
      // Each HRU finds the first record of its name (the name search stops at the first match).
      dbio::named_layout("hydrology", dbio::RepeatedName::first_found));
}
