#include "constituents/cs_read.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/cs_reactions.h"
#include "constituents/cs_reactions_module.h"
#include "constituents/cs_soil_plant_module.h"
#include "constituents/soil_plant_cs_link.h"
#include "constituents/water_body_ini_module.h"
#include "control/object_counts_module.h"
#include "input/database_counts_module.h"
#include "input/database_followers.h"
#include "input/named_record.h"
#include "input/record_check.h"
#include "input/result_note.h"
#include "input/table_reader.h"
#include "input/urban_septic_db.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace {

using dbio::TextLine;

int cs_count() { return std::max(0, constituent_mass_module::constituent_catalog.cs_list.num); }

// The data lines of a file of fixed name after `lead` heading lines; empty when the file is
// absent or ends in its heading.
std::vector<TextLine> data_lines(const char* file, int lead) {
  std::vector<TextLine> lines;
  if (dbio::read_text_lines(file, plat::INPUT_UNIT, lead, lines) <= 0) lines.clear();
  return lines;
}

// A value that does not convert stops the run naming the file and the line; a line that runs
// short stops it as well when `short_line` is given.
void check_line(const plat::ListReader& r, const char* file, const TextLine& l, const char* short_line = "") {
  dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::stop, short_line);
}

// A name followed by `n` values, one line.
void read_named_values(const char* file, const TextLine& l, plat::Chr<16>& name, plat::Array1<float>& v, int n) {
  v.allocate(1, n, 0.f);
  plat::ListReader r{std::string_view(l.text)};
  r >> name;
  for (int k = 1; k <= n; ++k) r >> v(k);
  check_line(r, file, l, "the line holds fewer values than constituents");
}

// One statement of "cs_reactions": a value that does not convert, or the end of the file before
// the statement is complete, stops the run naming the file and the line.
void need(const dbio::InputFile& f, plat::ListReader& r, const std::string& what) {
  dbio::require_statement(f, r, what, true, " (" + what + ")");
}

int count(const dbio::InputFile& f, long long n, const std::string& what) {
  return dbio::bounded_count(f.place(), n, 0, dbio::values_in_file_at_most(f.path()), what,
                             "more than the file can hold");
}

// Gives a set the three material columns of the material table (every set keeps its own copy).
void set_materials(cs_reactions_module::CS_REACTION_SET& s) {
  using namespace cs_reactions_module;
  const int n = cs_material_count;
  s.material_frac.allocate(1, n, 0.f);
  s.material_ratio.allocate(1, n, 0.f);
  s.material_k_oxy.allocate(1, n, 0.f);
  s.material_k_no3.allocate(1, n, 0.f);
  for (int m = 1; m <= n && cs_material_table.allocated(); ++m) {
    s.material_ratio(m) = cs_material_table(m, 1);
    s.material_k_oxy(m) = cs_material_table(m, 2);
    s.material_k_no3(m) = cs_material_table(m, 3);
  }
}

// The objects without a line of "cs_reactions" (the file ends before them) run on zero sets: no
// reaction and no sorption. `after` is the last line given (0 when none), `first` the first
// object without a line, of `count`.
void note_zero_sets(long after, int first, int count, const std::string& object) {
  const std::string which = first == count ? object + " " + std::to_string(count)
                                           : object + "s " + std::to_string(first) + " to " + std::to_string(count);
  dbio::note_result_change(std::string("cs_reactions") + (after > 0 ? " line " + std::to_string(after) : "") +
                           ": the file ends before the line of " + which + " of the " + dbio::count_of(count, object) +
                           "; " + (first == count ? "it takes" : "each takes") +
                           " a zero reaction set: no reaction and no sorption");
}

