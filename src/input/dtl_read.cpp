#include "input/dtl_read.h"

#include <string>
#include <vector>

#include "control/input_file_module.h"
#include "input/database_counts_module.h"
#include "input/dtl_db.h"
#include "input/landuse_db.h"
#include "input/named_record.h"
#include "input/record_check.h"
#include "input/recall_module.h"
#include "input/reservoir_db.h"
#include "input/table_reader.h"
#include "management/decision_table_module.h"
#include "platform/stop.h"

using database_counts_module::database_counts;
using decision_table_module::DECISION_TABLE;
using input_file_module::input_file_names;
namespace db = db_module;

namespace {

// Lists sized by the counts of a table line.
void allocate_table(const dbio::InputFile& f, DECISION_TABLE& t) {
  const std::string what = "decision table " + t.name.str();
  dbio::allocate_checked(f, t.conds, what, 1, t.num_conds);
  dbio::allocate_checked(f, t.alt_entries, what, 1, t.num_conds, 1, t.num_alts);
  dbio::allocate_checked(f, t.acts, what, 1, t.num_acts);
  dbio::allocate_checked(f, t.act_outcomes, what, 1, t.num_acts, 1, t.num_alts);
  dbio::allocate_checked(f, t.alt_hit, what, 1, t.num_alts);
  dbio::allocate_checked(f, t.act_index, what, 1, t.num_acts);
  dbio::allocate_checked(f, t.act_index2, what, 1, t.num_acts);
}

// Reads one table, with the line of its name; false at the end of the file before the table's
// heading line, or at the end of the file in place of its separator line. A file that ends
// inside the table stops the run: its conditions and actions would be missing from it.
bool read_one_table(dbio::InputFile& f, DECISION_TABLE& t, bool separator, long& name_line) {
  if (!f.skip_item_line()) return false;  // the table's heading line
  {
    plat::ListReader r(f.unit());
    r >> t.name >> t.num_conds >> t.num_alts >> t.num_acts;
    // A table line that does not read is most often a heading taken for it because the
    // separator line of the table before is missing: the tables from there on would be lost,
    // so it stops the run. A file that ends there leaves the table empty, so that no count it
    // did read announces lists that were never sized, and the caller stops the run.
    if (!r.ok()) {
      dbio::read_ok(r, dbio::OnBad::stop,
                    " (a table line of a name and three counts was expected; is a separator line missing?)");
      t = DECISION_TABLE{};
      return false;
    }
    name_line = f.line();
  }
  dbio::check_count(f, t.num_conds, "the number of conditions");
  dbio::check_count(f, t.num_alts, "the number of alternatives");
  dbio::check_count(f, t.num_acts, "the number of actions");
  // Every condition, action and alternative entry is a value of the file: the file bounds the
  // counts, and their products, before the table is sized.
  const long long most = dbio::values_in_file_at_most(f.path());
  const char* const in_file = "the values the file can hold";
  dbio::bounded_count(f.place(), t.num_conds, 0, most, "the number of conditions", in_file);
  dbio::bounded_count(f.place(), t.num_alts, 0, most, "the number of alternatives", in_file);
  dbio::bounded_count(f.place(), t.num_acts, 0, most, "the number of actions", in_file);
  dbio::bounded_count(f.place(), (static_cast<long long>(t.num_conds) + t.num_acts) * t.num_alts, 0, most,
                      "the number of condition and action entries", in_file);
  allocate_table(f, t);
  const std::string block = "decision table " + t.name.str() + ", which announces " +
                            dbio::count_of(t.num_conds, "condition") + " and " + dbio::count_of(t.num_acts, "action");

  if (!f.skip_item_line()) dbio::stop_file_ends_inside(f, block);  // heading of the conditions
  for (int c = 1; c <= t.num_conds; ++c) {
    auto& k = t.conds(c);
    plat::ListReader r(f.unit());
    r >> k.var >> k.ob_type >> k.ob_num >> k.limit_var >> k.limit_op >> k.limit_const;
    for (int a = 1; a <= t.num_alts; ++a) r >> t.alt_entries(c, a);
    // An object number or limit constant that does not read stops the run rather than leaving
    // the rest of the condition blank.
    if (!dbio::read_ok(r, dbio::OnBad::stop)) dbio::stop_file_ends_inside(f, block);
    k.line = static_cast<int>(f.line());
  }
  if (!f.skip_item_line()) dbio::stop_file_ends_inside(f, block);  // heading of the actions
  for (int c = 1; c <= t.num_acts; ++c) {
    auto& k = t.acts(c);
    plat::ListReader r(f.unit());
    r >> k.act_type >> k.ob_type >> k.ob_num >> k.act_name >> k.option >> k.const1 >> k.const2 >> k.target_name;
    // The outcome flags are read whole, so that a word whose first letter is neither "y" nor "n"
    // is named as given; a flag is its first letter ("yes" is "y").
    std::vector<std::string> outcomes(static_cast<std::size_t>(t.num_alts) + 1);
    for (int a = 1; a <= t.num_alts; ++a) r >> outcomes[static_cast<std::size_t>(a)];
    // Likewise an object number or constant of an action.
    if (!dbio::read_ok(r, dbio::OnBad::stop)) dbio::stop_file_ends_inside(f, block);
    k.line = static_cast<int>(f.line());
    for (int a = 1; a <= t.num_alts; ++a) {
      const std::string& o = outcomes[static_cast<std::size_t>(a)];
      // A blank flag (a line cut by an unquoted slash) is told with its cause by the tables' check.
      if (plat::rtrim(o).empty()) {
        t.act_outcomes(c, a) = o;
        continue;
      }
      // Any word but "y" leaves the action not carried out for the alternative: a word that is
      // neither "y" nor "n" reads as "n", with the counted note of the one-letter flags.
      t.act_outcomes(c, a) = dbio::yes_no_or_other(
          f.place(), "decision table " + t.name.str() + ", action " + std::to_string(c),
          "the outcome of alternative " + std::to_string(a), o, "n", "\"n\": the action is not carried out for it");
    }
  }
  return !separator || f.skip_line();
}

}  // namespace

