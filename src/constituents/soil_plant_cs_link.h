// The one look-up by which HRUs find their initial constituent sets: the set names of each
// "soil_plant.ini_cs" record, resolved against the record names of an HRU initial file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "constituents/cs_soil_plant_module.h"
#include "input/named_record.h"
#include "input/table_reader.h"
#include "platform/farray.h"
#include "platform/fchar.h"
#include "platform/stop.h"

// For every soil-plant constituent set that a line of "soil_plant.ini_cs" gave, `index` takes the
// number of the first of records 1..count of `tab` whose name equals the set's `name` (all 16
// characters), or `none` when no record has that name. Nothing is reported: a set name that
// matches nothing only gives `none`. A set that no line gave (no file, or a file that ends first)
// keeps its default, set 1 of every starting-set file.
template <class T>
void soil_plant_cs_link(const plat::Array1<T>& tab, int count,
                        plat::Chr<16> cs_soil_plant_module::SOIL_PLANT_CS_SET::*name,
                        int cs_soil_plant_module::SOIL_PLANT_CS_SET::*index, int none) {
  auto& sets = cs_soil_plant_module::soil_plant_cs_sets;
  if (!sets.allocated()) return;
  const int n = tab.allocated() ? count : 0;
  for (auto& s : sets) {
    if (s.line == 0) continue;
    const int k = n > 0 ? dbio::find_name(tab, n, (s.*name).view()) : 0;
    s.*index = k > 0 ? k : none;
  }
}

// Every line of "soil_plant.ini_cs" that names a set of this group (a name neither blank nor
// "null") must find it among records 1..count of `tab`: a set that is not there stops the run
// naming the line, the set and `file`, whatever default the HRUs would otherwise take. Lines not
// read (no file, or a file that ends early) keep their default sets and are not checked.
template <class T>
void soil_plant_cs_require(const plat::Array1<T>& tab, int count,
                           plat::Chr<16> cs_soil_plant_module::SOIL_PLANT_CS_SET::*name, std::string_view file,
                           std::string_view what) {
  const auto& sets = cs_soil_plant_module::soil_plant_cs_sets;
  if (!sets.allocated()) return;
  const int n = tab.allocated() ? count : 0;
  for (const auto& s : sets) {
    if (s.line == 0) continue;
    const int k = n > 0 ? dbio::find_name(tab, n, (s.*name).view()) : 0;
    dbio::require_named_record({"soil_plant.ini_cs", s.line}, "set " + s.name.str(), {file, n, what},
                               (s.*name).view(), k);
  }
}

// The initial files of records of three lines ("cs_hru.ini", "salt_hru.ini"): the lines after the
// last complete record (`used` lines make the complete records) are no record and are passed
// over, with a counted note naming them; `layout` names the three lines of a record.
inline void note_lines_after_records(std::string_view file, const std::vector<dbio::TextLine>& lines,
                                     std::size_t used, std::string_view layout) {
  if (lines.size() <= used) return;
  const std::size_t extra = lines.size() - used;
  const std::string which = extra == 1 ? " line " + std::to_string(lines[used].number)
                                       : " lines " + std::to_string(lines[used].number) + " to " +
                                             std::to_string(lines.back().number);
  plat::note(plat::NoteEffect::passes_line_over,
             std::string(file) + which + ": " + (extra == 1 ? "the line follows" : "the lines follow") +
                 " the last complete record of three lines (" + std::string(layout) + ") and " +
                 (extra == 1 ? "is" : "are") + " passed over");
  if (extra > 1) plat::count_lines_passed_over(static_cast<int>(extra) - 1);
}
