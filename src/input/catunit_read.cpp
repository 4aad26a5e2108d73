#include "input/catunit_read.h"

#include <string>
#include <vector>

#include "calibration/soft_calibration_module.h"
#include "input/element_list.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "input/database_counts_module.h"
#include "input/named_record.h"
#include "input/record_check.h"
#include "input/table_reader.h"
#include "platform/stop.h"

namespace db = db_module;

template <int LB>
void catunit_def_read(std::string_view name, plat::Array1<db::CATUNIT_DEF, LB>& tab, int lower, int max_elem,
                      int all_count, const db::CATUNIT_DEF& init) {
  tab.allocate(lower, lower == 0 ? 0 : lower - 1, init);
  if (!dbio::input_present(name)) return;
  dbio::InputFile f(name, dbio::INPUT_UNIT);
  if (!f.is_open() || !f.skip_line()) return;  // the title is one whole line
  int m = 0;
  // A count or a record value that does not read stops the run, naming the file, the line and
  // the field, instead of leaving the records at their defaults.
  if (!dbio::read_count_line(f, m, "the number of records", dbio::OnBad::stop)) return;
  // The end of the file inside the records the count announces, or inside one of them, stops
  // the run: the records it leaves out would run on the default record.
  const auto ends_inside = [&](int given) {
    dbio::stop_file_ends_inside_count(f, m, "record", given);
  };
  if (!f.skip_item_line()) {
    if (m > 0) ends_inside(0);
    return;
  }
  dbio::allocate_checked(f, tab, "the number of records", lower, m, init);
  std::vector<int> compact, expanded;
  for (int i = 1; i <= m; ++i) {
    auto& d = tab(i);
    int num = 0, n = 0;
    {
      plat::ListReader r(f.unit());
      r >> num >> d.name >> d.area >> n;
      if (!dbio::record_read_ok(r, dbio::OnBad::stop)) ends_inside(i - 1);
    }
    if (n < 1) {
      d.elem_tot = all_count > 0 ? all_count : 0;
      d.elem.allocate(1, d.elem_tot);
      for (int e = 1; e <= d.elem_tot; ++e) d.elem(e) = e;
      continue;
    }
    f.backspace();
    plat::ListReader r(f.unit());
    r >> num >> d.name >> d.area >> n;
    r.take_short_record();
    compact.clear();
    for (int k = 0; k < n && r.iostat() == 0 && !r.ended_short(); ++k) {
      int v = 0;
      r >> v;
      if (r.iostat() == 0 && !r.ended_short()) compact.push_back(v);
    }
    // The line holds elem_tot values, as in the landscape units: a line short of them stops, and
    // says what elem_tot counts where the line names a range.
    check_element_count(r, f.path(), "unit " + d.name.str(), n, compact, 4);
    if (!dbio::read_ok(r, dbio::OnBad::stop)) {
      dbio::stop_file_ends_inside(f, "the " + dbio::count_of(n, "element value") + " of " + d.name.str());
    }
    if (!element_list_expand(compact, max_elem, expanded))
      dbio::warn_line(f, "the element list of " + d.name.str() + " names elements outside 1 to " +
                             std::to_string(max_elem) + "; they are left out");
    d.elem_tot = static_cast<int>(expanded.size());
    d.elem.allocate(1, d.elem_tot);
    for (int k = 1; k <= d.elem_tot; ++k) d.elem(k) = expanded[static_cast<std::size_t>(k - 1)];
  }
}
template void catunit_def_read<0>(std::string_view, plat::Array1<db::CATUNIT_DEF, 0>&, int, int, int, const db::CATUNIT_DEF&);
template void catunit_def_read<1>(std::string_view, plat::Array1<db::CATUNIT_DEF, 1>&, int, int, int, const db::CATUNIT_DEF&);

int catunit_ele_read(std::string_view name, plat::Array1<db::CATUNIT_ELEMENT>& tab, std::string_view obj_type,
                     bool repeat_keeps_later) {
  int mmax = 0;
  tab.allocate(1, 0);
  dbio::TableLayout lay;
  lay.repeated_id_keeps_later = repeat_keeps_later;
  dbio::read_id_table_lines(
      name, lay, dbio::OnBad::warn, [&](int m) {
        mmax = m;
        tab.allocate(1, m);
      },
      [&](plat::ListReader& r, int id, const dbio::InputFile& f) {
        auto& e = tab(id);
        plat::Chr<16> type;  // read whole, so that a longer word is not cut to a type's three letters
        r >> e.name >> type >> e.obtyp_no >> e.val1 >> e.frac >> e.val3;
        e.obtyp = type.view();
        // An element of another object type stops instead of being counted as an
        // object of the units' own type by its number.
        if (!obj_type.empty() && !type.blank())
          dbio::require_choice(f.place(), "element " + std::to_string(id) + " (" + e.name.str() + ")", "obj_typ",
                               type.view(), {obj_type});
      });
  return mmax;
}