int dtbl_file_read(std::string_view name, plat::Array1<DECISION_TABLE, 0>& set, bool separator) {
  set.allocate(0, 0);
  if (!dbio::input_present(name)) return 0;
  // Each table line, condition and action is read from its own line, its alternative entries and
  // outcome flags included: a short one stops at its own line.
  dbio::InputFile f(name, dbio::INPUT_UNIT);
  if (!f.is_open() || !f.skip_item_line()) return 0;
  int n = 0;
  // A table count that does not read stops the run: read as 0 it would drop every table.
  if (!dbio::read_count_line(f, n, "the number of tables", dbio::OnBad::stop)) return 0;
  // Each table's line holds a name and three counts: the file bounds the tables it can hold
  // before they are sized.
  dbio::bounded_count(f.place(), n, 0, dbio::values_in_file_at_most(f.path()) / 4, "the number of tables",
                      "the tables the file can hold");
  if (!f.skip_line()) return 0;
  dbio::allocate_checked(f, set, "the number of tables", 0, n);
  // The land uses, objects and schedules name the tables: a name given twice stops the run.
  std::vector<dbio::NamedLine> names;
  for (int i = 1; i <= n; ++i) {
    long line = 0;
    const bool whole = read_one_table(f, set(i), separator, line);
    if (line > 0) names.push_back({set(i).name.str(), line});
    // Every table the count announces is one the land uses and objects may name: a file that
    // ends before one of them stops the run (the separator after the last may be missing).
    if (line == 0) {
      dbio::stop_file_ends_inside(f, "its " + dbio::count_of(n, "decision table") + " (" + std::to_string(i - 1) +
                                         " read)");
    }
    if (!whole) break;
  }
  dbio::check_names_unique(f.path(), names, "decision table");
  return n;
}

