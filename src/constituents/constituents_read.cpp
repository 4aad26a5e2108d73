#include "constituents/constituents_read.h"

#include <algorithm>
#include <string>

#include "constituents/constituent_mass_module.h"
#include "control/input_file_module.h"
#include "input/chem_db.h"
#include "input/cio_files.h"
#include "input/database_counts_module.h"
#include "input/mgt_sched_db.h"
#include "input/pathogen_db.h"
#include "input/named_record.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "platform/unit_numbers.h"

namespace {

using constituent_mass_module::CONSTITUENT_LIST;

// How far a group reads: whole, or the file ends before its count or inside its names.
enum class GroupRead { whole, ends_before, ends_inside };

// Reads one group: a count line, then that many names in one free-format statement starting on
// the next line (an empty list still passes over one line). At the end of the file the group
// keeps the count read (0 when the count itself was missing) and unread names stay blank.
GroupRead read_group(dbio::InputFile& f, CONSTITUENT_LIST& list, long& names_line) {
  int num = 0;
  {
    const long count_line_due = f.line() + 1;
    plat::ListReader r(f.unit());
    r >> num;
    // An empty count line passes on to the next line, whose name is then read as the count.
    if (r.iostat() > 0 && r.first_value_line() > count_line_due) {
      dbio::stop_at({f.path(), count_line_due}, "the line of a constituent count is empty: the read goes on to the "
                                                "next line and " + dbio::line_read_error(r) +
                                                    "; write the count, 0 for none");
    }
    // A count that does not read stops the run instead of staying 0, which would drop the
    // group's constituents without a word.
    if (!dbio::read_ok(r, dbio::OnBad::stop, "; every count of constituents.cs must be an integer"))
      return GroupRead::ends_before;
  }
  // Every name takes at least a character and a separator: a count beyond what the file can
  // hold (a mistyped count, whose name list runs through the rest of the file) would size every
  // constituent array of the run for names that are not there.
  // A count below 0 announces no list the file could hold: it stops, as a count too large does.
  const long long room = dbio::values_in_file_at_most(f.path());
  if (room > 0 && room < dbio::max_entries)
    list.num = dbio::bounded_count(f.place(), num, 0, room, "constituent count", "more names than the file can hold");
  else
    list.num = dbio::bounded_count(f.place(), num, 0, dbio::max_entries, "constituent count",
                                   "the most entries a table may hold");
  const long count_line = f.line();
  list.names.allocate(1, list.num);
  list.db_index.allocate(1, list.num, 0);
  plat::ListReader r(f.unit());
  r.let_run_on();  // the names the count announces, over as many lines as they take
  for (int i = 1; i <= list.num; ++i) r >> list.names(i);
  names_line = f.line();
  // The names may run on over lines, but a count is no name: a list short of its names would
  // take the next group's count for one and read the group's names as the count after it. A names
  // line left empty passes on to the next line the same way.
  const bool names_moved = r.value_records() > 1 || (r.value_records() == 1 && r.first_value_line() > count_line + 1);
  if (r.iostat() == 0 && names_moved) {
    for (int i = 1; i <= list.num; ++i) {
      const std::string_view name = plat::rtrim(list.names(i).view());
      if (name.empty() || name.find_first_not_of("0123456789") != std::string_view::npos) continue;
      const long at = r.first_value_line() > count_line + 1 ? count_line + 1 : r.first_value_line();
      dbio::stop_at({f.path(), at},
                    "the names of this group hold " + std::to_string(i - 1) + " of the " +
                        dbio::count_of(list.num, "name") + " its count (line " + std::to_string(count_line) +
                        ") announces; \"" + std::string(name) + "\" after them is the next group's count, not a name "
                        "(give every name the count announces)");
    }
  }
  return r.end() >= 0 ? GroupRead::whole : GroupRead::ends_inside;
}

// Record of the first database entry 1..count whose name equals each list name. A name that the
// database lacks stops the run naming the list's line and the database: the constituent would
// run on the default record and show 0 in every table.
template <class Db>
void link_names(CONSTITUENT_LIST& list, const Db& db, int count, dbio::Place at, const dbio::NamedDatabase& named) {
  for (int i = 1; i <= list.num; ++i) {
    list.db_index(i) = dbio::find_name(db, count, list.names(i).view());
    // Checked where the database holds records: without any, the constituent's own tables
    // show it is not simulated.
    if (count > 0)
      dbio::require_named_record(at, "the constituent list", named, list.names(i).view(), list.db_index(i));
  }
}

// A listed pesticide that a schedule applies is simulated on its database record: each such
// operation is checked as the schedules' own names are.
void require_applied_pesticides(const CONSTITUENT_LIST& list) {
  const auto& sched = db_module::sched;
  for (int i = 1; i <= list.num; ++i) {
    if (list.db_index(i) > 0 || !dbio::names_a_record(list.names(i).view())) continue;
    for (int is = sched.lbound(); is <= sched.ubound(); ++is) {
      const auto& s = sched(is);
      for (int k = 1; k <= s.op_count && s.ops.in_bounds(k); ++k) {
        const auto& op = s.ops(k);
        if (!(op.op_code == "pest") || !plat::same_text(op.option_name.view(), list.names(i).view())) continue;
        require_listed_record(ListWithDatabase::pesticide, i,
                              {input_file_module::input_file_names.landuse.management_sch.trim(), op.line},
                              "operation " + std::to_string(k) + " (pest) of schedule " + s.name.str(), "applies");
      }
    }
  }
}

}  // namespace

