/*
 * Sets the pathogen loads on the first outflow of export-coefficient objects. The load table is
 * read first, then each "exco.exc" record is linked to a set by name, and last the objects take
 * the set their record links to. The "exco.exc" records and the pathogen list must be in place
 * beforehand, since their counts size the links and the loads.
 */
#include "input/exco_path.h"

#include "constituents/constituent_mass_module.h"
#include "constituents/dr_cs_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "input/database_counts_module.h"
#include "input/dr_cs_read.h"
#include "input/exco_db.h"
#include "input/exco_set_check.h"
#include "input/table_reader.h"
#include "objects/objects_module.h"

void exco_read_path() {
  auto& t = dr_cs_module::exco_path_loads;
  const int n = constituent_mass_module::constituent_catalog.path_list.num;
  cs_ratio_table_read(input_file_module::input_file_names.exco.exco_path_exc.view(), n, t);
  const int nrec = database_counts_module::database_counts.exco_count;
  const auto& db = db_module::exco_db;
  t.link.allocate(1, nrec, 0);
  for (int d = 1; d <= nrec && d <= db.ubound(); ++d) {
    t.link(d) = dbio::find_name(t.names, t.names.ubound(), db(d).path_name.view(),
                                [](const plat::Chr<16>& c) { return c.view(); });
    require_exco_set(d, db(d).path_name.view(), input_file_module::input_file_names.exco.exco_path_exc.view(),
                     t.names.allocated() ? t.names.ubound() : 0, t.link(d));
  }

  const auto& oc = object_counts_module::object_counts;
  for (int k = 1; k <= oc.exco; ++k) {
    // Objects of this kind are numbered consecutively: with first_exco 12, k = 3 gives object 14.
    const int iob = oc.first_exco + k - 1;
    auto& cs = objects_module::object_constituents;
    if (!cs.in_bounds(iob) || cs(iob).hd_cs.ubound() < 1) continue;
    auto& loads = cs(iob).hd_cs(1).path;
    // The zeros set here remain for an object that is skipped below or whose link is 0.
    loads.allocate(1, n, 0.f);
    const int d = objects_module::spatial_object(iob).props;
    // A record whose pathogen set is "null" releases no pathogens, whatever the file holds.
    if (d < 1 || d > nrec || d > db.ubound() || dbio::is_null_name(db(d).path_name.view())) continue;
    if (t.link(d) > 0) loads = t.table(t.link(d));
  }
}
