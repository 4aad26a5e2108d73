#include "constituents/salt_read.h"

#include <cctype>
#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/salt_module.h"
#include "constituents/soil_plant_cs_link.h"
#include "constituents/water_body_ini_module.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/database_followers.h"
#include "input/named_record.h"
#include "input/plant_db.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "input/urban_septic_db.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"

namespace {

using namespace salt_module;
using dbio::TextLine;

int ion_count() { return constituent_mass_module::constituent_catalog.salt_list.num; }

// Reads `n` values of a line (after its leading items) into v(1..n); a value that does not convert
// is reported by the policy and leaves the rest of the line unset.
void read_values(plat::ListReader& r, plat::Array1<float>& v, int n) {
  for (int i = 1; i <= n; ++i) r >> v(i);
}

// The values of a salt line in file order: the set's name when the line holds it, the ions of
// the salt list, then the five minerals when the line holds them.
enum class SaltLine { name_ions, ions_minerals, name_ions_minerals };

// After the read of a data line's values: a value that does not convert stops the run naming the
// file, line and field, and so does a line that ends before its last value, naming the first
// missing (the record would start its salt from 0 in its place).
void salt_values_read(const plat::ListReader& r, dbio::Place at, SaltLine kind, std::string_view what) {
  static constexpr const char* minerals[] = {"caco3", "mgco3", "caso4", "mgso4", "nacl"};
  const bool named = kind != SaltLine::ions_minerals;
  const int n = ion_count();
  const int count = (named ? 1 : 0) + n + (kind == SaltLine::name_ions ? 0 : 5);
  const auto& ions = constituent_mass_module::constituent_catalog.salt_list.names;
  dbio::check_line_not_short(r, at, count, dbio::FnRef<std::string(int)>([&](int k) -> std::string {
                               if (named && k == 1) return "name";
                               const int i = k - (named ? 1 : 0);
                               if (i <= n) {
                                 const std::string ion(ions.in_bounds(i) ? plat::rtrim(ions(i).view()) : "");
                                 return ion.empty() ? "ion " + std::to_string(i) : ion;
                               }
                               return minerals[i - n - 1];
                             }),
                             what);
  dbio::line_read_ok(r, at, dbio::OnBad::stop);
}

// The data lines of a fixed-name file after `lead` lines; false when the file is absent or ends
// within its leading lines.
bool data_lines(const char* file, int unit, int lead, std::vector<TextLine>& lines,
                std::vector<std::string>* leading = nullptr) {
  return dbio::read_text_lines(file, unit, lead, lines, leading) > 0;
}

// The records of "salt_hru.ini" into salt_soil_init_db.
void read_salt_soil_sets();

}  // namespace

void salt_list_check() {
  const int n = ion_count();
  if (n > 0 && n != salt_ion_count)
    plat::stop("constituents.cs: the salt section lists " + std::to_string(n) +
               " ions; the salt chemistry needs exactly 8, in the order so4 ca mg na k cl co3 hco3");
  // The chemistry, the loads and the tables take the ions by position: a named ion must stand at
  // its own place (letter case aside).
  static constexpr const char* ion_names[salt_ion_count] = {"so4", "ca", "mg", "na", "k", "cl", "co3", "hco3"};
  const auto& names = constituent_mass_module::constituent_catalog.salt_list.names;
  for (int i = 1; i <= n && i <= names.ubound(); ++i) {
    std::string name(plat::rtrim(names(i).view()));
    if (name.empty()) continue;
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (name != ion_names[i - 1])
      plat::stop("constituents.cs: salt ion " + std::to_string(i) + " is " + std::string(plat::rtrim(names(i).view())) +
                 "; the salt chemistry needs the ions in the order so4 ca mg na k cl co3 hco3");
  }
}

