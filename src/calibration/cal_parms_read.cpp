#include "calibration/cal_parms_read.h"

#include <iterator>
#include <string>
#include <vector>

#include "calibration/calibration_module.h"
#include "climate/climate_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "gwflow/gwflow_module.h"
#include "input/database_counts_module.h"
#include "input/element_list.h"
#include "input/landuse_db.h"
#include "input/mgt_sched_db.h"
#include "input/named_record.h"
#include "input/plant_db.h"
#include "input/record_check.h"
#include "input/result_note.h"
#include "input/table_reader.h"
#include "management/decision_table_module.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"

namespace cal = calibration_module;

namespace {

int count_of(int ub) { return ub > 0 ? ub : 0; }

// The count on a count line; false when the line holds no value. A count that does not read
// would drop every record of the file without a word: it stops the run, naming the file, the
// line and the field.
bool read_count(const dbio::TextLine& line, std::string_view file, int& n, std::string_view what) {
  plat::ListReader r(line.text);
  r >> n;
  return dbio::line_read_ok(r, {file, line.number}, dbio::OnBad::stop, {}, what);
}

}  // namespace

// The object kinds a parameter definition may give: those counted below, and the weather
// stations ("cli"), which a change names by its element list.
constexpr std::string_view kParameterObjectKinds[] = {"hru", "plt", "lyr", "sol", "hlt", "ru",  "aqu",
                                                      "cha", "swq", "res", "vkc", "rte", "gwf_riv", "rdt",
                                                      "pcp", "tmp", "gwf", "bsn", "gwf_sgl", "cli"};

int cal_object_count(std::string_view ob_typ) {
  const auto& oc = object_counts_module::object_counts;
  const plat::Chr<25> t(ob_typ);
  if (t == "hru" || t == "plt" || t == "lyr" || t == "sol") return oc.hru;
  if (t == "hlt") return oc.hru_lte;
  if (t == "ru") return oc.ru;
  if (t == "aqu") return oc.aqu;
  if (t == "cha" || t == "swq") return oc.cha;
  if (t == "res") return oc.res;
  if (t == "vkc" || t == "rte" || t == "gwf_riv") return oc.chandeg;
  if (t == "rdt") return count_of(decision_table_module::res_rel_dtbls.ubound());
  if (t == "pcp") return count_of(climate_module::pcp_series.ubound());
  if (t == "tmp") return count_of(climate_module::tmp_series.ubound());
  if (t == "gwf") return count_of(gwflow_module::gw_cell.ubound());
  if (t == "bsn" || t == "gwf_sgl") return 1;
  return 0;
}

void cal_parms_cal_read() {
  cal::cal_parms_count = 0;
  cal::cal_parms.allocate(0, 0);
  const std::string name(input_file_module::input_file_names.calibration.cal_parms_cal.trim());
  std::vector<dbio::TextLine> lines;
  if (dbio::read_text_lines(name, plat::INPUT_UNIT, 0, lines) != 1) return;
  // Title and count: a file that ends before its count line is taken as absent.
  if (lines.size() < 2) return;
  int n = 0;
  if (!read_count(lines[1], name, n, "number of parameters")) {
    dbio::report({name, lines[1].number}, dbio::OnBad::warn, "the number of parameters does not read; no parameters");
    return;
  }
  const int avail = static_cast<int>(lines.size()) - 3;
  n = dbio::bounded_count({name, lines[1].number}, n, 0, dbio::max_entries, "the number of parameters",
                          "the most entries a table may hold");
  // Definitions the count announces and the file does not hold keep the default definition,
  // which a change naming them takes: the file is named in "diagnostics.out".
  if (n > avail) {
    dbio::note_result_change(name + ": the file ends after " + std::to_string(avail > 0 ? avail : 0) + " of its " +
                           dbio::count_of(n, "parameter definition") + "; the others keep the default definition");
  }
  cal::cal_parms.allocate(0, n);
  cal::cal_parms_count = n;
  for (int i = 1; i <= n && i <= avail; ++i) {
    const dbio::TextLine& line = lines[static_cast<std::size_t>(i + 2)];
    cal::CALIBRATION_PARAMETER p;
    plat::ListReader r(line.text);
    r >> p.name >> p.ob_typ >> p.absmin >> p.absmax >> p.units;
    // A definition that does not read stops the run instead of leaving the entry at the default
    // definition, which a change of that name would then miss or apply to every HRU.
    static constexpr const char* fields[] = {"name", "obj_typ", "absmin", "absmax", "units"};
    dbio::check_line_not_short(r, {name, line.number}, fields, static_cast<int>(std::size(fields)),
                               "the parameter definition of " + p.name.str());
    dbio::line_read_ok(r, {name, line.number}, dbio::OnBad::stop, {}, "parameter definition");
    // Any other kind gave a change of the parameter no objects, without a word; it stops.
    dbio::require_choice({name, line.number}, "parameter " + p.name.str(), "obj_typ", p.ob_typ.view(),
                         kParameterObjectKinds);
    if (p.absmin > p.absmax) {
      dbio::report({name, line.number}, dbio::OnBad::warn,
                   "lower limit above upper limit for " + p.name.str() + "; the default definition is kept");
      continue;
    }
    cal::cal_parms(i) = p;
  }
}

