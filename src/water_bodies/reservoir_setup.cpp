#include "water_bodies/reservoir_setup.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "input/con_support.h"
#include "input/database_counts_module.h"
#include "input/named_record.h"
#include "input/object_record.h"
#include "input/res_nut_salt_read.h"
#include "input/reservoir_db.h"
#include "input/reservoir_read.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "management/decision_table_module.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "water_bodies/reservoir_initial.h"
#include "water_bodies/reservoir_module.h"

using database_counts_module::database_counts;
using input_file_module::input_file_names;
namespace rm = reservoir_module;

// The initial-condition sets of reservoirs and HRU wetlands. Their set positions start at 1
// and are resolved by the readers of the water bodies that name a set. A missing file, "null"
// or a file that ends before its records leaves the single set 0.
void initial_res_read() {
  std::vector<long> lines;
  const int n = dbio::read_table_then(
      input_file_names.reservoir.initial_res.view(), rm::res_init_names,
      [](plat::ListReader& r, rm::RES_INIT_NAMES& s) {
        r >> s.name >> s.org_min >> s.pest >> s.path >> s.hmet >> s.salt;
      },
      [&lines](rm::RES_INIT_NAMES&, int j, dbio::Place at) {
        if (static_cast<int>(lines.size()) <= j) lines.resize(static_cast<std::size_t>(j) + 1, 0);
        lines[static_cast<std::size_t>(j)] = at.line;
      },
      // A reservoir or wetland that names a set given twice links to the later one.
      dbio::named_layout("reservoir initial set", dbio::RepeatedName::later_found,
                         dbio::water_body_layout(dbio::WATER_BODY_UNIT)));
  database_counts.initial_res_count = n;
  rm::res_init_lines.allocate(0, n, 0);
  for (int j = 1; j <= n && static_cast<std::size_t>(j) < lines.size(); ++j)
    rm::res_init_lines(j) = lines[static_cast<std::size_t>(j)];
  rm::res_init_links.allocate(0, n);
  rm::wet_init_links.allocate(0, n);
}

namespace {

// Reads one condition line: its count, then that many conditions (variable, operator, limit)
// and the line's own value. Counts and values that are missing or do not read stop the run.
void read_conditions(dbio::InputFile& f, int& nconds, plat::Array1<rm::RES_COND>& conds, float& value,
                     std::string_view what, bool row) {
  {
    plat::ListReader r(f.unit());
    r >> nconds;
    if (!dbio::read_ok(r, dbio::OnBad::stop)) dbio::stop_file_ends_before(f, "the " + std::string(what));
  }
  dbio::bounded_count(f.place(), nconds, 0, dbio::values_in_file_at_most(f.path()),
                      "condition count of the " + std::string(what), "the values the file can hold");
  conds.allocate(1, nconds);
  f.backspace();
  plat::ListReader r(f.unit());
  r >> nconds;
  for (int k = 1; k <= nconds; ++k) r >> conds(k).var >> conds(k).op >> conds(k).lim;
  r >> value;
  if (!dbio::read_ok(r, dbio::OnBad::stop)) dbio::stop_file_ends_inside(f, "the " + std::string(what));
  // A variable the selection does not compare was passed over, and an operator it does not know
  // never failed: both stop. A row compares the storage and the inflow.
  for (int k = 1; k <= nconds; ++k) {
    const std::string user = "condition " + std::to_string(k) + " of the " + std::string(what);
    if (row)
      dbio::require_choice(f.place(), user, "its variable", conds(k).var.view(), {"stor", "inflo"});
    else
      dbio::require_choice(f.place(), user, "its variable", conds(k).var.view(), {"stor", "inflo", "pdsi", "day"});
    dbio::require_choice(f.place(), user, "its operator", conds(k).op.view(), {"<", ">", "<=", ">=", "=", "/="});
  }
}

}  // namespace

