#include "input/ops_read.h"

#include "control/input_file_module.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/named_record.h"
#include "input/ops_db.h"
#include "input/table_reader.h"

using database_counts_module::database_counts;
using input_file_module::input_file_names;
namespace db = db_module;

void fire_ops_read() {
  database_counts.fire_ops_count = dbio::read_table(
      input_file_names.operations.fire_ops.view(), db::fire_db, [](plat::ListReader& r, db::BURN_OP_RECORD& x) { r >> x.name >> x.cn2_chg >> x.fr_left; }, dbio::named_layout("fire operation"));
}

void irr_ops_read() {
  database_counts.irr_ops_count =
      dbio::read_table(input_file_names.operations.irr_ops.view(), db::irrop_db, [](plat::ListReader& r, db::IRRIGATION_OP_RECORD& x) {
                         r >> x.name >> x.amt_mm >> x.irr_eff >> x.runoff_frac >> x.dep_mm;
                         r.items(x.extra, 3);
                       }, dbio::named_layout("irrigation operation"));
}

void read_sweep_ops() {
  database_counts.sweep_ops_count = dbio::read_table(
      input_file_names.operations.sweep_ops.view(), db::sweepop_db, [](plat::ListReader& r, db::SWEEP_OP_RECORD& x) { r >> x.name >> x.eff >> x.extra; }, dbio::named_layout("sweep operation"));
}

// The manure of a grazing operation takes the fractions of the fertilizer record of its name;
// the fertilizer table is read before this one.
void read_graze_ops() {
  database_counts.graze_ops_count = dbio::read_table_then(
      input_file_names.operations.graze_ops.view(), db::grazeop_db, [](plat::ListReader& r, db::GRAZE_OP_RECORD& x) {
        r >> x.name >> x.fertnm >> x.eat >> x.tramp >> x.manure >> x.biomin;
      },
      [](db::GRAZE_OP_RECORD& x, int, dbio::Place at) {
        x.manure_id = dbio::find_name(db::fertdb, database_counts.fertilizer_count, x.fertnm.view());
        // A manure that the fertilizer table lacks stops instead of grazing with a
        // manure of no nutrients.
        dbio::require_record_of_cio_database(at, "grazing operation " + x.name.str(),
                                             input_file_names.parameter_db.fertilizer_frt,
                                             database_counts.fertilizer_count, "fertilizer", x.fertnm.view(),
                                             x.manure_id);
      }, dbio::named_layout("grazing operation"));
}

// Read under its fixed name whenever the file exists.
void read_puddle_ops() {
  database_counts.puddle_ops_count =
      dbio::read_table("puddle.ops", db::pudl_db, [](plat::ListReader& r, db::PUDDLE_OP_RECORD& x) {
        r >> x.name >> x.pond >> x.sed_conc;
        r.items(x.extra, 6);
      }, dbio::named_layout("puddle operation"));
}