// Catchment units and regions of the recall objects. The element file comes first, so that
// the lists can be checked against its elements; a unit or region with no list holds every
// recall object.
void read_rec_catunit() {
  const auto& names = input_file_module::input_file_names.regions;
  const int nrec = object_counts_module::object_counts.recall;
  // An element number on two lines keeps the later line, as every catchment-unit element file
  // but the channels' "element.ccu" is read.
  const int m = catunit_ele_read(names.rec_catunit_ele.view(), db::rec_elem, {}, true);
  catunit_def_read(names.rec_catunit_def.view(), db::rec_cat, 1, m, nrec);
  catunit_def_read(names.rec_reg_def.view(), db::rec_reg, 1, m, nrec);

  // Member objects of every region, with the element fractions (scaled by 1).
  const int nreg = db::rec_reg.ubound();
  db::rec_reg_members.allocate(1, nreg);
  for (int r = 1; r <= nreg; ++r) {
    const auto& reg = db::rec_reg(r);
    auto& mem = db::rec_reg_members(r);
    int valid = 0;
    for (int k = 1; k <= reg.elem_tot; ++k) valid += db::rec_elem.in_bounds(reg.elem(k));
    if (valid < reg.elem_tot)
      plat::note(plat::NoteEffect::changes_results, "region " + reg.name.str() + " of " + names.rec_reg_def.str() +
                                                        " lists " + std::to_string(reg.elem_tot - valid) +
                                                        " elements that " + names.rec_catunit_ele.str() +
                                                        " does not hold; they are left out");
    mem.obj.allocate(1, valid);
    mem.frac.allocate(1, valid);
    int j = 0;
    for (int k = 1; k <= reg.elem_tot; ++k) {
      const int e = reg.elem(k);
      if (!db::rec_elem.in_bounds(e)) continue;
      ++j;
      mem.obj(j) = db::rec_elem(e).obtyp_no;
      mem.frac(j) = db::rec_elem(e).frac;
    }
  }
}

namespace {

// Region links of aquifer or reservoir regions: the object number of each listed element.
// Elements the element file does not hold are reported and left out.
void region_link(const plat::Array1<db::CATUNIT_DEF, 0>& reg, const plat::Array1<db::CATUNIT_ELEMENT>& elem,
                 plat::Array1<db::REGION_LINK, 0>& link, std::string_view reg_file, std::string_view ele_file) {
  link.allocate(reg.lbound(), reg.ubound());
  for (int r = reg.lbound(); r <= reg.ubound(); ++r) {
    const auto& g = reg(r);
    auto& l = link(r);
    l.name = g.name;
    l.area = g.area;
    int valid = 0;
    for (int k = 1; k <= g.elem_tot; ++k) valid += elem.in_bounds(g.elem(k));
    if (valid < g.elem_tot)
      plat::note(plat::NoteEffect::changes_results, "region " + g.name.str() + " of " + std::string(reg_file) +
                                                        " lists " + std::to_string(g.elem_tot - valid) +
                                                        " elements that " + std::string(ele_file) +
                                                        " does not hold; they are left out");
    l.obj.allocate(1, valid);
    int j = 0;
    for (int k = 1; k <= g.elem_tot; ++k)
      if (elem.in_bounds(g.elem(k))) l.obj(++j) = elem(g.elem(k)).obtyp_no;
  }
}

db::CATUNIT_DEF basin_unit() {
  db::CATUNIT_DEF d;
  d.name = "basin";
  return d;
}

}  // namespace

// Aquifer units and regions group the aquifers: a unit or region with no list holds every
// aquifer. One balance per unit is kept for each period.
void region_def_read() {
  const auto& names = input_file_module::input_file_names.regions;
  const int naqu = object_counts_module::object_counts.aqu;
  const int e = catunit_ele_read(names.aqu_catunit_ele.view(), db::aqu_elem, "aqu", true);
  database_counts_module::database_counts.aqu_catunit_elem_count = e;
  catunit_def_read(names.aqu_catunit_def.view(), db::aqu_cat, 0, e, naqu, basin_unit());
  catunit_def_read(names.aqu_reg_def.view(), db::aqu_reg, 0, e, naqu, basin_unit());
  for (auto* b : {&db::aqu_cat_bal_d, &db::aqu_cat_bal_m, &db::aqu_cat_bal_y, &db::aqu_cat_bal_a})
    b->allocate(0, db::aqu_cat.ubound());
  region_link(db::aqu_reg, db::aqu_elem, db::aqu_reg_link, names.aqu_reg_def.view(), names.aqu_catunit_ele.view());
}

