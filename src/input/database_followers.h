// Files whose lines follow the plant or the fertilizer database record by record ("cs_uptake",
// "salt_uptake", "fertilizer.frt_cs", ...): line k holds the values of record k of the database.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "control/input_file_module.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/plant_db.h"
#include "input/table_reader.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"

namespace dbio {

enum class FollowedDatabase { plants, fertilizers };

namespace follower_detail {

// The names of records 1..count of the followed database, as its table holds them.
struct FollowedNames {
  std::string file;
  std::string what;
  std::vector<std::string> names;
  std::size_t width = 0;  // the characters a name of the database keeps
};

inline FollowedNames followed_names(FollowedDatabase followed) {
  const auto& files = input_file_module::input_file_names.parameter_db;
  const auto& dc = database_counts_module::database_counts;
  FollowedNames f;
  auto take = [&f](const auto& tab, int count) {
    for (int k = 1; k <= std::min(count, tab.ubound()); ++k) f.names.emplace_back(tab(k).name.trim());
    if (tab.ubound() >= tab.lbound()) f.width = tab(tab.lbound()).name.view().size();
  };
  if (followed == FollowedDatabase::plants) {
    f.file = files.plants_plt.str();
    f.what = "plant";
    take(db_module::plant_db, dc.plant_db_count);
  } else {
    f.file = files.fertilizer_frt.str();
    f.what = "fertilizer";
    take(db_module::fertdb, dc.fertilizer_count);
  }
  return f;
}

// The first value of a line, the name its record is for; empty when it does not read.
inline std::string first_name(const TextLine& l) {
  plat::ListReader r{std::string_view(l.text)};
  std::string name;
  r >> name;
  return r.iostat() == 0 ? name : std::string();
}

// The database line that gives record k, when its data lines hold one record each in table order
// (as its reader requires); 0 when the line cannot be told.
inline long database_line(const FollowedNames& db, int k) {
  std::vector<TextLine> lines;
  if (read_text_lines(db.file, plat::INPUT_UNIT, 2, lines) <= 0 || static_cast<std::size_t>(k) > lines.size())
    return 0;
  const TextLine& l = lines[static_cast<std::size_t>(k - 1)];
  return first_name(l).substr(0, db.width) == db.names[static_cast<std::size_t>(k - 1)] ? l.number : 0;
}

}  // namespace follower_detail

// `lines` are the data lines of `file`, line k belonging to record k of the database. The run
// stops naming the line of `file` and the database's record and line where
//  - the database gives a record twice (a repeat with the same values passes the database's own
//    check): the lines after the repeat would fall on the record before their own;
//  - a line's first value, the name of its record, is not the name of record k: a line out of
//    order, given twice or left out would give its values to another record.
// Lines after the database's last record are passed over with a counted note.
inline void require_lines_follow_database(const std::vector<TextLine>& lines, std::string_view file,
                                          FollowedDatabase followed) {
  using namespace follower_detail;
  const FollowedNames db = followed_names(followed);
  const int n = static_cast<int>(db.names.size());
  const std::string follow =
      "the lines of this file follow the " + db.what + " database \"" + db.file + "\" record by record";
  for (int k = 1; k <= n; ++k) {
    for (int i = 1; i < k; ++i) {
      if (db.names[static_cast<std::size_t>(i - 1)] != db.names[static_cast<std::size_t>(k - 1)]) continue;
      const long at = static_cast<std::size_t>(k) <= lines.size() ? lines[static_cast<std::size_t>(k - 1)].number
                                                                  : (lines.empty() ? 0L : lines.back().number);
      const long li = database_line(db, i), lk = database_line(db, k);
      const std::string lines_of = li > 0 && lk > 0 ? ", " + db.file + " lines " + std::to_string(li) + " and " +
                                                          std::to_string(lk)
                                                    : std::string();
      stop_at({file, at}, follow + ", but it gives " + db.what + " \"" + db.names[static_cast<std::size_t>(k - 1)] +
                              "\" twice (records " + std::to_string(i) + " and " + std::to_string(k) + lines_of +
                              "), so the lines after the repeat would fall on other " + db.what + "s: give each " +
                              db.what + " one record");
    }
  }
  // The lines pair with the records by position, their names being labels: each name is compared
  // with its record's, so that a line out of order stops instead of giving its values to another
  // record.
  auto line_of_record = [&db](int k) {
    const long l = database_line(db, k);
    return l > 0 ? " (" + db.file + " line " + std::to_string(l) + ")" : std::string();
  };
  for (int k = 1; k <= n && static_cast<std::size_t>(k) <= lines.size(); ++k) {
    const TextLine& l = lines[static_cast<std::size_t>(k - 1)];
    const std::string name = first_name(l);
    const std::string& own = db.names[static_cast<std::size_t>(k - 1)];
    if (name.substr(0, db.width) == own) continue;
    const auto other = std::find(db.names.begin(), db.names.end(), name.substr(0, db.width));
    const std::string where_else =
        other == db.names.end() ? " (the database holds no " + db.what + " \"" + name + "\")"
                                : " (\"" + name + "\" is its record " + std::to_string(other - db.names.begin() + 1) + ")";
    stop_at({file, l.number}, "the line is for " + db.what + " \"" + name + "\"" + where_else + ", but it stands at " +
                                  "record " + std::to_string(k) + " of the " + db.what + " database \"" + db.file +
                                  "\"" + line_of_record(k) + ", " + db.what + " \"" + own + "\": " + follow +
                                  ", so give one line per " + db.what + " in the order of " + db.file);
  }
  if (lines.size() > static_cast<std::size_t>(n)) {
    const long first = lines[static_cast<std::size_t>(n)].number, last = lines.back().number;
    const int extra = static_cast<int>(lines.size()) - n;
    plat::note(plat::NoteEffect::passes_line_over,
               std::string(file) + (extra == 1 ? " line " + std::to_string(first)
                                               : " lines " + std::to_string(first) + " to " + std::to_string(last)) +
                   ": " + (extra == 1 ? "the line follows" : "the lines follow") + " the last of the " +
                   std::to_string(n) + " " + db.what + "s of the " + db.what + " database \"" + db.file +
                   "\", which holds no record for " + (extra == 1 ? "it" : "them") + "; passed over");
    if (extra > 1) plat::count_lines_passed_over(extra - 1);
  }
}

}  // namespace dbio
