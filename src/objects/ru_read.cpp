// Routing-unit inputs: the unit table "rout_unit.rtu", the elements "rout_unit.ele" and the
// element lists "rout_unit.def".
#include "objects/ru_read.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "constituents/constituent_mass_module.h"
#include "input/element_list.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "control/run_needs_module.h"
#include "input/database_counts_module.h"
#include "input/hru_hydrology_module.h"
#include "input/name_index.h"
#include "input/named_record.h"
#include "input/table_reader.h"
#include "objects/hyd_connect.h"
#include "objects/objects_module.h"
#include "objects/ru_module.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "input/cio_files.h"

using namespace ru_module;

namespace {


// The family is chosen by the address of the array, not by an argument: the four ru_hru_salt
// arrays get salt masses, while an array passed from anywhere else gets cs masses. A further salt
// array must join this test, or its salt lists stay unsized.
void allocate_constituent_records(plat::Array1<objects_module::OBJECT_CONSTITUENTS>& a, int n, int count) {
  a.allocate(1, n);
  for (auto& r : a) {
    r.hd_cs.allocate(1, 5);
    for (auto& m : r.hd_cs) {
      if (&a == &ru_hru_salt_d || &a == &ru_hru_salt_m || &a == &ru_hru_salt_y || &a == &ru_hru_salt_a) {
        m.salt.allocate(1, count, 0.0f);
      } else {
        m.cs.allocate(1, count, 0.0f);
      }
    }
  }
}

// The first index of a unit's balance is the position and the second the constituent, so 20
// positions and 3 salt ions make a 20 by 3 table of zeros.
void allocate_balances(plat::Array1<plat::Array2<float>>& a, int n, int positions, int count) {
  a.allocate(1, n);
  for (auto& b : a) b.allocate(1, positions, 1, count, 0.0f);
}

// Every per-unit array, at its defaults, for n units.
void allocate_unit_arrays(int n) {
  ru.allocate(0, n);
  ru_d.allocate(1, n);
  ru_m.allocate(1, n);
  ru_y.allocate(1, n);
  ru_a.allocate(1, n);
  // A time of concentration of 0 counts as not defined in time_ratio, so until it is computed a
  // "calc" element gets a ratio of 1.
  ru_tc.allocate(0, n, 0.0f);
  ru_n.allocate(0, n, 0.0f);
}

// Element type codes and the object types they address.
int element_type(std::string_view code) {
  // OBJ_NONE makes rout_unit_read stop at the element's line, so an aquifer is refused just as an
  // unknown code is.
  const int t = target_type_code(code);
  return t == objects_module::OBJ_AQU ? objects_module::OBJ_NONE : t;  // aquifers are not elements
}

}  // namespace

// Needs the object counts, the constituent lists and the run's needs to be settled before the
// call; a family not needed or without constituents stays unallocated, which users of these arrays
// must test for.
void ru_constituent_records_allocate() {
  const int n = object_counts_module::object_counts.ru;
  if (n <= 0) return;
  const auto& cat = constituent_mass_module::constituent_catalog;
  const auto& needs = run_needs_module::run_needs;
  // The daily array stands for all eight arrays of the family, which are made together here;
  // testing it keeps a later call from wiping sums already gathered.
  if (needs.ru_salt_records && cat.salt_list.num > 0 && !ru_hru_salt_d.allocated()) {
    for (auto* a : {&ru_hru_salt_d, &ru_hru_salt_m, &ru_hru_salt_y, &ru_hru_salt_a})
      allocate_constituent_records(*a, n, cat.salt_list.num);
    for (auto* a : {&ru_salt_bal_d, &ru_salt_bal_m, &ru_salt_bal_y, &ru_salt_bal_a})
      allocate_balances(*a, n, 20, cat.salt_list.num);
  }
  if (needs.ru_cs_records && cat.cs_list.num > 0 && !ru_hru_cs_d.allocated()) {
    for (auto* a : {&ru_hru_cs_d, &ru_hru_cs_m, &ru_hru_cs_y, &ru_hru_cs_a})
      allocate_constituent_records(*a, n, cat.cs_list.num);
    for (auto* a : {&ru_cs_bal_d, &ru_cs_bal_m, &ru_cs_bal_y, &ru_cs_bal_a})
      allocate_balances(*a, n, 21, cat.cs_list.num);
  }
}

