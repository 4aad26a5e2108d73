#include "management/dtbl_counters.h"

#include "control/input_file_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/chem_db.h"
#include "input/mgt_db.h"
#include "input/mgt_sched_db.h"
#include "input/named_record.h"
#include "management/decision_table_module.h"
#include "management/decision_tables.h"
#include "management/mgt_fertilizer.h"
#include "management/mgt_module.h"
#include "management/mgt_pesticide.h"
#include "management/mgt_schedule.h"
#include "plant/plant_module.h"

namespace {

using decision_table_module::lum_dtbls;

// The "lum.dtl" table of automatic table k of schedule is, as linked at set-up (0: none).
int sched_table(int is, int k) {
  const auto& s = db_module::sched(is);
  return s.auto_tables.in_bounds(k) ? s.auto_tables(k) : 0;
}

int auto_count(int j) {
  const int is = hru_module::hru(j).mgt_ops;
  const auto& sc = db_module::sched;
  return sc.in_bounds(is) && is > 0 ? sc(is).auto_count : 0;
}

}  // namespace

void sched_dtbl_link() {
  auto& sc = db_module::sched;
  const auto& names = input_file_module::input_file_names;
  const int nt = lum_dtbls.allocated() ? lum_dtbls.ubound() : 0;
  // Every schedule is linked, not only those of the HRUs' first land uses, so that a land-use
  // change finds the tables of its new schedule too.
  for (int is = 1; sc.allocated() && is <= sc.ubound(); ++is) {
    auto& s = sc(is);
    for (int k = 1; k <= s.auto_count && s.auto_names.in_bounds(k) && s.auto_tables.in_bounds(k); ++k) {
      // Every table of the name is compared: with duplicate names the last one wins.
      for (int i = 1; i <= nt; ++i)
        if (lum_dtbls(i).name == s.auto_names(k)) s.auto_tables(k) = i;
      // A name that matches no table would leave the schedule's automatic operations undone
      // without a word: the run stops at the line that names it.
      const long line = s.auto_lines.in_bounds(k) ? s.auto_lines(k) : 0;
      dbio::require_named_record({names.landuse.management_sch.trim(), line},
                                 "schedule " + s.name.str() + " (its automatic tables)",
                                 {names.decision_table.lum_dtl.view(), nt, "decision table"}, s.auto_names(k).view(),
                                 s.auto_tables(k));
    }
  }
}

void hru_dtbl_alloc() {
  using namespace mgt_module;
  mgt_state_allocate();
  mgt_pest_pools_allocate();
  const int n = hru_module::hru.allocated() ? hru_module::hru.ubound() : 0;
  for (int j = 1; j <= n; ++j) {
    mgt_sched_start(j);
    if (!plant_module::pcom.in_bounds(j)) continue;
    auto& pc = plant_module::pcom(j);
    const int na = auto_count(j);
    int npos = na;
    if (hru_module::hru(j).irr_dtbl > 0) irr_dtbl_pos(j) = ++npos;
    if (hru_module::hru(j).manure_dtbl > 0) manure_dtbl_pos(j) = ++npos;
    if (npos == 0) continue;
    auto& tabs = dtbl_pos_table(j);
    tabs.allocate(1, npos, 0);
    for (int m = 1; m <= npos; ++m) {
      if (m == irr_dtbl_pos(j)) tabs(m) = hru_module::hru(j).irr_dtbl;
      else if (m == manure_dtbl_pos(j)) tabs(m) = hru_module::hru(j).manure_dtbl;
      else tabs(m) = sched_table(hru_module::hru(j).mgt_ops, m);
    }
    pc.auto_ops.allocate(1, npos);
    int nfut = 0;
    for (int m = 1; m <= npos; ++m) {
      const int t = tabs(m);
      const int nact = lum_dtbls.in_bounds(t) ? lum_dtbls(t).num_acts : 0;
      auto& ao = pc.auto_ops(m);
      ao.num_actions.allocate(1, std::max(1, nact), 1);
      ao.days_act.allocate(1, std::max(1, nact), 0);
      for (int ia = 1; ia <= nact; ++ia)
        if (lum_dtbls(t).acts(ia).act_type == "fert_future") ++nfut;
    }
    if (nfut == 0) continue;
    // One list over all of the HRU's tables, in position and action order.
    pc.fert_fut.allocate(1, nfut);
    pc.fert_fut_num = nfut;
    int k = 0;
    for (int m = 1; m <= npos; ++m) {
      const int t = tabs(m);
      if (!lum_dtbls.in_bounds(t)) continue;
      for (int ia = 1; ia <= lum_dtbls(t).num_acts; ++ia) {
        const auto& a = lum_dtbls(t).acts(ia);
        if (!(a.act_type == "fert_future")) continue;
        auto& f = pc.fert_fut(++k);
        f.fut_name = a.act_name.view();
        f.fut_num = a.ob_num;
        f.fert_name = a.option.view();
        for (int i = 1; db_module::fertdb.allocated() && i <= db_module::fertdb.ubound(); ++i) {
          if (db_module::fertdb(i).name == a.option) {
            f.fert_idx = i;
            break;
          }
        }
        f.fert_kg = a.const1;
        f.app_name = a.target_name.view();
        for (int i = 1; db_module::chem_app_db.allocated() && i <= db_module::chem_app_db.ubound(); ++i) {
          if (db_module::chem_app_db(i).name == a.target_name) {
            f.app_idx = i;
            break;
          }
        }
      }
    }
  }
}

