#include "constituents/hru_ini_read.h"

#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/constituents_read.h"
#include "constituents/cs_soil_plant_module.h"
#include "constituents/hru_ini_module.h"
#include "constituents/soil_plant_cs_link.h"
#include "control/input_file_module.h"
#include "input/record_check.h"
#include "input/table_reader.h"

namespace {

using hru_ini_module::HRU_CS_INI;

// One read statement on the file's unit; false when it met the end of the file.
// A value that does not convert stops the run naming the file, line and field, rather than
// starting the HRUs with 0 in its place.
template <class F>
bool statement(const dbio::InputFile& f, F&& items) {
  plat::ListReader r(f.unit());
  items(r);
  return dbio::read_ok(r, dbio::OnBad::stop);
}

// Layout of "pest_hru.ini": a name line, then one line per pesticide holding a name (not used),
// the soil value and the plant value.
bool read_pest_set(const dbio::InputFile& f, HRU_CS_INI& s, int n, long& name_line) {
  if (!statement(f, [&](plat::ListReader& r) { r >> s.name; })) return false;
  name_line = f.line();
  for (int k = 1; k <= n; ++k) {
    std::string label;
    if (!statement(f, [&](plat::ListReader& r) { r >> label >> s.soil(k) >> s.plant(k); })) return false;
  }
  return true;
}

// Layout of "path_hru.ini" and "hmet_hru.ini": a header line, the name, a label and the n soil
// values, a label and the n plant values (values may run over several lines).
bool read_path_set(dbio::InputFile& f, HRU_CS_INI& s, int n, long& name_line) {
  if (!f.skip_line()) return false;
  if (!statement(f, [&](plat::ListReader& r) { r >> s.name; })) return false;
  name_line = f.line();
  for (auto* v : {&s.soil, &s.plant}) {
    std::string label;
    if (!statement(f, [&](plat::ListReader& r) {
          r.let_run_on();
          r >> label;
          for (int k = 1; k <= n; ++k) r >> (*v)(k);
          // Values that run on into the next label name the line they start on.
          dbio::check_run_on_read(r, "the " + std::string(v == &s.soil ? "soil" : "plant") + " set of initial set " +
                                         s.name.str());
        }))
      return false;
  }
  return true;
}

// Counts the complete sets after the heading lines, sizes the table, rewinds and reads them.
template <class ReadSet>
void read_sets(std::string_view name, int heading_lines, int n, plat::Array1<HRU_CS_INI>& tab, ReadSet&& read_set,
               plat::Chr<16> cs_soil_plant_module::SOIL_PLANT_CS_SET::*named_by,
               const ListWithDatabase* list = nullptr) {
  tab.allocate(1, 0);
  dbio::InputFile f(name, plat::INPUT_UNIT);
  if (!f.is_open()) return;
  auto fresh = [n](HRU_CS_INI& s) {
    s = {};
    s.soil.allocate(1, n, 0.f);
    s.plant.allocate(1, n, 0.f);
  };
  auto skip_heading = [&] {
    for (int i = 0; i < heading_lines; ++i)
      if (!f.skip_line()) return false;
    return true;
  };
  int count = 0;
  // The soil-plant sets name these sets: a name given twice stops the run.
  std::vector<dbio::NamedLine> names;
  long line = 0;
  if (skip_heading()) {
    HRU_CS_INI scratch;
    fresh(scratch);
    while (line = 0, read_set(f, scratch, n, line)) {
      ++count;
      names.push_back({scratch.name.str(), line});
      dbio::bounded_count(f.place(), count, 0, dbio::max_entries, "initial set count",
                          "the most entries a table may hold");
    }
    // A set that the end of the file cuts short (its name read, not all its values) is not
    // read. Where a soil-plant set names it, the run would stop at that line for a set the file
    // seems to hold: the stop names this file's line instead. Otherwise the file is noted.
    if (line > 0) {
      const std::string cut = "the file ends inside initial set " + scratch.name.str() + ", which begins on this line";
      const auto& sp_sets = cs_soil_plant_module::soil_plant_cs_sets;
      for (int k = sp_sets.allocated() ? sp_sets.lbound() : 1; sp_sets.allocated() && k <= sp_sets.ubound(); ++k) {
        const auto& sp = sp_sets(k);
        if (sp.line == 0 || !plat::same_text((sp.*named_by).view(), scratch.name.view())) continue;
        dbio::stop_at({f.path(), line}, cut + " and which soil_plant.ini_cs line " + std::to_string(sp.line) +
                                            " names: give the set all its values");
      }
      dbio::note_short_input(dbio::where({f.path(), line}) + cut + "; the set is not read");
    }
  }
  dbio::check_names_unique(f.path(), names, "initial set");
  // A file without a whole set (cut within or after its heading) leaves every HRU on set 1.
  if (count == 0) dbio::note_no_records(f);
  tab.allocate(1, count);
  for (int i = 1; i <= count; ++i) fresh(tab(i));
  f.rewind();
  if (!skip_heading()) return;
  for (int i = 1; i <= count; ++i) {
    if (!read_set(f, tab(i), n, line)) return;
    // A pesticide or pathogen that a set starts the HRUs with is simulated on its database
    // record: one without it stops at the set's line.
    if (list == nullptr) continue;
    for (int k = 1; k <= n; ++k)
      if (tab(i).soil(k) > 0.f || tab(i).plant(k) > 0.f)
        require_listed_record(*list, k, {f.path(), line}, "initial set " + tab(i).name.str(), "gives");
  }
}

}  // namespace