// Names are turned into positions here, so the topography and field tables must be filled before
// the call. The unit arrays are sized before the file is opened, so they exist even when it is
// absent.
void read_rout_unit_rtu() {
  const int n = object_counts_module::object_counts.ru;
  allocate_unit_arrays(n);

  const std::string file = input_file_module::input_file_names.routing_unit.rout_unit_rtu.str();
  std::vector<dbio::TextLine> lines;
  // Without a file or lines, the units keep the defaults of ROUTING_UNIT.
  if (dbio::read_text_lines(file, plat::INPUT_UNIT, 2, lines) <= 0) return;

  using namespace hru_hydrology_module;
  const auto& counts = database_counts_module::database_counts;
  // Formed once: the tables may hold a record for every unit.
  const dbio::NameIndex topo_names(topo_db, counts.topography_count);
  const dbio::NameIndex field_names(field_db, counts.field_count);
  for (const dbio::TextLine& l : lines) {
    int number = 0;
    {
      // The number is read alone first, so that a closing line holding just 0 ends the list
      // instead of failing the check for five names below.
      plat::ListReader r{std::string_view(l.text)};
      r >> number;
      if (r.iostat() != 0) {
        dbio::stop_at({file, l.number}, "unreadable routing-unit number (" + dbio::line_read_error(r) + ")");
      }
    }
    if (number == 0) break;  // a record numbered 0 ends the list
    if (number < 1 || number > n) {
      dbio::stop_at({file, l.number}, "routing unit " + std::to_string(number) + " outside 1.." + std::to_string(n) +
                                       " of object.cnt");
    }
    // Records are stored by their number, so the lines may come in any order, and a unit without a
    // line keeps its defaults.
    ROUTING_UNIT& u = ru(number);
    plat::ListReader r{std::string_view(l.text)};
    r >> number >> u.name >> u.spare_name_1 >> u.spare_name_2 >> u.topography_name >> u.field_name;
    dbio::line_read_ok(r, {file, l.number}, dbio::OnBad::stop, "fewer values than a number and five names");

    const int itopo = topo_names.find(u.topography_name.view());
    if (itopo > 0) u.topography_index = itopo;
    const int ifield = field_names.find(u.field_name.view());
    // A topography or field name that its database lacks stops the run instead of keeping the
    // first record and the default field geometry.
    const auto& hyd_names = input_file_module::input_file_names.hru_hydrology;
    const std::string user = "routing unit " + std::to_string(number) + " (" + u.name.str() + ")";
    dbio::require_record_of_cio_database({file, l.number}, user, hyd_names.topography_hyd, counts.topography_count,
                                         "topography", u.topography_name.view(), itopo);
    dbio::require_record_of_cio_database({file, l.number}, user, hyd_names.field_fld, counts.field_count, "field",
                                         u.field_name.view(), ifield);
    // The field's geometry is copied into the unit, whereas for topography only the position is
    // kept; a later change to field_db does not reach the units.
    if (ifield > 0) {
      u.field_index = ifield;
      u.field_length = field_db(ifield).field_len;
      u.field_width = field_db(ifield).field_wid;
      u.field_angle = field_db(ifield).field_ang;
    }
  }
}

