/*
 * Finds which alternatives of a decision table hold for one object on the current day. Each
 * alternative starts as holding, and the conditions then strike out those whose entry is not met,
 * so the conditions combine as a logical and. A condition picks its object, reads a value from the
 * module that owns it and builds a threshold, and the comparison helpers or the clearing helpers
 * mark the failures in alt_hit. The random-window conditions also keep state between calls, in the
 * table or in the plant community's counters, so an evaluation can change later ones. The hits
 * must be used before the same table is evaluated again.
 */
#include "management/decision_tables.h"

#include <algorithm>

#include "climate/climate_module.h"
#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "input/landuse_db.h"
#include "input/mgt_sched_db.h"
#include "management/decision_table_module.h"
#include "management/dtbl_compare.h"
#include "management/water_allocation_module.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_module.h"
#include "plant/organic_mineral_mass_module.h"
#include "plant/plant_module.h"
#include "platform/numeric_routines.h"
#include "water_bodies/aquifer_module.h"
#include "water_bodies/reservoir_module.h"
#include "water_bodies/vk_channel_module.h"

using namespace decision_table_module;

namespace {

// Clears every alternative still holding whose entry for condition ic is `op`.
void clear_entry(DECISION_TABLE& t, int ic, DtblOp op) {
  // The match is exact: a call with eq leaves an alternative alone when its entry is "<" or blank.
  // The membership conditions rely on this to strike out one side of a yes/no question.
  for (int k = 1; k <= t.num_alts; ++k)
    if (t.alt_ops(ic, k) == op) t.alt_hit(k) = "n";
}

// Clears every alternative that tests condition ic: a condition whose object has no value
// cannot be met.
void clear_tested(DECISION_TABLE& t, int ic) {
  // With entries "<", blank and ">", alternatives 1 and 3 are cleared and 2 stays, because it does
  // not depend on the value that could not be read.
  for (int k = 1; k <= t.num_alts; ++k)
    if (t.alt_ops(ic, k) != DtblOp::any) t.alt_hit(k) = "n";
}

// The random conditions share this one seed, so adding, dropping or reordering a draw shifts the
// numbers that later draws receive.
float draw() { return rand_uniform(climate_module::prob_seed); }

// Base by the limit operator.
float limit_arith(DtblLimitOp op, float base, float c) {
  switch (op) {
    case DtblLimitOp::mul: return base * c;
    case DtblLimitOp::add: return base + c;
    case DtblLimitOp::sub: return base - c;
    // A zero divisor leaves the base unchanged, which keeps an infinite threshold out of the
    // comparison.
    case DtblLimitOp::div: return c != 0.0f ? base / c : base;  // zero divisors are rejected when read
    // Without an operator the base itself is the threshold and the constant plays no part.
    default: return base;
  }
}

// The weather station of an HRU or "hru_lte" element j.
const climate_module::WEATHER_DAILY* station_weather(DtblBase type, int j) {
  const auto& oc = object_counts_module::object_counts;
  // Elements of one type have consecutive object numbers. If the first HRU is object 11, HRU 3 is
  // object 11 + 3 - 1 = 13.
  const int iob = (type == DtblBase::hlt ? oc.first_hru_lte : oc.first_hru) + j - 1;
  const auto& ob = objects_module::spatial_object;
  if (!ob.in_bounds(iob)) return nullptr;
  // The station index comes from the object and is checked before use; a null result makes the
  // caller clear the alternatives that test the condition.
  const int iw = ob(iob).wst;
  if (!climate_module::wst.in_bounds(iw)) return nullptr;
  return &climate_module::wst(iw).weather;
}

// "prob_unif": one day drawn at random inside the window ob_num..limit_const (across the year
// end when the end is not after the start), once a year on the window's first day, with the
// table's probability that any day is drawn; 0 when none.
int unif_draw_day(const DTBL_CONDITION& c, float prob) {
  // For this condition ob_num holds the first day of the window and not an object number.
  const int s = c.ob_num;
  const int e = c.lim_int;
  const int last = time_module::sim_time.day_end_yr > 0 ? time_module::sim_time.day_end_yr : 365;
  // The first draw decides whether any day is chosen at all, the second one which day. With prob
  // 0.3 and r 0.45 the result is 0 and no second draw is made.
  const float r = draw();
  if (!(prob > r)) return 0;
  // A window 350..10 in a year of 365 days has 16 days before the year end and 10 after it, so n
  // is 26.
  const int n = e > s ? e - s + 1 : (last - s + 1) + std::max(0, e);
  if (n < 1) return 0;
  // The offset runs from 0 to n - 1; the minimum keeps a draw of exactly 1 from landing one day
  // past the window.
  const int k = std::min(n - 1, static_cast<int>(draw() * static_cast<float>(n)));
  const int day = s + k;
  // In that same window an offset of 20 gives day 370, which becomes day 5 of the new year.
  return day <= last ? day : day - last;
}

// The share of the window s..e that has passed on day d, 0 outside the window (across the year
// end when e is not after s).
float window_fraction(int s, int e, int d) {
  const int last = time_module::sim_time.day_end_yr > 0 ? time_module::sim_time.day_end_yr : 365;
  if (e > s) {
    if (d < s || d > e) return 0.0f;
    // Both end days count: for a window 100..109, day 104 gives 5/10 = 0.5 and day 109 gives 1.
    return static_cast<float>(d - s + 1) / static_cast<float>(e - s + 1);
  }
  // Same length as in unif_draw_day. For a window 350..10, day 5 has 16 + 5 = 21 of 26 days behind
  // it, about 0.81.
  const int n = (last - s + 1) + std::max(0, e);
  if (n < 1) return 0.0f;
  int elapsed = 0;
  if (d >= s) elapsed = d - s + 1;
  else if (d <= e) elapsed = last - s + 1 + d;
  else return 0.0f;
  // The cap holds the share at 1 if the day number exceeds the year length assumed above.
  return std::min(1.0f, static_cast<float>(elapsed) / static_cast<float>(n));
}

}  // namespace

