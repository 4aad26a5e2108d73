#include "management/dtbl_read.h"

#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "constituents/constituents_read.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "input/chem_db.h"
#include "input/database_counts_module.h"
#include "input/con_support.h"
#include "input/dtl_read.h"
#include "input/mgt_db.h"
#include "input/mgt_sched_db.h"
#include "input/named_record.h"
#include "input/ops_db.h"
#include "input/plant_db.h"
#include "input/recall_module.h"
#include "input/table_reader.h"
#include "management/decision_table_module.h"
#include "management/dtbl_action_kinds.h"
#include "management/dtbl_compare.h"
#include "management/water_allocation_module.h"
#include "objects/objects_module.h"
#include "platform/listio.h"
#include "platform/stop.h"

using database_counts_module::database_counts;
using decision_table_module::DECISION_TABLE;
using input_file_module::input_file_names;
namespace db = db_module;
namespace dt = decision_table_module;

namespace {

// The probability of a "prob_unif" line: its second item, which the condition keeps as its
// object type, read as a real by the free-format rules (0.25, .25, 2.5D-1). An item that is not a
// number stops the run naming the line, where it would otherwise give 0, a condition never met
// without a word.
float unif_prob_of(const plat::Chr<25>& item, int line) {
  if (item.blank()) return 0.0f;
  const std::string text = item.str();
  plat::ListReader r(text);
  float p = 0.0f;
  r >> p;
  if (!r.ok())
    dbio::stop_at({input_file_names.decision_table.lum_dtl.trim(), line},
                  "the probability \"" + text + "\" of a \"prob_unif\" condition is not a number");
  return p;
}

// The last record of a table with the name (the "graze" look-up), 0 when none has it.
template <class T, int LB>
int find_last_name(const plat::Array1<T, LB>& tab, int count, std::string_view name) {
  int found = 0;
  const int hi = count < tab.ubound() ? count : tab.ubound();
  for (int i = 1; i <= hi; ++i)
    if (plat::same_text(tab(i).name.view(), name)) found = i;
  return found;
}

void prepare_lum_table(DECISION_TABLE& t) {
  t.cond_action.allocate(1, t.num_conds, 0);
  for (int ic = 1; ic <= t.num_conds; ++ic)
    if (t.conds(ic).var == "prob_unif") t.unif_prob = unif_prob_of(t.conds(ic).ob_type, t.conds(ic).line);

  // HRUs and area of the land uses the "land_use" conditions name (once per condition).
  t.lu_hru_count = 0;
  t.lu_hru_area = 0.0f;
  const auto& hru = hru_module::hru;
  for (int ic = 1; ic <= t.num_conds; ++ic) {
    if (!(t.conds(ic).var == "land_use")) continue;
    for (int j = 1; j <= hru.ubound(); ++j) {
      if (plat::same_text(hru_module::hru_names(j).land_use_mgt_c.view(), t.conds(ic).limit_var.view())) {
        ++t.lu_hru_count;
        t.lu_hru_area += hru(j).area_ha;
      }
    }
  }

  const auto& dc = database_counts;
  const auto& pests = constituent_mass_module::constituent_catalog.pest_list;
  const auto& names = input_file_names;
  for (int k = 1; k <= t.num_acts; ++k) {
    auto& a = t.acts(k);
    if (a.const2 < 1.0f) a.const2 = 1.0f;
    const std::string_view kind = a.act_type.trim();
    const std::string_view opt = a.option.trim();
    const std::string_view target = a.target_name.trim();
    // A record that the action names and its database lacks (or a database missing or empty)
    // stops the run at the action's line: the action would otherwise apply the default record,
    // or nothing, whenever its table fires.
    const dbio::Place at{names.decision_table.lum_dtl.trim(), a.line};
    const std::string user = "action " + std::to_string(k) + " (" + std::string(kind) + ") of decision table " +
                             t.name.str();
    auto require = [&](std::string_view file, int count, std::string_view what, std::string_view name, int index) {
      dbio::require_named_record(at, user, {file, count, what}, name, index);
    };
    const std::string_view chem_app = names.operations.chem_app_ops.view();
    if (kind == "plant") {
      t.act_index2(k) = dbio::find_name(db::transplants, dc.transplant_count, target);
      // A transplant record that "transplant.plt" lacks stops instead of planting
      // without it.
      require("transplant.plt", dc.transplant_count, "transplant", target, t.act_index2(k));
    } else if (kind == "harvest" || kind == "harvest_kill") {
      t.act_index(k) = dbio::find_name(db::harvest_db, dc.harvest_count, target);
      require(names.operations.harv_ops.view(), dc.harvest_count, "harvest operation", target, t.act_index(k));
    } else if (kind == "till") {
      t.act_index(k) = dbio::find_name(db::tillage_db, dc.tillage_count, opt);
      require(names.parameter_db.tillage_til.view(), dc.tillage_count, "tillage", opt, t.act_index(k));
    } else if (kind == "irr_demand" || kind == "irrigate") {
      t.act_index(k) = dbio::find_name(db::irrop_db, dc.irr_ops_count, opt);
      require(names.operations.irr_ops.view(), dc.irr_ops_count, "irrigation operation", opt, t.act_index(k));
    } else if (kind == "fertilize" || kind == "fert_future") {
      t.act_index(k) = dbio::find_name(db::fertdb, dc.fertilizer_count, opt);
      t.act_index2(k) = dbio::find_name(db::chem_app_db, dc.chem_app_count, target);
      require(names.parameter_db.fertilizer_frt.view(), dc.fertilizer_count, "fertilizer", opt, t.act_index(k));
      require(chem_app, dc.chem_app_count, "chemical application", target, t.act_index2(k));
    } else if (kind == "manure_demand") {
      t.act_index(k) = dbio::find_name(db::chem_app_db, dc.chem_app_count, opt);
      require(chem_app, dc.chem_app_count, "chemical application", opt, t.act_index(k));
    } else if (kind == "pest_apply") {
      for (int ip = 1; ip <= pests.num && pests.names.in_bounds(ip); ++ip) {
        if (plat::same_text(pests.names(ip).view(), opt)) {
          t.act_index(k) = ip;
          break;
        }
      }
      t.act_index2(k) = dbio::find_name(db::chem_app_db, dc.chem_app_count, target);
      require(names.sim.constituents_cs.view(), pests.num, "pesticide", opt, t.act_index(k));
      // A listed pesticide that the action applies is simulated on its database record.
      require_listed_record(ListWithDatabase::pesticide, t.act_index(k), at, user, "applies");
      require(chem_app, dc.chem_app_count, "chemical application", target, t.act_index2(k));
    } else if (kind == "graze") {
      t.act_index(k) = find_last_name(db::grazeop_db, dc.graze_ops_count, opt);
      require(names.operations.graze_ops.view(), dc.graze_ops_count, "grazing operation", opt, t.act_index(k));
    } else if (kind == "puddle") {
      t.act_index(k) = dbio::find_name(db::pudl_db, dc.puddle_ops_count, opt);
      // A puddling operation that "puddle.ops" lacks stops instead of puddling nothing.
      require("puddle.ops", dc.puddle_ops_count, "puddling operation", opt, t.act_index(k));
    } else if (kind == "burn") {
      t.act_index(k) = dbio::find_name(db::fire_db, dc.fire_ops_count, opt);
      require(names.operations.fire_ops.view(), dc.fire_ops_count, "burn operation", opt, t.act_index(k));
    }
    // Conditions that name the action by its own name; a later action of that name wins.
    for (int ic = 1; ic <= t.num_conds; ++ic)
      if (t.conds(ic).limit_var == a.act_name) t.cond_action(ic) = k;
  }
}

// The kind of object a condition variable reads at its object number, with the number of such
// objects; none for variables whose object number is a day or that read no object.
struct ObjectKind {
  const char* what = nullptr;  // plural noun for the message
  int count = 0;
};

ObjectKind condition_object(const decision_table_module::DTBL_CONDITION& c) {
  using decision_table_module::DtblVar;
  using decision_table_module::DtblBase;
  const auto& oc = object_counts_module::object_counts;
  switch (c.key) {
    case DtblVar::w_stress: case DtblVar::n_stress: case DtblVar::p_stress: case DtblVar::phu_plant:
    case DtblVar::slope: case DtblVar::soil_water: case DtblVar::biomass: case DtblVar::leaf_area:
    case DtblVar::p_factor: case DtblVar::k_factor: case DtblVar::p_lab_150: case DtblVar::soil_temp2:
    case DtblVar::soil_carbon: case DtblVar::tile_flo: case DtblVar::irr_demand: case DtblVar::wet_depth:
    case DtblVar::weirh: case DtblVar::vol_wet: case DtblVar::days_plant: case DtblVar::days_harv:
    case DtblVar::days_irr: case DtblVar::days_act: case DtblVar::year_rot: case DtblVar::year_gro:
    case DtblVar::plant_gro: case DtblVar::plant_name_gro: case DtblVar::hyd_soil_group:
    case DtblVar::land_use: case DtblVar::tillage: case DtblVar::plant: case DtblVar::tile_drained:
      return {"HRUs", oc.hru};
    case DtblVar::phu_base0: case DtblVar::precip_cur: case DtblVar::precip_next:
      return c.base == DtblBase::hlt ? ObjectKind{"hru_lte objects", oc.hru_lte} : ObjectKind{"HRUs", oc.hru};
    case DtblVar::p_pet: return {"spatial objects", oc.objs};
    case DtblVar::channel_flo: case DtblVar::ch_use: return {"channels", oc.chandeg};
    case DtblVar::aqu_dep: return {"aquifers", oc.aqu};
    case DtblVar::vol: case DtblVar::res_inflo: return {"reservoirs", oc.res};
    case DtblVar::irr_demand_wro: return {"water-allocation objects", water_allocation_module::wallo_count};
    default: return {};
  }
}

// Reports, in "diagnostics.out", every condition of tables 1..n whose own object number names
// no object of the kind its variable reads (only the variables `pick` selects). Such a
// condition is never met when the tables are evaluated.
template <class Pick>
void report_missing_objects(const plat::Array1<DECISION_TABLE, 0>& set, int n, std::string_view file, Pick pick) {
  for (int i = 1; i <= n && set.in_bounds(i); ++i) {
    const auto& t = set(i);
    for (int ic = 1; ic <= t.num_conds && t.conds.in_bounds(ic); ++ic) {
      const auto& c = t.conds(ic);
      if (c.ob_num == 0 || !pick(c)) continue;
      const ObjectKind k = condition_object(c);
      if (k.what == nullptr || (c.ob_num >= 1 && c.ob_num <= k.count)) continue;
      std::string at(plat::rtrim(file));
      if (c.line > 0) at += " line " + std::to_string(c.line);
      plat::note(plat::NoteEffect::changes_results,
                 at + ": decision table " + t.name.str() + ", condition " + std::to_string(ic) + " \"" + c.var.str() +
                     "\": object " + std::to_string(c.ob_num) + " is not one of the " + std::to_string(k.count) + " " +
                     k.what + "; the condition is never met");
    }
  }
}

// The words of the tables of one file: a condition variable, an alternative's entry, an action
// type, an outcome flag, and the limit variables and options whose words are a fixed set. A word
// that is none of its choices made the condition, entry or action do nothing (as any other word
// did) or take a default; the run stops at its line instead. Release tables are read by
// their option: their action type is "release".
void require_table_words(plat::Array1<DECISION_TABLE, 0>& set, int n, std::string_view file, bool release) {
  using decision_table_module::DtblVar;
  static constexpr std::string_view entries[] = {"-", "<", ">", "<=", ">=", "=", "/=", "/"};
  static constexpr std::string_view release_options[] = {"rate", "rate_pct", "inflo_rate", "inflo_frac",
                                                         "ab_emer", "days", "dyrt", "dyrt1", "inflo_targ",
                                                         "irrig_dmd", "weir", "meas"};
  const std::vector<std::string_view>& vars = dtbl_condition_words();
  const std::vector<std::string_view>& kinds = dtbl_action_words();
  const dbio::Choices var_words(vars.data(), vars.size());
  const dbio::Choices kind_words(kinds.data(), kinds.size());
  const std::string_view f = plat::rtrim(file);
  auto cut = [](std::string_view word) {
    return plat::rtrim(word).empty() ? "an unquoted \"/\" or \"/=\" ends the reading of its line: write it in quotes"
                                     : "";
  };
  for (int i = 1; i <= n && set.in_bounds(i); ++i) {
    DECISION_TABLE& t = set(i);
    const std::string table = "decision table " + t.name.str();
    for (int ic = 1; ic <= t.num_conds && t.conds.in_bounds(ic); ++ic) {
      auto& c = t.conds(ic);
      const dbio::Place at{f, c.line};
      const std::string user = table + ", condition " + std::to_string(ic);
      dbio::require_choice(at, user, "var", c.var.view(), var_words);
      const std::string of = user + " (" + std::string(c.var.trim()) + ")";
      switch (dtbl_var_of(c.var.view())) {
        case DtblVar::soil_water:
          dbio::require_choice(at, of, "limit_var", c.limit_var.view(), {"wp", "fc", "ul"});
          break;
        case DtblVar::plant_gro:
          dbio::read_yes_no(at, of, "limit_var", c.limit_var.ref());
          break;
        // "hwater" gives the limit as a depth in mm; any other word compares with the weir height.
        case DtblVar::wet_depth:
          dbio::read_two_way_switch(at, of, "limit_var", c.limit_var.ref(), "hwater",
                                    "a limit depth of limit_const mm", "the wetland's weir height");
          break;
        case DtblVar::hyd_soil_group:
          dbio::require_choice(at, of, "limit_var", c.limit_var.view(), {"A", "B", "C", "D"});
          break;
        default: break;
      }
      for (int k = 1; k <= t.num_alts; ++k) {
        const std::string_view e = t.alt_entries(ic, k).view();
        dbio::require_choice(at, user, "the entry of alternative " + std::to_string(k), e, entries, cut(e));
      }
    }
    for (int ia = 1; ia <= t.num_acts && t.acts.in_bounds(ia); ++ia) {
      auto& a = t.acts(ia);
      const dbio::Place at{f, a.line};
      const std::string user = table + ", action " + std::to_string(ia);
      const std::string of = user + " (" + std::string(a.act_type.trim()) + ")";
      const std::string_view opt = a.option.view();
      if (release) {
        dbio::require_choice(at, user, "act_type", a.act_type.view(), {"release"});
        dbio::require_choice(at, of, "option", opt, release_options);
        const std::string with = of + ", option " + std::string(plat::rtrim(opt));
        if (plat::same_text(opt, "days") || plat::same_text(opt, "dyrt")) {
          dbio::require_choice(at, with, "target_name", a.target_name.view(), {"null", "pvol", "evol"});
        } else if (plat::same_text(opt, "dyrt1")) {
          dbio::require_choice(at, with, "target_name", a.target_name.view(), {"con1", "con2", "con3"});
        } else if (plat::same_text(opt, "irrig_dmd")) {
          dbio::require_choice(at, with, "target_name", a.target_name.view(), {"wro", "hru"});
        }
      } else {
        dbio::require_choice(at, user, "act_type", a.act_type.view(), kind_words);
        switch (dtbl_action_kind(a.act_type.view())) {
          case DtblAct::divert:
            dbio::require_choice(at, of, "option", opt, {"flo_cms", "min_cms", "all_flo", "min_frac", "recall"});
            break;
          case DtblAct::flow_control:
            dbio::require_choice(at, of, "option", opt, {"min_cms", "all_flo", "min_frac"});
            break;
          case DtblAct::tile_control: dbio::require_choice(at, of, "option", opt, {"min_flo"}); break;
          // "wet" sets the weir of the HRU's wetland; any other word the weir of reservoir j.
          case DtblAct::weir_height:
            dbio::read_two_way_switch(at, of, "option", a.option.ref(), "wet", "the weir of the HRU's wetland",
                                      "the weir of the reservoir whose number is the HRU's");
            break;
          // The change type of the curve number: any other left it unchanged with a console warning.
          case DtblAct::cn_update: dbio::require_choice(at, of, "option", opt, db_module::change_types); break;
          default: break;
        }
      }
      for (int k = 1; k <= t.num_alts; ++k) {
        const std::string_view o = t.act_outcomes(ia, k).view();
        dbio::read_yes_no(at, user, "the outcome of alternative " + std::to_string(k), t.act_outcomes(ia, k).ref(),
                          cut(o));
      }
    }
  }
}

bool not_wro(const decision_table_module::DTBL_CONDITION& c) {
  return c.key != decision_table_module::DtblVar::irr_demand_wro;
}
bool is_wro(const decision_table_module::DTBL_CONDITION& c) { return !not_wro(c); }

}  // namespace