// "res_conds.dat" (fixed name): a title, the number of tables, then per table its name, set
// and table counts, its condition sets and its release tables. A short or unreadable table
// stops the run naming the file and line; a set naming a release table the table does not
// have stops it as well.
void res_conds_dat_read() {
  rm::res_conds.allocate(1, 0);
  database_counts.res_conds_count = 0;
  dbio::InputFile f("res_conds.dat", plat::RES_CONDS_UNIT);
  if (!f.is_open() || !f.skip_line()) return;
  int n = 0;
  {
    plat::ListReader r(f.unit());
    r >> n;
    if (!dbio::read_ok(r, dbio::OnBad::stop)) return;
  }
  if (n <= 0) return;
  const long long most = dbio::values_in_file_at_most(f.path());
  dbio::bounded_count(f.place(), n, 1, most, "table count", "the values the file can hold");
  rm::res_conds.allocate(1, n);
  for (int i = 1; i <= n; ++i) {
    auto& t = rm::res_conds(i);
    {
      plat::ListReader r(f.unit());
      r >> t.name >> t.nsets >> t.ntables;
      if (!dbio::read_ok(r, dbio::OnBad::stop)) dbio::stop_file_ends_before(f, "table " + std::to_string(i));
    }
    dbio::bounded_count(f.place(), t.nsets, 0, most, "condition-set count of " + t.name.str(),
                        "the values the file can hold");
    dbio::bounded_count(f.place(), t.ntables, 0, most, "release-table count of " + t.name.str(),
                        "the values the file can hold");
    t.sets.allocate(1, t.nsets);
    for (int s = 1; s <= t.nsets; ++s) {
      auto& set = t.sets(s);
      read_conditions(f, set.nconds, set.conds, set.tbl_num,
                      "condition set " + std::to_string(s) + " of " + t.name.str(), false);
      // The set names its release table counted from 0.
      const int tbl = static_cast<int>(set.tbl_num);
      if (tbl < 0 || tbl >= t.ntables)
        dbio::stop_line(f, "condition set " + std::to_string(s) + " of " + t.name.str() + " names release table " +
                               std::to_string(tbl) + "; the table has " + std::to_string(t.ntables) +
                               " (numbered from 0)");
    }
    t.tables.allocate(1, t.ntables);
    for (int k = 1; k <= t.ntables; ++k) {
      auto& tab = t.tables(k);
      {
        plat::ListReader r(f.unit());
        r >> tab.nrows;
        if (!dbio::read_ok(r, dbio::OnBad::stop))
          dbio::stop_file_ends_before(f, "release table " + std::to_string(k) + " of " + t.name.str());
      }
      dbio::bounded_count(f.place(), tab.nrows, 0, most,
                          "row count of release table " + std::to_string(k) + " of " + t.name.str(),
                          "the values the file can hold");
      tab.rows.allocate(1, tab.nrows);
      for (int j = 1; j <= tab.nrows; ++j) {
        auto& row = tab.rows(j);
        read_conditions(f, row.nconds, row.conds, row.rel_vol,
                        "row " + std::to_string(j) + " of release table " + std::to_string(k) + " of " + t.name.str(), true);
      }
    }
  }
  database_counts.res_conds_count = n;
}

// The reservoir objects, their storage and period records and, when constituents are
// carried, their constituent masses and balances, all at zero (heavy metals and reservoirs
// that start later than the run keep these zeros).
void res_allocate_init() {
  namespace cm = constituent_mass_module;
  const int nres = object_counts_module::object_counts.res;
  const auto& cat = cm::constituent_catalog;
  const int npest = std::max(cat.pest_list.num, 0);
  const int npath = std::max(cat.path_list.num, 0);
  const int nhmet = std::max(cat.hmet_list.num, 0);
  const int nsalt = std::max(cat.salt_list.num, 0);
  const int ncs = std::max(cat.cs_list.num, 0);

  rm::res_stor.allocate(0, nres);
  rm::res_stor_init.allocate(0, nres);
  rm::res_ob.allocate(0, nres);
  for (auto* a : {&rm::res_in_d, &rm::res_in_m, &rm::res_in_y, &rm::res_in_a, &rm::res_out_d, &rm::res_out_m,
                  &rm::res_out_y, &rm::res_out_a})
    a->allocate(1, nres);
  for (auto* a : {&rm::res_wb_d, &rm::res_wb_m, &rm::res_wb_y, &rm::res_wb_a}) a->allocate(1, nres);
  rm::res_rel_state.allocate(1, nres);
  rm::res_water_cs.allocate(1, nres);
  rm::res_benthic_cs.allocate(1, nres);
  for (auto* a : {&rm::res_pest_d, &rm::res_pest_m, &rm::res_pest_y, &rm::res_pest_a}) a->allocate(1, nres);
  for (auto* a : {&rm::res_salt_d, &rm::res_salt_m, &rm::res_salt_y, &rm::res_salt_a}) a->allocate(1, nres);
  for (auto* a : {&rm::res_cs_d, &rm::res_cs_m, &rm::res_cs_y, &rm::res_cs_a}) a->allocate(1, nres);
  if (cat.total <= 0) return;

  for (int i = 1; i <= nres; ++i) {
    auto& w = rm::res_water_cs(i);
    auto& b = rm::res_benthic_cs(i);
    if (npest > 0) {
      w.pest.allocate(1, npest, 0.f);
      b.pest.allocate(1, npest, 0.f);
      rm::res_ob(i).pest_diff.allocate(1, npest, 0.f);
      for (auto* a : {&rm::res_pest_d, &rm::res_pest_m, &rm::res_pest_y, &rm::res_pest_a})
        (*a)(i).pest.allocate(1, npest);
    }
    w.path.allocate(1, npath, 0.f);
    b.path.allocate(1, npath, 0.f);
    w.hmet.allocate(1, nhmet, 0.f);
    b.hmet.allocate(1, nhmet, 0.f);
    if (nsalt > 0)
      for (auto* a : {&rm::res_salt_d, &rm::res_salt_m, &rm::res_salt_y, &rm::res_salt_a}) (*a)(i).allocate(1, nsalt);
    w.salt.allocate(1, nsalt, 0.f);
    b.salt.allocate(1, nsalt, 0.f);
    w.salt_conc.allocate(1, nsalt, 0.f);
    if (ncs > 0)
      for (auto* a : {&rm::res_cs_d, &rm::res_cs_m, &rm::res_cs_y, &rm::res_cs_a}) (*a)(i).allocate(1, ncs);
    w.cs.allocate(1, ncs, 0.f);
    b.cs.allocate(1, ncs, 0.f);
    w.cs_conc.allocate(1, ncs, 0.f);
  }
  if (npest > 0)
    for (auto* a : {&rm::bres_pest_d, &rm::bres_pest_m, &rm::bres_pest_y, &rm::bres_pest_a}) a->allocate(1, npest);
}