// "salt_hru.ini": title and four header lines, then records of three lines: the name, the soil
// set (ion concentrations, mg/L, then five mineral percentages) and a second set of as many values.
void salt_hru_ini_read() {
  salt_list_check();
  read_salt_soil_sets();
  // The HRUs' soil-plant constituent sets name their salt set; a line whose salt set is blank
  // or "null" gives set 0: the HRU starts without salt. Sets that no line gave keep set 1.
  soil_plant_cs_link(salt_soil_init_db, salt_soil_init_count, &cs_soil_plant_module::SOIL_PLANT_CS_SET::salt_set,
                     &cs_soil_plant_module::SOIL_PLANT_CS_SET::salt_ini, 0);
  // A set named on a line of "soil_plant.ini_cs" that the file lacks (or a file missing or
  // empty) stops there: its HRUs would start without salt.
  soil_plant_cs_require(salt_soil_init_db, salt_soil_init_count, &cs_soil_plant_module::SOIL_PLANT_CS_SET::salt_set,
                        "salt_hru.ini", "salt set");
}

namespace {

void read_salt_soil_sets() {
  const char* file = "salt_hru.ini";
  const int n = ion_count();
  std::vector<TextLine> lines;
  if (!data_lines(file, plat::INPUT_UNIT, 5, lines)) return;
  const int count = static_cast<int>(lines.size()) / 3;  // a group cut short by the end is not a record
  salt_soil_init_count = count;
  note_lines_after_records(file, lines, static_cast<std::size_t>(3 * count), "name, soil set, second set");
  salt_soil_init_db.allocate(1, count);
  for (int k = 1; k <= count; ++k) {
    auto& rec = salt_soil_init_db(k);
    rec.soil_set.allocate(1, n + 5, 0.0f);
    rec.second_set.allocate(1, n + 5, 0.0f);
    const TextLine* l = &lines[static_cast<std::size_t>(3 * (k - 1))];
    {
      plat::ListReader r{std::string_view(l[0].text)};
      r >> rec.name;
      dbio::line_read_ok(r, {file, l[0].number}, dbio::OnBad::warn, {}, "set name");
    }
    for (int s = 1; s <= 2; ++s) {
      plat::ListReader r{std::string_view(l[s].text)};
      read_values(r, s == 1 ? rec.soil_set : rec.second_set, n + 5);
      salt_values_read(r, {file, l[s].number}, SaltLine::ions_minerals,
                       (s == 1 ? "the soil set of " : "the second set of ") + rec.name.str());
    }
  }
  dbio::check_record_names_unique(
      file, count, [](int k) { return salt_soil_init_db(k).name.str(); },
      [&lines](int k) { return lines[static_cast<std::size_t>(3 * (k - 1))].number; }, "salt initial set");
}

}  // namespace

// "salt_aqu.ini": title and three header lines, then one line per set: name, ion concentrations
// (mg/L) and five mineral percentages.
void salt_aqu_ini_read() {
  namespace wi = water_body_ini_module;
  const char* file = "salt_aqu.ini";
  const int n = ion_count();
  std::vector<TextLine> lines;
  if (!data_lines(file, plat::INPUT_UNIT, 4, lines)) return;
  const int count = static_cast<int>(lines.size());
  database_counts_module::database_counts.salt_aqu_init_count = count;
  wi::salt_aqu_init_db.allocate(1, count);
  for (int k = 1; k <= count; ++k) {
    auto& rec = wi::salt_aqu_init_db(k);
    rec.conc.allocate(1, n, 0.0f);
    const TextLine& l = lines[static_cast<std::size_t>(k - 1)];
    plat::ListReader r{std::string_view(l.text)};
    r >> rec.name;
    read_values(r, rec.conc, n);
    for (float& m : rec.minerals) r >> m;
    salt_values_read(r, {file, l.number}, SaltLine::name_ions_minerals, "the salt set " + rec.name.str());
  }
  dbio::check_record_names_unique(
      file, count, [](int k) { return wi::salt_aqu_init_db(k).name.str(); },
      [&lines](int k) { return lines[static_cast<std::size_t>(k - 1)].number; }, "salt initial set");
}

namespace {

// "salt_channel.ini" and "salt_irrigation": title and header, then one line per record: a name and
// the ion concentrations (mg/L).
int read_water_conc(const char* file, plat::Array1<SALT_WATER_CONC>& db, int n) {
  std::vector<TextLine> lines;
  if (!data_lines(file, plat::INPUT_UNIT, 2, lines)) return 0;
  const int count = static_cast<int>(lines.size());
  db.allocate(1, count);
  for (int k = 1; k <= count; ++k) {
    auto& rec = db(k);
    rec.conc.allocate(1, n, 0.0f);
    const TextLine& l = lines[static_cast<std::size_t>(k - 1)];
    plat::ListReader r{std::string_view(l.text)};
    r >> rec.name;
    read_values(r, rec.conc, n);
    salt_values_read(r, {file, l.number}, SaltLine::name_ions, "the salt set " + rec.name.str());
  }
  dbio::check_record_names_unique(
      file, count, [&db](int k) { return db(k).name.str(); },
      [&lines](int k) { return lines[static_cast<std::size_t>(k - 1)].number; }, "salt concentration set");
  return count;
}

}  // namespace