void hru_dtbl_day(int j) {
  if (!plant_module::pcom.in_bounds(j)) return;
  auto& pc = plant_module::pcom(j);
  // Day clocks: days since each action ran and since the last planting, harvest, irrigation.
  // Each table position's clocks lie side by side from action 1.
  const int npos = pc.auto_ops.allocated() ? pc.auto_ops.ubound() : 0;
  for (int m = 1; m <= npos; ++m) {
    auto& da = pc.auto_ops(m).days_act;
    const int nact = da.allocated() ? da.ubound() : 0;
    if (nact < 1) continue;
    int* const days = &da(1);
    for (int ia = 0; ia < nact; ++ia)
      if (days[ia] > 0) days[ia] += 1;
  }
  pc.days_plant += 1;
  pc.days_harv += 1;
  pc.days_irr += 1;

  const int na = auto_count(j);
  const int is = hru_module::hru(j).mgt_ops;
  int ob = j;
  int driver = hru_module::hru(j).obj_no;
  for (int k = 1; k <= na; ++k) {
    int t = db_module::sched(is).auto_tables.in_bounds(k) ? db_module::sched(is).auto_tables(k) : 0;
    if (!lum_dtbls.in_bounds(t) || t < 1) continue;
    decision_table_module::DECISION_TABLE& table = lum_dtbls(t);
    // The conditions and actions read the HRU's counters at the table's position.
    int pos = k;
    dtbl_conditions(table, ob, pos);
    dtbl_actions(table, ob, driver, pos);
  }
  const int today = time_module::sim_time.jday;
  for (int k = 1; k <= pc.fert_fut_num && pc.fert_fut.in_bounds(k); ++k) {
    auto& f = pc.fert_fut(k);
    if (f.fut_day != today || f.fut_day == 0) continue;
    fert_to_soil_layers(j, f.fert_idx, f.fert_kg, f.app_idx);
    f.fut_day = 0;
  }
  if (time_module::sim_time.end_yr == 1) {
    for (int m = 1; pc.auto_ops.allocated() && m <= pc.auto_ops.ubound(); ++m)
      for (auto& v : pc.auto_ops(m).num_actions) v = 1;
    pc.rot_yr += 1;
  }
}

void hru_dtbl_irrigation(int j) {
  using namespace mgt_module;
  // The set-up gives a counter position to the irrigation-demand table of every HRU that has a
  // plant community and a table named (tables are named while the water allocation is read,
  // before): a position of 0 there says that the HRU has none, without a visit to its record.
  if (irr_dtbl_pos.in_bounds(j) && irr_dtbl_pos(j) == 0 && plant_module::pcom.in_bounds(j)) return;
  if (!hru_module::hru.in_bounds(j) || !hru_module::irrig.in_bounds(j)) return;
  int t = hru_module::hru(j).irr_dtbl;
  if (t < 1 || !lum_dtbls.in_bounds(t)) return;
  decision_table_module::DECISION_TABLE& table = lum_dtbls(t);
  int ob = j;
  int driver = hru_module::hru(j).obj_no;
  int pos = irr_dtbl_pos(j);
  auto& irr = hru_module::irrig(j);
  const float applied_today = irr.applied;
  const float runoff_today = irr.runoff;
  const int sets_before = irr_set_count;
  dtbl_conditions(table, ob, pos);
  dtbl_actions(table, ob, driver, pos);
  // The table runs after the day's runoff and soil water: irrigation it sets reaches the field
  // the next day, and today's record keeps what the field received today.
  if (irr_set_count != sets_before && irr_next_day.in_bounds(j)) {
    irr_next_day(j) = {irr.applied, irr.runoff};
    irr.applied = applied_today;
    irr.runoff = runoff_today;
  }
}

void hru_irrigation_from_day_before(int j) {
  using namespace mgt_module;
  if (!irr_next_day.in_bounds(j) || !hru_module::irrig.in_bounds(j)) return;
  auto& irr = hru_module::irrig(j);
  irr.applied += irr_next_day(j).applied;
  irr.runoff += irr_next_day(j).runoff;
  irr_next_day(j) = {};
}