void dtbl_lum_read() {
  const std::string_view file = input_file_names.decision_table.lum_dtl.view();
  auto& set = dt::lum_dtbls;
  const int n = dtbl_file_read(file, set, false);
  require_table_words(set, n, file, false);
  for (int i = 1; i <= n; ++i) prepare_lum_table(set(i));
  dtbl_resolve_set(set, n, plat::rtrim(file));
  report_missing_objects(set, n, file, not_wro);
  dt::lum_dtbl_count = n;
}

void flo_con_dtl_read() {
  const std::string_view file = input_file_names.decision_table.flo_con_dtl.view();
  auto& set = dt::flo_con_dtbls;
  const int n = dtbl_file_read(file, set, true);
  require_table_words(set, n, file, false);
  const auto& recall = recall_module::recall;
  const int nrec = database_counts.recall_entry_count;
  for (int i = 1; i <= n; ++i) {
    auto& t = set(i);
    for (int k = 1; k <= t.num_acts; ++k) {
      const auto& a = t.acts(k);
      // A diversion from a recall series names the series by its data file.
      if (a.act_type == "divert" && a.option == "recall") {
        t.act_index(k) = dbio::find_name(recall, nrec, a.target_name.view(),
                                         [](const recall_module::RECALL_INPUT& r) { return r.file_name.view(); });
        // A series file that no recall entry reads stops instead of diverting nothing.
        dbio::require_record_of_cio_database({plat::rtrim(file), a.line},
                                             "action " + std::to_string(k) + " (divert) of decision table " +
                                                 t.name.str(),
                                             input_file_names.recall.recall_rec, nrec, "recall series file",
                                             a.target_name.view(), t.act_index(k));
      }
    }
  }
  dtbl_resolve_set(set, n, plat::rtrim(file));
  report_missing_objects(set, n, file, not_wro);
  dt::flo_con_dtbl_count = n;

  // Objects whose connection record names a table take the first table of that name; "null"
  // and "0" name none.
  const int nobj = object_counts_module::object_counts.objs;
  auto& ob = objects_module::spatial_object;
  dt::ob_flo_con.allocate(1, nobj > 0 ? nobj : 0, 0);
  for (int i = 1; i <= nobj && ob.in_bounds(i); ++i) {
    const auto& o = ob(i);
    if (o.rule.blank() || dbio::is_null_name(o.rule.view()) || o.rule == "0") continue;
    for (int k = 1; k <= n; ++k) {
      if (set(k).name.trim() == o.rule.trim()) {
        dt::ob_flo_con(i) = k;
        break;
      }
    }
    // A table name that the flow-control tables lack stops instead of leaving the
    // object without its flow control.
    dbio::require_record_of_cio_database({con_file_name(o.itype), o.con_line},
                                         std::string(plat::rtrim(o.type.view())) + " object " + o.name.str(),
                                         input_file_names.decision_table.flo_con_dtl, n, "flow-control table",
                                         o.rule.view(), dt::ob_flo_con(i));
  }
}

