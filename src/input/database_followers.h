// Files whose lines follow the plant or the fertilizer database record by record ("cs_uptake",
// "salt_uptake", "fertilizer.frt_cs", ...): the database may not give a record twice, or the
// file's lines after the repeat would fall on other records.
#pragma once

#include <string_view>
#include <vector>

#include "control/input_file_module.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/named_record.h"
#include "input/plant_db.h"
#include "input/table_reader.h"

namespace dbio {

enum class FollowedDatabase { plants, fertilizers };

// `lines` are the data lines of `file`, line k belonging to record k of the database.
inline void require_each_record_once_under(const std::vector<TextLine>& lines, std::string_view file,
                                           FollowedDatabase followed) {
  const auto& names = input_file_module::input_file_names.parameter_db;
  const auto& dc = database_counts_module::database_counts;
  auto line_of = [&lines](int k) {
    return static_cast<std::size_t>(k) <= lines.size() ? lines[static_cast<std::size_t>(k - 1)].number : 0L;
  };
  if (followed == FollowedDatabase::plants) {
    require_no_repeat_under_lines(db_module::plant_db, dc.plant_db_count, {names.plants_plt.view(), 0, "plant"}, file,
                                  line_of);
  } else {
    require_no_repeat_under_lines(db_module::fertdb, dc.fertilizer_count,
                                  {names.fertilizer_frt.view(), 0, "fertilizer"}, file, line_of);
  }
}

}  // namespace dbio
