// Records of a table found by name in the same time however many records the table holds. A
// reader that resolves a name for every object of a watershed (each HRU's topography, hydrology
// and soil, each routing unit's topography and field, each channel's sets) against a table that
// holds a record per object would otherwise search the table once for each object: a set-up
// whose cost grows with the square of the watershed.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "platform/farray.h"
#include "platform/fchar.h"

namespace dbio {

// The positions of records 1..count of a table by their names (trailing blanks ignored), formed
// in one pass over the table; find gives what dbio::find_name gives: the first record of the
// name, or 0. The index holds views of the table's names, so it serves while the table and its
// names stay as they are.
class NameIndex {
 public:
  template <class T, int LB, class GetName>
  NameIndex(const plat::Array1<T, LB>& tab, int count, GetName&& get) {
    if (!tab.allocated()) return;
    const int hi = count < tab.ubound() ? count : tab.ubound();
    const int lo = tab.lbound() > 1 ? tab.lbound() : 1;
    if (hi >= lo) at_.reserve(static_cast<std::size_t>(hi - lo + 1));
    // A name given twice keeps its first record: emplace leaves a key that is there.
    for (int i = lo; i <= hi; ++i) at_.emplace(plat::rtrim(get(tab(i))), i);
  }
  template <class T, int LB>
  NameIndex(const plat::Array1<T, LB>& tab, int count) : NameIndex(tab, count, [](const T& t) { return t.name.view(); }) {}

  int find(std::string_view name) const {
    const auto it = at_.find(plat::rtrim(name));
    return it == at_.end() ? 0 : it->second;
  }

 private:
  std::unordered_map<std::string_view, int> at_;
};

}  // namespace dbio