void dtbl_resolve_read_sets() {
  const auto& names = input_file_names.decision_table;
  require_table_words(dt::res_rel_dtbls, database_counts.res_rel_dtl_count, names.res_rel_dtl.view(), true);
  require_table_words(dt::scen_lu_dtbls, database_counts.scen_lu_dtl_count, names.scen_lu_dtl.view(), false);
  dtbl_resolve_set(dt::res_rel_dtbls, database_counts.res_rel_dtl_count, names.res_rel_dtl.trim());
  dtbl_resolve_set(dt::scen_lu_dtbls, database_counts.scen_lu_dtl_count, names.scen_lu_dtl.trim());
  report_missing_objects(dt::res_rel_dtbls, database_counts.res_rel_dtl_count, names.res_rel_dtl.view(), not_wro);
  report_missing_objects(dt::scen_lu_dtbls, database_counts.scen_lu_dtl_count, names.scen_lu_dtl.view(), not_wro);
}

namespace {

// A condition on a water-allocation object while "water_allocation.wro" is missing or empty
// stops at its line: it could never be met, and the actions it guards would never be taken.
void require_wro_file(const plat::Array1<DECISION_TABLE, 0>& set, int n, std::string_view file) {
  const std::string_view wro = input_file_names.water_allocation.water_allocation_wro.view();
  if (water_allocation_module::wallo_count > 0 || !dbio::names_a_record(wro)) return;
  for (int i = 1; i <= n && set.in_bounds(i); ++i) {
    const auto& t = set(i);
    for (int ic = 1; ic <= t.num_conds && t.conds.in_bounds(ic); ++ic) {
      const auto& c = t.conds(ic);
      if (c.ob_num == 0 || !is_wro(c)) continue;
      dbio::require_named_record({plat::rtrim(file), c.line},
                                 "decision table " + t.name.str() + ", condition " + std::to_string(ic) + " \"" +
                                     c.var.str() + "\"",
                                 {wro, 0, "water-allocation object"}, std::to_string(c.ob_num), 0);
    }
  }
}

// A reservoir release for the demand of a water-allocation object (option "irrig_dmd" on "wro",
// the object's number as the second constant) that names no object of "water_allocation.wro"
// stops at its line, where the plain reading releases nothing for it.
void require_release_wro_objects() {
  const std::string_view wro = input_file_names.water_allocation.water_allocation_wro.view();
  const int nobj = water_allocation_module::wallo_count;
  const auto& set = dt::res_rel_dtbls;
  for (int i = 1; i <= database_counts.res_rel_dtl_count && set.in_bounds(i); ++i) {
    const auto& t = set(i);
    for (int ia = 1; ia <= t.num_acts && t.acts.in_bounds(ia); ++ia) {
      const auto& a = t.acts(ia);
      if (!(a.option == "irrig_dmd") || !(a.target_name == "wro")) continue;
      const int n = static_cast<int>(a.const2);
      dbio::require_named_record({plat::rtrim(input_file_names.decision_table.res_rel_dtl.view()), a.line},
                                 "decision table " + t.name.str() + ", action " + std::to_string(ia) + " (" +
                                     a.act_type.str() + ")",
                                 {wro, nobj, "water-allocation object"}, std::to_string(n),
                                 n >= 1 && n <= nobj ? n : 0);
    }
  }
}

}  // namespace