// The object lines of the HRUs or of the aquifers: per object its number, its set number and its
// material fractions, one line each, placed by the object number. A file that ends first leaves
// the objects of no line with zero sets, with a counted note; an object number outside the
// objects, or given twice, or a gap among the numbers given (a line missing before the last one
// given), stops the run naming the line, as does a set number outside the table.
void read_object_sets(dbio::InputFile& f, plat::Array1<cs_reactions_module::CS_REACTION_SET>& sets, bool aquifer) {
  using namespace cs_reactions_module;
  const int nset = cs_reaction_table.extent(2);
  const int nrow = cs_reaction_table.extent(1);
  const std::string object = aquifer ? "aquifer" : "HRU";
  auto row = [&](int r, int s) { return r <= nrow ? cs_reaction_table(r, s) : 0.f; };
  std::vector<long> line_of(static_cast<std::size_t>(std::max(0, sets.ubound())) + 1, 0);
  std::vector<float> frac(static_cast<std::size_t>(std::max(0, cs_material_count)), 0.f);
  int largest = 0;
  for (int k = sets.lbound(); k <= sets.ubound(); ++k) {
    int number = 0, s = 0;
    plat::ListReader r(f.unit());
    r >> number >> s;
    if (cs_material_count > 0) r.items(frac.data(), cs_material_count);
    // A line the end of the file cuts short stops the run (its missing values would be zeros).
    if (!dbio::record_read_ok(r, dbio::OnBad::stop)) break;
    if (number < 1 || number > sets.ubound()) {
      dbio::stop_line(f, object + " number " + std::to_string(number) + " is outside the " +
                             dbio::count_of(sets.ubound(), object) + " of the project (1 to " +
                             std::to_string(sets.ubound()) + ")");
    }
    long& first = line_of[static_cast<std::size_t>(number)];
    if (first != 0) dbio::stop_given_again(f.place(), object + " " + std::to_string(number), first);
    first = f.line();
    largest = std::max(largest, number);
    if (s < 1 || s > nset) {
      dbio::stop_line(f, "reaction set " + std::to_string(s) + " is not among the " + std::to_string(nset) +
                             " sets of the file");
    }
    auto& set = sets(number);
    for (int m = 1; m <= cs_material_count; ++m) set.material_frac(m) = frac[static_cast<std::size_t>(m - 1)];
    set.no3_inhib = row(1, s);
    set.kd_seo4 = row(4, s);
    set.kd_seo3 = row(5, s);
    set.kd_born = row(6, s);
    if (aquifer) {
      set.oxy_aqu = row(3, s);
      set.k_seo4 = row(8, s);
    } else {
      set.oxy_soil = row(2, s);
      set.k_seo4 = row(7, s);
      // A table without an eleventh row leaves lateral flow its plain concentration.
      if (nrow >= 11) set.cs_lat_coef = cs_reaction_table(11, s);
    }
  }
  for (int k = 1; k < largest; ++k) {
    if (line_of[static_cast<std::size_t>(k)] != 0) continue;
    const long after = line_of[static_cast<std::size_t>(largest)];
    dbio::stop_at({f.path(), after}, "no line gives " + object + " " + std::to_string(k) + ", while this line gives " +
                                         object + " " + std::to_string(largest) + " (each " + object +
                                         " up to the last given takes a line of its own)");
  }
  if (largest < sets.ubound()) {
    note_zero_sets(largest > 0 ? line_of[static_cast<std::size_t>(largest)] : f.line(), largest + 1, sets.ubound(),
                   object);
  }
}

// "cs_fract_precip" or "cs_fract_temp": a heading line and one factor.
void read_factor(const char* file, float& factor, bool& on) {
  dbio::InputFile f(file, plat::INPUT_UNIT);
  on = f.is_open();
  if (!on) return;
  if (!f.skip_line()) return;
  plat::ListReader r(f.unit());
  float v = factor;
  r >> v;
  if (dbio::read_ok(r, dbio::OnBad::stop)) factor = v;
}

}  // namespace

