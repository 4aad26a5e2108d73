#include "input/aquifer_read.h"

#include "control/input_file_module.h"
#include "input/aquifer_db.h"
#include "input/database_counts_module.h"
#include "input/table_reader.h"

using database_counts_module::database_counts;
namespace db = db_module;

// Lines are placed by the id in their first column; the table runs to the largest id.
void read_aquifer_aqu() {
  database_counts.aquifer_aqu_count = dbio::read_id_table(
      input_file_module::input_file_names.aquifer.aquifer_aqu.view(), db::aqudb,
      [](plat::ListReader& r, db::AQUIFER_PARAMETERS& a) {
        r >> a.name >> a.cs_init >> a.flo_init_mm >> a.dep_bot >> a.dep_wt_init >> a.no3_init >> a.minp_init >>
            a.cbn_init >> a.flo_dist >> a.bf_max >> a.alpha >> a.revap_co >> a.deep_seep >> a.sp_yld >> a.hlife_n >>
            a.flo_min >> a.revap_min;
      });
}

void read_initial_aqu_cs() {}

void aqu_setup() { read_aquifer_aqu(); }