// Works in passes that depend on each other: elements, then the order of the definition lines,
// then the lists with a count of memberships per object, and last the membership lists sized by
// those counts. The object table must already exist with ru_member_tot at 0, since the counts are
// added to it.
void rout_unit_read() {
  using objects_module::spatial_object;
  const auto& oc = object_counts_module::object_counts;
  const int n = oc.ru;
  const auto& names = input_file_module::input_file_names.routing_unit;
  ru_def.allocate(1, n);

  // Elements, stored by their number.
  const std::string ele_file = names.rout_unit_ele.str();
  std::vector<dbio::TextLine> lines;
  const bool have_ele = dbio::read_text_lines(ele_file, plat::INPUT_UNIT, 2, lines) > 0;
  const std::vector<int> ids = dbio::line_numbers(ele_file, lines, "element number", 1);
  // The table is sized by the largest number, not by the count of lines: elements 1, 2 and 5 give
  // m = 5, with 3 and 4 left blank and unmarked in given.
  const int m = ids.empty() ? 0 : *std::max_element(ids.begin(), ids.end());
  ru_elem.allocate(1, m);
  ru_elem_members.allocate(1, m, 0);
  std::vector<bool> given(static_cast<std::size_t>(m) + 1, false);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const dbio::TextLine& l = lines[i];
    const int e = ids[i];
    given[static_cast<std::size_t>(e)] = true;
    RU_ELEMENT& el = ru_elem(e);
    int number = 0;
    plat::ListReader r{std::string_view(l.text)};
    r >> number >> el.name >> el.obtyp >> el.obtyp_no >> el.frac >> el.dr_name;
    dbio::line_read_ok(r, {ele_file, l.number}, dbio::OnBad::stop,
                    "fewer values than number, name, object type, object number, fraction and delivery-ratio name");
    // Kept so that ru_elem_delratio_calc can point to this line when the delivery ratio named is
    // not found.
    el.ele_line = l.number;
    const int t = element_type(el.obtyp.view());
    if (t == objects_module::OBJ_NONE) {
      dbio::stop_at({ele_file, l.number}, "element object type " + el.obtyp.str() +
                                           " (hru, hlt, ru, cha, res, exc, dr, out or vkc expected)");
    }
    const int count = object_type_count(t);
    if (el.obtyp_no < 1 || el.obtyp_no > count) {
      dbio::stop_at({ele_file, l.number}, "element object " + el.obtyp.str() + " " + std::to_string(el.obtyp_no) +
                                           ", but object.cnt counts " + std::to_string(count > 0 ? count : 0));
    }
    // Objects of a type are numbered consecutively: if the first of the type is object 101, number
    // 3 of that type is object 103. The range check above keeps the result within the type.
    el.obj = first_object_number(t) + el.obtyp_no - 1;
  }

  // Element lists of the units, in unit order.
  const std::string def_file = names.rout_unit_def.str();
  std::vector<dbio::TextLine> defs;
  const bool have_def = dbio::read_text_lines(def_file, plat::INPUT_UNIT, 2, defs) > 0;
  // Elements without definitions are accepted, but not the reverse. Stopping here names the absent
  // file; otherwise each list would be held against a largest element of 0.
  if (have_def && !defs.empty() && !have_ele) {
    plat::stop(def_file + " lists routing-unit elements but " + ele_file + " is missing" +
               dbio::cio_missing_hint(ele_file));
  }
  // Line i fills the definition of routing unit i; the unit number that begins it, which the
  // filling by position would pass over, must be i: a line out of order, given twice or left out
  // stops instead of giving its elements to another unit.
  std::vector<long> line_of_unit(static_cast<std::size_t>(std::max(0, n)) + 1, 0);
  // With no routing units in the project the definition lines are passed over, rather than each
  // being refused as out of range.
  for (std::size_t i = 0; n > 0 && i < defs.size(); ++i) {
    const dbio::TextLine& l = defs[i];
    int number = 0;
    plat::ListReader r{std::string_view(l.text)};
    r >> number;
    if (r.iostat() != 0)
      dbio::stop_at({def_file, l.number}, "unreadable routing-unit number (" + dbio::line_read_error(r) + ")");
    if (number < 1 || number > n) {
      dbio::stop_at({def_file, l.number}, "routing unit " + std::to_string(number) + " is outside the " +
                                              dbio::count_of(n, "routing unit") + " of object.cnt (1 to " +
                                              std::to_string(n) + ")");
    }
    long& first = line_of_unit[static_cast<std::size_t>(number)];
    // Tested before the order, so that a repeat is reported as one: for lines numbered 1, 2, 2 the
    // third is due to be 3, but the message points back to the second.
    if (first != 0) dbio::stop_given_again({def_file, l.number}, "routing unit " + std::to_string(number), first);
    const int due = static_cast<int>(i) + 1;
    if (number != due) {
      dbio::stop_at({def_file, l.number}, "the line gives routing unit " + std::to_string(number) +
                                              ", but it is the line of routing unit " + std::to_string(due) +
                                              ": the lines fill the routing units in their order, one line per unit");
    }
    first = l.number;
  }
  // Fewer lines than units is allowed: with 5 units and 3 lines, units 4 and 5 keep an empty list
  // and are noted below.
  for (int i = 1; i <= n && i <= static_cast<int>(defs.size()); ++i) {
    const dbio::TextLine& l = defs[static_cast<std::size_t>(i - 1)];
    RU_DEFINITION& d = ru_def(i);
    int number = 0, c = 0;
    {
      plat::ListReader r{std::string_view(l.text)};
      r >> number >> d.name >> c;
      dbio::line_read_ok(r, {def_file, l.number}, dbio::OnBad::stop,
                         "fewer values than number, name and element count");
    }
    if (c <= 0) continue;
    // The entries follow on the same line: the line bounds the count before the list is sized.
    dbio::bounded_count({def_file, l.number}, c, 1, dbio::values_on_line_at_most(l.text), "element count",
                        "the values its line can hold");
    std::vector<int> compact(static_cast<std::size_t>(c), 0);
    {
      // A new reader starts at the beginning of the line, so number, name and count are read again
      // merely to reach the entries.
      plat::ListReader r{std::string_view(l.text)};
      r >> number >> d.name >> c;
      for (int k = 0; k < c; ++k) r >> compact[static_cast<std::size_t>(k)];
      dbio::line_read_ok(r, {def_file, l.number}, dbio::OnBad::stop,
                         "fewer values than the element entries the count announces");
    }
    std::vector<int> elems;
    // The count on the line is that of the compact entries; the expanded list may be longer, and
    // its size becomes elem_tot.
    if (!element_list_expand(std::span<const int>(compact), m, elems)) {
      dbio::stop_at({def_file, l.number}, "malformed element list, or an element above the largest element " +
                                           std::to_string(m) + " of " + ele_file);
    }
    d.elem_tot = static_cast<int>(elems.size());
    d.elem.allocate(1, d.elem_tot);
    for (int k = 1; k <= d.elem_tot; ++k) {
      const int e = elems[static_cast<std::size_t>(k - 1)];
      // Expansion checks only against the largest element, so a gap in the numbering is caught
      // here: with elements 1, 2 and 5, a list reaching 3 stops.
      if (!given[static_cast<std::size_t>(e)]) {
        dbio::stop_at({def_file, l.number}, "element " + std::to_string(e) + " is not in " + ele_file);
      }
      d.elem(k) = e;
      // Counted per object, not per element: two elements that address the same object both add to
      // its total.
      spatial_object(ru_elem(e).obj).ru_member_tot += 1;
    }
    spatial_object(oc.first_ru + i - 1).elem_tot = d.elem_tot;
  }
  for (int i = 1; i <= n; ++i) {
    if (ru_def(i).elem_tot == 0) {
      plat::note(plat::NoteEffect::changes_results,
                 "routing unit " + std::to_string(i) + " has no elements in " + def_file + "; it passes nothing on");
    }
  }

  // Membership of the element objects, in definition order.
  std::vector<int> fill(static_cast<std::size_t>(spatial_object.ubound()) + 1, 0);
  // Must follow the counting of all units, as ru_member_tot gives the size; objects in no unit get
  // an empty list.
  for (int i = 1; i <= spatial_object.ubound(); ++i) {
    auto& o = spatial_object(i);
    o.ru_numbers.allocate(1, o.ru_member_tot > 0 ? o.ru_member_tot : 0, 0);
  }
  for (int i = 1; i <= n; ++i) {
    const RU_DEFINITION& d = ru_def(i);
    for (int k = 1; k <= d.elem_tot; ++k) {
      const int e = d.elem(k);
      ru_elem_members(e) += 1;
      auto& o = spatial_object(ru_elem(e).obj);
      // Holds a single position, so the last unit wins: an object fourth in unit 2 and first in
      // unit 5 ends with elem_pos 1 and ru_numbers 2, 5.
      o.elem_pos = k;
      // fill holds the slots used per object and is raised first, so the first unit goes to slot
      // 1; the same lists were counted above, so the slots suffice.
      o.ru_numbers(++fill[static_cast<std::size_t>(ru_elem(e).obj)]) = i;
    }
  }
}