namespace {

// Resolves the names of "reservoir.res" record id into its links and reports the names that
// match nothing. The kind of the release table stays with the links, for the reservoirs that
// use the record.
// A name that a table holding records lacks would run the reservoir on the table's defaults:
// the read stops at the record's line, naming the name and the file searched.
// It stops rather than only reporting.
void reservoir_res_resolve(int id, dbio::Place at) {
  namespace db = db_module;
  const auto& dc = database_counts;
  const auto& nm = rm::res_names(id);
  auto& l = rm::res_links(id);

  // Every initial set of the name counts, so with repeated names the last one wins; each of
  // them has its water sets resolved.
  for (int k = 1; k <= dc.initial_res_count; ++k) {
    if (!plat::same_text(rm::res_init_names(k).name.view(), nm.init.view())) continue;
    l.init = k;
    res_init_set_resolve(k, rm::res_init_links(k), "res");
  }
  l.hyd = dbio::find_name(db::res_hyddb, dc.hydrology_res_count, nm.hyd.view());
  const bool conds_table = nm.release.view().substr(0, 5) == "ctbl_";
  const int rel = conds_table ? dbio::find_name(rm::res_conds, dc.res_conds_count, nm.release.view())
                              : dbio::find_name(decision_table_module::res_rel_dtbls, dc.res_rel_dtl_count,
                                                nm.release.view());
  if (rel > 0) {
    l.release = rel;
    l.rel_tbl = conds_table ? "c" : "d";
  }
  l.sed = dbio::find_name(db::res_seddb, dc.sediment_res_count, nm.sed.view());
  l.nut = dbio::find_name(db::res_nut, dc.nutrients_res_count, nm.nut.view());

  const auto& files = input_file_names;
  const std::string user = "reservoir record " + nm.name.str();
  auto require = [&](const plat::Chr<25>& file, int count, std::string_view what, const auto& name, int index) {
    dbio::require_record_of_held_database(at, user, {file.view(), count, what}, name.view(), index);
  };
  require(files.reservoir.initial_res, dc.initial_res_count, "reservoir initial set", nm.init, l.init);
  require(files.reservoir.hydrology_res, dc.hydrology_res_count, "reservoir hydrology", nm.hyd, l.hyd);
  if (conds_table) {
    dbio::require_record_of_held_database(at, user, {"res_conds.dat", dc.res_conds_count, "release condition table"},
                                          nm.release.view(), rel);
  } else {
    require(files.decision_table.res_rel_dtl, dc.res_rel_dtl_count, "release decision table", nm.release, rel);
  }
  require(files.reservoir.sediment_res, dc.sediment_res_count, "reservoir sediment", nm.sed, l.sed);
  require(files.reservoir.nutrients_res, dc.nutrients_res_count, "reservoir nutrient", nm.nut, l.nut);
  if (l.init == 0) dbio::diag(plat::NoteEffect::changes_results, nm.init, " not found (res-init)");
  if (l.hyd == 0) dbio::diag(plat::NoteEffect::changes_results, nm.hyd, " not found (res-hyd)");
  if (l.release == 0) dbio::diag(plat::NoteEffect::changes_results, nm.release, " not found (res-release)");
  if (l.sed == 0) dbio::diag(plat::NoteEffect::changes_results, nm.sed, " not found (res-sed)");
  if (l.nut == 0) dbio::diag(plat::NoteEffect::changes_results, nm.nut, " not found (res-nut)");
}

}  // namespace

