// "soil_plant.ini_cs": the initial sets of each constituent group that the records of
// "soil_plant.ini" give their HRUs, paired with those records by position.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_soil_plant_module.h"
#include "constituents/hru_ini_read.h"
#include "control/input_file_module.h"
#include "input/database_counts_module.h"
#include "input/named_record.h"
#include "input/soil_db.h"
#include "input/table_reader.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"

namespace {

// The constituent list of "file.cio" when it is named but missing or empty, in the wording of
// every named database ("is missing", "holds no constituents"); blank when it is there, or
// switched off ("null").
std::string constituent_list_absent() {
  const std::string_view list = input_file_module::input_file_names.sim.constituents_cs.trim();
  if (!dbio::names_a_record(list)) return {};
  if (dbio::input_present(list) && dbio::values_in_file_at_most(std::string(list)) > 0) return {};
  return dbio::database_state(list, 0, "constituents") + dbio::cio_missing_hint(list);
}

// Without the file, or with a file of its heading only, every record of "soil_plant.ini" keeps
// set 1 of every starting-set file; while "soil_plant.ini" holds records and the run carries
// constituents, diagnostics.out says so in one line.
void note_default_sets(const char* file, int read_status, const std::vector<dbio::TextLine>& lines, int count) {
  const auto& cat = constituent_mass_module::constituent_catalog;
  if (cat.pest_list.num + cat.path_list.num + cat.salt_list.num + cat.cs_list.num == 0) return;
  if (count < 1 || (read_status > 0 && !lines.empty())) return;
  plat::note(plat::NoteEffect::changes_results, std::string(file) + " " + dbio::database_state(file, 0) +
                                                    ": every HRU takes set 1 of every constituent starting-set file");
}

// Stops when a line names a starting set of a constituent group while the constituent list is
// missing or empty: the run would carry none of them and start every HRU without them.
void require_the_constituent_list(const char* file) {
  const std::string absent = constituent_list_absent();
  if (absent.empty() || constituent_mass_module::constituent_catalog.total > 0) return;
  using cs_soil_plant_module::SOIL_PLANT_CS_SET;
  const std::pair<plat::Chr<16> SOIL_PLANT_CS_SET::*, const char*> groups[] = {
      {&SOIL_PLANT_CS_SET::pest_set, "pesticide"},
      {&SOIL_PLANT_CS_SET::path_set, "pathogen"},
      {&SOIL_PLANT_CS_SET::salt_set, "salt"},
      {&SOIL_PLANT_CS_SET::cs_set, "constituent"}};
  for (const auto& s : cs_soil_plant_module::soil_plant_cs_sets) {
    for (const auto& [set, what] : groups) {
      if (s.line == 0 || !dbio::names_a_record((s.*set).view())) continue;
      dbio::stop_at({file, s.line}, "set " + s.name.str() + " names " + what + " set \"" + (s.*set).str() +
                                        "\", but the constituent list \"" +
                                        std::string(input_file_module::input_file_names.sim.constituents_cs.trim()) +
                                        "\" " + absent);
    }
  }
}

}  // namespace

// A title and a header line, then one line per "soil_plant.ini" record: a name (not compared)
// and the pesticide, pathogen, salt, heavy-metal and other-constituent set names. A line that
// cannot be read keeps the defaults (set 1).
void soil_plant_ini_cs_read() {
  using namespace cs_soil_plant_module;
  const int count = std::max(0, database_counts_module::database_counts.soil_plant_ini_count);
  soil_plant_cs_sets.allocate(1, count);
  const char* file = "soil_plant.ini_cs";
  std::vector<dbio::TextLine> lines;
  const int status = dbio::read_text_lines(file, plat::INPUT_UNIT, 2, lines);
  note_default_sets(file, status, lines, count);
  if (status <= 0) return;
  for (int i = 1; i <= count && i <= static_cast<int>(lines.size()); ++i) {
    const auto& l = lines[static_cast<std::size_t>(i - 1)];
    SOIL_PLANT_CS_SET s;
    plat::ListReader r{std::string_view(l.text)};
    r >> s.name >> s.pest_set >> s.path_set >> s.salt_set >> s.hmet_set >> s.cs_set;
    s.line = l.number;
    if (dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::warn, "the line holds fewer than six names"))
      soil_plant_cs_sets(i) = s;
  }
  // Stops where the plain reading runs on without the constituents its lines name.
  require_the_constituent_list(file);
}
