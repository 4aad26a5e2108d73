// Checks of a record of numbers that must fill its fields exactly: a line that ends before its
// last field would take the missing values from the next line, and a line that holds more values
// than its fields (a decimal comma reads as two values) would shift every field after it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "input/table_reader.h"
#include "platform/listio.h"

namespace dbio {

// After the read of one record of `count` fields named `names` (file order) from `file`: a
// record whose first line held fewer of them (the read went on into the next line, or met the
// end of the file) stops the run naming the line and the first missing field. A statement that
// met the end of the file before any value is left to the caller. `what` names the record.
void check_record_not_short(const plat::ListReader& r, std::string_view file, const char* const* names, int count,
                            std::string_view what);

// Before the statement ends: a line that holds values after the record's `count` fields stops
// the run naming the line, and says that a decimal comma reads as two values.
void check_no_values_left(const plat::ListReader& r, Place at, int count, std::string_view what);

}  // namespace dbio
