#include "input/landuse_read.h"

#include <string>
#include <string_view>
#include <vector>

#include "control/input_file_module.h"
#include "input/chem_db.h"
#include "input/cio_files.h"
#include "input/database_counts_module.h"
#include "input/landuse_db.h"
#include "input/mgt_sched_db.h"
#include "input/named_record.h"
#include "input/plant_db.h"
#include "input/structural_db.h"
#include "input/urban_septic_db.h"
#include "input/table_reader.h"

using database_counts_module::database_counts;
using input_file_module::input_file_names;
namespace db = db_module;

void cntable_read() {
  database_counts.cntable_count = dbio::read_table(
      input_file_names.landuse.cntable_lum.view(), db::cn_table_db, [](plat::ListReader& r, db::CN_TABLE_DB& c) {
        r >> c.name;
        r.items(c.cn, 4);
      }, dbio::numbers_only(dbio::named_layout("curve number table")));
}

void cons_practice_read() {
  database_counts.cons_practice_count = dbio::read_table(
      input_file_names.landuse.cons_practice_lum.view(), db::cons_prac_db, [](plat::ListReader& r, db::CONS_PRACTICE_DB& c) { r >> c.name >> c.usle_p >> c.cons_b; },
      dbio::numbers_only(dbio::named_layout("conservation practice")));
}

void ovn_table_read() {
  database_counts.ovn_table_count = dbio::read_table(
      input_file_names.landuse.ovn_table_lum.view(), db::ovn_table_db, [](plat::ListReader& r, db::OVN_TABLE_DB& o) { r >> o.name >> o.ovn >> o.ovn_b >> o.ovn_c; },
      dbio::numbers_only(dbio::named_layout("overland roughness table", dbio::layout_on(plat::SERIES_UNIT))));
}

namespace {

// Position of the first of records 1..count of a table whose name equals `name`; 0 for "null".
template <class T, int LB>
int lookup(const plat::Array1<T, LB>& tab, int count, const plat::Chr<40>& name) {
  if (dbio::is_null_name(name.view()) || count < 1) return 0;
  return dbio::find_name(tab, count, name.view());
}

// One warning for a name other than "null" that links to nothing (also when its table is
// missing or empty). Where the table holds records but not the name, the land use would run
// without the plants, schedule, curve numbers or practice it names (or on their defaults): the
// run stops at the land use's line, naming the name and the file searched. A table that
// "file.cio" names and that is missing or empty stops alike; under the standard names (no
// "file.cio") a table missing as a whole keeps the warning.
// A name that its table lacks stops the run instead of linking nothing.
// `checked_later`: the plant communities and schedules, which the set-up's database check
// requires where an HRU follows the land use, naming the HRU.
void report_unlinked(const db::LANDUSE_DB& lu, const plat::Chr<40>& name, int link, std::string_view text,
                     dbio::Place at, const input_file_module::FILE_NAME& slot, int count, std::string_view what,
                     bool checked_later = false) {
  if (count > 0 || (!checked_later && dbio::cio_line_naming(slot) > 0))
    dbio::require_named_record(at, "land use " + lu.name.str(), {slot.view(), count, what}, name.view(), link);
  if (link == 0 && !dbio::is_null_name(name.view())) dbio::diag(plat::NoteEffect::changes_results, lu.name, name, text);
}

}  // namespace