namespace {

// Reads one change line into `c`; false when the line does not read in full.
bool read_change_line(const dbio::TextLine& line, const std::string& file, cal::UPDATE_PARAMETERS& c,
                      std::vector<int>& compact) {
  plat::ListReader r(line.text);
  r >> c.name >> c.chg_typ >> c.val >> c.conds >> c.lyr1 >> c.lyr2 >> c.year1 >> c.year2 >> c.day1 >> c.day2 >>
      c.num_elem;
  compact.clear();
  if (c.num_elem < 0) c.num_elem = 0;
  for (int k = 0; k < c.num_elem && r.iostat() == 0; ++k) {
    int v = 0;
    r >> v;
    if (r.iostat() == 0) compact.push_back(v);
  }
  // A value that does not read, or a line that ends before the values it announces, stops the
  // run naming the first value missing: the change would be left out or act on the wrong objects.
  if (r.iostat() > 0) dbio::line_read_ok(r, {file, line.number}, dbio::OnBad::stop, {}, "change");
  static constexpr const char* fields[] = {"name", "chg_typ", "val",   "conds", "lyr1",    "lyr2",
                                           "year1", "year2",  "day1",  "day2",  "num_elem"};
  constexpr int nfields = static_cast<int>(std::size(fields));
  dbio::check_line_not_short(r, {file, line.number}, nfields + c.num_elem,
                             dbio::FnRef<std::string(int)>([&](int k) {
                               return k <= nfields ? std::string(fields[k - 1])
                                                   : "element " + std::to_string(k - nfields) + " of " +
                                                         std::to_string(c.num_elem);
                             }),
                             "the change line of " + c.name.str());
  if (r.iostat() != 0 || static_cast<int>(compact.size()) != c.num_elem) {
    dbio::report({file, line.number}, dbio::OnBad::warn,
                 "the change line does not read in full (" + dbio::line_read_error(r) + "); the change is left out");
    return false;
  }
  if (c.conds < 0) {
    dbio::report({file, line.number}, dbio::OnBad::warn, "negative number of conditions; the change is left out");
    return false;
  }
  return true;
}

// A condition compares a text of the object with its target: a variable that is none of those
// the changes test would let the condition hold for every object, and a target that names no
// land use, plant or release table of the project would let it hold for none. Either stops the
// run at the condition's line. Such conditions otherwise hold always or never,
// without a word.
constexpr std::string_view kConditionVariables[] = {"hsg",    "texture", "plant",     "landuse",
                                                    "region", "region_lte", "res_typ"};

void check_condition(const cal::CALIBRATION_CONDITIONS& cd, dbio::Place at, const std::string& user) {
  dbio::require_choice(at, user, "the variable", cd.var.view(), kConditionVariables,
                       "the condition would hold for every object");
  const std::string_view var = plat::rtrim(cd.var.view());
  const auto& names = input_file_module::input_file_names;
  const auto& dc = database_counts_module::database_counts;
  const std::string_view targ = plat::rtrim(cd.targc.view());
  if (var == "landuse") {
    dbio::require_record_of_held_database(at, user, {names.landuse.landuse_lum.view(), dc.landuse_count, "land use"},
                                          targ, dbio::find_name(db_module::lum, dc.landuse_count, targ));
  } else if (var == "plant") {
    dbio::require_record_of_held_database(at, user, {names.parameter_db.plants_plt.view(), dc.plant_db_count, "plant"},
                                          targ, dbio::find_name(db_module::plant_db, dc.plant_db_count, targ));
  } else if (var == "res_typ") {
    const auto& t = decision_table_module::res_rel_dtbls;
    const int count = t.allocated() ? t.ubound() : 0;
    dbio::require_record_of_held_database(at, user,
                                          {names.decision_table.res_rel_dtl.view(), count, "release decision table"},
                                          targ, dbio::find_name(t, count, targ));
  }
}

}  // namespace

