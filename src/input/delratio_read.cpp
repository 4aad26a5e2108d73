// "delratio.del": one record per line, its name and the names of its organic-mineral,
// pesticide, pathogen, heavy-metal and salt ratio sets. "dr_om.del": a set name and 18 ratios
// in hydrograph order. "dr_path.del": a set name and one ratio per pathogen. The ratio sets are
// read as the export-coefficient load sets are: a bad value is reported and the run goes on.
#include "input/delratio_read.h"

#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "input/dr_cs_read.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "input/database_counts_module.h"
#include "input/delratio_module.h"
#include "input/named_record.h"
#include "input/table_reader.h"
#include "input/con_support.h"
#include "objects/objects_module.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "input/cio_files.h"

using namespace delratio_module;

namespace {


// Position (from 1) of the first set named `name`, 0 when none.
template <class T, int LB>
int find_set(const plat::Array1<T, LB>& sets, const plat::Chr<16>& name) {
  return dbio::find_name(sets, sets.ubound(), name.view());
}

std::vector<long> delratio_lines;  // the line of each record of "delratio.del", from 1

}  // namespace

// A ratio set that a set file holding sets lacks would give the record's objects zero ratios:
// the read stops at the record's line, naming the name and the file searched.
// It stops rather than only reporting.
void require_delratio_set(int i, const plat::Chr<16>& name, const std::string& file, int count, int pos) {
  const std::size_t k = static_cast<std::size_t>(i);
  const std::string del(plat::rtrim(input_file_module::input_file_names.delratio.delratio_del.view()));
  dbio::require_record_of_held_database({del, k < delratio_lines.size() ? delratio_lines[k] : 0},
                                        "delivery-ratio record " + delratio_db(i).name.str(),
                                        {file, count, "delivery ratio set"}, name.view(), pos);
}

void delratio_del_read() {
  auto& counts = database_counts_module::database_counts;
  const auto& oc = object_counts_module::object_counts;
  const std::string file = input_file_module::input_file_names.delratio.delratio_del.str();
  std::vector<dbio::TextLine> lines;
  const int st = dbio::read_text_lines(file, plat::INPUT_UNIT, 2, lines);
  if (st < 0 && oc.dr > 0) {
    plat::stop("Cannot find delivery-ratio file " + file + ", needed for the " + std::to_string(oc.dr) +
               " delivery-ratio objects of object.cnt" + dbio::cio_missing_hint(file));
  }
  const int n = static_cast<int>(lines.size());
  delratio_db.allocate(1, n);
  delratio_lines.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    const dbio::TextLine& l = lines[static_cast<std::size_t>(i - 1)];
    delratio_lines[static_cast<std::size_t>(i)] = l.number;
    DELRATIO_RECORD& d = delratio_db(i);
    plat::ListReader r{std::string_view(l.text)};
    r >> d.name >> d.om_name >> d.pest_name >> d.path_name >> d.hmet_name >> d.salt_name;
    dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::stop,
                       "fewer values than the six names of a delivery-ratio record");
  }
  counts.delratio_count = n;

  // Every delivery-ratio object names one of the records.
  for (int k = 1; k <= oc.dr; ++k) {
    const int iob = oc.first_dr + k - 1;
    const int p = objects_module::spatial_object(iob).props;
    if (p < 1 || p > n) {
      plat::stop(con_where(iob) + ": delivery-ratio record " + std::to_string(p) + " not in " + file + " (" +
                 std::to_string(n) + " records)");
    }
  }

  const auto& cat = constituent_mass_module::constituent_catalog;
  read_dr_om_del();
  if (cat.pest_list.num > 0) dr_read_pest();
  if (cat.path_list.num > 0) read_dr_path_del();
  if (cat.hmet_list.num > 0) dr_read_hmet();
  if (cat.salt_list.num > 0) dr_read_salt();
}

void read_dr_om_del() {
  const std::string file = input_file_module::input_file_names.delratio.dr_om_del.str();
  const int m = dbio::read_hydrograph_sets(file, dr_om, &DR_OM_SET::ratio, "delivery ratio set");
  database_counts_module::database_counts.dr_om_count = m;

  const int n = delratio_db.ubound();
  dr_om_pos.allocate(1, n, 0);
  for (int i = 1; i <= n; ++i) {
    dr_om_pos(i) = find_set(dr_om, delratio_db(i).om_name);
    require_delratio_set(i, delratio_db(i).om_name, file, m, dr_om_pos(i));
    if (dr_om_pos(i) == 0) {
      plat::note(plat::NoteEffect::changes_results, "delivery-ratio record " + delratio_db(i).name.str() + ": set " +
                                                        delratio_db(i).om_name.str() + " not found in " + file +
                                                        "; its ratios are zero");
    }
  }
}

void read_dr_path_del() {
  const std::string file = input_file_module::input_file_names.delratio.dr_path_del.str();
  const int npath = constituent_mass_module::constituent_catalog.path_list.num;
  const int p = dbio::read_list_sets(file, dr_path, &DR_PATH_SET::ratio, npath, "pathogen delivery ratio set");
  database_counts_module::database_counts.dr_path_count = p;

  const int n = delratio_db.ubound();
  dr_path_pos.allocate(1, n, 0);
  for (int i = 1; i <= n; ++i) {
    dr_path_pos(i) = find_set(dr_path, delratio_db(i).path_name);
    require_delratio_set(i, delratio_db(i).path_name, file, p, dr_path_pos(i));
  }
}
