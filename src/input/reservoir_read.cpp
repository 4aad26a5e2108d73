#include "input/record_check.h"
#include "input/reservoir_read.h"

#include <algorithm>
#include <string>

#include "constituents/constituent_mass_module.h"
#include "constituents/water_body_ini_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "input/database_counts_module.h"
#include "input/con_support.h"
#include "input/named_record.h"
#include "input/object_record.h"
#include "input/path_water_db.h"
#include "input/res_nut_salt_read.h"
#include "input/reservoir_db.h"
#include "input/table_reader.h"
#include "objects/objects_module.h"
#include "platform/stop.h"
#include "water_bodies/reservoir_module.h"

using database_counts_module::database_counts;
using input_file_module::input_file_names;
namespace db = db_module;

namespace {

// Volumes and areas left at 0 in "hydrology.res" follow from the others; ha-m and ha.
void hydrology_res_derive(db::RES_HYDROLOGY& h) {
  if (h.pvol <= 0.f) h.pvol = h.pvol + h.evol > 0.f ? 0.9f * h.evol : 60000.f;
  if (h.evol <= 0.f) h.evol = 1.11f * h.pvol;
  if (h.psa <= 0.f) h.psa = 0.08f * h.pvol;
  if (h.esa <= 0.f) h.esa = 1.5f * h.psa;
  if (h.evrsv <= 0.f) h.evrsv = 0.6f;
}

}  // namespace

// Every record that the file reaches takes its derived volumes and areas, a last record cut
// short by the end of the file included; records the file does not reach keep the defaults.
void read_hydrology_res() {
  int reached = 0;
  const int n = dbio::read_table_then(
      input_file_names.reservoir.hydrology_res.view(), db::res_hyddb, [&reached](plat::ListReader& r, db::RES_HYDROLOGY& h) {
        r >> h.name;
        if (r.eof()) return;
        ++reached;
        r >> h.yr_op >> h.mon_op >> h.psa >> h.pvol >> h.esa >> h.evol >> h.k_res >> h.evrsv >> h.rise_co >> h.fall_co;
      },
      [](db::RES_HYDROLOGY& h, int, dbio::Place at) {
        // The operation month is only compared with the current month; out of range it
        // would hold the reservoir back for the whole year or never.
        if (h.mon_op < 0 || h.mon_op > 12)
          dbio::report(at, dbio::OnBad::warn,
                       "record " + h.name.str() + " has operation month " + std::to_string(h.mon_op) + ", not 1 to 12");
      },
      dbio::named_layout("reservoir hydrology", dbio::water_body_layout(dbio::WATER_BODY_UNIT)));
  for (int j = 1; j <= reached && j <= n; ++j) hydrology_res_derive(db::res_hyddb(j));
  database_counts.hydrology_res_count = n;
}

void read_sediment_res() {
  database_counts.sediment_res_count = dbio::read_table(
      input_file_names.reservoir.sediment_res.view(), db::res_seddb, [](plat::ListReader& r, db::RES_SEDIMENT& s) {
        r >> s.name >> s.nsed >> s.sed_spare >> s.sed_carbon >> s.sed_bd >> s.sed_decay >> s.sed_velocity;
      },
      dbio::numbers_only(dbio::named_layout("reservoir sediment", dbio::water_body_layout(dbio::WATER_BODY_UNIT))));
}

void read_weir_res() {
  database_counts.weir_res_count = dbio::read_table(
      input_file_names.reservoir.weir_res.view(), db::res_weir, [](plat::ListReader& r, db::RES_WEIR& w) { r >> w.name >> w.weir_c >> w.weir_k >> w.weir_w >> w.weir_hgt; },
      dbio::numbers_only(dbio::named_layout("weir", dbio::water_body_layout(dbio::WATER_BODY_UNIT))));
}

// "cs_res" has a fixed name and is read only while the reservoir nutrient file is switched
// on; twelve lines and a second header follow its header. The reaction rate of a day is
// cs_rate x cs_theta^(T - 20): a theta of 0 or below gives an infinite or undefined rate below
// 20 degrees, so such a value of a constituent the run carries stops the run.
void read_cs_res() {
  database_counts.cs_res_count = 0;
  db::res_csdb.allocate(0, 0);
  if (dbio::is_null_name(input_file_names.reservoir.nutrients_res.view())) return;
  dbio::TableLayout lay = dbio::water_body_layout(dbio::WATER_BODY_UNIT);
  lay.lines_after_header = 12;
  lay.second_header = true;
  // Constituents past the third take the third one's parameters.
  const int ncs = std::min(constituent_mass_module::constituent_catalog.cs_list.num, 3);
  auto theta_fault = [ncs](const db::RES_CS_PARAMETERS& c) -> std::string {
    for (int k = 0; k < ncs; ++k)
      if (!(c.cs_theta[k] > 0.f))
        return "cs_theta " + std::to_string(c.cs_theta[k]) + " of constituent " + std::to_string(k + 1) +
               " of record " + c.name.str() + " must be above 0";
    return {};
  };
  database_counts.cs_res_count = dbio::read_table_then(
      "cs_res", db::res_csdb, [](plat::ListReader& r, db::RES_CS_PARAMETERS& c) {
        r >> c.name;
        r.items(c.cs_settle, 3);
        r.items(c.cs_rate, 3);
        r.items(c.cs_theta, 3);
        r.items(c.cs_conc_init, 3);
      },
      [&](db::RES_CS_PARAMETERS& c, int, dbio::Place at) {
        if (const std::string fault = theta_fault(c); !fault.empty()) dbio::stop_at(at, fault);
      },
      dbio::named_layout("reservoir constituent", lay));
  // A record cut short by the end of the file never reached the check above.
  for (int j = 1; j <= database_counts.cs_res_count; ++j)
    if (const std::string fault = theta_fault(db::res_csdb(j)); !fault.empty())
      plat::stop("cs_res: " + dbio::file_ends_inside("record " + std::to_string(j)) + ": " + fault);
}

