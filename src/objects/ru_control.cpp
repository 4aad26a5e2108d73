// The day of a routing unit: the sum of its elements' outflows, each taken through the
// element's delivery ratio and share, with the constituent masses that travel with the water.
#include "objects/ru_control.h"

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "control/basin_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"
#include "objects/ru_module.h"

using namespace objects_module;
using namespace ru_module;
using hydrograph_module::HYDROGRAPH;
using hydrograph_module::hyd_add;
using hydrograph_module::hyd_mult_const;
using hydrograph_module::hyd_mult_hyd;
using hydrograph_module::hyd_zero;

namespace {

void clear_values(plat::Array1<float>& a) {
  for (float& v : a) v = 0.0f;
}

// The unit's daily salt and constituent records hold one day's values.
void clear_daily_constituent_records(int u) {
  if (ru_hru_salt_d.in_bounds(u)) {
    for (auto& m : ru_hru_salt_d(u).hd_cs) clear_values(m.salt);
    ru_salt_bal_d(u).fill(0.0f);
  }
  if (ru_hru_cs_d.in_bounds(u)) {
    for (auto& m : ru_hru_cs_d(u).hd_cs) clear_values(m.cs);
    ru_cs_bal_d(u).fill(0.0f);
  }
}

void add_scaled(plat::Array1<float>& to, float f, const plat::Array1<float>& from) {
  for (int i = 1; i <= to.ubound() && i <= from.ubound(); ++i) to(i) += f * from(i);
}

// The HRU element's share of its salt inputs and uptake (wtsp .. uptk, positions 10 .. 19 of the
// unit's balance) and of its mineral dissolution (position 2 of the first ion), kg/ha x ha.
void add_hru_salt_balance(int u, int j, float share) {
  const auto& bal = hru_cs_module::hru_salt_bal;
  if (!ru_salt_bal_d.in_bounds(u) || !bal.in_bounds(j) || !hru_module::hru.in_bounds(j)) return;
  auto& to = ru_salt_bal_d(u);
  const auto& e = bal(j);
  const float f = share * hru_module::hru(j).area_ha;
  for (int i = 1; i <= e.ubound() && i <= to.ubound(2); ++i) {
    const float v[10] = {e(i).wtsp, e(i).irsw, e(i).irgw, e(i).irwo, e(i).rain,
                         e(i).dryd, e(i).road, e(i).fert, e(i).amnd, e(i).uptk};
    for (int p = 0; p < 10; ++p) to(10 + p, i) += f * v[p];
  }
  if (e.ubound() >= 1 && to.ubound(2) >= 1) to(2, 1) += f * e(1).dssl;
}

// The unit's share of HRU j's day balance of every other constituent, kg: the HRU's kg/ha
// times its area and the share of it that belongs to the unit, so that an HRU split among
// units is counted once. Positions follow the HRU balance: sedm 3, wtsp 10 .. sorb 19.
void add_hru_cs_balance(int u, int j, float share) {
  using hru_cs_module::hru_cs_bal;
  if (!ru_cs_bal_d.in_bounds(u) || !hru_cs_bal.in_bounds(j) || !hru_module::hru.in_bounds(j)) return;
  auto& to = ru_cs_bal_d(u);
  const float f = hru_module::hru(j).area_ha * share;
  for (int k = 1; k <= to.ubound(2) && k <= hru_cs_bal(j).ubound(); ++k) {
    const auto& b = hru_cs_bal(j)(k);
    const float v[11] = {b.sedm, b.wtsp, b.irsw, b.irgw, b.irwo, b.rain, b.dryd, b.fert, b.uptk, b.rctn, b.sorb};
    const int pos[11] = {3, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    for (int q = 0; q < 11; ++q) to(pos[q], k) += f * v[q];
  }
}

// Sub-daily flows of the elements into today's slot of the unit's buffer, then the travel
// through the unit: the last two hours of today move into the next kept day.
void element_steps(SPATIAL_OBJECT& unit, const SPATIAL_OBJECT& o, float factor) {
  const int steps = unit.hyd_flo.ubound(2);
  const bool land = o.itype == OBJ_HRU || o.itype == OBJ_RU;
  for (int j = 1; j <= steps; ++j) {
    const float v = land ? o.hyd_flo(o.day_cur, j) : o.hd(1).flo / static_cast<float>(steps);
    unit.hyd_flo(unit.day_cur, j) += factor * v;
  }
}

void delay_unit_steps(SPATIAL_OBJECT& unit, int next) {
  const int steps = unit.hyd_flo.ubound(2);
  const int d = unit.day_cur;
  for (int j = 1; j <= steps; ++j) unit.hyd_flo(next, j) = 0.0f;
  ru_tc(iru) = 2.0f;
  const float dtm = time_module::sim_time.dtm;
  if (dtm <= 0.0f || dtm >= 120.0f) return;
  int lag = static_cast<int>(120.0f / dtm);
  if (lag > steps) lag = steps;
  if (next == d) return;  // a single kept day has nowhere to carry to
  for (int j = 1; j <= lag; ++j) unit.hyd_flo(next, j) = unit.hyd_flo(d, steps - lag + j);
  for (int j = steps; j > lag; --j) unit.hyd_flo(d, j) = unit.hyd_flo(d, j - lag);
  for (int j = 1; j <= lag; ++j) unit.hyd_flo(d, j) = 0.0f;
}

// The units' salt and constituent day records feed only their tables and the balance checks.
bool records_needed(const basin_module::PRINT_PERIOD_SWITCHES& row) {
  using basin_module::print_on;
  return ru_constituent_balance_on || print_on(row.d) || print_on(row.m) || print_on(row.y) || print_on(row.a);
}

}  // namespace

void ru_control() {
  SPATIAL_OBJECT& unit = spatial_object(icmd);
  const int u = iru;
  const bool unit_cs = carries_cs(icmd);
  ru_d(u) = hyd_zero;
  for (int k = 1; k <= unit.hyd_count; ++k) unit.hd(k) = hyd_zero;
  if (unit_cs) {
    for (auto& m : object_constituents(icmd).hd_cs) constituent_mass_module::cs_mass_clear(m);
  }
  clear_daily_constituent_records(u);
  const auto& pc = basin_module::basin_print_codes;
  const bool salt_records = records_needed(pc.rout_unit_salt);
  const bool cs_records = records_needed(pc.rout_unit_cs);

  const int steps = time_module::sim_time.step;
  const bool element_routing = steps > 1 && basin_module::basin_codes.subdaily_runoff == 1;
  const int next = unit.day_cur + 1 > unit.day_max ? 1 : unit.day_cur + 1;
  // Today's slot holds what yesterday carried over; with one kept day there is no carry.
  if (element_routing && next == unit.day_cur) {
    for (int j = 1; j <= unit.hyd_flo.ubound(2); ++j) unit.hyd_flo(unit.day_cur, j) = 0.0f;
  }

  const RU_DEFINITION& def = ru_def(u);
  for (int n = 1; n <= def.elem_tot; ++n) {
    const RU_ELEMENT& el = ru_elem(def.elem(n));
    const SPATIAL_OBJECT& o = spatial_object(el.obj);
    hru_module::ihru = el.obtyp_no;

    if (o.itype == OBJ_EXCO) {
      // An export-coefficient element releases its fixed load into the unit's total outflow.
      float ef = el.frac;
      if (o.area_ha > 0.01f) ef = ru(u).area_km2 * el.frac / (o.area_ha / 100.0f);
      ht1 = hyd_mult_const(ef, hyd_mult_hyd(o.hd(1), el.dr));
      unit.hd(1) = hyd_add(unit.hd(1), ht1);
      ru_d(u) = hyd_add(ru_d(u), ht1);
      continue;
    }

    // The element's share of its object's outflow.
    float ef = el.frac;
    if ((o.itype == OBJ_HRU || o.itype == OBJ_HRU_LTE) && el.frac < 0.99999f && o.area_ha > 0.0f) {
      ef = ru(u).area_km2 * el.frac / (o.area_ha / 100.0f);
    }

    const int kinds = o.hyd_count < unit.hyd_count ? o.hyd_count : unit.hyd_count;
    for (int k = 1; k <= kinds; ++k) {
      // Recharge passes without the delivery ratio.
      ht1 = k == 2 ? o.hd(2) : hyd_mult_hyd(o.hd(k), el.dr);
      ht1 = hyd_mult_const(ef, ht1);
      unit.hd(k) = hyd_add(unit.hd(k), ht1);
      // The day's output hydrograph is what the unit sends on: its total outflow and its
      // recharge. Surface, lateral and tile flow are parts of the total, and adding them again
      // would count that water twice.
      if (k <= 2) ru_d(u) = hyd_add(ru_d(u), ht1);

      // Constituent masses travel with the water: the same share and flow ratio.
      if (unit_cs && carries_cs(el.obj)) {
        const float f = k == 2 ? ef : ef * el.dr.flo;
        const auto& from = object_constituents(el.obj).hd_cs(k);
        constituent_mass_module::cs_mass_add_scaled(object_constituents(icmd).hd_cs(k), f, from);
        if (o.itype == OBJ_HRU) {
          if (salt_records && ru_hru_salt_d.in_bounds(u)) add_scaled(ru_hru_salt_d(u).hd_cs(k).salt, f, from.salt);
          if (cs_records && ru_hru_cs_d.in_bounds(u)) add_scaled(ru_hru_cs_d(u).hd_cs(k).cs, f, from.cs);
        }
      }
    }

    // The element's share of the HRU's salt balance, like its water.
    if (o.itype == OBJ_HRU && salt_records) add_hru_salt_balance(u, el.obtyp_no, ef);
    if (o.itype == OBJ_HRU && cs_records) add_hru_cs_balance(u, el.obtyp_no, ef);

    if (element_routing) element_steps(unit, o, ef * el.dr.flo);

    unit.aux_out(1) += o.aux_out(1);
    unit.aux_out(2) += o.aux_out(2);
  }

  if (steps > 1) {
    if (element_routing) {
      delay_unit_steps(unit, next);
    } else {
      ru_hyd_dayshift(unit.day_cur, unit.hd(3).flo, unit.hd(4), unit.hd(5), unit.uh, unit.hyd_flo);
    }
  } else {
    unit.hyd_flo(unit.day_cur, 1) = unit.hd(1).flo;
  }
}