void require_listed_record(ListWithDatabase which, int k, dbio::Place at, std::string_view user,
                           std::string_view verb) {
  const auto& cat = constituent_mass_module::constituent_catalog;
  const bool pest = which == ListWithDatabase::pesticide;
  const CONSTITUENT_LIST& list = pest ? cat.pest_list : cat.path_list;
  if (k < 1 || k > list.num || !list.db_index.in_bounds(k) || list.db_index(k) > 0) return;
  const auto& names = input_file_module::input_file_names;
  const auto& slot = pest ? names.parameter_db.pesticide_pes : names.parameter_db.pathogens_pth;
  const auto& counts = database_counts_module::database_counts;
  const int count = pest ? counts.pesticide_count : counts.pathogen_count;
  const std::string what = pest ? "pesticide" : "pathogen";
  const long cio_line = dbio::cio_class_line_of(slot);
  // A database that file.cio names and the folder lacks is the presence check's, which stops at
  // the line of file.cio.
  if (cio_line > 0 && !dbio::is_null_name(slot.view()) && count == 0 && !dbio::input_present(slot.trim())) return;
  const std::string role(dbio::cio_role_of(slot));
  const std::string at_line = "file.cio line " + std::to_string(cio_line);
  std::string database;
  if (dbio::is_null_name(slot.view()))
    database = (cio_line > 0 ? at_line : std::string("file.cio")) + " names no " + what +
               " database (\"null\" in its " + role + " place)";
  else
    database = "the " + role + " \"" + slot.str() + "\" " +
               (cio_line > 0 ? "that " + at_line + " names " : std::string("(the standard name) ")) +
               dbio::database_state(slot.view(), count);
  const std::string listed = std::string(names.sim.constituents_cs.trim()) + " line " + std::to_string(list.line);
  dbio::stop_at(at, std::string(user) + " " + std::string(verb) + " " + what + " \"" + list.names(k).str() +
                        "\", which " + listed + " lists, but " + database + ": the " + what +
                        " would be there and never " + (pest ? "move or decay" : "die off or move") +
                        "; name the database that holds it");
}

void read_constituents_cs() {
  auto& cat = constituent_mass_module::constituent_catalog;
  cat = {};
  for (auto* l : {&cat.pest_list, &cat.path_list, &cat.hmet_list, &cat.salt_list, &cat.cs_list}) {
    l->names.allocate(1, 0);
    l->db_index.allocate(1, 0);
  }
  const auto& names = input_file_module::input_file_names;
  long pest_line = 0, path_line = 0;
  {
    dbio::InputFile f(names.sim.constituents_cs.view(), plat::CS_LIST_UNIT);
    if (f.is_open() && f.skip_line()) {
      long* lines[] = {&pest_line, &path_line, nullptr, nullptr, nullptr};
      int g = 0;
      GroupRead read = GroupRead::whole;
      for (auto* l : {&cat.pest_list, &cat.path_list, &cat.hmet_list, &cat.salt_list, &cat.cs_list}) {
        long unused = 0;
        read = read_group(f, *l, lines[g] != nullptr ? *lines[g] : unused);
        if (read != GroupRead::whole) break;
        ++g;
      }
      // The groups after the end of the file are empty: their constituents are not simulated.
      constexpr const char* group_names[] = {"pesticide", "pathogen", "heavy-metal", "salt", "other-constituent"};
      if (g < 5) {
        const std::string group = "its " + std::string(group_names[g]) + " group";
        dbio::note_short_input(dbio::where({f.path(), std::max(f.line(), 1L)}) +
                               (read == GroupRead::ends_before ? dbio::file_ends_before(group)
                                                               : dbio::file_ends_inside(group)) +
                               "; that group and those after it are taken as empty");
      }
    }
  }
  const auto& counts = database_counts_module::database_counts;
  const std::string_view list_file = names.sim.constituents_cs.trim();
  link_names(cat.pest_list, db_module::pestdb, counts.pesticide_count, {list_file, pest_line},
             {names.parameter_db.pesticide_pes.view(), counts.pesticide_count, "pesticide"});
  cat.pest_list.line = pest_line;
  cat.path_list.line = path_line;
  require_applied_pesticides(cat.pest_list);
  link_names(cat.path_list, db_module::pathogen_db, counts.pathogen_count, {list_file, path_line},
             {names.parameter_db.pathogens_pth.view(), counts.pathogen_count, "pathogen"});
  cat.total = cat.pest_list.num + cat.path_list.num + cat.hmet_list.num + cat.salt_list.num + cat.cs_list.num;
}