// "reservoir.res_cs": rows placed by the "reservoir.res" record id in their first column.
void read_reservoir_res_cs() {
  const int m = database_counts.reservoir_res_count;
  dbio::InputFile f("reservoir.res_cs", dbio::WATER_BODY_UNIT);
  if (!f.is_open() || !f.skip_title_header_lines()) return;
  db::res_cs_assign.allocate(1, m);
  auto& links = reservoir_module::res_links;
  // Every row to the end of the file: a rejected row does not take the place of a later one.
  for (;;) {
    int id = 0;
    int st = dbio::read_line_id(f, id, dbio::OnBad::warn);
    if (st == 0) break;
    if (st < 0) continue;
    if (id < 1 || id > m) {
      dbio::warn_line(f, "reservoir " + std::to_string(id) + " is outside 1 to " + std::to_string(m) +
                             " (the records of reservoir.res); line passed over");
      continue;
    }
    f.backspace();
    auto& a = db::res_cs_assign(id);
    plat::ListReader r(f.unit());
    int skip = 0;
    r >> skip >> a.name >> a.name2 >> a.salt >> a.cs;
    if (!dbio::read_ok(r, dbio::OnBad::warn)) break;
    if (!links.in_bounds(id)) continue;
    // A set that a salt or constituent parameter file holding sets lacks stops
    // instead of leaving the reservoir on its default set.
    const std::string user = "reservoir constituent record " + a.name.str();
    if (database_counts.salt_res_count > 0) {
      int k = dbio::find_name(db::res_salt_db, database_counts.salt_res_count, a.salt.view());
      dbio::require_record_of_held_database(f.place(), user,
                                            {"salt_res", database_counts.salt_res_count, "salt parameter set"},
                                            a.salt.view(), k);
      if (k > 0) links(id).salt = k;
    }
    if (database_counts.cs_res_count > 0) {
      int k = dbio::find_name(db::res_csdb, database_counts.cs_res_count, a.cs.view());
      dbio::require_record_of_held_database(f.place(), user,
                                            {"cs_res", database_counts.cs_res_count, "constituent parameter set"},
                                            a.cs.view(), k);
      if (k > 0) links(id).cs = k;
    }
  }
}

// Reservoir i is the object first_res + i - 1; its connection row names its "reservoir.res" record.
void res_objects_assign() {
  const auto& oc = object_counts_module::object_counts;
  auto& res_ob = reservoir_module::res_ob;
  for (int i = 1; i <= oc.res; ++i) {
    const int iob = oc.first_res + i - 1;
    if (!objects_module::spatial_object.in_bounds(iob) || !res_ob.in_bounds(i))
      plat::stop("reservoir " + std::to_string(i) + " has no spatial object (object " + std::to_string(iob) + ")");
    res_ob(i).ob = iob;
    res_ob(i).props = objects_module::spatial_object(iob).props;
    // A record named while "file.cio" names no "reservoir.res" stops here; a record that the file
    // read lacks is checked once the file is read.
    const auto& slot = input_file_module::input_file_names.reservoir.reservoir_res;
    if (dbio::is_null_name(plat::rtrim(slot.view()))) {
      dbio::require_object_record(con_where(iob) + " (reservoir " + std::to_string(i) + ")", {slot, "reservoir", 0, 0},
                                  res_ob(i).props, false);
    }
  }
}

void res_init_set_resolve(int k, reservoir_module::RES_INIT_LINKS& links, const char* kind) {
  const auto& set = reservoir_module::res_init_names(k);
  const auto& dc = database_counts;
  // The first set of the name; "null" names no set. A name that matches nothing is reported
  // and names no set either, so the water body starts without those constituents rather than
  // from an unrelated first set.
  // A name that a set file holding sets lacks stops at the initial set's line instead.
  // It stops rather than only reporting.
  const auto& files = input_file_module::input_file_names;
  const auto& lines = reservoir_module::res_init_lines;
  const dbio::Place at{files.reservoir.initial_res.trim(), lines.in_bounds(k) ? lines(k) : 0};
  auto first = [&](const auto& names, int count, const plat::Chr<25>& name, int& pos,
                   const char* file, const plat::Chr<25>& set_file, std::string_view what) {
    pos = 0;
    if (dbio::is_null_name(name.view())) return;
    pos = dbio::find_name(names, count, name.view(), [](const plat::Chr<16>& c) { return c.view(); });
    dbio::require_record_of_held_database(at, "reservoir initial set " + set.name.str(),
                                          {set_file.view(), count, what}, name.view(), pos);
    if (pos == 0)
      dbio::diag(plat::NoteEffect::changes_results, name, std::string(" not found (") + kind + "-init-" + file + ")");
  };
  first(water_body_ini_module::om_water_names, dc.om_water_ini_count, set.org_min, links.org_min, "om",
        files.initial.om_water_ini, "organic-mineral water set");
  first(water_body_ini_module::pest_water_names, dc.pest_water_ini_count, set.pest, links.pest, "pest",
        files.initial.pest_water_ini, "pesticide water set");
  first(db::path_water_names, dc.path_water_count, set.path, links.path, "path", files.initial.path_water_ini,
        "pathogen water set");
}
