#include "water_bodies/res_release.h"

#include <algorithm>
#include <cmath>

#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/recall_module.h"
#include "input/reservoir_db.h"
#include "management/decision_table_module.h"
#include "management/water_allocation_module.h"
#include "water_bodies/reservoir_module.h"

namespace rm = reservoir_module;
namespace dt = decision_table_module;

namespace {

template <class A>
bool in_bounds2(const A& arr, int i, int j) {
  return i >= arr.lbound(1) && i <= arr.ubound(1) && j >= arr.lbound(2) && j <= arr.ubound(2);
}

// True when action `a` of table t applies today.
bool action_applies(const dt::DECISION_TABLE& t, int a) {
  if (t.num_alts <= 0) return true;
  for (int k = 1; k <= t.num_alts; ++k) {
    if (!t.alt_hit.in_bounds(k) || t.alt_hit(k) != "y") continue;
    if (in_bounds2(t.act_outcomes, a, k) && t.act_outcomes(a, k) == "y") return true;
  }
  return false;
}

// Limit constant of condition n of table t; false when the table has no condition n.
bool condition_limit(const dt::DECISION_TABLE& t, int n, float& lim, std::string_view& op) {
  if (n < 1 || n > t.num_conds || !t.conds.in_bounds(n)) return false;
  lim = t.conds(n).limit_const;
  op = t.conds(n).limit_op.trim();
  return true;
}

// Recorded flow (m^3) of recall record n for today, by the record's time-step code.
float measured_flow(int n) {
  const auto& rec = recall_module::recall;
  if (!rec.in_bounds(n)) return 0.f;
  const auto& r = rec(n);
  const auto& t = time_module::sim_time;
  int pos = 0;
  if (r.time_code == 1) pos = t.jday;
  else if (r.time_code == 2) pos = t.mon;
  else if (r.time_code == 3) pos = 1;
  else return 0.f;
  if (!in_bounds2(r.series, pos, t.yr_count)) return 0.f;
  return r.series(pos, t.yr_count).flo;
}

}  // namespace

void res_release_dtbl(rm::WATER_BODY_DAY& day, const dt::DECISION_TABLE& t, float& pvol, float& evol) {
  if (t.num_acts <= 0) return;
  // Without a state of its own (a water body set up outside the reservoir set-up) the table's
  // choices last for this call only.
  rm::RELEASE_STATE scratch;
  rm::RELEASE_STATE& st = day.wbody_rel ? *day.wbody_rel : scratch;
  const float s = day.wbody ? day.wbody->flo : 0.f;
  const float area = day.wbody_wb ? day.wbody_wb->area : 0.f;
  const float inflow = day.res_inflow.flo;
  float& r = day.res_outflow.flo;

  for (int a = 1; a <= t.num_acts && t.acts.in_bounds(a); ++a) {
    if (!action_applies(t, a)) continue;
    const auto& act = t.acts(a);
    const std::string_view opt = act.option.trim();
    const std::string_view fp = act.target_name.trim();
    const float c = act.const1;
    const float c2 = act.const2;

    if (opt == "rate") {
      r += c * 86400.f;
    } else if (opt == "rate_pct") {
      r += c * pvol / 100.f;
    } else if (opt == "inflo_rate") {
      r += std::max(inflow + c2 * 86400.f, c * 86400.f);
    } else if (opt == "inflo_frac") {
      r += inflow * c;
    } else if (opt == "ab_emer") {
      if (s > evol) r += s - evol;
    } else if (opt == "days" || opt == "dyrt") {
      // Draw the storage down to the target over c days (a zero count draws nothing).
      const bool days = opt == "days";
      float targ = st.rel_targ_vol;
      if (fp == "null") targ = 0.f;
      else if (fp == "pvol") targ = days ? c2 * pvol : pvol;
      else if (fp == "evol") targ = days ? c2 * evol : evol;
      if (!days) targ = std::max(targ, 0.f);
      if (c != 0.f) r += (s - targ) / c + (days ? 0.f : c2 * pvol / 100.f);
      r = std::max(r, 0.f);
      st.rel_targ_vol = targ;
    } else if (opt == "dyrt1") {
      int n = st.rel_cond_num;
      if (fp == "con1") n = 5;
      else if (fp == "con2") n = 4;
      else if (fp == "con3") n = 3;
      float lim = 0.f;
      std::string_view op;
      // A condition the table does not have sets no target and releases nothing.
      if (!condition_limit(t, n, lim, op)) continue;
      const float span = evol - pvol;
      float targ = st.rel_targ_vol;
      if (op == "=") targ = lim * span + pvol;
      else if (op == "*") targ = lim * span;
      else if (op == "+") targ = lim + span;
      else if (op == "-") targ = span - lim;
      else if (op == "/" && lim != 0.f) targ = span / lim;
      targ = std::max(targ, 0.f);
      if (c != 0.f) r += (s - targ) / c + c2 * pvol / 100.f;
      r = std::max(r, 0.f);
      st.rel_cond_num = n;
      st.rel_targ_vol = targ;
    } else if (opt == "inflo_targ") {
      const int n = static_cast<int>(c);
      float lim = 0.f;
      std::string_view op;
      if (!condition_limit(t, n, lim, op)) continue;
      // The storage already holds the day's inflow: releasing what lies above the target lets
      // the inflow through and brings the storage to the target (adding the inflow again would
      // leave it a day's inflow short every day).
      const float targ = lim * pvol;
      r += s - targ;
      r = std::max(r, 0.f);
      st.rel_cond_num = n;
      st.rel_targ_vol = targ;
    } else if (opt == "irrig_dmd") {
      const int n = static_cast<int>(c2);
      float dmd = st.rel_irr_dmd;
      if (fp == "wro") {
        // The total demand of the allocation object's latest run, m3; an object that does not
        // exist asks for nothing.
        namespace wa = water_allocation_module;
        dmd = n >= 1 && n <= wa::wallo_count && wa::wallo.in_bounds(n) ? wa::wallo(n).tot_demand : 0.f;
      } else if (fp == "hru") {
        const auto& irr = hru_module::irrig;
        dmd = irr.in_bounds(n) ? irr(n).demand : 0.f;
      }
      r += dmd * c;
      r = std::max(r, 0.f);
      st.rel_irr_dmd = dmd;
    } else if (opt == "weir") {
      // Weir discharge (m^3/s) over the day for the head above the crest; an empty surface
      // gives no head.
      const int w = t.act_index.in_bounds(a) ? t.act_index(a) : 0;
      const auto& weirs = db_module::res_weir;
      if (area > 1.0e-6f && weirs.in_bounds(w)) {
        const auto& wr = weirs(w);
        const float h = std::max(0.f, s / (area * 10000.f) - day.wbody_weir_hgt);
        r += wr.weir_c * wr.weir_w * std::pow(h, wr.weir_k) * 86400.f;
      }
      r = std::max(r, 0.f);
    } else if (opt == "meas") {
      const int n = t.act_index.in_bounds(a) ? t.act_index(a) : 0;
      r += measured_flow(n);
      r = std::max(r, 0.f);
    }
  }
}
