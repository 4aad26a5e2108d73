/*
 * Fills the tillage, harvest and chemical-application tables and stores each record count, which
 * the schedule and manure readers use to look names up, so these readers must run before them.
 */
#include "input/mgt_db_read.h"

#include "control/input_file_module.h"
#include "input/database_counts_module.h"
#include "input/mgt_db.h"
#include "input/named_record.h"
#include "input/table_reader.h"

using database_counts_module::database_counts;
using input_file_module::input_file_names;
namespace db = db_module;

void tillage_til_read() {
  database_counts.tillage_count = dbio::read_table(
      input_file_names.parameter_db.tillage_til.view(), db::tillage_db, [](plat::ListReader& r, db::TILLAGE_RECORD& t) {
        // Values are taken by position, so the spare fields must stay in the chain even where
        // nothing uses them.
        r >> t.name >> t.mix_eff >> t.mix_depth >> t.spare_3 >> t.spare_4 >> t.spare_5;
      },
      dbio::numbers_only(dbio::named_layout("tillage", dbio::layout_on(plat::WATER_BODY_UNIT))));
}

void harv_ops_read() {
  database_counts.harvest_count = dbio::read_table_then(
      input_file_names.operations.harv_ops.view(), db::harvest_db,
      [](plat::ListReader& r, db::HARVEST_RECORD& h) {
        r >> h.name >> h.harv_type >> h.biomass_frac >> h.harv_eff >> h.bm_min;
      },
      // A type the harvest step does not know harvested nothing; it stops.
      [](db::HARVEST_RECORD& h, int, dbio::Place at) {
        // The word is compared as read, so "Grain" stops the run just as an unknown type does,
        // while "tree" passes because the list holds it.
        dbio::require_choice(at, "harvest operation " + h.name.str(), "harv_type", h.harv_type.view(),
                             db::harvest_types);
      },
      dbio::numbers_only(dbio::named_layout("harvest operation")));
}

void chem_app_ops_read() {
  database_counts.chem_app_count = dbio::read_table(
      input_file_names.operations.chem_app_ops.view(), db::chem_app_db, [](plat::ListReader& r, db::CHEM_APP_RECORD& c) {
        // The spare fields keep the later values in place: app_eff is the fourth item of a record
        // and surf_frac the seventh.
        r >> c.name >> c.spare_text_b >> c.spare_text_c >> c.app_eff >> c.spare_r2 >> c.spare_r3 >> c.surf_frac >>
            c.spare_r5 >> c.spare_r6;
      }, dbio::named_layout("chemical application"));
}
