// Compact element lists: a number m followed by -n (or 0) stands for m, m+1, ..., n.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/fchar.h"

namespace dbio {
class InputFile;
}
namespace plat {
class ListReader;
}

// Expands a compact list into element numbers, in the order written (duplicates kept).
// Only numbers 1..max_value are produced. Returns false when the list is malformed: a range
// or single value that is not positive, two non-positive values in a row, a number above
// max_value, or more numbers than the most entries a table may hold (dbio::max_entries); the callers name their file and line in the message. A range written backwards
// (7, -5) or ending at 0 (5, 0) is empty and not an error.
bool element_list_expand(std::span<const int> compact, int max_value, std::vector<int>& elements);

// Reads a region line of a soft-data file: the region name, one integer per entry of `counts`,
// an element count and, when that is 1 or more, the compact list of its elements; an element
// count below 1 means every element 1..max_value. Elements outside 1..max_value are reported
// with the file and line and left out. `elements` is filled in every case; false when the line
// could not be read in full or the file ended.
bool read_region_elements(dbio::InputFile& f, plat::Chr<16>& name, std::span<int* const> counts, int max_value,
                          std::vector<int>& elements);

// A unit line of a definition file (landscape units, catchment units) whose element count
// counts the elements a range names ("3 -6" counted as 4) and not the values written reads on
// beyond its line. After the read of the count `count` and the compact list `compact` of such a
// line (`fields_before` values before the list) in `file`, the line is named: "<unit> gives
// elem_tot <count>, but its line holds <n> element values (<values>; a negative value closes a
// range): elem_tot counts the values written, not the elements a range names (write <n>)". A
// read that then failed on the next line stops the run, as does one that took further values
// from a next line that `unit_follows` says is another unit's; one that took further values
// from a line of the list is noted in "diagnostics.out"; one that met the end of the file is
// noted and the list cut to the line's values, and true is returned (the caller does not stop
// on that end of the file). False, and nothing said, for a line of any other kind.
bool check_range_count(const plat::ListReader& r, std::string_view file, std::string_view unit, int count,
                       std::vector<int>& compact, int fields_before, bool unit_follows = false);
