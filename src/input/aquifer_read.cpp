#include "input/aquifer_read.h"

#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/water_body_ini_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "input/aquifer_db.h"
#include "input/database_counts_module.h"
#include "input/named_record.h"
#include "input/path_water_db.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "platform/units.h"
#include "objects/objects_module.h"
#include "water_bodies/aquifer_module.h"

using database_counts_module::database_counts;
namespace db = db_module;
namespace wi = water_body_ini_module;

namespace {

// Position of the first name equal to `name` among names 1..count; 0 when none.
int first_name(const plat::Array1<plat::Chr<16>>& names, int count, const plat::Chr<16>& name) {
  for (int j = 1; j <= count && j <= names.ubound(); ++j)
    if (names(j) == name) return j;
  return 0;
}

// A list of the aquifer's constituents, created at its group's size when the set-up left it out.
void ensure(plat::Array1<float>& list, int n) {
  if (!list.allocated() || list.size() != n) list.allocate(1, n, 0.f);
}

// The initial constituents of aquifer i from the sets its "initial.aqu_cs" record names.
void aquifer_cs_init(int i, const db::AQU_CS_INIT& rec) {
  const auto& oc = object_counts_module::object_counts;
  const auto& cat = constituent_mass_module::constituent_catalog;
  const auto& dc = database_counts;
  const auto& prm = aquifer_module::aqu_prm(i);
  auto& cs = aquifer_module::cs_aqu(i);
  const float area = objects_module::spatial_object(oc.first_aqu + i - 1).area_ha;
  const float vol = aquifer_module::aqu_d(i).stor / 1000.f * 10000.f * area;  // water, m^3
  const float mat = (1.f - prm.sp_yld) * 2.e7f * area * prm.dep_bot;          // aquifer material, kg

  if (cat.pest_list.num > 0 && dc.pest_water_ini_count > 0) {
    const int j = first_name(wi::pest_water_names, dc.pest_water_ini_count, rec.pest);
    if (j > 0) {
      ensure(cs.pest, cat.pest_list.num);
      for (int l = 1; l <= cat.pest_list.num; ++l) cs.pest(l) = wi::pest_water_ini(j).water(l) * 20.f * prm.dep_bot;
    }
  }
  if (dc.path_water_count > 0) {
    const int j = first_name(db::path_water_names, dc.path_water_count, rec.path);
    if (j > 0) {
      ensure(cs.path, cat.path_list.num);
      for (int l = 1; l <= cat.path_list.num; ++l) cs.path(l) = db::path_water_sets(j).water(l);
    }
  }
  if (cat.salt_list.num > 0 && dc.salt_aqu_init_count > 0) {
    const int j = dbio::find_name(wi::salt_aqu_init_db, dc.salt_aqu_init_count, rec.salt.view());
    if (j > 0) {
      const auto& set = wi::salt_aqu_init_db(j);
      ensure(cs.salt, cat.salt_list.num);
      ensure(cs.salt_conc, cat.salt_list.num);
      ensure(cs.salt_min, 5);
      for (int l = 1; l <= cat.salt_list.num; ++l) {
        cs.salt_conc(l) = set.conc(l);
        cs.salt(l) = set.conc(l) * vol / 1000.f;
      }
      for (int k = 1; k <= 5; ++k) cs.salt_min(k) = set.minerals[k - 1];
    }
  }
  const int c = cat.cs_list.num;
  if (c > 0 && dc.cs_aqu_ini_count > 0) {
    const int j = dbio::find_name(wi::cs_aqu_ini_sets, dc.cs_aqu_ini_count, rec.cs.view());
    if (j > 0) {
      const auto& v = wi::cs_aqu_ini_sets(j).conc;
      ensure(cs.cs, c);
      ensure(cs.cs_conc, c);
      ensure(cs.cs_sorb, c);
      ensure(cs.cs_sorb_conc, c);
      for (int l = 1; l <= c; ++l) {
        cs.cs_conc(l) = v(l);
        cs.cs(l) = v(l) * vol / 1000.f;
        cs.cs_sorb_conc(l) = v(c + l);
        // Sorbed mass per ha of the aquifer; an aquifer without area holds none.
        cs.cs_sorb(l) = area > 0.f ? v(c + l) * mat / 1.e6f / area : 0.f;
      }
    }
  }
}

std::vector<long> aquifer_aqu_lines;  // the line of each record of "aquifer.aqu", by its id

// The sets that one "initial.aqu_cs" record names, each in the set file of its group where that
// group is simulated and its file holds sets: a set the file lacks would leave the group of every
// aquifer that takes the record at its defaults without a word.
// A set name that names no set stops instead of being passed over.
void require_aquifer_sets(const db::AQU_CS_INIT& a, dbio::Place at) {
  const auto& cat = constituent_mass_module::constituent_catalog;
  const auto& dc = database_counts;
  const auto& ini = input_file_module::input_file_names.initial;
  const std::string user = "aquifer constituent set " + a.name.str();
  if (cat.pest_list.num > 0)
    dbio::require_record_of_held_database(
        at, user, {ini.pest_water_ini.view(), dc.pest_water_ini_count, "pesticide water set"}, a.pest.view(),
        first_name(wi::pest_water_names, dc.pest_water_ini_count, a.pest));
  if (cat.path_list.num > 0)
    dbio::require_record_of_held_database(
        at, user, {ini.path_water_ini.view(), dc.path_water_count, "pathogen water set"}, a.path.view(),
        first_name(db::path_water_names, dc.path_water_count, a.path));
  if (cat.salt_list.num > 0)
    dbio::require_record_of_held_database(
        at, user, {"salt_aqu.ini", dc.salt_aqu_init_count, "aquifer salt set"}, a.salt.view(),
        dbio::find_name(wi::salt_aqu_init_db, dc.salt_aqu_init_count, a.salt.view()));
  if (cat.cs_list.num > 0)
    dbio::require_record_of_held_database(
        at, user, {"cs_aqu.ini", dc.cs_aqu_ini_count, "aquifer constituent water set"}, a.cs.view(),
        dbio::find_name(wi::cs_aqu_ini_sets, dc.cs_aqu_ini_count, a.cs.view()));
}

}  // namespace

