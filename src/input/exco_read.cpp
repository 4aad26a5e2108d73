#include "input/exco_read.h"

#include <string>
#include <string_view>

#include "constituents/constituent_mass_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "input/database_counts_module.h"
#include "input/exco_db.h"
#include "input/exco_path.h"
#include "input/exco_set_check.h"
#include "input/named_record.h"
#include "input/table_reader.h"
#include "input/con_support.h"
#include "input/object_record.h"
#include "objects/objects_module.h"
#include "platform/stop.h"

using database_counts_module::database_counts;
using input_file_module::input_file_names;
namespace db = db_module;

namespace {

// The "exco.exc" record of every export-coefficient object, 0 when its record number names no
// record: such an object releases nothing. It is reported once, with the organic-mineral loads.
int exco_record(int iob, bool report) {
  const int p = objects_module::spatial_object(iob).props;
  if (p >= 1 && p <= database_counts.exco_count) return p;
  // A record that "exco.exc" does not give stops; record 0 names none.
  if (report) {
    dbio::require_object_record(con_where(iob), {input_file_names.exco.exco_exc, "export-coefficient",
                                                 database_counts.exco_count, database_counts.exco_count},
                                p, false);
  }
  if (report)
    plat::note(plat::NoteEffect::changes_results, con_where(iob) + ": export-coefficient record " + std::to_string(p) +
                                                      " is not in " + input_file_names.exco.exco_exc.str() + " (" +
                                                      std::to_string(database_counts.exco_count) +
                                                      " records); the object releases nothing");
  return 0;
}


void exco_objects_for_each(void (*f)(int iob, int rec), bool report) {
  const auto& oc = object_counts_module::object_counts;
  for (int k = 1; k <= oc.exco; ++k) {
    const int iob = oc.first_exco + k - 1;
    f(iob, exco_record(iob, report));
  }
}

}  // namespace

void exco_read() {
  database_counts.exco_count = dbio::read_table_then(
      input_file_names.exco.exco_exc.view(), db::exco_db,
      [](plat::ListReader& r, db::EXCO_DEF& e) {
        r >> e.name >> e.om_name >> e.pest_name >> e.path_name >> e.hmet_name >> e.salt_name;
      },
      [](db::EXCO_DEF& e, int, dbio::Place at) { e.line = at.line; },
      dbio::named_layout("export coefficient", dbio::water_body_layout(dbio::INPUT_UNIT)));
  const auto& cat = constituent_mass_module::constituent_catalog;
  read_exco_om_exc();
  if (cat.pest_list.num > 0) read_exco_pest_exc();
  if (cat.path_list.num > 0) exco_read_path();
  if (cat.hmet_list.num > 0) exco_hmet_exc_read();
  if (cat.salt_list.num > 0) exco_salt_exc_read();
}

// Organic-mineral loads: the first outflow hydrograph of every object becomes the load set
// of its record.
void read_exco_om_exc() {
  const int m = dbio::read_hydrograph_sets(input_file_names.exco.exco_om_exc.view(), db::exco_om,
                                           &db::EXCO_OM_SET::load, "export coefficient set");
  database_counts.exco_om_count = m;
  const int n = database_counts.exco_count;
  db::exco_om_pos.allocate(1, n, 0);
  for (int i = 1; i <= n; ++i) {
    db::exco_om_pos(i) = dbio::find_name(db::exco_om, m, db::exco_db(i).om_name.view());
    require_exco_set(i, db::exco_db(i).om_name.view(), input_file_names.exco.exco_om_exc.view(), m, db::exco_om_pos(i));
  }

  exco_objects_for_each([](int iob, int rec) {
    auto& ob = objects_module::spatial_object(iob);
    if (ob.hd.ubound() < 1) return;
    ob.hd(1) = rec > 0 ? db::exco_om(db::exco_om_pos(rec)).load : hydrograph_module::hyd_zero;
  }, true);
}

