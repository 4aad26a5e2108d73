#include "input/soil_read.h"

#include <string>
#include <vector>

#include "control/input_file_module.h"
#include "input/database_counts_module.h"
#include "input/named_record.h"
#include "input/record_check.h"
#include "input/soil_db.h"
#include "input/table_reader.h"

using database_counts_module::database_counts;
using input_file_module::input_file_names;
namespace db = db_module;

namespace {

constexpr int layer_values = 14;
constexpr const char* layer_fields[layer_values] = {"z",    "bd",   "awc",    "k",  "cbn", "clay", "silt",
                                                    "sand", "rock", "alb", "usle_k", "ec", "cal",  "ph"};

void read_layer(plat::ListReader& r, db::SOIL_DB_LAYER& l) {
  r >> l.z >> l.bd >> l.awc >> l.k >> l.cbn >> l.clay >> l.silt >> l.sand >> l.rock >> l.alb >> l.usle_k >> l.ec >>
      l.cal >> l.ph;
}

// The default soil: record defaults with one default layer. Every soil gets at least this
// layer, so that no HRU is given a soil without layers.
db::SOIL_DB_RECORD default_soil() {
  db::SOIL_DB_RECORD s;
  s.ly.allocate(1, 1);
  return s;
}

// Two soils hold the same values: the soil line and every layer, field by field. A soil given
// again with the same values is the same soil to every HRU that names it.
bool same_soil(const db::SOIL_DB_RECORD& a, const db::SOIL_DB_RECORD& b) {
  if (!(a.name == b.name) || a.nly != b.nly || !(a.hydgrp == b.hydgrp) || a.zmx != b.zmx ||
      a.anion_excl != b.anion_excl || a.crk != b.crk || !(a.texture == b.texture))
    return false;
  for (int l = 1; l <= a.nly; ++l) {
    const db::SOIL_DB_LAYER &x = a.ly(l), &y = b.ly(l);
    const float xs[layer_values] = {x.z, x.bd, x.awc, x.k, x.cbn, x.clay, x.silt, x.sand, x.rock, x.alb, x.usle_k,
                                    x.ec, x.cal, x.ph};
    const float ys[layer_values] = {y.z, y.bd, y.awc, y.k, y.cbn, y.clay, y.silt, y.sand, y.rock, y.alb, y.usle_k,
                                    y.ec, y.cal, y.ph};
    for (int v = 0; v < layer_values; ++v)
      if (xs[v] != ys[v]) return false;
  }
  return true;
}

}  // namespace