using cs_soil_plant_module::SOIL_PLANT_CS_SET;

void read_pest_hru_ini() {
  auto& tab = hru_ini_module::pest_hru_ini;
  const int n = constituent_mass_module::constituent_catalog.pest_list.num;
  const auto file = input_file_module::input_file_names.initial.pest_hru_ini.view();
  const ListWithDatabase list = ListWithDatabase::pesticide;
  read_sets(file, 2, n, tab, read_pest_set, &SOIL_PLANT_CS_SET::pest_set, &list);
  // A set name not in the file leaves set 1; while the run carries pesticides, a set that a line
  // names and the file lacks stops instead (the HRUs would start from another set).
  soil_plant_cs_link(tab, tab.ubound(), &SOIL_PLANT_CS_SET::pest_set, &SOIL_PLANT_CS_SET::pest_ini, 1);
  if (n > 0) soil_plant_cs_require(tab, tab.ubound(), &SOIL_PLANT_CS_SET::pest_set, file, "pesticide set");
}

void path_hru_ini_read() {
  auto& tab = hru_ini_module::path_hru_ini;
  const int n = constituent_mass_module::constituent_catalog.path_list.num;
  const auto file = input_file_module::input_file_names.initial.path_hru_ini.view();
  const ListWithDatabase list = ListWithDatabase::pathogen;
  read_sets(file, 1, n, tab, read_path_set, &SOIL_PLANT_CS_SET::path_set, &list);
  soil_plant_cs_link(tab, tab.ubound(), &SOIL_PLANT_CS_SET::path_set, &SOIL_PLANT_CS_SET::path_ini, 1);
  if (n > 0) soil_plant_cs_require(tab, tab.ubound(), &SOIL_PLANT_CS_SET::path_set, file, "pathogen set");
}

void hmet_hru_ini_read() {
  auto& tab = hru_ini_module::hmet_hru_ini;
  const int n = constituent_mass_module::constituent_catalog.hmet_list.num;
  const auto file = input_file_module::input_file_names.initial.hmet_hru_ini.view();
  read_sets(file, 1, n, tab, read_path_set, &SOIL_PLANT_CS_SET::hmet_set);
  soil_plant_cs_link(tab, tab.ubound(), &SOIL_PLANT_CS_SET::hmet_set, &SOIL_PLANT_CS_SET::hmet_ini, 1);
  if (n > 0) soil_plant_cs_require(tab, tab.ubound(), &SOIL_PLANT_CS_SET::hmet_set, file, "heavy-metal set");
}