// Reads the records of "reservoir.res" into res_names and resolves them into res_links. Each
// record is placed by its id (the table runs to the largest id): an id given twice or below 1, or
// one that does not read, stops the run naming the line; `given` marks the ids a line gives.
static void reservoir_res_read_records(std::vector<bool>& given) {
  database_counts.reservoir_res_count = 0;
  rm::res_names.allocate(0, 0);
  rm::res_links.allocate(0, 0);
  given.assign(1, false);
  const auto& name = input_file_names.reservoir.reservoir_res;
  dbio::read_id_table_lines(
      name.view(), dbio::water_body_layout(dbio::WATER_BODY_UNIT), dbio::OnBad::stop,
      [&](int imax) {
        rm::res_names.allocate(0, imax);
        rm::res_links.allocate(0, imax);
        database_counts.reservoir_res_count = imax;
        given.assign(static_cast<std::size_t>(imax) + 1, false);
      },
      dbio::FnRef<void(plat::ListReader&, int, const dbio::InputFile&)>(
          [&](plat::ListReader& r, int id, const dbio::InputFile& f) {
            auto& nm = rm::res_names(id);
            r >> nm.name >> nm.init >> nm.hyd >> nm.release >> nm.sed >> nm.nut;
            // A name that does not read, or a record cut short, stops the run as the statement ends;
            // the names are resolved once the record is whole.
            if (r.iostat() != 0) return;
            given[static_cast<std::size_t>(id)] = true;
            reservoir_res_resolve(id, f.place());
          }));
}

namespace {

// Every reservoir takes the release kind of the record its connection line names. A record
// number that no line of the file gives stops at the connection line, as every connection file's
// record numbers do: the reservoir would run on the default record. A database missing or empty
// as a whole is the set-up's database check's, which stops where file.cio names it (the standard
// names of a project without file.cio keep the default record, with a note).
void res_props_link(const std::vector<bool>& given) {
  const int n = database_counts.reservoir_res_count;
  for (int i = 1; i <= rm::res_ob.ubound(); ++i) {
    auto& r = rm::res_ob(i);
    const bool found = r.props >= 0 && r.props <= n && given[static_cast<std::size_t>(r.props)];
    if (!found && r.props != 0) {
      dbio::require_object_record(con_where(r.ob) + " (reservoir " + std::to_string(i) + ")",
                                  {input_file_names.reservoir.reservoir_res, "reservoir", n, n}, r.props, found);
    }
    if (r.props < 0 || r.props > n) {
      plat::note(plat::NoteEffect::changes_results,
                 "reservoir " + std::to_string(i) + " names reservoir.res record " + std::to_string(r.props) +
                     "; the file has " + std::to_string(n) + " records; the reservoir uses the default record");
      r.props = 0;
    }
    r.rel_tbl = rm::res_links(r.props).rel_tbl;
  }
}

}  // namespace

void reservoir_res_read() {
  std::vector<bool> given;
  reservoir_res_read_records(given);
  res_props_link(given);
}

// Reservoir set-up: the reservoir databases, then, when reservoirs exist, their records and initial volumes.
void res_setup() {
  read_hydrology_res();
  read_sediment_res();
  res_nutrient_read();
  initial_res_read();
  res_salt_read();
  read_cs_res();
  res_conds_dat_read();
  // Every HRU wetland keeps the choices of its release table.
  rm::wet_rel_state.allocate(1, std::max(object_counts_module::object_counts.hru, 0));
  if (object_counts_module::object_counts.res < 1) return;
  res_allocate_init();
  res_objects_assign();
  reservoir_res_read();
  read_reservoir_res_cs();
  reservoir_init_volumes();
}
