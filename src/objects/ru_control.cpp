// The day of a routing unit: the sum of its elements' outflows, each taken through the
// element's delivery ratio and share, with the constituent masses that travel with the water.
#include "objects/ru_control.h"

#include <algorithm>

#include "constituents/constituent_mass_module.h"
#include "constituents/hru_cs_module.h"
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/run_needs_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "input/basin_module.h"
#include "objects/objects_module.h"
#include "objects/ru_module.h"
#include "output/routing/object_prt_module.h"

using namespace objects_module;
using namespace ru_module;
using hydrograph_module::HYDROGRAPH;
using hydrograph_module::hyd_add;
using hydrograph_module::hyd_mult_const;
using hydrograph_module::hyd_mult_hyd;
using hydrograph_module::hyd_zero;
using run_needs_module::RU_OUTFLOW_READ;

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

// to = to + f x from over the values 1.. that both lists hold.
void add_scaled(plat::Array1<float>& to, float f, const plat::Array1<float>& from) {
  const int n = std::min(to.ubound(), from.ubound());
  if (n < 1) return;
  add_scaled_run(&to(1), f, &from(1), n);
}

// The HRU element's share of its salt inputs and uptake (wtsp .. uptk, positions 10 .. 19 of the
// unit's balance) and of its mineral dissolution (position 2 of the first ion), kg/ha x ha. An
// ion's positions lie together in the balance (first index fastest).
void add_hru_salt_balance(int u, int j, float share) {
  const auto& bal = hru_cs_module::hru_salt_bal;
  if (!ru_salt_bal_d.in_bounds(u) || !bal.in_bounds(j) || !hru_module::hru.in_bounds(j)) return;
  auto& to = ru_salt_bal_d(u);
  const auto& e = bal(j);
  const float f = share * hru_module::hru(j).area_ha;
  const int n = std::min(e.ubound(), to.ubound(2));
  if (n < 1) return;
  PLAT_CHECK_BOUND("unit salt balance position", 19, to.lbound(1), to.ubound(1));
  const hru_cs_module::HRU_SALT_BALANCE* const ions = &e(1);
  for (int i = 1; i <= n; ++i) {
    const auto& b = ions[i - 1];
    const float v[10] = {b.wtsp, b.irsw, b.irgw, b.irwo, b.rain, b.dryd, b.road, b.fert, b.amnd, b.uptk};
    float* const at = &to(10, i);
    for (int p = 0; p < 10; ++p) at[p] += f * v[p];
  }
  to(2, 1) += f * ions[0].dssl;
}