// "cs_reactions": the parameter table of the reaction sets, the source materials, and the set
// and material fractions of every HRU and aquifer; then the two weather factors. Without the
// file every HRU and aquifer has a zero set: no reaction, no sorption.
void cs_reactions_read() {
  using namespace cs_reactions_module;
  const auto& oc = object_counts_module::object_counts;
  // The reactions, sorption and fertilizer steps address seo4, seo3 and boron by position.
  const int ncs = constituent_mass_module::constituent_catalog.cs_list.num;
  if (ncs != 3) {
    plat::stop("constituents.cs lists " + std::to_string(ncs) +
               " other constituents; the other-constituent processes need exactly 3 (seo4, seo3, boron)");
  }
  // A name is its constituent's label only, the processes taking them by position: a name that is
  // not the one of its place stops (letter case aside), as the salt ions' does.
  static constexpr std::string_view cs_names[3] = {"seo4", "seo3", "boron"};
  const auto& names = constituent_mass_module::constituent_catalog.cs_list.names;
  for (int i = 1; i <= 3 && i <= names.ubound(); ++i) {
    std::string name(plat::rtrim(names(i).view()));
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (!name.empty() && name != cs_names[i - 1])
      plat::stop("constituents.cs: other constituent " + std::to_string(i) + " is " +
                 std::string(plat::rtrim(names(i).view())) +
                 "; the other-constituent processes need them in the order seo4 seo3 boron");
  }
  hru_cs_reaction_sets.allocate(1, std::max(0, oc.hru));
  aqu_cs_reaction_sets.allocate(1, std::max(0, oc.aqu));
  // An HRU that no line of the file reaches reacts and sorbs nothing, and its lateral flow
  // carries the soil water's concentration unchanged: a multiplier of 0 would keep every
  // dissolved constituent out of the lateral flow.
  for (auto& s : hru_cs_reaction_sets) s.cs_lat_coef = 1.0f;
  {
    dbio::InputFile f("cs_reactions", plat::INPUT_UNIT);
    if (f.is_open()) {
      if (!f.skip_line() || !f.skip_line()) dbio::stop_file_ends_before(f, "its parameter counts");
      long long nparam = 0, nset = 0;
      {
        plat::ListReader r(f.unit());
        r >> nparam >> nset;
        need(f, r, "the numbers of parameter rows and reaction sets");
      }
      const int rows = count(f, nparam, "the number of parameter rows");
      const int sets = count(f, nset, "the number of reaction sets");
      // Each count alone may fit the file while the table they make does not.
      count(f, static_cast<long long>(rows) * sets, "the number of table values (rows x sets)");
      cs_reaction_table.allocate(1, rows, 1, sets, 0.0f);
      std::vector<float> row(static_cast<std::size_t>(sets));
      for (int p = 1; p <= rows; ++p) {
        plat::ListReader r(f.unit());
        r.items(row.data(), sets);
        need(f, r, "parameter row " + std::to_string(p));
        // Rows 1 to 8 hold concentrations, partition coefficients and rate constants: below 0 they
        // would turn the sorption and reduction steps' divisions and decays into non-numbers.
        static const char* const nonnegative[] = {"no3_inhib", "oxy_soil", "oxy_aqu", "kd_seo4",
                                                  "kd_seo3",   "kd_born",  "k_seo4 of an HRU", "k_seo4 of an aquifer"};
        for (int s = 1; s <= sets; ++s) {
          if (p <= 8) dbio::check_range(f.place(), nonnegative[p - 1], row[static_cast<std::size_t>(s - 1)], plat::at_least(0.0));
          cs_reaction_table(p, s) = row[static_cast<std::size_t>(s - 1)];
        }
      }
      if (!f.skip_line()) dbio::stop_file_ends_before(f, "the material heading");
      long long nmat = 0;
      {
        plat::ListReader r(f.unit());
        r >> nmat;
        need(f, r, "the number of materials");
      }
      cs_material_count = count(f, nmat, "the number of materials");
      if (!f.skip_line()) dbio::stop_file_ends_before(f, "the material table");
      cs_material_table.allocate(1, cs_material_count, 1, 3, 0.0f);
      for (int m = 1; m <= cs_material_count; ++m) {
        int number = 0;
        plat::ListReader r(f.unit());
        r >> number >> cs_material_table(m, 1) >> cs_material_table(m, 2) >> cs_material_table(m, 3);
        need(f, r, "material " + std::to_string(m));
      }
    }
    for (auto* list : {&hru_cs_reaction_sets, &aqu_cs_reaction_sets})
      for (auto& s : *list) set_materials(s);
    // A count below 0 in object.cnt is stopped by the object counts' own check: the object lines
    // are not read against it.
    if (f.is_open() && oc.hru >= 0 && oc.aqu >= 0) {
      bool more = f.skip_line();
      if (more) {
        read_object_sets(f, hru_cs_reaction_sets, false);
      } else if (oc.hru > 0) {
        note_zero_sets(f.line(), 1, oc.hru, "HRU");
      }
      if (oc.aqu > 0) {
        more = more && f.skip_line();
        if (more) {
          read_object_sets(f, aqu_cs_reaction_sets, true);
        } else {
          note_zero_sets(f.line(), 1, oc.aqu, "aquifer");
        }
      }
    }
  }
  cs_reaction_sets_form_soil_terms();
  read_factor("cs_fract_precip", cs_precip_factor, cs_precip_factor_on);
  read_factor("cs_fract_temp", cs_temp_factor, cs_temp_factor_on);
}

