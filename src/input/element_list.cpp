/*
 * Turns compact element lists, in which a negative value closes a range, into explicit element
 * numbers. read_region_elements reads a region's line and passes its values to
 * element_list_expand; a malformed list there brings a warning and keeps what could be expanded.
 * check_element_count inspects a reader that has already read a record, and stops the run when the
 * line holds fewer element values than its count.
 */
#include "input/element_list.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "input/record_check.h"
#include "input/table_reader.h"
#include "platform/listio.h"

// With max_value 10, "1 -4 9" gives 1 2 3 4 9, and "8 -12" gives 8 9 10 and returns false. A
// malformed part does not end the expansion, so the elements stay usable after false. Order and
// duplicates are kept.
bool element_list_expand(std::span<const int> compact, int max_value, std::vector<int>& elements) {
  elements.clear();
  bool ok = true;
  const std::size_t n = compact.size();
  // Emits first..last limited to 1..max_value; numbers above max_value make the list malformed.
  auto emit_range = [&](long long first, long long last) {
    if (last < first) return;  // backwards: empty
    if (first < 1) {
      ok = false;
      return;
    }
    // A start above max_value leaves last below first, so the loop adds nothing.
    if (last > max_value) {
      ok = false;
      last = max_value;
    }
    // Checked before the numbers are produced: a list never expands beyond the documented most.
    if (static_cast<long long>(elements.size()) + (last - first + 1) > dbio::max_entries) {
      ok = false;
      return;
    }
    for (long long e = first; e <= last; ++e) elements.push_back(static_cast<int>(e));
  };
  std::size_t i = 0;
  while (i < n) {
    const long long c = compact[i];
    // Zero closes a range too: "3 0" is empty without being malformed.
    if (i + 1 < n && compact[i + 1] <= 0) {
      emit_range(c, std::llabs(static_cast<long long>(compact[i + 1])));
      i += 2;
    } else {
      if (c >= 1) {
        emit_range(c, c);
      } else {
        ok = false;  // a lone value that is not positive names no element
      }
      i += 1;
    }
  }
  return ok;
}

bool read_region_elements(dbio::InputFile& f, plat::Chr<16>& name, std::span<int* const> counts, int max_value,
                          std::vector<int>& elements) {
  elements.clear();
  auto read_head = [&](plat::ListReader& r, int& n) {
    r >> name;
    for (int* c : counts) r >> *c;
    r >> n;
  };
  int n = 0;
  {
    plat::ListReader r(f.unit());
    read_head(r, n);
    if (!dbio::read_ok(r, dbio::OnBad::warn)) return false;
  }
  // A count below 1 selects the whole range 1 to max_value.
  if (n < 1) {
    for (int e = 1; e <= max_value; ++e) elements.push_back(e);
    return true;
  }
  // The list follows on the same line: read the line again with it.
  f.backspace();
  plat::ListReader r(f.unit());
  read_head(r, n);
  std::vector<int> compact;
  for (int k = 0; k < n && r.iostat() == 0; ++k) {
    int v = 0;
    r >> v;
    // A value that failed to read must not be stored: its 0 would close a range and drop the value
    // before it.
    if (r.iostat() == 0) compact.push_back(v);
  }
  const bool more = dbio::read_ok(r, dbio::OnBad::warn);
  if (!element_list_expand(compact, max_value, elements)) {
    dbio::warn_line(f, "region " + name.str() + " lists HRUs outside 1 to " + std::to_string(max_value) +
                           "; they are left out");
  }
  return more;
}

void check_element_count(const plat::ListReader& r, std::string_view file, std::string_view unit, int count,
                         const std::vector<int>& compact, int fields_before) {
  if (r.value_records() == 0 || r.ended_by_slash() || count < 1) return;
  if (!r.ended_short() && r.iostat() >= 0) return;
  // fields_before covers the values ahead of the list: 5 items with 3 before it leave 2.
  const int on_line = std::max(0, r.items_on_first_record() - fields_before);
  if (on_line >= count) return;
  std::string given;
  bool range = false;
  for (int c = 0; c < on_line && c < static_cast<int>(compact.size()); ++c) {
    given += (c > 0 ? " " : "") + std::to_string(compact[static_cast<std::size_t>(c)]);
    range = range || compact[static_cast<std::size_t>(c)] < 0;
  }
  const dbio::Place at{file, r.first_value_line()};
  std::string text = std::string(unit) + " gives elem_tot " + std::to_string(count) + ", but its line holds " +
                     dbio::count_of(on_line, "element value");
  // For a count of 4 and the values "1 -4", the message advises writing 2.
  if (range) {
    text += " (" + given + "; a negative value closes a range): elem_tot counts the values written, not the elements a "
            "range names (write " + std::to_string(on_line) + ")";
  } else {
    text += "; value " + std::to_string(fields_before + on_line + 1) +
            " is missing (a record is read from its own line, not from the next)";
  }
  dbio::stop_at(at, text);
}
