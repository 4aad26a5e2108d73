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

// After the read of a unit's elem_tot element values from its line (`fields_before` values before
// the list) in `file`: a line that ends before its elem_tot values stops the run naming it. When
// the values it holds name a range, the message says what elem_tot counts: "<unit> gives
// elem_tot <count>, but its line holds <n> element values (<values>; a negative value closes a
// range): elem_tot counts the values written, not the elements a range names (write <n>)";
// otherwise it names the first value missing. The statement takes its short record itself
// (take_short_record) and the list holds the values read.
void check_element_count(const plat::ListReader& r, std::string_view file, std::string_view unit, int count,
                         const std::vector<int>& compact, int fields_before);
