#include "input/path_water_read.h"

#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "control/input_file_module.h"
#include "input/database_counts_module.h"
#include "input/path_water_db.h"
#include "input/pathogen_db.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "platform/stop.h"

using database_counts_module::database_counts;
using input_file_module::input_file_names;
namespace db = db_module;

// Every die-off and regrowth rate is multiplied by theta^(T - 20): a theta of 0 or below makes
// that factor infinite or undefined below 20 degrees, so such a record stops the run.
void pathogens_pth_read() {
  const auto& file = input_file_names.parameter_db.pathogens_pth;
  database_counts.pathogen_count = dbio::read_table_then(
      file.view(), db::pathogen_db, [](plat::ListReader& r, db::PATHOGEN_RECORD& p) {
        r >> p.name >> p.die_soil >> p.grow_soil >> p.spare_p4 >> p.spare_p5 >> p.part_frac >> p.theta >>
            p.washoff_frac >> p.die_foliar >> p.grow_foliar >> p.spare_p11 >> p.perc_kd >> p.spare_p13 >>
            p.die_water >> p.spare_p15 >> p.spare_p16 >> p.spare_p17 >> p.spare_p18 >> p.pop_min;
      },
      [](db::PATHOGEN_RECORD& p, int, dbio::Place at) {
        // Die-off and growth rates, a partition coefficient and fractions: outside their ranges
        // the daily decay raises the populations beyond any number.
        for (const auto& [field, v] : {std::pair{"die_soil", p.die_soil}, {"grow_soil", p.grow_soil},
                                       {"die_fol", p.die_foliar}, {"grow_fol", p.grow_foliar},
                                       {"die_water", p.die_water}, {"part_coef", p.perc_kd}, {"min_pop", p.pop_min}})
          dbio::check_range(at, field, v, plat::at_least(0.0));
        for (const auto& [field, v] : {std::pair{"perc_frac", p.part_frac}, {"washoff", p.washoff_frac}})
          dbio::check_range(at, field, v, plat::between(0.0, 1.0));
        if (!(p.theta > 0.f))
          dbio::stop_at(at, "temperature-adjustment theta " + std::to_string(p.theta) + " of pathogen " +
                                p.name.str() + " must be above 0");
      }, dbio::named_layout("pathogen"));
  // A named record cut short by the end of the file never reached the check above.
  for (int j = 1; j <= database_counts.pathogen_count; ++j) {
    const auto& p = db::pathogen_db(j);
    if (!p.name.blank() && !(p.theta > 0.f))
      plat::stop(file.str() + ": " +
                 dbio::file_ends_before("the temperature-adjustment theta of pathogen " + p.name.str()) +
                 " (it must be above 0)");
  }
}

namespace {

// One value line of a set: a label word, then one value per pathogen. Values the line does not
// give stay 0 and are reported.
void read_set_values(std::string_view file, const dbio::TextLine& l, const std::string& set, const char* kind,
                     plat::Array1<float>& values) {
  const int n = values.size();
  plat::ListReader r{std::string_view(l.text)};
  std::string label;
  r >> label;
  for (int k = 1; k <= n; ++k) r >> values(k);
  const std::string short_line = "the " + std::string(kind) + " line of set " + set + " holds fewer than " +
                                 std::to_string(n) + " values; the rest are 0";
  dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::warn, short_line, std::string(kind) + " value");
}

}  // namespace

// Layout: a title line and a header line, then three lines per set: the set name, a label word
// followed by the water values, a label word followed by the benthic values, one value per
// pathogen of the constituent list. A set whose name line is present counts; lines missing at
// the end of the file leave its values at 0.
void path_water_ini_read() {
  auto& count = database_counts.path_water_count;
  count = 0;
  db::path_water_sets.allocate(1, 0);
  db::path_water_names.allocate(1, 0);
  const auto& name = input_file_names.initial.path_water_ini;
  std::vector<dbio::TextLine> lines;
  if (dbio::read_text_lines(name.view(), dbio::INPUT_UNIT, 2, lines) < 1) return;

  const int npath = constituent_mass_module::constituent_catalog.path_list.num;
  const int n = static_cast<int>((lines.size() + 2) / 3);
  db::path_water_sets.allocate(1, n);
  db::path_water_names.allocate(1, n);
  const std::string file = name.str();
  for (int i = 1; i <= n; ++i) {
    const auto first = static_cast<std::size_t>(3 * (i - 1));
    auto& s = db::path_water_sets(i);
    s.water.allocate(1, npath, 0.f);
    s.benthic.allocate(1, npath, 0.f);
    {
      plat::ListReader r{std::string_view(lines[first].text)};
      r >> db::path_water_names(i);
    }
    const std::string set = db::path_water_names(i).str();
    if (first + 1 < lines.size()) read_set_values(file, lines[first + 1], set, "water", s.water);
    if (first + 2 < lines.size()) read_set_values(file, lines[first + 2], set, "benthic", s.benthic);
  }
  count = n;
}
