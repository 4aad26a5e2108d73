#include "input/element_list.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "input/table_reader.h"
#include "platform/listio.h"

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
    if (r.iostat() == 0) compact.push_back(v);
  }
  const bool more = dbio::read_ok(r, dbio::OnBad::warn);
  if (!element_list_expand(compact, max_value, elements)) {
    dbio::warn_line(f, "region " + name.str() + " lists HRUs outside 1 to " + std::to_string(max_value) +
                           "; they are left out");
  }
  return more;
}

bool check_range_count(const plat::ListReader& r, std::string_view file, std::string_view unit, int count,
                       std::vector<int>& compact, int fields_before, bool unit_follows) {
  const int on_line = r.items_on_first_record() - fields_before;
  if (!((r.iostat() != 0 || r.value_records() > 1) && count > 0 && on_line >= 1 && on_line < count)) return false;
  std::string given;
  bool range = false;
  for (int c = 0; c < on_line && c < static_cast<int>(compact.size()); ++c) {
    given += (c > 0 ? " " : "") + std::to_string(compact[static_cast<std::size_t>(c)]);
    range = range || compact[static_cast<std::size_t>(c)] < 0;
  }
  if (!range) return false;
  const std::string text = std::string(unit) + " gives elem_tot " + std::to_string(count) + ", but its line holds " +
                           std::to_string(on_line) + " element values (" + given +
                           "; a negative value closes a range): elem_tot counts the values written, not the "
                           "elements a range names (write " + std::to_string(on_line) + ")";
  const dbio::Place at{file, r.first_value_line()};
  // The read would go on into the next unit's line; it stops there.
  if (r.iostat() > 0 || (r.iostat() == 0 && unit_follows))
    dbio::stop_at(at, text + "; the line after it was read as its elements");
  if (r.iostat() == 0) {
    // The list may go on over lines as written: it is read so, and named.
    dbio::report(at, dbio::OnBad::warn, text + "; its further elements were taken from the line after it");
    return false;
  }
  // At the end of the file the unit holds the elements its line names.
  dbio::report(at, dbio::OnBad::warn, text);
  compact.resize(std::min(compact.size(), static_cast<std::size_t>(on_line)));
  return true;
}
