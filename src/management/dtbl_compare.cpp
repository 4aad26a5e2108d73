/*
 * Turns the text of a decision table into enumerations once, when the table is read, and then
 * compares values against thresholds with those enumerations. The resolving pass works through the
 * conditions first, stopping the run at one it cannot use, then fills a grid of operators by
 * condition and alternative. The comparison functions read that grid and clear the hit flag of
 * alternatives that fail, so a table must be resolved before its conditions are compared. The
 * keyword list serves both the look-up of a variable and the list of accepted words.
 */
#include "management/dtbl_compare.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/stop.h"

using namespace decision_table_module;

// Both "-" and text that matches nothing become `any`, so a misspelt entry tests nothing here;
// require_table_words is what stops the run on one.
DtblOp dtbl_op_of(std::string_view entry) {
  const std::string_view e = plat::rtrim(entry);
  if (e == "-") return DtblOp::any;
  if (e == "<") return DtblOp::lt;
  if (e == ">") return DtblOp::gt;
  if (e == "<=") return DtblOp::le;
  if (e == ">=") return DtblOp::ge;
  if (e == "=") return DtblOp::eq;
  if (e == "/=") return DtblOp::ne;
  if (e == "/") return DtblOp::not_in;
  return DtblOp::any;
}

namespace {

// Each case returns the opposite of its operator, so a value equal to the limit fails "<" and ">"
// but passes "<=" and ">=": with limit 5, the value 5 fails "<". A float that is not a number
// makes these ordered tests false, so it passes them and "/=", and fails only "=".
template <class T>
bool fails(DtblOp op, T value, T limit) {
  switch (op) {
    case DtblOp::lt: return value >= limit;
    case DtblOp::gt: return value <= limit;
    case DtblOp::le: return value > limit;
    case DtblOp::ge: return value < limit;
    case DtblOp::eq: return !(value == limit);  // a value that is not a number never equals
    case DtblOp::ne: return value == limit;
    default: return false;
  }
}

// The conditions of an alternative combine as a logical AND: a flag goes from "y" to "n" and is
// never set back here, so the order of conditions does not matter. The flags must hold "y" before
// the first condition of an evaluation is compared.
template <class T>
void compare_alts(DECISION_TABLE& t, int ic, T value, T limit) {
  for (int k = 1; k <= t.num_alts; ++k) {
    if (t.alt_hit(k).c[0] != 'y') continue;
    if (fails(t.alt_ops(ic, k), value, limit)) t.alt_hit(k) = "n";
  }
}

struct Keyword {
  std::string_view text;
  DtblVar var;
};

// Two words are aliases: "ground_cov" resolves to the same variable as "biomass", and
// "cur_yrs_mat" to the same as "year_gro". An entry added here is at once found by dtbl_var_of and
// accepted by the word check in require_table_words.
constexpr Keyword keywords[] = {
    {"w_stress", DtblVar::w_stress},       {"n_stress", DtblVar::n_stress},
    {"p_stress", DtblVar::p_stress},       {"phu_plant", DtblVar::phu_plant},
    {"phu_base0", DtblVar::phu_base0},     {"precip_cur", DtblVar::precip_cur},
    {"precip_next", DtblVar::precip_next}, {"slope", DtblVar::slope},
    {"soil_water", DtblVar::soil_water},   {"biomass", DtblVar::biomass},
    {"ground_cov", DtblVar::biomass},      {"leaf_area", DtblVar::leaf_area},
    {"p_factor", DtblVar::p_factor},       {"k_factor", DtblVar::k_factor},
    {"p_pet", DtblVar::p_pet},             {"p_lab_150", DtblVar::p_lab_150},
    {"soil_temp2", DtblVar::soil_temp2},   {"soil_carbon", DtblVar::soil_carbon},
    {"prob", DtblVar::prob},               {"channel_flo", DtblVar::channel_flo},
    {"tile_flo", DtblVar::tile_flo},       {"irr_demand", DtblVar::irr_demand},
    {"irr_demand_wro", DtblVar::irr_demand_wro}, {"aqu_dep", DtblVar::aqu_dep},
    {"vol", DtblVar::vol},                 {"res_inflo", DtblVar::res_inflo},
    {"wet_depth", DtblVar::wet_depth},     {"weirh", DtblVar::weirh},
    {"vol_wet", DtblVar::vol_wet},         {"days_plant", DtblVar::days_plant},
    {"days_harv", DtblVar::days_harv},     {"days_irr", DtblVar::days_irr},
    {"days_act", DtblVar::days_act},       {"day_start", DtblVar::day_start},
    {"jday", DtblVar::jday},               {"month", DtblVar::month},
    {"year_rot", DtblVar::year_rot},       {"year_gro", DtblVar::year_gro},
    {"cur_yrs_mat", DtblVar::year_gro},    {"year_cal", DtblVar::year_cal},
    {"year_seq", DtblVar::year_seq},       {"plant_gro", DtblVar::plant_gro},
    {"plant_name_gro", DtblVar::plant_name_gro}, {"hyd_soil_group", DtblVar::hyd_soil_group},
    {"land_use", DtblVar::land_use},       {"tillage", DtblVar::tillage},
    {"plant", DtblVar::plant},             {"ch_use", DtblVar::ch_use},
    {"tile_drained", DtblVar::tile_drained}, {"prob_unif", DtblVar::prob_unif},
    {"prob_unif1", DtblVar::prob_unif1},   {"prob_unif_lu", DtblVar::prob_unif_lu},
};

// Returns `none` for other text without stopping, because whether an operator is required depends
// on the condition's variable; dtbl_resolve decides that.
DtblLimitOp limit_op_of(std::string_view s) {
  s = plat::rtrim(s);
  if (s == "*") return DtblLimitOp::mul;
  if (s == "+") return DtblLimitOp::add;
  if (s == "-") return DtblLimitOp::sub;
  if (s == "/") return DtblLimitOp::div;
  return DtblLimitOp::none;
}

// One mapping covers the words of object types and of limit variables alike, so a caller must
// narrow the result to those its variable takes: "wp" resolves here, yet is refused for "vol".
DtblBase base_of(std::string_view s) {
  s = plat::rtrim(s);
  if (s == "wp") return DtblBase::wp;
  if (s == "fc") return DtblBase::fc;
  if (s == "ul") return DtblBase::ul;
  if (s == "e-pv") return DtblBase::e_pv;
  if (s == "pvol") return DtblBase::pvol;
  if (s == "evol") return DtblBase::evol;
  if (s == "hwater") return DtblBase::hwater;
  if (s == "hru") return DtblBase::hru;
  if (s == "hlt") return DtblBase::hlt;
  return DtblBase::none;
}

// limit_const truncated toward zero, kept within the integers.
int truncated(float x) {
  // Only a value that is not a number differs from itself. It is caught first because converting
  // it to int is undefined.
  if (!(x == x)) return 0;
  // 2147483520 is the largest float below 2^31, so the clamp keeps the cast in range. Inside it
  // the fraction is dropped: 3.9 gives 3 and -3.9 gives -3.
  if (x >= 2147483520.0f) return 2147483520;
  if (x <= -2147483520.0f) return -2147483520;
  return static_cast<int>(x);
}

}  // namespace