// "soils.sol": a soil line (name, layer count, hydgrp, zmx, anion_excl, crk, texture) followed
// by one line of 14 values per layer.
void soils_sol_read() {
  auto& count = database_counts.soil_count;
  count = 0;
  db::soildb.allocate(0, 0, default_soil());
  const auto& name = input_file_names.soils.soils_sol;
  if (!dbio::input_present(name.view())) return;
  dbio::InputFile f(name.view(), dbio::INPUT_UNIT);
  if (!f.is_open() || !f.skip_title_header()) return;

  // Counting pass: a soil line, then as many lines as it has layers. A layer count below 1 or
  // one that does not read would make every later soil start on the wrong line.
  int n = 0;
  const long long most_values = dbio::values_in_file_at_most(f.path());
  for (;;) {
    plat::Chr<40> sname;
    int nly = 0;
    plat::ListReader r(f.unit());
    r >> sname >> nly;
    const std::string note = " (soil name and layer count)" + f.blank_title_note(r.first_value_line());
    if (!dbio::read_ok(r, dbio::OnBad::stop, note)) break;
    if (nly < 1) dbio::stop_line(f, "soil " + sname.str() + " has " + std::to_string(nly) + " layers; at least 1 is needed");
    // Layers missing at the end keep their defaults, but no more than the file could describe.
    dbio::bounded_count(f.place(), nly, 1, most_values, "layer count of soil " + sname.str(),
                        "the values the file can hold");
    ++n;
    // Blank lines are passed over, as the reading pass's free-format reads pass over them.
    for (int l = 0; l < nly; ++l) {
      if (!f.skip_item_line()) {
        dbio::warn_line(f, "the file ends after " + std::to_string(l) + " of the " + std::to_string(nly) +
                               " layers of soil " + sname.str() + "; the others keep the layer defaults");
        break;
      }
    }
  }

  db::soildb.allocate(0, n, default_soil());
  f.rewind();
  f.skip_title_header();
  std::vector<dbio::NamedLine> soil_names;
  for (int i = 1; i <= n; ++i) {
    auto& s = db::soildb(i);
    {
      plat::ListReader r(f.unit());
      r >> s.name >> s.nly;
      if (!dbio::read_ok(r, dbio::OnBad::stop, " (soil name and layer count)")) break;
    }
    soil_names.push_back({s.name.str(), f.line(), i});
    dbio::allocate_checked(f, s.ly, "the layer count of soil " + s.name.str(), 1, s.nly);
    f.backspace();
    {
      plat::ListReader r(f.unit());
      r >> s.name >> s.nly >> s.hydgrp >> s.zmx >> s.anion_excl >> s.crk >> s.texture;
      // A soil line whose values do not convert would leave the profile's depth and group at
      // defaults under the soil's own name: it stops the run.
      if (!dbio::read_ok(r, dbio::OnBad::stop, " (soil line of soil " + s.name.str() + ")")) break;
    }
    // A group none of A to D gave the default conductivity and an unchanged curve number; it stops.
    dbio::require_choice(f.place(), "soil " + s.name.str(), "hydgrp", s.hydgrp.view(), {"A", "B", "C", "D"});
    bool eof = false;
    for (int l = 1; l <= s.nly; ++l) {
      plat::ListReader r(f.unit());
      r.take_short_record();  // told below, naming the field
      read_layer(r, s.ly(l));
      // Every value of a layer is given: a line one value short would take the next line's
      // first value, and one with more values (a decimal comma) would shift the layer's fields.
      const std::string layer = "the line of layer " + std::to_string(l) + " of soil " + s.name.str();
      dbio::check_record_not_short(r, f.path(), layer_fields, layer_values, layer);
      if (r.iostat() == 0) dbio::check_no_values_left(r, f.place(), layer_values, layer);
      // A layer value that does not convert would leave it and the layer's values after it at
      // their defaults: it stops the run naming the file, the line and the field.
      if (!dbio::read_ok(r, dbio::OnBad::stop, " (layer " + std::to_string(l) + " of soil " + s.name.str() + ")")) {
        eof = true;
        break;
      }
      // A layer's thickness is its depth less the depth of the layer above: a layer that is not
      // deeper would hold negative water and soil mass.
      const float above = l > 1 ? s.ly(l - 1).z : 0.f;
      if (!(s.ly(l).z > above))
        dbio::stop_line(f, "layer " + std::to_string(l) + " of soil " + s.name.str() + " ends at depth " +
                               std::to_string(s.ly(l).z) + " mm, not deeper than " +
                               (l > 1 ? "the layer above (" + std::to_string(above) + " mm)" : std::string("the surface")) +
                               "; layer depths must increase downwards");
    }
    if (eof) break;
  }
  // HRUs name their soil: two soils of one name would leave one of them never used. A soil
  // repeated with the same values passes, as a repeated record of every database does.
  auto same = [](int a, int b) { return same_soil(db::soildb(a), db::soildb(b)); };
  dbio::check_names_unique(f.path(), soil_names, "soil", dbio::FnRef<bool(int, int)>(same));
  count = n;
}