// Release tables: a "release" action with option "weir" takes the weir record named by its
// target, with option "meas" the point-source record of that name.
void read_res_rel_dtl() {
  auto& set = decision_table_module::res_rel_dtbls;
  int n = dtbl_file_read(input_file_names.decision_table.res_rel_dtl.view(), set, true);
  for (int i = 1; i <= n; ++i) {
    auto& t = set(i);
    for (int k = 1; k <= t.num_acts; ++k) {
      const auto& a = t.acts(k);
      if (!(a.act_type == "release")) continue;
      // A weir or series that the file lacks released by the default weir, or nothing: it stops.
      const dbio::Place at{input_file_names.decision_table.res_rel_dtl.trim(), a.line};
      const std::string user = "action " + std::to_string(k) + " (release) of decision table " + t.name.str();
      if (a.option == "weir") {
        t.act_index(k) = dbio::find_name(db::res_weir, database_counts.weir_res_count, a.target_name.view());
        dbio::require_named_record(at, user, {input_file_names.reservoir.weir_res.view(), database_counts.weir_res_count,
                                              "weir"}, a.target_name.view(), t.act_index(k));
      } else if (a.option == "meas") {
        t.act_index(k) = dbio::find_name(recall_module::recall, database_counts.recall_entry_count,
                                         a.target_name.view());
        dbio::require_named_record(at, user, {input_file_names.recall.recall_rec.view(),
                                              database_counts.recall_entry_count, "recall series"},
                                   a.target_name.view(), t.act_index(k));
      }
    }
  }
  database_counts.res_rel_dtl_count = n;
}

// Scheduled land-use change tables: a "lu_change" action takes the land use named by its target.
void scen_lu_dtl_read() {
  auto& set = decision_table_module::scen_lu_dtbls;
  int n = dtbl_file_read(input_file_names.decision_table.scen_lu_dtl.view(), set, true);
  for (int i = 1; i <= n; ++i) {
    auto& t = set(i);
    for (int k = 1; k <= t.num_acts; ++k) {
      const auto& a = t.acts(k);
      if (!(a.act_type == "lu_change")) continue;
      t.act_index(k) = dbio::find_name(db::lum, database_counts.landuse_count, a.target_name.view());
      // A land use that "landuse.lum" lacks stops instead of changing the HRUs to the
      // default land use.
      dbio::require_record_of_cio_database({input_file_names.decision_table.scen_lu_dtl.trim(), a.line},
                                           "action " + std::to_string(k) + " (lu_change) of decision table " +
                                               t.name.str(),
                                           input_file_names.landuse.landuse_lum, database_counts.landuse_count,
                                           "land use", a.target_name.view(), t.act_index(k));
    }
  }
  database_counts.scen_lu_dtl_count = n;
}

// "scen_dtl.upd" (fixed name): the scheduled tables that the time loop runs every day.
void read_scen_dtl_upd() {
  auto& upd = db::scen_dtbl_upd;
  database_counts.scen_dtl_upd_count = 0;
  upd.allocate(0, 0);
  dbio::InputFile f("scen_dtl.upd", dbio::INPUT_UNIT);
  if (!f.is_open() || !f.skip_item_line()) return;
  int m = 0;
  if (!dbio::read_count_line(f, m, "the number of scheduled tables", dbio::OnBad::stop)) return;
  dbio::allocate_checked(f, upd, "the number of scheduled tables", 0, m);
  database_counts.scen_dtl_upd_count = m;
  if (!f.skip_item_line()) return;
  const auto& tables = decision_table_module::scen_lu_dtbls;
  for (int i = 1; i <= m; ++i) {
    auto& u = upd(i);
    plat::ListReader r(f.unit());
    r >> u.num >> u.typ >> u.name;
    // A number that does not read stops the run naming it, rather than dropping the tables after it.
    if (!dbio::read_ok(r, dbio::OnBad::stop)) break;
    u.dtbl = dbio::find_name(tables, database_counts.scen_lu_dtl_count, u.name.view());
    // A table that "scen_lu.dtl" lacks stops instead of running the empty table.
    dbio::require_record_of_cio_database(f.place(), "scheduled table entry " + std::to_string(i),
                                         input_file_names.decision_table.scen_lu_dtl,
                                         database_counts.scen_lu_dtl_count, "scenario decision table", u.name.view(),
                                         u.dtbl);
    // A kind the time loop does not run left the table unrun with only a note; it stops.
    dbio::require_choice(f.place(), "scheduled table " + u.name.str(), "its kind", u.typ.view(), {"basin", "lu_change"});
  }
}
