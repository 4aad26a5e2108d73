#include "input/structural_read.h"

#include "control/input_file_module.h"
#include "input/database_counts_module.h"
#include "input/structural_db.h"
#include "input/table_reader.h"

using database_counts_module::database_counts;
using input_file_module::input_file_names;
namespace db = db_module;

// Every practice table follows the common layout: a missing file, "null" or a file that ends
// before its records leaves the default entry 0 alone. An integer switch written with a decimal
// point does not read: the record keeps what it read before it and defaults for the rest.

void tiledrain_read() {
  database_counts.tiledrain_count = dbio::read_table(
      input_file_names.structural.tiledrain_str.view(), db::tile_db, [](plat::ListReader& r, db::TILEDRAIN_DB& t) {
        r >> t.name >> t.tile_dep >> t.tile_dtime >> t.tile_lag >> t.tile_rad >> t.tile_dist >> t.tile_drain >>
            t.tile_pump >> t.tile_latk;
      }, dbio::numbers_only(dbio::named_layout("tile drain")));
}

void grassww_read() {
  database_counts.grassww_count = dbio::read_table(
      input_file_names.structural.grassedww_str.view(), db::grwaterway_db, [](plat::ListReader& r, db::GRASSWW_DB& g) {
        r >> g.name >> g.grww_on >> g.grww_n >> g.grww_sed_co >> g.grww_depth >> g.grww_width >> g.grww_len >>
            g.grww_slope;
      }, dbio::named_layout("grassed waterway"));
}

void filterstrip_read() {
  database_counts.filterstrip_count = dbio::read_table(
      input_file_names.structural.filterstrip_str.view(), db::filtstrip_db, [](plat::ListReader& r, db::FILTERSTRIP_DB& f) {
        r >> f.name >> f.fs_on >> f.fs_area_ratio >> f.fs_conc_frac >> f.fs_chan_frac;
      }, dbio::named_layout("filter strip"));
}

void bmpuser_read() {
  database_counts.bmpuser_count = dbio::read_table(
      input_file_names.structural.bmpuser_str.view(), db::bmpuser_db, [](plat::ListReader& r, db::BMPUSER_DB& b) {
        r >> b.name >> b.bmp_flag >> b.bmp_sed_red >> b.bmp_pp_red >> b.bmp_solp_red >> b.bmp_orgn_red >>
            b.bmp_no3_red >> b.bmp_red6;
      }, dbio::named_layout("user BMP"));
}