// "cs_hru.ini": records of three lines after five heading lines: the name, the 2n soil values
// (dissolved mg/L, then sorbed mg/kg) and the 2n plant values. Only complete records count.
void read_cs_hru_ini() {
  using namespace cs_soil_plant_module;
  const char* file = "cs_hru.ini";
  const int n = cs_count();
  const auto lines = data_lines(file, 5);
  cs_ini_count = static_cast<int>(lines.size() / 3);
  note_lines_after_records(file, lines, static_cast<std::size_t>(3 * cs_ini_count), "name, soil values, plant values");
  cs_ini_sets.allocate(1, cs_ini_count);
  for (int i = 1; i <= cs_ini_count; ++i) {
    auto& set = cs_ini_sets(i);
    const std::size_t at = static_cast<std::size_t>(3 * (i - 1));
    {
      plat::ListReader r{std::string_view(lines[at].text)};
      r >> set.name;
      check_line(r, file, lines[at]);
    }
    for (int part = 1; part <= 2; ++part) {
      auto& v = part == 1 ? set.soil : set.plant;
      const TextLine& l = lines[at + static_cast<std::size_t>(part)];
      v.allocate(1, 2 * n, 0.f);
      plat::ListReader r{std::string_view(l.text)};
      for (int k = 1; k <= 2 * n; ++k) r >> v(k);
      check_line(r, file, l, "the line holds fewer than two values per constituent");
    }
  }
  dbio::check_record_names_unique(
      file, cs_ini_count, [](int k) { return cs_ini_sets(k).name.str(); },
      [&lines](int k) { return lines[static_cast<std::size_t>(3 * (k - 1))].number; }, "constituent initial set");
  // A set that a line of "soil_plant.ini_cs" names and the file lacks stops, as a salt set does:
  // its HRUs would start from set 1.
  soil_plant_cs_require(cs_ini_sets, cs_ini_count, &SOIL_PLANT_CS_SET::cs_set, file, "constituent set");
}

// "cs_aqu.ini": a title and two header lines, then one set per line: the name, n dissolved
// concentrations (mg/L) and n sorbed concentrations (mg/kg).
void cs_aqu_ini_read() {
  auto& sets = water_body_ini_module::cs_aqu_ini_sets;
  const char* file = "cs_aqu.ini";
  const int n = cs_count();
  const auto lines = data_lines(file, 3);
  const int cnt = static_cast<int>(lines.size());
  sets.allocate(1, cnt);
  for (int i = 1; i <= cnt; ++i) read_named_values(file, lines[static_cast<std::size_t>(i - 1)], sets(i).name, sets(i).conc, 2 * n);
  dbio::check_record_names_unique(
      file, cnt, [&](int k) { return sets(k).name.str(); },
      [&lines](int k) { return lines[static_cast<std::size_t>(k - 1)].number; }, "constituent initial set");
  database_counts_module::database_counts.cs_aqu_ini_count = cnt;
}

// "cs_irrigation": one set per line, the name and n concentrations (mg/L).
void read_cs_irrigation() {
  using namespace cs_soil_plant_module;
  const char* file = "cs_irrigation";
  const auto lines = data_lines(file, 2);
  cs_irr_count = static_cast<int>(lines.size());
  cs_irr_sets.allocate(1, cs_irr_count);
  for (int i = 1; i <= cs_irr_count; ++i)
    read_named_values(file, lines[static_cast<std::size_t>(i - 1)], cs_irr_sets(i).name, cs_irr_sets(i).conc, cs_count());
  dbio::check_record_names_unique(
      file, cs_irr_count, [](int k) { return cs_irr_sets(k).name.str(); },
      [&lines](int k) { return lines[static_cast<std::size_t>(k - 1)].number; }, "irrigation constituent set");
}

// "cs_plants_boron": a title, a line passed over, the switch, four lines passed over, then one
// line per plant-database record, in database order: the plant's name and two values.
void cs_plants_boron_read() {
  using namespace cs_soil_plant_module;
  const char* file = "cs_plants_boron";
  const auto lines = data_lines(file, 2);
  if (lines.empty()) return;
  {
    plat::ListReader r{std::string_view(lines[0].text)};
    r >> cs_plants_boron_switch;
    check_line(r, file, lines[0]);
  }
  const int np = std::max(0, database_counts_module::database_counts.plant_db_count);
  cs_plants_boron.allocate(1, np, 1, 2, 0.f);
  if (lines.size() > 5) {
    dbio::require_lines_follow_database(std::vector<TextLine>(lines.begin() + 5, lines.end()), file,
                                        dbio::FollowedDatabase::plants);
  }
  for (int p = 1; p <= np; ++p) {
    const std::size_t at = static_cast<std::size_t>(4 + p);
    if (at >= lines.size()) break;
    plat::ListReader r{std::string_view(lines[at].text)};
    plat::Chr<12> name;
    r >> name >> cs_plants_boron(p, 1) >> cs_plants_boron(p, 2);
    check_line(r, file, lines[at], "the line holds fewer than two values");
  }
}

