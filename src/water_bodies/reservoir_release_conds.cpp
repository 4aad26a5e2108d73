#include "water_bodies/reservoir_release_conds.h"

#include "management/dtbl_compare.h"
#include "platform/fchar.h"
#include "water_bodies/reservoir_module.h"

namespace rm = reservoir_module;

namespace {

// One operator test serves the release-condition tables and the decision tables.
template <class T>
bool compare(std::string_view op, T value, T limit) {
  return !dtbl_op_fails(dtbl_op_of(op), value, limit);
}

// Compares the conditions of a set or row; "day" only where `with_day`. A name that is not a
// variable of the table is passed over and does not fail.
bool conditions_hold(const plat::Array1<rm::RES_COND>& conds, int nconds, float stor, float inflo, float drought,
                     bool with_day) {
  bool holds = true;
  for (int k = 1; k <= nconds && holds; ++k) {
    const auto& c = conds(k);
    const std::string_view var = c.var.trim();
    const std::string_view op = c.op.trim();
    if (var == "stor") holds = dtbl_res_compare(op, stor, c.lim);
    else if (var == "inflo") holds = dtbl_res_compare(op, inflo, c.lim);
    else if (with_day && var == "pdsi") holds = dtbl_res_compare(op, drought, c.lim);
    // No day is kept for the tables: a "day" condition sees day 0.
    else if (with_day && var == "day") holds = dtbl_res_compare_int(op, 0, static_cast<int>(c.lim));
  }
  return holds;
}

}  // namespace

bool dtbl_res_compare(std::string_view op, float value, float limit) { return compare(op, value, limit); }
bool dtbl_res_compare_int(std::string_view op, int value, int limit) { return compare(op, value, limit); }

void res_conds_select(rm::WATER_BODY_DAY& day, int record, const hydrograph_module::HYDROGRAPH& storage,
                      const hydrograph_module::HYDROGRAPH& inflow, float drought) {
  if (!rm::res_conds.in_bounds(record)) return;
  const auto& t = rm::res_conds(record);
  int chosen = 0;
  for (int s = 1; s <= t.nsets; ++s) {
    const auto& set = t.sets(s);
    if (conditions_hold(set.conds, set.nconds, storage.flo, inflow.flo, drought, true)) {
      chosen = s;
      break;
    }
  }
  if (chosen == 0) return;
  // Release tables are counted from 0 in the sets; the reader keeps them in range.
  const int k = static_cast<int>(t.sets(chosen).tbl_num) + 1;
  day.res_outflow.flo = 0.f;
  if (!t.tables.in_bounds(k)) return;
  const auto& tab = t.tables(k);
  for (int j = 1; j <= tab.nrows; ++j) {
    const auto& row = tab.rows(j);
    if (conditions_hold(row.conds, row.nconds, storage.flo, inflow.flo, drought, false)) {
      day.res_outflow.flo = row.rel_vol;
      return;
    }
  }
}
