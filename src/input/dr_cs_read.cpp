#include "input/dr_cs_read.h"

#include <string>

#include "constituents/constituent_mass_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "input/delratio_module.h"
#include "input/delratio_read.h"
#include "input/table_reader.h"
#include "objects/objects_module.h"

namespace {

using constituent_mass_module::CONSTITUENT_MASS;

std::string_view chr_view(const plat::Chr<16>& c) { return c.view(); }

// Links every delivery-ratio record to the table record of the name its field `which` gives
// (first match, 0 for none), and gives each delivery-ratio object's total outflow list of the
// group the values of its record's link (zero without one).
void dr_group(std::string_view file, int n, dr_cs_module::DR_RATIO_TABLE& t,
              plat::Chr<16> delratio_module::DELRATIO_RECORD::*which, plat::Array1<float> CONSTITUENT_MASS::*list) {
  cs_ratio_table_read(file, n, t);
  const auto& db = delratio_module::delratio_db;
  const int nrec = db.allocated() ? db.ubound() : 0;
  t.link.allocate(1, nrec, 0);
  for (int d = 1; d <= nrec; ++d) {
    t.link(d) = dbio::find_name(t.names, t.names.ubound(), (db(d).*which).view(), chr_view);
    require_delratio_set(d, db(d).*which, std::string(plat::rtrim(file)), t.names.ubound(), t.link(d));
  }
  const auto& oc = object_counts_module::object_counts;
  for (int k = 1; k <= oc.dr; ++k) {
    const int iob = oc.first_dr + k - 1;
    auto& cs = objects_module::object_constituents;
    if (!cs.in_bounds(iob) || cs(iob).hd_cs.ubound() < 1) continue;
    auto& values = cs(iob).hd_cs(1).*list;
    values.allocate(1, n, 0.f);
    const int d = objects_module::spatial_object(iob).props;
    if (t.link.in_bounds(d) && t.link(d) > 0) values = t.table(t.link(d));
  }
}

}  // namespace

void cs_ratio_table_read(std::string_view file, int n, dr_cs_module::DR_RATIO_TABLE& t) {
  t.names.allocate(1, 0);
  t.table.allocate(1, 0);
  // A value that does not read is reported with the file and line; the set keeps 0 from it on.
  dbio::read_table_lines(
      file, dbio::water_body_layout(plat::INPUT_UNIT), [&](int count) {
        t.names.allocate(1, count);
        t.table.allocate(1, count);
        for (int k = 1; k <= count; ++k) t.table(k).allocate(1, n, 0.f);
      },
      [&](plat::ListReader& r, int k, const dbio::InputFile&) {
        r >> t.names(k);
        for (int i = 1; i <= n; ++i) r >> t.table(k)(i);
      });
}

void dr_read_pest() {
  dr_group(input_file_module::input_file_names.delratio.dr_pest_del.view(),
           constituent_mass_module::constituent_catalog.pest_list.num, dr_cs_module::dr_pest,
           &delratio_module::DELRATIO_RECORD::pest_name, &CONSTITUENT_MASS::pest);
}

void dr_read_hmet() {
  dr_group(input_file_module::input_file_names.delratio.dr_hmet_del.view(),
           constituent_mass_module::constituent_catalog.hmet_list.num, dr_cs_module::dr_hmet,
           &delratio_module::DELRATIO_RECORD::hmet_name, &CONSTITUENT_MASS::hmet);
}

void dr_read_salt() {
  dr_group(input_file_module::input_file_names.delratio.dr_salt_del.view(),
           constituent_mass_module::constituent_catalog.salt_list.num, dr_cs_module::dr_salt,
           &delratio_module::DELRATIO_RECORD::salt_name, &CONSTITUENT_MASS::salt);
}