namespace {

// A file of one line per record of a database, in database order, that ends before the last
// record: the records after its last line take zeros, with a counted note (the run goes without
// the values of records the run may use).
void note_lines_missing(const char* file, std::size_t lines, int records, const char* record, const char* zeros) {
  if (static_cast<long long>(lines) >= records) return;
  dbio::note_result_change(std::string(file) + ": the file ends after " + std::to_string(lines) + " of its " +
                         std::to_string(records) + " lines, one for each " + record + " of the " + record +
                         " database; the " + record + "s after them " + zeros);
}

}  // namespace

// "cs_uptake": a title and two header lines, then one line per plant-database record in
// database order: the plant's name and n uptake rates, kg/ha per day. A line whose name is not
// its plant's, or a plant the database gives twice, stops the run: the lines would fall on other
// plants.
void cs_uptake_read() {
  using namespace cs_soil_plant_module;
  const char* file = "cs_uptake";
  const int n = cs_count();
  const int np = std::max(0, database_counts_module::database_counts.plant_db_count);
  cs_uptake_rates.allocate(1, np, 1, n, 0.f);
  const auto lines = data_lines(file, 3);
  if (!dbio::input_present(file)) return;
  dbio::require_lines_follow_database(lines, file, dbio::FollowedDatabase::plants);
  cs_uptake_on = true;
  // Plants after the last line take up none: a file that ends before them is noted.
  note_lines_missing(file, lines.size(), np, "plant", "take up none");
  for (int p = 1; p <= np && p <= static_cast<int>(lines.size()); ++p) {
    const TextLine& l = lines[static_cast<std::size_t>(p - 1)];
    plat::ListReader r{std::string_view(l.text)};
    plat::Chr<30> name;
    r >> name;
    for (int k = 1; k <= n; ++k) r >> cs_uptake_rates(p, k);
    check_line(r, file, l, "the line holds fewer rates than constituents");
  }
}

// "cs_urban": one line per urban type, a name matched against the urban database and n
// concentrations; lines naming no urban type are passed over.
void read_cs_urban() {
  using namespace cs_soil_plant_module;
  const char* file = "cs_urban";
  const int n = cs_count();
  const auto& urban = db_module::urban_db;
  const int nu = std::min(std::max(0, database_counts_module::database_counts.urban_count), urban.ubound());
  cs_urban_conc.allocate(1, std::max(0, nu), 1, n, 0.f);
  for (const TextLine& l : data_lines(file, 2)) {
    plat::ListReader r{std::string_view(l.text)};
    plat::Chr<16> name;
    std::vector<float> v(static_cast<std::size_t>(n), 0.f);
    r >> name;
    if (n > 0) r.items(v.data(), n);
    check_line(r, file, l, "the line holds fewer values than constituents");
    int found = 0;
    for (int u = std::max(1, urban.lbound()); u <= nu; ++u) {
      if (!plat::same_text(urban(u).name.view(), name.view())) continue;
      found = u;
      for (int k = 1; k <= n; ++k) cs_urban_conc(u, k) = v[static_cast<std::size_t>(k - 1)];
    }
    // A line whose urban land type "urban.urb" lacks stops instead of being dropped.
    dbio::require_record_of_cio_database({file, l.number}, "the line",
                                         input_file_module::input_file_names.parameter_db.urban_urb, nu,
                                         "urban land type", name.view(), found);
  }
}

// "fertilizer.frt_cs": one line per fertilizer-database record in database order: the
// fertilizer's name and the seo4, seo3 and boron contents, kg per kg of fertilizer. A line whose
// name is not its fertilizer's, or a fertilizer the database gives twice, stops the run, as for
// "cs_uptake".
void read_fertilizer_frt_cs() {
  using namespace cs_soil_plant_module;
  const char* file = "fertilizer.frt_cs";
  const int nf = std::max(0, database_counts_module::database_counts.fertilizer_count);
  fert_cs.allocate(0, nf);
  if (!dbio::input_present(file)) return;
  const auto lines = data_lines(file, 2);
  dbio::require_lines_follow_database(lines, file, dbio::FollowedDatabase::fertilizers);
  fert_cs_on = true;
  note_lines_missing(file, lines.size(), nf, "fertilizer", "hold none");
  for (int i = 1; i <= nf && i <= static_cast<int>(lines.size()); ++i) {
    const TextLine& l = lines[static_cast<std::size_t>(i - 1)];
    auto& f = fert_cs(i);
    plat::ListReader r{std::string_view(l.text)};
    r >> f.name >> f.seo4 >> f.seo3 >> f.born;
    check_line(r, file, l, "the line holds fewer than three contents");
  }
}