// ob_cur is the object the table is run for, idtbl the position of this table among the operation
// counters of that object's plant community. The result is left in t.alt_hit.
void dtbl_conditions(DECISION_TABLE& t, int ob_cur, int idtbl) {
  // Resolving must come first: with unresolved keys every condition would be passed over and all
  // alternatives would hold.
  if (!t.resolved) dtbl_resolve(t, "decision table");
  // Hits of the previous object or day are wiped here. A table without conditions therefore leaves
  // every alternative holding.
  for (int k = 1; k <= t.num_alts; ++k) t.alt_hit(k) = "y";

  namespace hm = hru_module;
  namespace sm = soil_module;
  namespace pm = plant_module;
  namespace om = organic_mineral_mass_module;
  const auto& st = time_module::sim_time;
  const auto& oc = object_counts_module::object_counts;
  const auto& ob = objects_module::spatial_object;

  for (int ic = 1; ic <= t.num_conds; ++ic) {
    const DTBL_CONDITION& c = t.conds(ic);
    const int j = c.ob_num == 0 ? ob_cur : c.ob_num;
    // These flags guard the array reads below. has_soil also asks for at least one layer, because
    // some conditions read layer 1 directly.
    const bool has_hru = hm::hru.in_bounds(j) && j > 0;
    const bool has_soil = sm::soil.in_bounds(j) && j > 0 && sm::soil(j).nly > 0;
    const bool has_com = pm::pcom.in_bounds(j);
    const float lim = c.limit_const;
    switch (c.key) {
      case DtblVar::none:
        break;

      // Plant community.
      case DtblVar::w_stress:
      case DtblVar::n_stress:
      case DtblVar::p_stress: {
        float sum = 0.0f;
        int n = 0;
        if (has_com) {
          const auto& pc = pm::pcom(j);
          for (int ip = 1; ip <= pc.npl; ++ip) {
            // Plants that are not growing are left out of both the sum and the count, so they do
            // not dilute the mean: growing plants at 0.6 and 0.8 give 0.7 whatever else is
            // present.
            if (pc.status(ip).gro.c[0] != 'y') continue;
            const auto& s = pc.stress(ip);
            sum += c.key == DtblVar::w_stress ? s.strsw : c.key == DtblVar::n_stress ? s.strsn : s.strsp;
            ++n;
          }
        }
        // With nothing growing there is no mean to take; w_stress then counts as 1 and the other
        // two as 0, and the division by n is skipped.
        const float fallback = c.key == DtblVar::w_stress ? 1.0f : 0.0f;
        dtbl_alt_compare(t, ic, n > 0 ? sum / static_cast<float>(n) : fallback, lim);
        break;
      }
      case DtblVar::phu_plant: {
        // Unlike clear_tested, this drops all alternatives, including those with a blank entry for
        // the condition.
        if (!has_com || pm::pcom(j).npl < 1) {
          for (int k = 1; k <= t.num_alts; ++k) t.alt_hit(k) = "n";
          break;
        }
        const auto& pc = pm::pcom(j);
        // The first plant with accumulated heat units decides: values 0, 0.4 and 0.7 give 0.4. If
        // none has any, the value of plant 1 is used.
        float v = pc.status(1).phu_plant;
        for (int ip = 1; ip <= pc.npl; ++ip) {
          if (pc.status(ip).phu_plant > 1.0e-6f) {
            v = pc.status(ip).phu_plant;
            break;
          }
        }
        dtbl_alt_compare(t, ic, v, lim);
        break;
      }
      case DtblVar::biomass:
        if (!om::pl_mass.in_bounds(j)) clear_tested(t, ic);
        else dtbl_alt_compare(t, ic, om::pl_mass(j).ab_gr_com.mass, lim);
        break;
      case DtblVar::leaf_area:
        if (!has_com) clear_tested(t, ic);
        else dtbl_alt_compare(t, ic, pm::pcom(j).lai_sum, lim);
        break;

      // Weather of a station.
      case DtblVar::phu_base0:
      case DtblVar::precip_cur:
      case DtblVar::precip_next: {
        // The base tells whether j counts HRUs or "hru_lte" elements, which start at different
        // object numbers.
        const auto* w = station_weather(c.base, j);
        if (w == nullptr) {
          clear_tested(t, ic);
          break;
        }
        const float v = c.key == DtblVar::phu_base0 ? w->phu_base0
                        : c.key == DtblVar::precip_cur ? w->precip
                                                       : w->precip_next;
        dtbl_alt_compare(t, ic, v, lim);
        break;
      }
      case DtblVar::p_pet: {
        // Here j is used directly as a spatial object number, without the offset that
        // station_weather adds.
        if (!ob.in_bounds(j) || !climate_module::wst.in_bounds(ob(j).wst)) {
          clear_tested(t, ic);
          break;
        }
        const auto& ws = climate_module::wst(ob(j).wst);
        // Sums of 300 and 600 give 0.5. While the sum of evapotranspiration is still about zero
        // the ratio is taken as 0 instead of dividing by it.
        dtbl_alt_compare(t, ic, ws.pet_sum > 1.0e-6f ? ws.precip_sum / ws.pet_sum : 0.0f, lim);
        break;
      }

      // HRU and soil.
      case DtblVar::slope:
        if (!has_hru) clear_tested(t, ic);
        else dtbl_alt_compare(t, ic, hm::hru(j).slope, lim);
        break;
      case DtblVar::p_factor:
        if (!has_hru) clear_tested(t, ic);
        else dtbl_alt_compare(t, ic, hm::hru(j).usle_p, lim);
        break;
      case DtblVar::soil_water: {
        if (!has_soil) {
          clear_tested(t, ic);
          break;
        }
        const auto& s = sm::soil(j);
        // Any base other than fc or ul counts as 0, so "+" makes the constant alone the threshold.
        // With sumfc 200, "*" and 0.6 the threshold is 120.
        const float base = c.base == DtblBase::fc ? s.sumfc : c.base == DtblBase::ul ? s.sumul : 0.0f;
        dtbl_alt_compare(t, ic, s.sw, limit_arith(c.lim_op, base, lim));
        break;
      }
      case DtblVar::k_factor:
        if (!has_soil) clear_tested(t, ic);
        else dtbl_alt_compare(t, ic, sm::soil(j).ly(1).usle_k, lim);
        break;
      case DtblVar::p_lab_150: {
        if (!has_soil || !om::soil1.in_bounds(j) || om::soil1(j).mp.size() < 1) {
          clear_tested(t, ic);
          break;
        }
        const auto& s = sm::soil(j);
        const auto& m = om::soil1(j);
        float lab = m.mp(1).lab;
        // The pool is related to the soil mass of the same layers. Thickness 10 and density 1.4
        // give a mass of 0.14, so a lab of 2.8 becomes 20.
        float mass = s.phys(1).thick * s.phys(1).bd / 100.0f;
        // The second layer joins only if both the soil and its mineral pool have it; otherwise
        // amount and mass would cover different depths.
        if (s.nly >= 2 && m.mp.in_bounds(2)) {
          lab += m.mp(2).lab;
          mass += s.phys(2).thick * s.phys(2).bd / 100.0f;
        }
        dtbl_alt_compare(t, ic, mass > 1.0e-6f ? lab / mass : 0.0f, lim);
        break;
      }
      case DtblVar::soil_temp2:
        // Reads layer 2, or layer 1 in a soil of one layer.
        if (!has_soil) clear_tested(t, ic);
        else dtbl_alt_compare(t, ic, sm::soil(j).phys(std::min(2, sm::soil(j).nly)).tmp, lim);
        break;
      case DtblVar::soil_carbon:
        if (!om::soil1.in_bounds(j) || om::soil1(j).cbn.size() < 1) clear_tested(t, ic);
        else dtbl_alt_compare(t, ic, om::soil1(j).cbn(1), lim);
        break;
      case DtblVar::tile_flo: {
        // The tile flow of the HRU's latest day, from its daily water-balance record.
        const auto& out = landscape_output_module::hru_out;
        if (!out.in_bounds(j) || j < 1) clear_tested(t, ic);
        else dtbl_alt_compare(t, ic, out(j).d.wb.qtile, lim);
        break;
      }
      case DtblVar::irr_demand:
        if (!hm::irrig.in_bounds(j)) clear_tested(t, ic);
        else dtbl_alt_compare(t, ic, hm::irrig(j).demand, lim);
        break;

      case DtblVar::prob:
        // One number is drawn per evaluation and shared by all alternatives, so "<" 0.3 and ">"
        // 0.3 cannot both hold.
        dtbl_alt_compare(t, ic, draw(), lim);
        break;

      // Water bodies.
      case DtblVar::channel_flo: {
        // j is a channel number and is turned into an object number. The hydrograph holds a day's
        // volume in m3, so 86400 m3 compares as 1 m3/s.
        const int iob = oc.first_chandeg + j - 1;
        if (j < 1 || j > oc.chandeg || oc.first_chandeg < 1 || !ob.in_bounds(iob) || ob(iob).hd.size() < 1)
          clear_tested(t, ic);
        else dtbl_alt_compare(t, ic, ob(iob).hd(1).flo / 86400.0f, lim);
        break;
      }
      case DtblVar::res_inflo: {
        // Same numbering and conversion as for channels, but with the incoming hydrograph of the
        // reservoir.
        const int iob = oc.first_res + j - 1;
        if (j < 1 || j > oc.res || oc.first_res < 1 || !ob.in_bounds(iob)) clear_tested(t, ic);
        else dtbl_alt_compare(t, ic, ob(iob).hin.flo / 86400.0f, lim);
        break;
      }
      case DtblVar::irr_demand_wro: {
        // The allocation object's total demand of its latest run, m3.
        namespace wa = water_allocation_module;
        if (j < 1 || j > wa::wallo_count || !wa::wallo.in_bounds(j)) clear_tested(t, ic);
        else dtbl_alt_compare(t, ic, wa::wallo(j).tot_demand, lim);
        break;
      }
      case DtblVar::aqu_dep:
        if (!aquifer_module::aqu_d.in_bounds(j) || j < 1) clear_tested(t, ic);
        else dtbl_alt_compare(t, ic, aquifer_module::aqu_d(j).dep_wt, lim);
        break;
      case DtblVar::vol: {
        namespace rm = reservoir_module;
        if (!rm::res_stor.in_bounds(j) || !rm::res_ob.in_bounds(j) || j < 1) {
          clear_tested(t, ic);
          break;
        }
        const auto& r = rm::res_ob(j);
        float thr = 0.0f;
        if (c.base == DtblBase::e_pv) {
          // The constant places the threshold between the two volumes: pvol 1000, evol 3000 and
          // 0.5 give 2000. The limit operator is not used here.
          thr = r.pvol + (r.evol - r.pvol) * lim;
        } else {
          // Any base other than evol means pvol. With 500000 m3, "+" and 2 the threshold is 520000
          // m3; an operator that is neither "*" nor "+" subtracts.
          const float base = c.base == DtblBase::evol ? r.evol : r.pvol;
          // The added and taken volumes are given in 10^4 m^3.
          thr = c.lim_op == DtblLimitOp::mul ? base * lim
                : c.lim_op == DtblLimitOp::add ? base + 10000.0f * lim
                                               : base - 10000.0f * lim;
        }
        dtbl_alt_compare(t, ic, rm::res_stor(j).flo, thr);
        break;
      }
      case DtblVar::wet_depth:
      case DtblVar::weirh: {
        if (!hm::hru_wet_body.in_bounds(j) || j < 1) {
          clear_tested(t, ic);
          break;
        }
        const auto& w = hm::hru_wet_body(j);
        // Limits are divided by 1000 to match the stored heights, so 150 becomes 0.15. For
        // wet_depth without the hwater base, the current weir height is the threshold and the
        // constant is ignored.
        if (c.key == DtblVar::weirh) dtbl_alt_compare(t, ic, w.weir_hgt, lim / 1000.0f);
        else dtbl_alt_compare(t, ic, w.depth, c.base == DtblBase::hwater ? lim / 1000.0f : w.weir_hgt);
        break;
      }
      case DtblVar::vol_wet: {
        if (!hm::hru_wet_body.in_bounds(j) || !hm::hru_wet_stor.in_bounds(j) || j < 1) {
          clear_tested(t, ic);
          break;
        }
        const auto& w = hm::hru_wet_body(j);
        // In contrast to vol, the constant is added or taken as it stands: pvol 2000, "-" and 500
        // give 1500.
        const float base = c.base == DtblBase::evol ? w.evol : w.pvol;
        dtbl_alt_compare(t, ic, hm::hru_wet_stor(j).flo, limit_arith(c.lim_op, base, lim));
        break;
      }

      // Integer variables.
      case DtblVar::days_plant:
      case DtblVar::days_harv:
      case DtblVar::days_irr:
      case DtblVar::year_rot:
      case DtblVar::year_gro: {
        if (!has_com) {
          clear_tested(t, ic);
          break;
        }
        const auto& pc = pm::pcom(j);
        // Stays 0 for year_gro when the community has no plants; otherwise plant 1 speaks for the
        // whole community.
        int v = 0;
        if (c.key == DtblVar::days_plant) v = pc.days_plant;
        else if (c.key == DtblVar::days_harv) v = pc.days_harv;
        else if (c.key == DtblVar::days_irr) v = pc.days_irr;
        else if (c.key == DtblVar::year_rot) v = pc.rot_yr;
        else if (pc.npl >= 1) v = pc.status(1).cur_yrs_mat;
        // Whole numbers are compared, with the fraction of the limit dropped: a limit of 2.9 acts
        // as 2.
        dtbl_compare_int(t, ic, v, c.lim_int);
        break;
      }
      case DtblVar::days_act: {
        // The condition watches the day clock of the action linked to it; 0 means that no action
        // is linked.
        const int ia = t.cond_action.in_bounds(ic) ? t.cond_action(ic) : 0;
        if (!has_com || !pm::pcom(j).auto_ops.in_bounds(idtbl) ||
            !pm::pcom(j).auto_ops(idtbl).days_act.in_bounds(ia)) {
          clear_tested(t, ic);
          break;
        }
        // DTBL_ACT::count_full sets this clock to 1, not 0, when the action runs, and the limit is
        // raised by 2: a limit of 5 compares with 7.
        dtbl_compare_int(t, ic, pm::pcom(j).auto_ops(idtbl).days_act(ia), c.lim_int + 2);
        break;
      }
      case DtblVar::day_start: dtbl_compare_int(t, ic, st.day_start, c.lim_int); break;
      case DtblVar::jday: dtbl_compare_int(t, ic, st.jday, c.lim_int); break;
      case DtblVar::month: dtbl_compare_int(t, ic, st.mon, c.lim_int); break;
      case DtblVar::year_cal: dtbl_compare_int(t, ic, st.yr, c.lim_int); break;
      case DtblVar::year_seq: dtbl_compare_int(t, ic, st.yr_count, c.lim_int); break;

      // Membership and text conditions.
      case DtblVar::plant_gro: {
        // The constant selects the plant by its place in the community; 0 or less means the first.
        const int p = std::max(1, c.lim_int);
        if (!has_com || p > pm::pcom(j).npl) clear_entry(t, ic, DtblOp::eq);
        else if (!(pm::pcom(j).status(p).gro == c.limit_var)) clear_entry(t, ic, DtblOp::eq);
        break;
      }
      case DtblVar::plant_name_gro: {
        // If a name occurs more than once, the last matching plant is the one whose growth is
        // checked.
        int found = 0;
        if (has_com) {
          const auto& pc = pm::pcom(j);
          for (int ip = 1; ip <= pc.npl; ++ip)
            if (pc.pl_name(ip) == c.limit_var) found = ip;
        }
        // The test for 0 must stay first, since it keeps the community from being read when there
        // is none.
        if (found == 0 || pm::pcom(j).status(found).gro.c[0] == 'n') clear_entry(t, ic, DtblOp::eq);
        break;
      }
      case DtblVar::plant: {
        bool present = false;
        if (has_com) {
          const auto& pc = pm::pcom(j);
          for (int ip = 1; ip <= pc.npl && !present; ++ip) present = pc.pl_name(ip) == c.limit_var;
        }
        // Presence strikes out the "/" entries, absence the "=" entries, so two alternatives with
        // opposite entries never both survive.
        clear_entry(t, ic, present ? DtblOp::not_in : DtblOp::eq);
        break;
      }
      case DtblVar::hyd_soil_group:
        if (!has_soil || !(sm::soil(j).hydgrp == c.limit_var)) clear_entry(t, ic, DtblOp::eq);
        break;
      case DtblVar::land_use:
        if (!has_hru || !(hm::hru_names(j).land_use_mgt == c.limit_var)) clear_entry(t, ic, DtblOp::eq);
        break;
      case DtblVar::tillage: {
        bool named = false;
        if (has_hru && db_module::sched.in_bounds(hm::hru(j).mgt_ops)) {
          const auto& s = db_module::sched(hm::hru(j).mgt_ops);
          for (int k = 1; k <= s.auto_count && s.auto_names.in_bounds(k) && !named; ++k)
            named = s.auto_names(k) == c.limit_var;
        }
        // Stricter than the other text conditions: an alternative survives only with an "=" entry
        // and a listed name, so a blank entry is cleared too.
        for (int k = 1; k <= t.num_alts; ++k)
          if (t.alt_ops(ic, k) != DtblOp::eq || !named) t.alt_hit(k) = "n";
        break;
      }
      case DtblVar::ch_use: {
        // The channel's use label, the second text of its "hyd-sed-lte.cha" record.
        const auto& ch = vk_channel_module::vk_ch;
        if (j < 1 || !ch.in_bounds(j) || !(ch(j).hs_label == c.limit_var)) clear_entry(t, ic, DtblOp::eq);
        break;
      }
      case DtblVar::tile_drained: {
        // An HRU without a land-use link counts as 0, which a condition with limit 0 then matches.
        int tile = 0;
        if (has_hru && db_module::lum_links.in_bounds(hm::hru(j).land_use_mgt))
          tile = db_module::lum_links(hm::hru(j).land_use_mgt).tiledrain;
        clear_entry(t, ic, c.lim_int == tile ? DtblOp::not_in : DtblOp::eq);
        break;
      }

      // Random windows.
      case DtblVar::prob_unif: {
        // Looks at ob_cur and not at j, because ob_num is the first day of the window here.
        if (!pm::pcom.in_bounds(ob_cur) || !pm::pcom(ob_cur).auto_ops.in_bounds(idtbl)) {
          clear_entry(t, ic, DtblOp::eq);
          break;
        }
        // A reference into the counters, so the drawn day is remembered from one day to the next,
        // separately for each plant community.
        int& drawn = pm::pcom(ob_cur).auto_ops(idtbl).num;
        // For a window 100..120, day 100 might draw 108; "=" entries then survive on day 108
        // alone. A drawn 0 matches no day.
        if (st.jday == c.ob_num) drawn = unif_draw_day(c, t.unif_prob);
        if (st.jday != drawn) clear_entry(t, ic, DtblOp::eq);
        break;
      }
      case DtblVar::prob_unif1: {
        // This state belongs to the table and not to an object. The first evaluation on a day
        // moves it forward, and the stored day keeps further objects on that day from moving it
        // again.
        if (st.jday != t.unif1_last_day) {
          if (st.jday == c.ob_num) {
            t.unif1_last_day = st.jday;
            // The constant is the number of days in the window, not its last day.
            const int n = c.lim_int;
            t.unif1_prob = n > 0 ? 1.0f / static_cast<float>(n) : 0.0f;
            t.unif1_days_left = n > 0 ? n - 1 : 0;
          } else if (t.unif1_days_left > 0) {
            t.unif1_last_day = st.jday;
            // The chance is taken before the count drops. With n = 4 the successive days get 1/4,
            // 1/3, 1/2 and 1, which gives each day an equal share overall.
            t.unif1_prob = 1.0f / static_cast<float>(t.unif1_days_left);
            --t.unif1_days_left;
          }
        }
        if (draw() > t.unif1_prob) clear_entry(t, ic, DtblOp::eq);
        break;
      }
      case DtblVar::prob_unif_lu: {
        const int s = c.ob_num;
        const int e = c.lim_int;
        const float f = window_fraction(s, e, st.jday);
        if (f <= 0.0f) {
          clear_entry(t, ic, DtblOp::eq);
          // Outside its window the table's change counters start afresh.
          t.lu_changed_count = 0;
          t.lu_changed_area = 0.0f;
          break;
        }
        const float h = static_cast<float>(t.lu_hru_count);
        // The numerator below equals f * h minus the HRUs already changed. With h = 10, f = 0.5
        // and 2 changed, left is 8 and the limit (8 - 10 + 5) / 9, about 0.33. Once the target is
        // passed it turns negative and is clamped to 0; the added 1 prevents a division by zero.
        const float left = static_cast<float>(std::max(0, t.lu_hru_count - t.lu_changed_count));
        // Chance that this HRU changes, so that the changed share of the land use follows f.
        const float limit = std::clamp((left - h + f * h) / (left + 1.0f), 0.0f, 1.0f);
        if (draw() > limit) {
          clear_entry(t, ic, DtblOp::eq);
        } else {
          // Counting at once lowers the chance of the next HRU tested: in the example above, 3
          // changed gives (7 - 10 + 5) / 8 = 0.25.
          ++t.lu_changed_count;
          if (has_hru) t.lu_changed_area += hm::hru(j).area_ha;
        }
        break;
      }
    }
  }
}