// Pesticide loads: one value per pesticide of the constituent list. A record whose pesticide
// set is "null", or names no set, releases no pesticide.
void read_exco_pest_exc() {
  const int npest = constituent_mass_module::constituent_catalog.pest_list.num;
  // Sets after the end of the file release nothing.
  const int p = dbio::read_list_sets(input_file_names.exco.exco_pest_exc.view(), db::exco_pest,
                                     &db::EXCO_PEST_SET::load, npest, "pesticide export coefficient set");
  database_counts.exco_pest_count = p;
  const int n = database_counts.exco_count;
  db::exco_pest_pos.allocate(1, n, 0);
  for (int i = 1; i <= n; ++i) {
    db::exco_pest_pos(i) = dbio::find_name(db::exco_pest, p, db::exco_db(i).pest_name.view());
    require_exco_set(i, db::exco_db(i).pest_name.view(), input_file_names.exco.exco_pest_exc.view(), p,
                     db::exco_pest_pos(i));
  }

  exco_objects_for_each([](int iob, int rec) {
    auto& oc = objects_module::object_constituents;
    if (!oc.in_bounds(iob) || oc(iob).hd_cs.ubound() < 1) return;
    auto& pest = oc(iob).hd_cs(1).pest;
    const int np = constituent_mass_module::constituent_catalog.pest_list.num;
    pest.allocate(1, np, 0.f);
    if (rec < 1 || dbio::is_null_name(db::exco_db(rec).pest_name.view())) return;
    const int j = db::exco_pest_pos(rec);
    if (j > 0) pest = db::exco_pest(j).load;
  }, false);
}

namespace {

// Heavy-metal or salt-ion loads: the load records of `file` (one value per member of the
// constituent group), the record of every "exco.exc" record found by the name `which` of it
// gives, and each export-coefficient object's total outflow list of the group (`list`) set to
// the loads of its record. A record whose name is "null" releases nothing; one that names no load
// record is reported and releases nothing as well.
void exco_cs_loads(std::string_view file, int count, plat::Array1<db::EXCO_CS_RECORD>& table, int& table_count,
                   plat::Array1<int>& index, plat::Chr<16> db::EXCO_DEF::*which,
                   plat::Array1<float> constituent_mass_module::CONSTITUENT_MASS::*list, const char* kind) {
  table_count =
      dbio::read_list_sets(file, table, &db::EXCO_CS_RECORD::load, count, std::string(kind) + " export coefficient set");
  const int n = database_counts.exco_count;
  index.allocate(1, n, 0);
  for (int i = 1; i <= n; ++i) {
    const auto& e = db::exco_db(i);
    index(i) = dbio::find_name(table, table_count, (e.*which).view());
    require_exco_set(i, (e.*which).view(), file, table_count, index(i));
    if (index(i) == 0 && !dbio::is_null_name((e.*which).view()))
      plat::note(plat::NoteEffect::changes_results,
                 input_file_names.exco.exco_exc.str() + " record " + std::to_string(i) + " (" + e.name.str() +
                     "): " + kind + " load record " + (e.*which).str() + " is not in " +
                     std::string(plat::rtrim(file)) + "; its objects release no " + kind + " loads");
  }

  const auto& oc = object_counts_module::object_counts;
  for (int k = 1; k <= oc.exco; ++k) {
    const int iob = oc.first_exco + k - 1;
    auto& cs = objects_module::object_constituents;
    if (!cs.in_bounds(iob) || cs(iob).hd_cs.ubound() < 1) continue;
    auto& loads = cs(iob).hd_cs(1).*list;
    loads.allocate(1, count, 0.f);
    // A record number outside "exco.exc" was reported with the organic-mineral loads.
    const int rec = objects_module::spatial_object(iob).props;
    if (rec < 1 || rec > n || dbio::is_null_name((db::exco_db(rec).*which).view())) continue;
    const int j = index(rec);
    if (j > 0) loads = table(j).load;
  }
}

}  // namespace

void exco_hmet_exc_read() {
  exco_cs_loads(input_file_names.exco.exco_hmet_exc.view(), constituent_mass_module::constituent_catalog.hmet_list.num,
                db::exco_hmet_db, database_counts.exco_hmet_count, db::exco_hmet_index, &db::EXCO_DEF::hmet_name,
                &constituent_mass_module::CONSTITUENT_MASS::hmet, "heavy-metal");
}

void exco_salt_exc_read() {
  exco_cs_loads(input_file_names.exco.exco_salt_exc.view(), constituent_mass_module::constituent_catalog.salt_list.num,
                db::exco_salt_db, database_counts.exco_salt_count, db::exco_salt_index, &db::EXCO_DEF::salt_name,
                &constituent_mass_module::CONSTITUENT_MASS::salt, "salt");
}