// Reservoir units and regions group the reservoirs: a unit or region with no list holds every
// reservoir.
void read_res_catunit() {
  const auto& names = input_file_module::input_file_names.regions;
  const int nres = object_counts_module::object_counts.res;
  const int e = catunit_ele_read(names.res_catunit_ele.view(), db::res_elem, "res", true);
  catunit_def_read(names.res_catunit_def.view(), db::res_cat, 0, e, nres, basin_unit());
  catunit_def_read(names.res_reg_def.view(), db::res_reg, 0, e, nres, basin_unit());
  region_link(db::res_reg, db::res_elem, db::res_reg_link, names.res_reg_def.view(), names.res_catunit_ele.view());
}

namespace {

// A named definition file that is missing is reported; it is never created.
bool ccu_file_named(std::string_view name) {
  if (dbio::is_null_name(name)) return false;
  if (dbio::input_present(name)) return true;
  plat::note(plat::NoteEffect::changes_results, std::string(plat::rtrim(name)) + ": file not found; it is skipped");
  return false;
}

void to_unit_definitions(const plat::Array1<db::CATUNIT_DEF, 0>& in, plat::Array1<calibration_module::UNIT_DEFINITION, 0>& out) {
  out.allocate(0, in.ubound());
  for (int i = 1; i <= in.ubound(); ++i) {
    auto& u = out(i);
    u.name = in(i).name;
    u.area = in(i).area;
    u.element_count = in(i).elem_tot;
    u.elements.allocate(1, u.element_count);
    for (int k = 1; k <= u.element_count; ++k) u.elements(k) = in(i).elem(k);
  }
}

}  // namespace

// The elements come first, so that every unit's and region's list is checked against them. A
// unit or region with no list holds every channel. A region's objects take their areas from
// the region's own area times each element's share of its unit.
void ch_catunit_def_read() {
  namespace cal = calibration_module;
  const auto& names = input_file_module::input_file_names.regions;
  const int ncha = object_counts_module::object_counts.cha;
  plat::Array1<db::CATUNIT_ELEMENT> elem;
  const int m = catunit_ele_read("element.ccu", elem);
  cal::ccu_elements.allocate(1, m);
  for (int e = 1; e <= m; ++e) {
    auto& c = cal::ccu_elements(e);
    c.name = elem(e).name;
    c.obj_type = elem(e).obtyp;
    c.obj_number = elem(e).obtyp_no;
    c.basin_frac = elem(e).val1;
    c.unit_frac = elem(e).frac;
    c.region_frac = elem(e).val3;
  }
  plat::Array1<db::CATUNIT_DEF, 0> defs;
  const db::CATUNIT_DEF basin = basin_unit();
  defs.allocate(0, 0, basin);
  if (ccu_file_named(names.ch_catunit_def.view())) catunit_def_read(names.ch_catunit_def.view(), defs, 0, m, ncha, basin);
  to_unit_definitions(defs, cal::ccu_units);
  defs.allocate(0, 0, basin);
  if (ccu_file_named(names.ch_reg_def.view())) catunit_def_read(names.ch_reg_def.view(), defs, 0, m, ncha, basin);
  to_unit_definitions(defs, cal::ch_regions);

  const int nreg = cal::ch_regions.ubound();
  cal::ch_cal_regions.allocate(0, nreg);
  for (int k = 1; k <= nreg; ++k) {
    const auto& reg = cal::ch_regions(k);
    auto& cr = cal::ch_cal_regions(k);
    cr.name = reg.name;
    cr.area = reg.area;
    int valid = 0;
    for (int l = 1; l <= reg.element_count; ++l) valid += cal::ccu_elements.in_bounds(reg.elements(l));
    if (valid < reg.element_count)
      plat::note(plat::NoteEffect::changes_results, "region " + reg.name.str() + " of " + names.ch_reg_def.str() +
                                                        " lists " + std::to_string(reg.element_count - valid) +
                                                        " elements that element.ccu does not hold; they are left out");
    cr.hru_count = valid;
    cr.hrus.allocate(1, valid);
    cr.hru_ha.allocate(1, valid);
    int j = 0;
    for (int l = 1; l <= reg.element_count; ++l) {
      const int e = reg.elements(l);
      if (!cal::ccu_elements.in_bounds(e)) continue;
      ++j;
      cr.hrus(j) = cal::ccu_elements(e).obj_number;
      cr.hru_ha(j) = cal::ccu_elements(e).unit_frac * reg.area;
    }
  }
}
