// The check, for every group of export-coefficient loads, that a record of "exco.exc" names a set
// its set file holds.
#pragma once

#include <string>
#include <string_view>

#include "control/input_file_module.h"
#include "input/exco_db.h"
#include "input/named_record.h"

// Stops when "exco.exc" record `record` names a set (`name`, neither blank nor "null") that its
// set file (`file`, holding `count` sets) lacks, `pos` being the position found (0 for none):
// the record's objects would release nothing of that group without a word.
inline void require_exco_set(int record, std::string_view name, std::string_view file, int count, int pos) {
  const auto& e = db_module::exco_db(record);
  dbio::require_record_of_held_database({input_file_module::input_file_names.exco.exco_exc.trim(), e.line},
                                        "export-coefficient record " + e.name.str(),
                                        {file, count, "export coefficient set"}, name, pos);
}