// Lines are placed by the id in their first column; the table runs to the largest id.
void read_aquifer_aqu() {
  aquifer_aqu_lines.clear();
  database_counts.aquifer_aqu_count = dbio::read_id_table(
      input_file_module::input_file_names.aquifer.aquifer_aqu.view(), db::aqu_dat, dbio::OnBad::warn,
      [](plat::ListReader& r, db::AQUIFER_PARAMETERS& a, dbio::Place at) {
        // The record's line, by its place in the table (its id), for the messages on its names.
        const auto id = static_cast<std::size_t>(&a - &db::aqu_dat(db::aqu_dat.lbound()));
        if (aquifer_aqu_lines.size() <= id) aquifer_aqu_lines.resize(id + 1, 0);
        aquifer_aqu_lines[id] = at.line;
        r >> a.name >> a.cs_init >> a.flo_init_mm >> a.dep_bot >> a.dep_wt_init >> a.no3_init >> a.minp_init >>
            a.cbn_init >> a.flo_dist >> a.bf_max >> a.alpha >> a.revap_co >> a.deep_seep >> a.sp_yld >> a.hlife_n >>
            a.flo_min >> a.revap_min;
        // The water table moves by the storage change over the specific yield: a negative one
        // moves it against the water. A yield of 0 (an aquifer without pore space, full as soon
        // as it holds water) is a case the daily step handles, and stays allowed.
        if (r.iostat() != 0) return;
        // The id and 17 values fill the record: more values (a decimal comma reads as two)
        // would have shifted the fields read before the last.
        dbio::check_no_values_left(r, at, 18, "the record of aquifer " + a.name.str());
        dbio::check_range(at, "spec_yld", a.sp_yld, plat::at_least(0.0));
      },
      dbio::water_body_layout(dbio::INPUT_UNIT));
}

// "initial.aqu_cs" (fixed name): per record the pesticide, pathogen, heavy-metal, salt and cs
// sets of the aquifers that name it. An aquifer takes the last record of its name.
void read_initial_aqu_cs() {
  dbio::TableLayout lay = dbio::water_body_layout(dbio::WATER_BODY_UNIT);
  lay.lower = 1;
  db::aqu_cs_init.allocate(1, 0);
  if (!plat::file_exists("initial.aqu_cs")) return;
  const int m = dbio::read_table_then(
      "initial.aqu_cs", db::aqu_cs_init,
      [](plat::ListReader& r, db::AQU_CS_INIT& a) { r >> a.name >> a.pest >> a.path >> a.hmet >> a.salt >> a.cs; },
      [](db::AQU_CS_INIT& a, int, dbio::Place at) { require_aquifer_sets(a, at); },
      dbio::named_layout("aquifer constituent set", lay));
  database_counts.aqu_cs_init_count = m;

  const int naqu = object_counts_module::object_counts.aqu;
  if (aquifer_module::aqu_prm.ubound() < naqu || aquifer_module::aqu_d.ubound() < naqu ||
      aquifer_module::cs_aqu.ubound() < naqu)
    return;  // the aquifer arrays do not exist
  const auto& oc = object_counts_module::object_counts;
  for (int i = 1; i <= naqu; ++i) {
    int k = 0;
    for (int j = 1; j <= m; ++j)
      if (db::aqu_cs_init(j).name == aquifer_module::aqu_prm(i).cs_init) k = j;
    // An aquifer record whose constituent set "initial.aqu_cs" lacks stops instead of
    // starting the aquifer without its constituents.
    const int iob = oc.first_aqu + i - 1;
    const int rec = objects_module::spatial_object.in_bounds(iob) ? objects_module::spatial_object(iob).props : 0;
    const auto line = static_cast<std::size_t>(rec);
    dbio::require_record_of_held_database(
        {input_file_module::input_file_names.aquifer.aquifer_aqu.trim(),
         rec >= 0 && line < aquifer_aqu_lines.size() ? aquifer_aqu_lines[line] : 0},
        "aquifer record " + aquifer_module::aqu_prm(i).name.str(), {"initial.aqu_cs", m, "aquifer constituent set"},
        aquifer_module::aqu_prm(i).cs_init.view(), k);
    if (k > 0) aquifer_cs_init(i, db::aqu_cs_init(k));
  }
}
