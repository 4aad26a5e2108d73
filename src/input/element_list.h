// Compact element lists: a number m followed by -n (or 0) stands for m, m+1, ..., n.
#pragma once

#include <span>
#include <vector>

// Expands a compact list into element numbers, in the order written (duplicates kept).
// Only numbers 1..max_value are produced. Returns false when the list is malformed: a range
// or single value that is not positive, two non-positive values in a row, a number above
// max_value, or more numbers than the most entries a table may hold (dbio::max_entries); the callers name their file and line in the message. A range written backwards
// (7, -5) or ending at 0 (5, 0) is empty and not an error.
bool element_list_expand(std::span<const int> compact, int max_value, std::vector<int>& elements);