// "soils_lte.sol": always twelve texture records; lines after the twelfth are not read.
void soils_lte_read() {
  db::soil_lte.allocate(0, 0);
  const auto& name = input_file_names.soils.soils_lte_sol;
  if (!dbio::input_present(name.view())) return;
  dbio::InputFile f(name.view(), dbio::INPUT_UNIT);
  if (!f.is_open() || !f.skip_title_header()) return;
  db::soil_lte.allocate(1, 12);
  for (int i = 1; i <= 12; ++i) {
    auto& t = db::soil_lte(i);
    plat::ListReader r(f.unit());
    r >> t.texture >> t.awc >> t.por >> t.scon;
    if (!dbio::read_ok(r, dbio::OnBad::warn)) break;
  }
}

namespace {
std::vector<long> soil_plant_ini_lines;  // the line of each set of "soil_plant.ini", from 1
}  // namespace

// "soil_plant.ini": one set per line, indexed from 1 (no default set).
void soil_plant_ini_read() {
  dbio::TableLayout lay;
  lay.lower = 1;
  soil_plant_ini_lines.clear();
  database_counts.soil_plant_ini_count = dbio::read_table_then(
      input_file_names.initial.soil_plant_ini.view(), db::sol_plt_ini,
      [](plat::ListReader& r, db::SOIL_PLANT_INIT_RECORD& x) {
        r >> x.name >> x.value >> x.nutc >> x.pestc >> x.pathc >> x.hmetc >> x.saltc;
      },
      [](db::SOIL_PLANT_INIT_RECORD&, int j, dbio::Place at) {
        if (static_cast<int>(soil_plant_ini_lines.size()) <= j)
          soil_plant_ini_lines.resize(static_cast<std::size_t>(j) + 1, 0);
        soil_plant_ini_lines[static_cast<std::size_t>(j)] = at.line;
      },
      dbio::named_layout("soil-plant initial set", lay));
}

void soil_plant_ini_link(const SOIL_PLANT_SET_LOOKUPS& find) {
  const std::string file(plat::rtrim(input_file_names.initial.soil_plant_ini.view()));
  // A nutrient record that a "nutrients.sol" holding records lacks would start the soils on the
  // default nutrients: the read stops at the set's line, naming the name and the file searched.
  // It stops rather than only reporting.
  auto link = [&file](const plat::Chr<40>& set, const std::function<int(std::string_view)>& look, int& index,
                      const db::SOIL_PLANT_INIT_RECORD& rec, int i, const dbio::NamedDatabase& db) {
    if (!look || set.blank() || dbio::is_null_name(set.view())) return;
    int k = look(set.trim());
    const std::size_t at = static_cast<std::size_t>(i);
    dbio::require_record_of_held_database({file, at < soil_plant_ini_lines.size() ? soil_plant_ini_lines[at] : 0},
                                          "soil-plant set " + rec.name.str(), db, set.view(), k);
    if (k > 0) {
      index = k;
    } else {
      dbio::diag(plat::NoteEffect::changes_results, rec.name, set,
                 " not found (" + std::string(plat::rtrim(db.file)) + ")");
    }
  };
  const auto& names = input_file_names.initial;
  for (int i = 1; i <= database_counts.soil_plant_ini_count; ++i) {
    auto& rec = db::sol_plt_ini(i);
    link(rec.nutc, find.nut, rec.nut, rec, i,
         {input_file_names.soils.nutrients_sol.view(), find.nut_count, "soil nutrient"});
    link(rec.pestc, find.pest, rec.pest, rec, i, {names.pest_hru_ini.view(), find.pest_count, "pesticide set"});
    link(rec.pathc, find.path, rec.path, rec, i, {names.path_hru_ini.view(), find.path_count, "pathogen set"});
    link(rec.hmetc, find.hmet, rec.hmet, rec, i, {names.hmet_hru_ini.view(), find.hmet_count, "heavy metal set"});
    link(rec.saltc, find.salt, rec.salt, rec, i, {names.salt_hru_ini.view(), find.salt_count, "salt set"});
  }
}
