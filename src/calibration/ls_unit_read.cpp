// Landscape units ("ls_unit.def") and their elements ("ls_unit.ele"). The elements are read
// first, so that every unit's element list and every element's object can be checked here:
// the writers then index by them without tests of their own.
#include "calibration/ls_unit_read.h"

#include <string>
#include <vector>

#include "calibration/calibration_module.h"
#include "control/basin_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "input/element_list.h"
#include "input/table_reader.h"
#include "output/landscape/landscape_output_module.h"
#include "platform/stop.h"

namespace cal = calibration_module;

namespace {

// A file named in "file.cio" but missing is reported and skipped, never created; "null" names
// no file.
bool ls_unit_file_present(std::string_view name) {
  if (dbio::is_null_name(name)) return false;
  if (dbio::input_present(name)) return true;
  plat::warning(std::string(plat::rtrim(name)) + ": file not found; it is skipped");
  return false;
}

// Reads "ls_unit.ele" into lsu_elements, placed by id. An element whose object type is neither
// "hru" nor "hlt", or whose object number lies outside its type's count, is reported in
// "diagnostics.out" and given zero fractions, so that no sum takes it.
void ls_unit_ele_read(std::string_view name) {
  cal::lsu_elements.allocate(1, 0);
  cal::lsu_elem_count = 0;
  if (!ls_unit_file_present(name)) return;
  int m = 0;
  dbio::read_id_table_lines(
      name, {}, dbio::OnBad::warn,
      [&](int imax) {
        m = imax;
        cal::lsu_elements.allocate(1, imax);
      },
      [&](plat::ListReader& r, int id) {
        auto& e = cal::lsu_elements(id);
        e = {};
        r >> e.name >> e.obj_type >> e.obj_number >> e.basin_frac >> e.unit_frac;
      });
  cal::lsu_elem_count = m;
  const auto& oc = object_counts_module::object_counts;
  for (int k = 1; k <= m; ++k) {
    auto& e = cal::lsu_elements(k);
    if (e.obj_type.trim().empty() && e.obj_number == 0) continue;  // an id no line gave
    const int count = e.obj_type == "hru" ? oc.hru : (e.obj_type == "hlt" ? oc.hru_lte : -1);
    std::string why;
    if (count < 0) why = "object type \"" + e.obj_type.str() + "\" is neither hru nor hlt";
    else if (e.obj_number < 1 || e.obj_number > count)
      why = "object number " + std::to_string(e.obj_number) + " lies outside 1 to " + std::to_string(count);
    else if (e.basin_frac < 0.0f || e.unit_frac < 0.0f) why = "a fraction is negative";
    // A share of the basin or of the unit above the whole would weigh the sums beyond any number.
    else if (e.basin_frac > 1.0f || e.unit_frac > 1.0f) why = "a fraction is above 1";
    if (why.empty()) continue;
    plat::warning(std::string(name) + ": element " + std::to_string(k) + " (" + e.name.str() + "): " + why +
                  "; the element is left out of the basin and landscape-unit sums");
    e.basin_frac = 0.0f;
    e.unit_frac = 0.0f;
  }
}

// Reads "ls_unit.def": the count line, then one line per unit with its compact element list.
// Element numbers outside the element table are reported and left out. A count or a unit value
// that does not read stops the run, naming the file, the line and the field, instead of leaving
// that unit and the units after it at the default record; the end of the file ends the units.
void ls_unit_def_read(std::string_view name) {
  namespace lo = landscape_output_module;
  if (!ls_unit_file_present(name)) return;
  dbio::InputFile f(name, dbio::INPUT_UNIT);
  if (!f.is_open() || !f.skip_item_line()) return;
  int n = 0;
  if (!dbio::read_count_line(f, n, "the number of landscape units", dbio::OnBad::stop)) return;
  if (!f.skip_item_line()) return;
  dbio::allocate_checked(f, cal::lsu_units, "the number of landscape units", 0, n);
  dbio::allocate_checked(f, lo::lsu_out, "the number of landscape units", 0, n);
  cal::lsu_count = n;
  std::vector<int> compact, expanded;
  for (int i = 1; i <= n; ++i) {
    auto& u = cal::lsu_units(i);
    int id = 0, k = 0;
    plat::ListReader r(f.unit());
    r >> id >> u.name >> u.area >> k;
    compact.clear();
    for (int c = 0; c < k && r.iostat() == 0; ++c) {
      int v = 0;
      r >> v;
      if (r.iostat() == 0) compact.push_back(v);
    }
    const bool more = dbio::read_ok(r, dbio::OnBad::stop);
    if (!compact.empty() && !element_list_expand(compact, cal::lsu_elem_count, expanded))
      dbio::warn_line(f, "the element list of " + u.name.str() + " names elements outside 1 to " +
                             std::to_string(cal::lsu_elem_count) + " of " +
                             input_file_module::input_file_names.regions.ls_unit_ele.str() + "; they are left out");
    if (compact.empty()) expanded.clear();
    u.element_count = static_cast<int>(expanded.size());
    u.elements.allocate(1, u.element_count);
    for (int e = 1; e <= u.element_count; ++e) u.elements(e) = expanded[static_cast<std::size_t>(e - 1)];
    if (!more) break;
  }
}

}  // namespace

void ls_unit_read() {
  const auto& names = input_file_module::input_file_names.regions;
  cal::lsu_count = 0;
  cal::lsu_units.allocate(0, 0);
  landscape_output_module::lsu_out.allocate(0, 0);
  ls_unit_ele_read(names.ls_unit_ele.trim());
  ls_unit_def_read(names.ls_unit_def.trim());

  // Basin tables asked for but without elements would stay empty: say so.
  const auto& pc = basin_module::basin_print_codes;
  bool basin_on = false;
  for (const auto* row : {&pc.basin_wb, &pc.basin_nb, &pc.basin_ls, &pc.basin_pw})
    basin_on = basin_on || basin_module::prints_any_period(*row);
  if (basin_on && cal::lsu_elem_count == 0)
    plat::warning("basin water-balance, nutrient, losses and plant tables receive no lines: " +
                  names.ls_unit_ele.str() + " gives no landscape elements");
}