void salt_channel_ini_read() {
  salt_channel_init_count = read_water_conc("salt_channel.ini", salt_channel_init_db, ion_count());
}

void salt_channel_initial(int init_set, float volume, plat::Array1<float>& salt, plat::Array1<float>& salt_conc) {
  const auto& sets = water_body_ini_module::channel_cs_sets;
  if (init_set < 1 || !sets.in_bounds(init_set) || salt_channel_init_count < 1) return;
  const auto& name = sets(init_set).salt_set;
  const int k = name.blank() ? 0 : dbio::find_name(salt_channel_init_db, salt_channel_init_count, name.view());
  // A set that a "salt_channel.ini" holding sets lacks stops instead of starting the
  // channel without its salt.
  dbio::require_record_of_held_database({"initial.cha_cs", sets(init_set).line},
                                        "channel constituent record " + sets(init_set).name.str(),
                                        {"salt_channel.ini", salt_channel_init_count, "salt water set"}, name.view(),
                                        k);
  if (k < 1) return;
  const auto& conc = salt_channel_init_db(k).conc;
  for (int i = 1; i <= salt.ubound() && i <= salt_conc.ubound() && i <= conc.ubound(); ++i) {
    salt_conc(i) = conc(i);
    salt(i) = conc(i) * volume / 1000.0f;
  }
}

void salt_irr_read() { salt_irrigation_count = read_water_conc("salt_irrigation", salt_irrigation_db, ion_count()); }

// "salt_plants": switches of the salt stress on lines 3 and 5 to 7, then from line 13 one line per
// plant of the plant database: a name, the salinity threshold and the yield-decline slope.
void salt_plants_read() {
  const char* file = "salt_plants";
  std::vector<TextLine> lines;
  std::vector<std::string> lead;
  const int st = dbio::read_text_lines(file, plat::INPUT_UNIT, 12, lines, &lead);
  if (st < 0) return;
  if (st == 0) dbio::stop_at({file, static_cast<long>(lead.size())}, dbio::file_ends_before("its twelve heading lines"));
  auto value = [&](int line, auto& v) {
    plat::ListReader r{std::string_view(lead[static_cast<std::size_t>(line - 1)])};
    r >> v;
    dbio::line_read_ok(r, {file, line}, dbio::OnBad::stop, "no value on the line");
  };
  value(3, salt_ec_factor);
  value(5, salt_stress_on);
  value(6, salt_threshold_shift);
  value(7, salt_stress_combine);
  // The salinity that the plants judge is the summed concentration over this divisor.
  if (salt_stress_on == 1 && !(salt_ec_factor > 0.0f))
    dbio::report({file, 3}, dbio::OnBad::warn, "the conductivity divisor is not above 0; the plants feel no salt stress");
  const int np = database_counts_module::database_counts.plant_db_count;
  salt_threshold.allocate(1, np, 0.0f);
  dbio::require_lines_follow_database(lines, file, dbio::FollowedDatabase::plants);
  salt_slope.allocate(1, np, 0.0f);
  for (int p = 1; p <= np; ++p) {
    if (static_cast<std::size_t>(p) > lines.size())
      dbio::stop_at({file, lines.empty() ? 12L : lines.back().number},
                    dbio::file_ends_before("the line of plant " + std::to_string(p) + " of the plant database"));
    const TextLine& l = lines[static_cast<std::size_t>(p - 1)];
    plat::ListReader r{std::string_view(l.text)};
    std::string name;
    r >> name >> salt_threshold(p) >> salt_slope(p);
    dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::stop, "fewer values than a name, a threshold and a slope");
  }
}