void dtbl_check_wro_objects() {
  const auto& names = input_file_names.decision_table;
  require_wro_file(dt::lum_dtbls, dt::lum_dtbl_count, names.lum_dtl.view());
  require_wro_file(dt::res_rel_dtbls, database_counts.res_rel_dtl_count, names.res_rel_dtl.view());
  require_wro_file(dt::scen_lu_dtbls, database_counts.scen_lu_dtl_count, names.scen_lu_dtl.view());
  require_wro_file(dt::flo_con_dtbls, dt::flo_con_dtbl_count, names.flo_con_dtl.view());
  require_release_wro_objects();
  report_missing_objects(dt::lum_dtbls, dt::lum_dtbl_count, names.lum_dtl.view(), is_wro);
  report_missing_objects(dt::res_rel_dtbls, database_counts.res_rel_dtl_count, names.res_rel_dtl.view(), is_wro);
  report_missing_objects(dt::scen_lu_dtbls, database_counts.scen_lu_dtl_count, names.scen_lu_dtl.view(), is_wro);
  report_missing_objects(dt::flo_con_dtbls, dt::flo_con_dtbl_count, names.flo_con_dtl.view(), is_wro);
}

namespace {

// "1 reservoir", "3 aquifers": a count of objects of a kind, as object.cnt gives it.
std::string counted(int n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// The actions that act on the HRU their object number names (0: the HRU that runs the table).
bool acts_on_named_hru(DtblAct kind) {
  switch (kind) {
    case DtblAct::plant: case DtblAct::harvest: case DtblAct::kill: case DtblAct::harvest_kill:
    case DtblAct::rot_reset: case DtblAct::grow_init: case DtblAct::grow_end: case DtblAct::pheno_reset:
    case DtblAct::fertilize: case DtblAct::till: case DtblAct::pest_apply: case DtblAct::graze:
    case DtblAct::puddle: case DtblAct::burn: case DtblAct::cn_update: case DtblAct::irr_demand:
    case DtblAct::drain_control: case DtblAct::impound_off: case DtblAct::impound_on:
      return true;
    default: return false;
  }
}

// The actions of tables 1..n whose options name an object by number: an HRU acted on by its
// object number, an irrigation source ("aqu", "cha", "vkc", "res" and its object number) and the
// reservoir whose weir a "weir_height" action sets (any option but "wet": the reservoir numbered
// as its object number, or, with 0, as the HRU that runs the table). An object beyond its count
// would make the action pass over in silence every time its table fires: the run stops at set-up
// naming the table, the action and the count.
void require_action_objects(const plat::Array1<DECISION_TABLE, 0>& set, int n, std::string_view file) {
  const auto& oc = object_counts_module::object_counts;
  const std::string_view f = plat::rtrim(file);
  for (int i = 1; i <= n && set.in_bounds(i); ++i) {
    const DECISION_TABLE& t = set(i);
    for (int ia = 1; ia <= t.num_acts && t.acts.in_bounds(ia); ++ia) {
      const auto& a = t.acts(ia);
      const dbio::Place at{f, a.line};
      const std::string user = "decision table " + t.name.str() + ", action " + std::to_string(ia) + " (" +
                               std::string(a.act_type.trim()) + ")";
      const DtblAct kind = dtbl_action_kind(a.act_type.view());
      if (kind == DtblAct::irrigate) {
        const std::string_view type = a.ob_type.trim();
        int count = -1;
        std::string kinds;
        if (type == "aqu") count = oc.aqu, kinds = counted(oc.aqu, "aquifer", "aquifers");
        else if (type == "cha" || type == "vkc") count = oc.chandeg, kinds = counted(oc.chandeg, "channel", "channels");
        else if (type == "res") count = oc.res, kinds = counted(oc.res, "reservoir", "reservoirs");
        if (count >= 0 && a.ob_num > count) {
          dbio::stop_at(at, user + " takes its water from " + std::string(type) + " " + std::to_string(a.ob_num) +
                                ", but object.cnt counts " + kinds);
        }
      } else if (acts_on_named_hru(kind) && a.ob_type == "hru" && (a.ob_num < 0 || a.ob_num > oc.hru)) {
        dbio::stop_at(at, user + " acts on hru " + std::to_string(a.ob_num) + ", but object.cnt counts " +
                              counted(oc.hru, "HRU", "HRUs"));
      } else if (kind == DtblAct::weir_height && !(a.option == "wet")) {
        const std::string option = "with option \"" + std::string(a.option.trim()) + "\" it sets the weir of ";
        const std::string res = counted(oc.res, "reservoir", "reservoirs");
        if (a.ob_num != 0) {
          if (a.ob_num > oc.res || a.ob_num < 0) {
            dbio::stop_at(at, user + ": " + option + "reservoir " + std::to_string(a.ob_num) +
                                  ", but object.cnt counts " + res);
          }
          continue;
        }
        // The HRUs that run the table: by their schedules' automatic tables or as their
        // irrigation-demand table.
        const auto& hru = hru_module::hru;
        const auto& sc = db_module::sched;
        for (int j = oc.res + 1; j <= oc.hru && hru.in_bounds(j); ++j) {
          bool runs = hru(j).irr_dtbl == i;
          const int is = hru(j).mgt_ops;
          const int autos = sc.in_bounds(is) && is >= 1 ? sc(is).auto_count : 0;
          for (int k = 1; !runs && k <= autos && sc(is).auto_tables.in_bounds(k); ++k)
            runs = sc(is).auto_tables(k) == i;
          if (!runs) continue;
          dbio::stop_at(at, user + ": " + option + "the reservoir whose number is the HRU's, but HRU " +
                                std::to_string(j) + " runs the table and object.cnt counts " + res);
        }
      }
    }
  }
}

}  // namespace

void dtbl_check_action_objects() {
  require_action_objects(dt::lum_dtbls, dt::lum_dtbl_count, input_file_names.decision_table.lum_dtl.view());
}
