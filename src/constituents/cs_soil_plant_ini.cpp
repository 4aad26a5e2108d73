// "soil_plant.ini_cs": the initial sets of each constituent group that the records of
// "soil_plant.ini" give their HRUs, paired with those records by position.
#include <algorithm>
#include <string>
#include <vector>

#include "constituents/cs_soil_plant_module.h"
#include "constituents/hru_ini_read.h"
#include "input/database_counts_module.h"
#include "input/table_reader.h"
#include "platform/listio.h"
#include "platform/unit_numbers.h"

// A title and a header line, then one line per "soil_plant.ini" record: a name (not compared)
// and the pesticide, pathogen, salt, heavy-metal and other-constituent set names. A line that
// cannot be read, and every record after the end of the file, keeps the defaults (set 1).
void soil_plant_ini_cs_read() {
  using namespace cs_soil_plant_module;
  const int count = std::max(0, database_counts_module::database_counts.soil_plant_ini_count);
  soil_plant_cs_sets.allocate(1, count);
  const char* file = "soil_plant.ini_cs";
  std::vector<dbio::TextLine> lines;
  if (dbio::read_text_lines(file, plat::INPUT_UNIT, 2, lines) <= 0) return;
  for (int i = 1; i <= count && i <= static_cast<int>(lines.size()); ++i) {
    const auto& l = lines[static_cast<std::size_t>(i - 1)];
    SOIL_PLANT_CS_SET s;
    plat::ListReader r{std::string_view(l.text)};
    r >> s.name >> s.pest_set >> s.path_set >> s.salt_set >> s.hmet_set >> s.cs_set;
    if (dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::warn, "the line holds fewer than six names"))
      soil_plant_cs_sets(i) = s;
  }
}