// "salt_uptake": three heading lines, then one line per plant of the plant database: a name and
// the daily uptake rate of each ion.
void read_salt_uptake() {
  salt_uptake_on = 0;
  if (ion_count() <= 0) return;
  const char* file = "salt_uptake";
  std::vector<TextLine> lines;
  const int st = dbio::read_text_lines(file, plat::SALT_TABLE_UNIT, 3, lines);
  if (st < 0) return;
  salt_uptake_on = 1;
  if (st == 0) dbio::stop_at({file, 0}, dbio::file_ends_before("its three heading lines"));
  const int n = ion_count();
  const int np = database_counts_module::database_counts.plant_db_count;
  salt_uptake_rate.allocate(1, np, 1, n, 0.0f);
  dbio::require_lines_follow_database(lines, file, dbio::FollowedDatabase::plants);
  for (int p = 1; p <= np; ++p) {
    if (static_cast<std::size_t>(p) > lines.size())
      dbio::stop_at({file, lines.empty() ? 3L : lines.back().number},
                    dbio::file_ends_before("the line of plant " + std::to_string(p) + " of the plant database"));
    const TextLine& l = lines[static_cast<std::size_t>(p - 1)];
    plat::ListReader r{std::string_view(l.text)};
    std::string name;
    r >> name;
    for (int i = 1; i <= n; ++i) r >> salt_uptake_rate(p, i);
    dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::stop, "fewer values than a name and the ions");
  }
}

// "salt_urban": title and header, then one line per urban type: its name and the ion
// concentrations; a line fills the row of every urban type of that name.
void read_salt_urban() {
  if (ion_count() <= 0) return;
  const char* file = "salt_urban";
  std::vector<TextLine> lines;
  const int st = dbio::read_text_lines(file, plat::SALT_TABLE_UNIT, 2, lines);
  if (st < 0) return;
  if (st == 0) dbio::stop_at({file, 0}, dbio::file_ends_before("its title and header"));
  const int n = ion_count();
  const int nu = database_counts_module::database_counts.urban_count;
  salt_urban_count = static_cast<int>(lines.size());
  salt_urban_conc.allocate(1, nu, 1, n, 0.0f);
  const auto& udb = db_module::urban_db;
  for (const TextLine& l : lines) {
    plat::ListReader r{std::string_view(l.text)};
    plat::Chr<16> name;
    std::vector<float> v(static_cast<std::size_t>(n), 0.0f);
    r >> name;
    r.items(v.data(), n);
    dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::warn, "fewer values than a name and the ions");
    int found = 0;
    for (int u = 1; u <= nu && u <= udb.ubound(); ++u) {
      if (!(udb(u).name == name)) continue;
      found = u;
      for (int i = 1; i <= n; ++i) salt_urban_conc(u, i) = v[static_cast<std::size_t>(i - 1)];
    }
    // A line whose urban land type "urban.urb" lacks stops instead of being dropped.
    dbio::require_record_of_cio_database({file, l.number}, "the line",
                                         input_file_module::input_file_names.parameter_db.urban_urb, nu,
                                         "urban land type", name.view(), found);
  }
}

// "salt_fertilizer.frt": title and header, then one line per fertilizer of the fertilizer
// database: a name and the eight ion fractions (kg per kg of fertilizer).
void salt_fert_read() {
  const char* file = "salt_fertilizer.frt";
  std::vector<TextLine> lines;
  const int st = dbio::read_text_lines(file, plat::INPUT_UNIT, 2, lines);
  // A file that ends within its title and header holds no fractions: no fertilizer carries salt.
  if (st <= 0) return;
  const int nf = database_counts_module::database_counts.fertilizer_count;
  salt_fert_db.allocate(1, nf);
  dbio::require_lines_follow_database(lines, file, dbio::FollowedDatabase::fertilizers);
  salt_fert_on = 1;
  for (int f = 1; f <= nf; ++f) {
    if (static_cast<std::size_t>(f) > lines.size())
      dbio::stop_at({file, lines.empty() ? 2L : lines.back().number},
                    dbio::file_ends_before("the line of fertilizer " + std::to_string(f) + " of the fertilizer database"));
    const TextLine& l = lines[static_cast<std::size_t>(f - 1)];
    auto& rec = salt_fert_db(f);
    plat::ListReader r{std::string_view(l.text)};
    r >> rec.name;
    for (float& x : rec.frac) r >> x;
    dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::stop, "fewer values than a name and eight ion fractions");
  }
}