// The unit's share of HRU j's day balance of every other constituent, kg: the HRU's kg/ha
// times its area and the share of it that belongs to the unit, so that an HRU split among
// units is counted once. Positions follow the HRU balance: sedm 3, wtsp 10 .. sorb 19.
void add_hru_cs_balance(int u, int j, float share) {
  using hru_cs_module::hru_cs_bal;
  if (!ru_cs_bal_d.in_bounds(u) || !hru_cs_bal.in_bounds(j) || !hru_module::hru.in_bounds(j)) return;
  auto& to = ru_cs_bal_d(u);
  const float f = hru_module::hru(j).area_ha * share;
  const auto& e = hru_cs_bal(j);
  const int n = std::min(to.ubound(2), e.ubound());
  if (n < 1) return;
  PLAT_CHECK_BOUND("unit constituent balance position", 19, to.lbound(1), to.ubound(1));
  const hru_cs_module::HRU_CS_BALANCE* const kinds = &e(1);
  for (int k = 1; k <= n; ++k) {
    const auto& b = kinds[k - 1];
    // A constituent's positions lie together in the balance (first index fastest).
    float* const at = &to(3, k);
    at[0] += f * b.sedm;  // position 3
    const float v[10] = {b.wtsp, b.irsw, b.irgw, b.irwo, b.rain, b.dryd, b.fert, b.uptk, b.rctn, b.sorb};
    for (int q = 0; q < 10; ++q) at[7 + q] += f * v[q];  // positions 10 .. 19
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
  ru_tc(unit.num) = 2.0f;
  const float dtm = time_module::sim_time.dtm;
  if (dtm <= 0.0f || dtm >= 120.0f) return;
  int lag = static_cast<int>(120.0f / dtm);
  if (lag > steps) lag = steps;
  if (next == d) return;  // a single kept day has nowhere to carry to
  for (int j = 1; j <= lag; ++j) unit.hyd_flo(next, j) = unit.hyd_flo(d, steps - lag + j);
  for (int j = steps; j > lag; --j) unit.hyd_flo(d, j) = unit.hyd_flo(d, j - lag);
  for (int j = 1; j <= lag; ++j) unit.hyd_flo(d, j) = 0.0f;
}

// The lists that ride with hydrographs (pest, path, hmet, salt, cs, in that order) whose group
// has constituents, with their counts: the walks below visit only these.
struct GroupCounts {
  using List = plat::Array1<float> CONSTITUENT_MASS::*;
  int count = 0;
  List list[5] = {};
  int n[5] = {0, 0, 0, 0, 0};
};

GroupCounts group_counts() {
  const auto& c = constituent_mass_module::constituent_catalog;
  const GroupCounts::List lists[5] = {&CONSTITUENT_MASS::pest, &CONSTITUENT_MASS::path, &CONSTITUENT_MASS::hmet,
                                      &CONSTITUENT_MASS::salt, &CONSTITUENT_MASS::cs};
  const int n[5] = {c.pest_list.num, c.path_list.num, c.hmet_list.num, c.salt_list.num, c.cs_list.num};
  GroupCounts g;
  for (int q = 0; q < 5; ++q) {
    if (n[q] <= 0) continue;
    g.list[g.count] = lists[q];
    g.n[g.count] = n[q];
    ++g.count;
  }
  return g;
}

// Element 1 of a list that holds at least n > 0 values (checked in test builds).
template <class List>
auto* first_value(List& a, [[maybe_unused]] int n) {
  PLAT_CHECK_BOUND("constituent list", n, 1, a.ubound());
  return &a(1);
}

// One of the unit's outflow records as plain pointers to the first value of each list of a
// group with constituents (in the order of GroupCounts), taken once a day after the record is
// cleared (every list then exists at its count).
struct UnitLists {
  float* p[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
};

UnitLists unit_lists_of(CONSTITUENT_MASS& m, const GroupCounts& g) {
  UnitLists r;
  for (int a = 0; a < g.count; ++a) r.p[a] = first_value(m.*g.list[a], g.n[a]);
  return r;
}

// receiver = receiver + f x source over the lists, value by value, as cs_mass_add_scaled sums
// them.
void add_masses(const UnitLists& to, float f, const CONSTITUENT_MASS& from, const GroupCounts& g) {
  for (int a = 0; a < g.count; ++a) add_scaled_run(to.p[a], f, first_value(from.*g.list[a], g.n[a]), g.n[a]);
}

// add_masses for two hydrographs of one source at once, group by group.
void add_masses_pair(const UnitLists& to1, float f1, const CONSTITUENT_MASS& from1, const UnitLists& to2, float f2,
                     const CONSTITUENT_MASS& from2, const GroupCounts& g) {
  for (int a = 0; a < g.count; ++a) {
    const int n = g.n[a];
    add_scaled_pair(to1.p[a], f1, first_value(from1.*g.list[a], n), to2.p[a], f2, first_value(from2.*g.list[a], n),
                    n);
  }
}

// An element's outflow masses of one hydrograph as plain pointers to the first value of each
// list, like UnitLists. Left unset where it is made (a block of element places is made each
// day): only source_lists_of fills one, and only a filled one is read.
struct SourceLists {
  const float* p[5];
};

SourceLists source_lists_of(const CONSTITUENT_MASS& m, const GroupCounts& g) {
  SourceLists r{};
  for (int a = 0; a < g.count; ++a) r.p[a] = first_value(m.*g.list[a], g.n[a]);
  return r;
}

// As add_masses, from lists taken as plain pointers.
void add_masses(const UnitLists& to, float f, const SourceLists& from, const GroupCounts& g) {
  for (int a = 0; a < g.count; ++a) add_scaled_run(to.p[a], f, from.p[a], g.n[a]);
}

// What the unit sums of constituent masses: its outflow masses by hydrograph (cleared, as plain
// pointers to their floats), which of them some reader takes, the day records its tables and
// balance checks read, and so the last hydrograph whose masses are summed from an element.
struct UnitMasses {
  OBJECT_CONSTITUENTS* masses = nullptr;  // null: the unit carries none
  GroupCounts groups;
  UnitLists lists[5];
  int kept_lists = 0;  // hydrographs whose lists are taken as pointers
  const bool* read = nullptr;  // by hydrograph 1..5 at read[k - 1]: its masses are read
  OBJECT_CONSTITUENTS* salt_day = nullptr;  // the unit's salt day record, when kept
  OBJECT_CONSTITUENTS* cs_day = nullptr;    // and its constituent day record
  int last_kind = 0;      // the last hydrograph whose masses any element gives
  int hru_last_kind = 0;  // the same for an HRU element (every one when day records are kept)
  // Where no day record is kept and every hydrograph whose masses are summed has its unit lists
  // taken as pointers, every element sums the same kinds: these, in their order.
  bool planned = false;
  int plan_count = 0;
  int plan_kind[5] = {0, 0, 0, 0, 0};
};

// Clears the unit's outflow masses and day records and prunes the sums to what is read: the last
// hydrograph whose masses some step takes is the last one read (every one beyond the fifth is),
// and for an HRU element each one when the unit keeps its day records.
UnitMasses unit_masses_cleared(int iob, const RU_OUTFLOW_READ& reads, int unit_kinds, bool unit_cs, int u) {
  UnitMasses m;
  m.read = reads.masses;
  if (unit_cs) {
    m.masses = &object_constituents(iob);
    for (auto& c : m.masses->hd_cs) constituent_mass_module::cs_mass_clear(c);
    m.groups = group_counts();
    m.kept_lists = std::min({unit_kinds, 5, m.masses->hd_cs.ubound()});
    for (int k = 1; k <= m.kept_lists; ++k) m.lists[k - 1] = unit_lists_of(m.masses->hd_cs(k), m.groups);
  }
  clear_daily_constituent_records(u);
  // The units' salt and constituent day records feed only their tables and the balance checks.
  if (run_needs_module::run_needs.ru_salt_records && ru_hru_salt_d.in_bounds(u)) m.salt_day = &ru_hru_salt_d(u);
  if (run_needs_module::run_needs.ru_cs_records && ru_hru_cs_d.in_bounds(u)) m.cs_day = &ru_hru_cs_d(u);
  m.last_kind = unit_kinds > 5 ? unit_kinds : 0;
  for (int k = 1; k <= 5 && m.last_kind == 0; ++k)
    if (m.read[5 - k]) m.last_kind = 6 - k;
  m.hru_last_kind = m.salt_day || m.cs_day ? unit_kinds : m.last_kind;
  m.planned = m.masses && !m.salt_day && !m.cs_day && m.last_kind <= m.kept_lists;
  if (m.planned)
    for (int k = 1; k <= m.last_kind; ++k)
      if (m.read[k - 1]) m.plan_kind[m.plan_count++] = k;
  return m;
}

// The places an element's share is read from: its record, its object, and the masses that its
// total and recharge carry to the unit.
struct ElementPlaces {
  const RU_ELEMENT* el = nullptr;
  const SPATIAL_OBJECT* o = nullptr;
  const OBJECT_CONSTITUENTS* masses = nullptr;  // null: the element carries none to the unit
  const CONSTITUENT_MASS* first_mass = nullptr;  // its hd_cs(1), when masses are taken
  int kinds = 0;                                 // hydrographs it gives the unit
  int taken_kinds = 0;                           // of hd_cs(1), hd_cs(2) (where read) taken
  SourceLists lists[2];                          // their places
};

// The elements are taken in blocks of this many.
constexpr int ELEMENT_BLOCK = 16;

// Gathers the places of `count` elements of the unit's list from `first` on, in two short passes:
// each element's record and object, then the places of the masses that its total and recharge
// carry. The element records lie apart in memory: taken for a block in short passes, their reads
// go on together, where the sums would take them one element after another.
void gather_elements(ElementPlaces* block, const RU_DEFINITION& def, int first, int count, int unit_kinds,
                     bool unit_cs, const UnitMasses& m) {
  const int listed_kinds = std::min(m.kept_lists, 2);
  for (int b = 0; b < count; ++b) {
    ElementPlaces& v = block[b];
    v.el = &ru_elem(def.elem(first + b));
    v.o = &spatial_object(v.el->obj);
    v.masses = nullptr;
    v.taken_kinds = 0;
    const SPATIAL_OBJECT& o = *v.o;
    if (o.itype == OBJ_EXCO) continue;
    // The element's outflow hydrographs: hd is made with hyd_count records (the two are set
    // together), and its count lies beside its place at the start of the element's record.
    PLAT_CHECK_BOUND("outflow hydrographs of an element", o.hyd_count, o.hd.size(), o.hd.size());
    v.kinds = o.hd.size() < unit_kinds ? o.hd.size() : unit_kinds;
    if (!unit_cs || !carries_cs(v.el->obj)) continue;
    v.masses = &object_constituents(v.el->obj);
    v.taken_kinds = std::min(v.kinds, listed_kinds);
    if (v.taken_kinds < 1) continue;
    PLAT_CHECK_BOUND("outflow masses of an element", v.taken_kinds, 1, v.masses->hd_cs.ubound());
    v.first_mass = &v.masses->hd_cs(1);
  }
  if (m.planned) return;  // the planned sums read the elements' masses in place
  for (int b = 0; b < count; ++b) {
    ElementPlaces& v = block[b];
    for (int k = 1; k <= v.taken_kinds; ++k)
      if (m.read[k - 1]) v.lists[k - 1] = source_lists_of(v.first_mass[k - 1], m.groups);
  }
}

// The routing unit's day as it is summed, element by element.
struct UnitDay {
  SPATIAL_OBJECT& unit;
  HYDROGRAPH* unit_hd;      // its outflow hydrographs (together in the outflow pool)
  HYDROGRAPH out = hyd_zero;  // its day hydrograph, summed aside and stored once: no element reads it
  // Where the day hydrograph is summed (null: it feeds the unit's table alone, and no period of
  // the table prints), and which of the unit's outflow hydrographs 1..5 are summed.
  HYDROGRAPH* day_sum = nullptr;
  const bool* hyd_read = nullptr;
  int last_part = 2;  // the last of the hydrographs 3.. that is summed (2: none)
  int u = 0;
  float km2 = 0.0f;
  bool salt_records = false;
  bool cs_records = false;
  bool element_routing = false;
  bool extras = false;  // any of the three above
};

// Adds one element's share of its outflows to the unit: its hydrographs, the constituent masses
// that travel with them, the HRU's salt and constituent balances, its sub-daily flows and its
// exchange values.
inline void add_element(UnitDay& d, const UnitMasses& m, const ElementPlaces& v) {
  const RU_ELEMENT& el = *v.el;
  const SPATIAL_OBJECT& o = *v.o;

  if (o.itype == OBJ_EXCO) {
    // An export-coefficient element releases its fixed load into the unit's total outflow.
    float ef = el.frac;
    if (o.area_ha > 0.01f) ef = d.km2 * el.frac / (o.area_ha / 100.0f);
    const HYDROGRAPH h = hyd_mult_const(ef, hyd_mult_hyd(o.hd(1), el.dr));
    d.unit.hd(1) = hyd_add(d.unit.hd(1), h);
    if (d.day_sum) *d.day_sum = hyd_add(*d.day_sum, h);
    return;
  }

  // The element's share of its object's outflow.
  float ef = el.frac;
  if ((o.itype == OBJ_HRU || o.itype == OBJ_HRU_LTE) && el.frac < 0.99999f && o.area_ha > 0.0f) {
    ef = d.km2 * el.frac / (o.area_ha / 100.0f);
  }

  const int kinds = v.kinds;
  PLAT_CHECK_BOUND("outflow hydrographs of an element (pool)", o.hd.offset() + kinds, 0, hd_pool.size());
  const HYDROGRAPH* const src_hd = o.hd.begin();
  const bool hru_element = o.itype == OBJ_HRU;
  // Recharge passes without the delivery ratio. The day's output hydrograph is what the unit
  // sends on: its total outflow and its recharge. Surface, lateral and tile flow are parts of
  // the total, and adding them again would count that water twice. A hydrograph that no reader
  // takes is left at the zeros it is cleared to each day.
  if (kinds >= 1) ru_add_share(d.unit_hd[0], d.day_sum, nullptr, src_hd[0], &el.dr, ef);
  if (kinds >= 2) ru_add_share(d.unit_hd[1], d.day_sum, nullptr, src_hd[1], nullptr, ef);
  const int last_part = std::min(kinds, d.last_part);
  for (int k = 3; k <= last_part; ++k)
    if (k > 5 || d.hyd_read[k - 1]) ru_add_share(d.unit_hd[k - 1], nullptr, nullptr, src_hd[k - 1], &el.dr, ef);

  // Constituent masses travel with the water: the same share and flow ratio.
  const OBJECT_CONSTITUENTS* const src = v.masses;
  if (src && m.planned) {
    const float f_ratio = ef * el.dr.flo;
    if (m.plan_count == 2 && m.plan_kind[1] <= kinds) {
      const int k1 = m.plan_kind[0], k2 = m.plan_kind[1];
      add_masses_pair(m.lists[k1 - 1], k1 == 2 ? ef : f_ratio, src->hd_cs(k1), m.lists[k2 - 1], k2 == 2 ? ef : f_ratio,
                      src->hd_cs(k2), m.groups);
    } else {
      for (int j = 0; j < m.plan_count && m.plan_kind[j] <= kinds; ++j) {
        const int k = m.plan_kind[j];
        add_masses(m.lists[k - 1], k == 2 ? ef : f_ratio, src->hd_cs(k), m.groups);
      }
    }
  }
  const int mass_kinds = src && !m.planned ? std::min(kinds, hru_element ? m.hru_last_kind : m.last_kind) : 0;
  for (int k = 1; k <= mass_kinds; ++k) {
    const float f = k == 2 ? ef : ef * el.dr.flo;
    if (k <= v.taken_kinds && m.read[k - 1]) {
      add_masses(m.lists[k - 1], f, v.lists[k - 1], m.groups);
    } else if (k > 5 || m.read[k - 1]) {
      if (k <= m.kept_lists) {
        add_masses(m.lists[k - 1], f, src->hd_cs(k), m.groups);
      } else {
        constituent_mass_module::cs_mass_add_scaled(m.masses->hd_cs(k), f, src->hd_cs(k));
      }
    }
    if (hru_element) {
      if (m.salt_day) add_scaled(m.salt_day->hd_cs(k).salt, f, src->hd_cs(k).salt);
      if (m.cs_day) add_scaled(m.cs_day->hd_cs(k).cs, f, src->hd_cs(k).cs);
    }
  }

  if (d.extras) {
    // The element's share of the HRU's salt balance, like its water.
    if (hru_element && d.salt_records) add_hru_salt_balance(d.u, el.obtyp_no, ef);
    if (hru_element && d.cs_records) add_hru_cs_balance(d.u, el.obtyp_no, ef);

    if (d.element_routing) element_steps(d.unit, o, ef * el.dr.flo);
  }

  // The element's exchange values, read from their pool by object number.
  const AUX_VALUES& aux = aux_out_of(el.obj);
  d.unit.aux_out(1) += aux(1);
  d.unit.aux_out(2) += aux(2);
}

}  // namespace

RU_OUTFLOW_READ ru_outflow_read_by_links(const SPATIAL_OBJECT& unit) {
  RU_OUTFLOW_READ r;
  bool all = unit.ru_member_tot > 0;
  for (int i = 1; i <= unit.src_tot && !all; ++i) {
    const int k = unit.ihtyp_out(i);
    if (k < 1 || k > 5) all = true;
    else r.masses[k - 1] = true;
    const int t = unit.obj_out(i);
    if (t > 0 && (!spatial_object.in_bounds(t) || spatial_object(t).itype == OBJ_HRU ||
                  spatial_object(t).itype == OBJ_RU || spatial_object(t).itype == OBJ_HRU_LTE))
      all = true;
  }
  if (all)
    for (bool& b : r.masses) b = true;
  for (int k = 0; k < 5; ++k) r.hyd[k] = k < 2 || r.masses[k];
  return r;
}

void decide_ru_outflow_reads(plat::Array1<RU_OUTFLOW_READ>& reads) {
  const auto& oc = object_counts_module::object_counts;
  reads = plat::Array1<RU_OUTFLOW_READ>(1, oc.ru);
  const bool steps = time_module::sim_time.step > 1;
  for (int n = 1; n <= oc.ru; ++n) {
    const int iob = oc.first_ru + n - 1;
    if (!spatial_object.in_bounds(iob) || spatial_object(iob).itype != OBJ_RU) continue;
    const SPATIAL_OBJECT& unit = spatial_object(iob);
    if (!reads.in_bounds(unit.num)) continue;
    RU_OUTFLOW_READ& r = reads(unit.num);
    r = ru_outflow_read_by_links(unit);
    if (steps)
      for (bool& b : r.hyd) b = true;
  }
  // A print request for a unit's hydrograph reads it: one pass over the requests.
  const auto& requests = object_prt_module::object_print_requests;
  const int count = std::min(object_prt_module::object_print_count, requests.ubound());
  for (int i = 1; i <= count; ++i) {
    const auto& q = requests(i);
    const int ob = q.object_number;
    if (q.kind_code < 1 || q.kind_code > 5 || !spatial_object.in_bounds(ob) || spatial_object(ob).itype != OBJ_RU)
      continue;
    if (reads.in_bounds(spatial_object(ob).num)) reads(spatial_object(ob).num).hyd[q.kind_code - 1] = true;
  }
}

void ru_control(int iob) {
  SPATIAL_OBJECT& unit = spatial_object(iob);
  const int u = unit.num;
  const bool unit_cs = carries_cs(iob);
  const int unit_kinds = unit.hyd_count;
  for (int k = 1; k <= unit_kinds; ++k) unit.hd(k) = hyd_zero;
  const int steps = time_module::sim_time.step;
  // What the unit's readers take, as decided for the run; a unit without a decision sums every
  // hydrograph and takes its masses' readers from its links, as do the sub-daily steps.
  const auto& decided = run_needs_module::run_needs.ru_outflow_read;
  RU_OUTFLOW_READ reads;
  if (decided.in_bounds(u)) {
    reads = decided(u);
  } else {
    const RU_OUTFLOW_READ by_links = ru_outflow_read_by_links(unit);
    std::copy(std::begin(by_links.masses), std::end(by_links.masses), std::begin(reads.masses));
  }
  if (steps > 1)
    for (bool& b : reads.hyd) b = true;
  const UnitMasses masses = unit_masses_cleared(iob, reads, unit_kinds, unit_cs, u);

  const bool element_routing = steps > 1 && basin_module::basin_codes.subdaily_runoff == 1;
  const int next = unit.day_cur + 1 > unit.day_max ? 1 : unit.day_cur + 1;
  // Today's slot holds what yesterday carried over; with one kept day there is no carry.
  if (element_routing && next == unit.day_cur) {
    for (int j = 1; j <= unit.hyd_flo.ubound(2); ++j) unit.hyd_flo(unit.day_cur, j) = 0.0f;
  }

  // The unit's outflow hydrographs lie together in the outflow pool; the clearing above checked
  // their places in test builds.
  UnitDay day{unit, unit.hd.begin()};
  if (run_needs_module::run_needs.ru_day_hydrographs) day.day_sum = &day.out;
  day.hyd_read = reads.hyd;
  day.last_part = unit_kinds > 5 ? unit_kinds : 2;
  for (int k = 5; k >= 3 && day.last_part == 2; --k)
    if (k <= unit_kinds && reads.hyd[k - 1]) day.last_part = k;
  day.u = u;
  day.km2 = ru(u).area_km2;
  day.salt_records = run_needs_module::run_needs.ru_salt_records;
  day.cs_records = run_needs_module::run_needs.ru_cs_records;
  day.element_routing = element_routing;
  day.extras = day.salt_records || day.cs_records || element_routing;

  // The unit's outflow is the sum of its elements' shares, in the order of its list, a block of
  // elements' places gathered at a time.
  const RU_DEFINITION& def = ru_def(u);
  ElementPlaces block[ELEMENT_BLOCK];
  for (int first = 1; first <= def.elem_tot; first += ELEMENT_BLOCK) {
    const int count = std::min(ELEMENT_BLOCK, def.elem_tot - first + 1);
    gather_elements(block, def, first, count, unit_kinds, unit_cs, masses);
    for (int b = 0; b < count; ++b) add_element(day, masses, block[b]);
  }
  ru_d(u) = day.out;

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
