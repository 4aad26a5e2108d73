// Daily demand of a water-allocation demand.
#include "management/wallo_demand.h"

#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/recall_module.h"
#include "management/decision_table_module.h"
#include "management/decision_tables.h"
#include "management/mgt_module.h"
#include "management/water_allocation_module.h"

namespace wa = water_allocation_module;

// The time code picks the row and yr_count the column: with code 2, month 3 and yr_count 2, the
// entry read is series(3, 2).
bool wallo_recall_day(int irec, hydrograph_module::HYDROGRAPH& h) {
  const auto& recall = recall_module::recall;
  if (irec < 1 || !recall.in_bounds(irec)) return false;
  const auto& rec = recall(irec);
  const auto& t = time_module::sim_time;
  int pos = 0;
  switch (rec.time_code) {
    case 1: pos = t.jday; break;
    case 2: pos = t.mon; break;
    case 3: pos = 1; break;
    default: return false;
  }
  const int y = t.yr_count;
  if (!rec.series.allocated() || pos < rec.series.lbound(1) || pos > rec.series.ubound(1) ||
      y < rec.series.lbound(2) || y > rec.series.ubound(2))
    return false;
  h = rec.series(pos, y);
  return true;
}

// Must run before the day's withdrawals, which take their requests from the source shares and
// unmet volume set here.
void wallo_demand(int iwallo, int idmd) {
  auto& w = wa::wallo(iwallo);
  auto& d = w.dmd(idmd);
  auto& out = wa::wallo_day(iwallo).dmd(idmd);
  // A demand left out at reading has a kind that matches no branch below, so it keeps this zero.
  out.demand = 0.f;
  if (d.kind == wa::DMD_MUNI) {
    if (d.ave_day) {
      out.demand = d.amount;
    } else {
      // A series that was not found, or that holds no entry for today, asks nothing.
      hydrograph_module::HYDROGRAPH h{};
      if (wallo_recall_day(d.rec_num, h)) out.demand = h.flo;
    }
  } else if (d.kind == wa::DMD_DIVERT) {
    if (d.ave_day) {
      out.demand = d.amount;
    } else if (d.rec_num >= 1 && decision_table_module::flo_con_dtbls.in_bounds(d.rec_num)) {
      // The flow-control table is evaluated for the object's channel (none: object 0).
      namespace dt = decision_table_module;
      const auto& oc = object_counts_module::object_counts;
      // The volume is shared by all demands; clearing it keeps an earlier one's result out when no
      // action sets it.
      mgt_module::divert_vol = 0.f;
      dt::DECISION_TABLE& table = dt::flo_con_dtbls(d.rec_num);
      int ob = 0;
      // Channel objects are numbered consecutively: first_chandeg 101 and cha_num 3 give object
      // 103.
      int ch_ob = w.cha_num > 0 ? oc.first_chandeg + w.cha_num - 1 : 0;
      int id = d.rec_num;
      dtbl_conditions(table, ob, id);
      // Within the day of the demand's channel, the table splits the water that day sends on.
      const bool in_day = wa::ch_work_hyd && ch_ob > 0 && ch_ob == wa::ch_work_ob;
      dtbl_actions(table, ob, ch_ob, id, in_day ? &wa::ch_work_hyd->flo : nullptr);
      out.demand = mgt_module::divert_vol;
    }
  } else if (d.kind == wa::DMD_HRU) {
    const int j = d.ob_num;
    // The HRU's own demand is only a trigger; the volume comes from amount as a depth in mm, so 30
    // mm on 2 ha gives 600 m3.
    if (hru_module::irrig.in_bounds(j) && hru_module::irrig(j).demand > 0.f)
      out.demand = 10.f * hru_module::hru(j).area_ha * d.amount;
  }
  d.unmet_m3 = out.demand;
  // Fractions are not scaled to sum to 1: 0.5 and 0.3 of 600 m3 request 300 and 180, and the other
  // 120 stays unmet unless a compensating source covers it.
  for (int m = 1; m <= d.src_count; ++m) out.src(m).demand = d.dmd_src(m).frac * out.demand;
}