void calibration_cal_read() {
  cal::cal_upd_count = 0;
  cal::cal_upd.allocate(0, 0);
  const std::string name(input_file_module::input_file_names.calibration.calibration_cal.trim());
  std::vector<dbio::TextLine> lines;
  if (dbio::read_text_lines(name, plat::INPUT_UNIT, 0, lines) != 1) return;
  if (lines.size() < 2) return;
  int n = 0;
  if (!read_count(lines[1], name, n, "number of changes")) {
    dbio::report({name, lines[1].number}, dbio::OnBad::warn, "the number of changes does not read; no changes");
    return;
  }
  n = dbio::bounded_count({name, lines[1].number}, n, 0, dbio::max_entries, "the number of changes",
                          "the most entries a table may hold");
  if (n < 1) return;
  cal::cal_upd.allocate(1, n);
  cal::cal_upd_count = n;
  std::size_t at = 3;  // after title, count and header
  std::vector<int> compact, expanded;
  for (int i = 1; i <= n; ++i) {
    // The changes the count announces and the file does not hold are left out: the file is
    // named in "diagnostics.out".
    if (at >= lines.size()) {
      dbio::note_result_change(name + ": the file ends after " + std::to_string(i - 1) + " of its " +
                             dbio::count_of(n, "change") + "; the others are left out");
      break;
    }
    const dbio::TextLine& line = lines[at++];
    cal::UPDATE_PARAMETERS c;
    const bool ok = read_change_line(line, name, c, compact);
    // The condition lines belong to the change even when its own line is malformed.
    const int nconds = dbio::bounded_count({name, line.number}, c.conds > 0 ? c.conds : 0, 0, dbio::max_entries,
                                           "the number of conditions", "the most entries a table may hold");
    c.cond.allocate(1, nconds);
    for (int k = 1; k <= nconds; ++k) {
      if (at >= lines.size()) {
        dbio::note_result_change(dbio::where({name, line.number}) + dbio::file_ends_before("the change's conditions") +
                                 "; the change tests the conditions given");
        c.conds = k - 1;
        break;
      }
      const dbio::TextLine& cl = lines[at++];
      plat::ListReader r(cl.text);
      auto& cd = c.cond(k);
      r >> cd.var >> cd.alt >> cd.targ >> cd.targc;
      // A condition that does not read, or that ends before its four values, stops the run rather
      // than test an empty text.
      dbio::line_read_ok(r, {name, cl.number}, dbio::OnBad::stop,
                         "the condition line holds fewer than its 4 values (var, alt, targ, targc)", "condition");
      check_condition(cd, {name, cl.number},
                      "condition " + std::to_string(k) + " of change " + std::to_string(i) + " (" + c.name.str() + ")");
    }
    if (!ok) continue;  // the entry stays empty: no objects
    // Any other change type left the values unchanged with a console warning; it stops.
    dbio::require_choice({name, line.number}, "change " + std::to_string(i) + " (" + c.name.str() + ")", "chg_typ",
                         c.chg_typ.view(), db_module::change_types);
    for (int k = 1; k <= cal::cal_parms_count; ++k) {
      if (cal::cal_parms(k).name == c.name) {
        c.num_db = k;
        break;
      }
    }
    // A change whose parameter "cal_parms.cal" does not define would act on every HRU's plants
    // under the default definition, which changes nothing but the plant values: a misspelt name
    // changes nothing without a word. It stops the run at the change's line. The
    // change otherwise takes the default definition. "null" for the definitions keeps the default.
    dbio::require_named_record({name, line.number}, "change " + std::to_string(i),
                               {input_file_module::input_file_names.calibration.cal_parms_cal.view(),
                                cal::cal_parms_count, "calibration parameter"},
                               c.name.view(), c.num_db);
    const int count = cal_object_count(cal::cal_parms(c.num_db).ob_typ.trim());
    if (c.num_elem > 0) {
      // Element numbers are checked against the objects of the parameter's kind; for weather
      // series the station numbers are checked when the change is applied.
      const bool cli = cal::cal_parms(c.num_db).ob_typ == "cli";
      if (!element_list_expand(compact, cli ? dbio::max_entries : count, expanded)) {
        dbio::report({name, line.number}, dbio::OnBad::warn,
                     "the element list of " + c.name.str() + " names objects outside 1 to " + std::to_string(count) +
                         " or is malformed; the change is left out");
        expanded.clear();
      }
    } else {
      expanded.clear();
      for (int k = 1; k <= count; ++k) expanded.push_back(k);
    }
    c.num_tot = static_cast<int>(expanded.size());
    c.num.allocate(1, c.num_tot);
    for (int k = 1; k <= c.num_tot; ++k) c.num(k) = expanded[static_cast<std::size_t>(k - 1)];
    cal::cal_upd(i) = std::move(c);
  }
}