bool dtbl_op_fails(DtblOp op, float value, float limit) { return fails(op, value, limit); }
bool dtbl_op_fails(DtblOp op, int value, int limit) { return fails(op, value, limit); }

void dtbl_alt_compare(DECISION_TABLE& t, int ic, float value, float limit) { compare_alts(t, ic, value, limit); }
void dtbl_compare_int(DECISION_TABLE& t, int ic, int value, int limit) { compare_alts(t, ic, value, limit); }

const std::vector<std::string_view>& dtbl_condition_words() {
  // Built on the first call and kept for the whole run, so callers may hold the reference; the
  // views point to string literals.
  static const std::vector<std::string_view> words = [] {
    std::vector<std::string_view> w;
    for (const auto& k : keywords) w.push_back(k.text);
    return w;
  }();
  return words;
}

DtblVar dtbl_var_of(std::string_view keyword) {
  keyword = plat::rtrim(keyword);
  for (const auto& k : keywords)
    if (k.text == keyword) return k.var;
  return DtblVar::none;
}

// For "days_act" the links in cond_action must be filled beforehand, as prepare_lum_table does for
// the land-use tables; otherwise such a condition is rejected.
void dtbl_resolve(DECISION_TABLE& t, std::string_view file) {
  const auto reject = [&](int ic, const std::string& why) {
    const auto& c = t.conds(ic);
    std::string at(file);
    // A line of 0 means that the position is not known, so the message then leaves it out.
    if (c.line > 0) at += " line " + std::to_string(c.line);
    plat::stop(at + ": decision table " + t.name.str() + ", condition " + std::to_string(ic) + " \"" +
               c.var.str() + "\": " + why);
  };
  for (int ic = 1; ic <= t.num_conds; ++ic) {
    auto& c = t.conds(ic);
    c.key = dtbl_var_of(c.var.view());
    c.lim_int = truncated(c.limit_const);
    c.lim_op = limit_op_of(c.limit_op.view());
    // Cleared first, so variables without a case below end with no base.
    c.base = DtblBase::none;
    switch (c.key) {
      case DtblVar::phu_base0:
      case DtblVar::precip_cur:
      case DtblVar::precip_next:
        c.base = base_of(c.ob_type.view());
        if (c.base != DtblBase::hru && c.base != DtblBase::hlt)
          reject(ic, "object type \"" + c.ob_type.str() + "\" is not \"hru\" or \"hlt\"");
        break;
      case DtblVar::soil_water:
        c.base = base_of(c.limit_var.view());
        // An unknown limit variable becomes `none` here instead of stopping the run, while a
        // missing operator does stop it.
        if (c.base != DtblBase::wp && c.base != DtblBase::fc && c.base != DtblBase::ul) c.base = DtblBase::none;
        if (c.lim_op == DtblLimitOp::none)
          reject(ic, "limit operator \"" + c.limit_op.str() + "\" is not \"*\", \"+\", \"-\" or \"/\"");
        break;
      case DtblVar::vol:
        c.base = base_of(c.limit_var.view());
        if (c.base != DtblBase::e_pv && c.base != DtblBase::pvol && c.base != DtblBase::evol)
          reject(ic, "limit variable \"" + c.limit_var.str() + "\" is not \"e-pv\", \"pvol\" or \"evol\"");
        // "e-pv" is let through with any operator or none; "pvol" and "evol" need one of three,
        // and "/" is not among them, unlike for "vol_wet" below.
        if (c.base != DtblBase::e_pv && c.lim_op != DtblLimitOp::mul && c.lim_op != DtblLimitOp::add &&
            c.lim_op != DtblLimitOp::sub)
          reject(ic, "limit operator \"" + c.limit_op.str() + "\" is not \"*\", \"+\" or \"-\"");
        break;
      case DtblVar::vol_wet:
        c.base = base_of(c.limit_var.view());
        if (c.base != DtblBase::pvol && c.base != DtblBase::evol)
          reject(ic, "limit variable \"" + c.limit_var.str() + "\" is not \"pvol\" or \"evol\"");
        if (c.lim_op == DtblLimitOp::none)
          reject(ic, "limit operator \"" + c.limit_op.str() + "\" is not \"*\", \"+\", \"-\" or \"/\"");
        break;
      case DtblVar::wet_depth:
        // Any word but "hwater" gives `none`, which stands for the comparison with the weir
        // height.
        c.base = base_of(c.limit_var.view()) == DtblBase::hwater ? DtblBase::hwater : DtblBase::none;
        break;
      case DtblVar::days_act:
        if (!t.cond_action.in_bounds(ic) || t.cond_action(ic) < 1)
          reject(ic, "no action of the table is named \"" + c.limit_var.str() + "\"");
        break;
      default:
        break;
    }
    // Checked only for the two variables whose cases accept "/"; for others a zero constant beside
    // that operator is no error.
    if (c.lim_op == DtblLimitOp::div && c.limit_const == 0.0f &&
        (c.key == DtblVar::soil_water || c.key == DtblVar::vol_wet))
      reject(ic, "the limit operator \"/\" divides by a zero limit constant");
  }
  // The grid is filled here so that the daily comparisons switch on an enumeration instead of
  // comparing text.
  t.alt_ops.allocate(1, t.num_conds, 1, t.num_alts, DtblOp::any);
  for (int ic = 1; ic <= t.num_conds; ++ic)
    for (int k = 1; k <= t.num_alts; ++k) t.alt_ops(ic, k) = dtbl_op_of(t.alt_entries(ic, k).view());
  // Set last, once every condition has passed its checks and the operator grid is complete.
  t.resolved = true;
}

// Tables count from 1, so element 0 of the array is left alone; a count beyond the array's end
// stops at its last table.
void dtbl_resolve_set(plat::Array1<DECISION_TABLE, 0>& set, int n, std::string_view file) {
  for (int i = 1; i <= n && set.in_bounds(i); ++i) dtbl_resolve(set(i), file);
}
