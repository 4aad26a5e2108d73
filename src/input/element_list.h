// Compact element lists: a number m followed by -n (or 0) stands for m, m+1, ..., n.
#pragma once

#include <span>
#include <vector>

#include "platform/fchar.h"

namespace dbio {
class InputFile;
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