// Land uses name records of the databases read before them; each name is resolved to the
// record's position here, and names that match nothing are reported.
void landuse_lum_read() {
  const auto& names = input_file_names;
  const std::string file(plat::rtrim(names.landuse.landuse_lum.view()));
  std::vector<long> lines;  // the line of each land use, from 1
  const int n = dbio::read_table_then(
      names.landuse.landuse_lum.view(), db::lum,
      [](plat::ListReader& r, db::LANDUSE_DB& l) {
        r >> l.name >> l.lum_group >> l.plant_com >> l.mgt_sch >> l.cn_table >> l.cons_practice >> l.urban >>
            l.urban_ro >> l.ovn_table >> l.tiledrain >> l.septic >> l.fstrip >> l.grassww >> l.bmpuser;
      },
      [&lines](db::LANDUSE_DB& l, int j, dbio::Place at) {
        if (static_cast<int>(lines.size()) <= j) lines.resize(static_cast<std::size_t>(j) + 1, 0);
        lines[static_cast<std::size_t>(j)] = at.line;
        // A method the urban load step does not know gave no urban loads without a word; it stops.
        dbio::require_choice(at, "land use " + l.name.str(), "urb_ro", l.urban_ro.view(),
                             {"buildup_washoff", "qern_reg", "null"});
      },
      dbio::named_layout("land use"));
  database_counts.landuse_count = n;
  db::lum_links.allocate(db::lum.lbound(), db::lum.ubound());

  const auto& dc = database_counts;
  for (int i = 1; i <= n; ++i) {
    const auto& lu = db::lum(i);
    auto& k = db::lum_links(i);
    k.plant_cov = lookup(db::plant_communities, dc.plant_community_count, lu.plant_com);
    k.mgt_ops = lookup(db::sched, dc.sched_count, lu.mgt_sch);
    k.cn_lu = lookup(db::cn_table_db, dc.cntable_count, lu.cn_table);
    k.cons_prac = lookup(db::cons_prac_db, dc.cons_practice_count, lu.cons_practice);
    k.tiledrain = lookup(db::tile_db, dc.tiledrain_count, lu.tiledrain);
    // Septic structure names are 13 characters: a longer land-use name never matches.
    k.septic = lookup(db::sep, dc.septic_str_count, lu.septic);
    k.fstrip = lookup(db::filtstrip_db, dc.filterstrip_count, lu.fstrip);
    k.grassww = lookup(db::grwaterway_db, dc.grassww_count, lu.grassww);
    k.bmpuser = lookup(db::bmpuser_db, dc.bmpuser_count, lu.bmpuser);

    const dbio::Place at{file, static_cast<std::size_t>(i) < lines.size() ? lines[static_cast<std::size_t>(i)] : 0};
    const auto& st = names.structural;
    report_unlinked(lu, lu.plant_com, k.plant_cov, " not found in plant.ini", at, names.initial.plant_ini,
                    dc.plant_community_count, "plant community", true);
    report_unlinked(lu, lu.mgt_sch, k.mgt_ops, " not found in management.sch", at, names.landuse.management_sch,
                    dc.sched_count, "management schedule", true);
    report_unlinked(lu, lu.cn_table, k.cn_lu, " not found in cntable.lum", at, names.landuse.cntable_lum,
                    dc.cntable_count, "curve number table");
    report_unlinked(lu, lu.cons_practice, k.cons_prac, " not found (landuse-consprac)", at,
                    names.landuse.cons_practice_lum, dc.cons_practice_count, "conservation practice");
    report_unlinked(lu, lu.tiledrain, k.tiledrain, " not found (landuse-tiledr)", at, st.tiledrain_str,
                    dc.tiledrain_count, "tile drain");
    report_unlinked(lu, lu.septic, k.septic, " not found (landuse-septic)", at, st.septic_str, dc.septic_str_count,
                    "septic system");
    report_unlinked(lu, lu.fstrip, k.fstrip, " not found (landuse-fstrip)", at, st.filterstrip_str,
                    dc.filterstrip_count, "filter strip");
    report_unlinked(lu, lu.grassww, k.grassww, " not found (landuse-grassww)", at, st.grassedww_str, dc.grassww_count,
                    "grassed waterway");
    report_unlinked(lu, lu.bmpuser, k.bmpuser, " not found (landuse-bmpuser)", at, st.bmpuser_str, dc.bmpuser_count,
                    "user practice");
    // The HRUs look the overland roughness up by this name when they start: a name the table
    // lacks leaves their roughness at its default.
    report_unlinked(lu, lu.ovn_table, dbio::find_name(db::ovn_table_db, dc.ovn_table_count, lu.ovn_table.view()),
                    " not found in " + input_file_names.landuse.ovn_table_lum.str(), at, names.landuse.ovn_table_lum,
                    dc.ovn_table_count, "overland roughness table");
    // So do their urban records (by the first 16 characters of the name): a name the table
    // lacks leaves the HRUs without their urban land.
    const std::string_view urban = plat::rtrim(lu.urban.view().substr(0, 16));
    if (dc.urban_count > 0 || dbio::cio_line_naming(names.parameter_db.urban_urb) > 0) {
      dbio::require_named_record(at, "land use " + lu.name.str(),
                                 {names.parameter_db.urban_urb.view(), dc.urban_count, "urban land type"}, urban,
                                 dbio::find_name(db::urban_db, dc.urban_count, urban));
    }
  }
}
