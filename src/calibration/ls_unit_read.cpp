// Landscape units ("ls_unit.def") and their elements ("ls_unit.ele"). The elements are read
// first, so that every unit's element list and every element's object can be checked here:
// the writers then index by them without tests of their own.
#include "calibration/ls_unit_read.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calibration/calibration_module.h"
#include "control/basin_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "input/element_list.h"
#include "input/named_record.h"
#include "input/printed_digits.h"
#include "input/record_check.h"
#include "input/result_note.h"
#include "input/table_reader.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_module.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/value_range.h"

namespace cal = calibration_module;

namespace {

// A file named in "file.cio" but missing is reported and skipped, never created; "null" names
// no file.
bool ls_unit_file_present(std::string_view name) {
  if (dbio::is_null_name(name)) return false;
  if (dbio::input_present(name)) return true;
  plat::note(plat::NoteEffect::changes_results, std::string(plat::rtrim(name)) + ": file not found; it is skipped");
  return false;
}

// The shares' rounding, per element id: half a unit in the last printed digit of its basin and
// unit shares (0.0005 for "0.333", 0.5 for "1"); and whether the element is left out of every
// sum (named in "diagnostics.out" as such).
struct ShareRounding {
  std::vector<double> basin;
  std::vector<double> unit;
  std::vector<char> left_out;
};
ShareRounding share_rounding;  // filled and emptied while the two files are read

// The shares as printed, taken from the lines the table read used (every data line, each by its
// id; of an id given twice the later line, as the table keeps it): their last digits bound the
// rounding of their sums.
void share_digits_read(std::string_view name, int m) {
  share_rounding.basin.assign(static_cast<std::size_t>(std::max(0, m)) + 1, 0.0);
  share_rounding.unit.assign(static_cast<std::size_t>(std::max(0, m)) + 1, 0.0);
  share_rounding.left_out.assign(static_cast<std::size_t>(std::max(0, m)) + 1, 0);
  std::vector<dbio::TextLine> lines;
  if (dbio::read_text_lines(name, plat::INPUT_UNIT, 2, lines) <= 0) return;
  for (const auto& l : lines) {
    plat::ListReader r{std::string_view(l.text)};
    int id = 0, number = 0;
    std::string element, type, basin_text, unit_text;
    r >> id >> element >> type >> number >> basin_text >> unit_text;
    if (id < 1 || id > m) continue;
    share_rounding.basin[static_cast<std::size_t>(id)] = dbio::half_last_digit(basin_text);
    share_rounding.unit[static_cast<std::size_t>(id)] = dbio::half_last_digit(unit_text);
  }
}

// Shares of one region (the basin, or a landscape unit) weigh its results: shares that miss 1 by
// more than their printed rounding explains would raise or lower every sum of the region's
// tables by that much (basin shares summing to 1.119 give 11.9 % more rain). Such shares stop
// the run, naming the region and the sum. `lead` names the file and, for a unit, its line;
// `shares` the shares summed. A region that holds an element left out of every sum is not
// checked: that element is named in "diagnostics.out" already, and its share is missing.
// Reading these files otherwise never stops; shares that misweigh a region do.
void check_shares_sum_to_one(const std::string& lead, const std::string& shares, double sum, double rounding) {
  // A few float steps on top: the shares are stored as 4-byte reals.
  if (std::fabs(sum - 1.0) <= rounding + 1.0e-6) return;
  plat::stop(lead + shares + " sum to " + plat::value_text(sum) + "; they must sum to 1 within " +
             plat::value_text(rounding) + " (half a unit in the last printed digit of each share)");
}

void check_basin_shares(std::string_view name) {
  double sum = 0.0, rounding = 0.0;
  int held = 0;
  for (int k = 1; k <= cal::lsu_elem_count; ++k) {
    const auto& e = cal::lsu_elements(k);
    if (e.obj_type.trim().empty() && e.obj_number == 0) continue;  // an id no line gave
    if (share_rounding.left_out[static_cast<std::size_t>(k)] != 0) return;
    sum += e.basin_frac;
    rounding += share_rounding.basin[static_cast<std::size_t>(k)];
    ++held;
  }
  if (held == 0) return;
  check_shares_sum_to_one(std::string(name) + ": ", "the basin shares of its " + std::to_string(held) + " elements",
                          sum, rounding);
}

void check_unit_shares(const cal::UNIT_DEFINITION& u, std::string_view def, long line) {
  if (u.element_count < 1) return;
  double sum = 0.0, rounding = 0.0;
  for (int i = 1; i <= u.element_count; ++i) {
    const int k = u.elements(i);
    if (!cal::lsu_elements.in_bounds(k) || static_cast<std::size_t>(k) >= share_rounding.unit.size()) return;
    if (share_rounding.left_out[static_cast<std::size_t>(k)] != 0) return;
    sum += cal::lsu_elements(k).unit_frac;
    rounding += share_rounding.unit[static_cast<std::size_t>(k)];
  }
  check_shares_sum_to_one(dbio::where({def, line}),
                          "the unit shares of the " + std::to_string(u.element_count) +
                              " elements of landscape unit " + u.name.str(),
                          sum, rounding);
}

// Reads "ls_unit.ele" into lsu_elements, placed by id. An element whose object type is neither
// "hru" nor "hlt", or whose object number lies outside its type's count, is reported in
// "diagnostics.out" and given zero fractions, so that no sum takes it.
void ls_unit_ele_read(std::string_view name) {
  cal::lsu_elements.allocate(1, 0);
  cal::lsu_elem_count = 0;
  share_rounding = {};
  if (!ls_unit_file_present(name)) return;
  int m = 0;
  // An element number on two lines: the later line replaces the earlier, with a counted note.
  dbio::TableLayout lay;
  lay.repeated_id_keeps_later = true;
  dbio::read_id_table_lines(
      name, lay, dbio::OnBad::warn,
      [&](int imax) {
        m = imax;
        cal::lsu_elements.allocate(1, imax);
      },
      [&](plat::ListReader& r, int id, const dbio::InputFile& f) {
        auto& e = cal::lsu_elements(id);
        e = {};
        plat::Chr<16> type;  // read whole, so that a longer word is not cut to a type's three letters
        r >> e.name >> type >> e.obj_number >> e.basin_frac >> e.unit_frac;
        e.obj_type = type.view();
        // A type other than an HRU or an hru_lte object stops instead of leaving the
        // element out of every sum with a note.
        if (!type.blank())
          dbio::require_choice(f.place(), "element " + std::to_string(id) + " (" + e.name.str() + ")", "obj_typ",
                               type.view(), {"hru", "hlt"});
      });
  cal::lsu_elem_count = m;
  share_digits_read(name, m);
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
    plat::note(plat::NoteEffect::changes_results, std::string(name) + ": element " + std::to_string(k) + " (" +
                                                      e.name.str() + "): " + why +
                                                      "; the element is left out of the basin and landscape-unit sums");
    e.basin_frac = 0.0f;
    e.unit_frac = 0.0f;
    share_rounding.left_out[static_cast<std::size_t>(k)] = 1;
  }
  check_basin_shares(name);
}

// An HRU (or hru_lte object) that no element lists takes no part in the basin and landscape-unit
// sums: each is named in "diagnostics.out", and their number on the console, rather
// than passed over without a word.
void report_unlisted_objects(std::string_view name) {
  if (cal::lsu_elem_count == 0) return;
  const auto& oc = object_counts_module::object_counts;
  std::vector<char> hru_listed(static_cast<std::size_t>(std::max(0, oc.hru)) + 1, 0);
  std::vector<char> hlt_listed(static_cast<std::size_t>(std::max(0, oc.hru_lte)) + 1, 0);
  for (int k = 1; k <= cal::lsu_elem_count; ++k) {
    const auto& e = cal::lsu_elements(k);
    auto& listed = e.obj_type == "hru" ? hru_listed : hlt_listed;
    if (!(e.obj_type == "hru" || e.obj_type == "hlt")) continue;
    if (e.obj_number >= 1 && e.obj_number < static_cast<int>(listed.size()))
      listed[static_cast<std::size_t>(e.obj_number)] = 1;
  }
  int unlisted = 0;
  auto report = [&](const std::vector<char>& listed, int first, std::string_view what) {
    for (std::size_t j = 1; j < listed.size(); ++j) {
      if (listed[j] != 0) continue;
      const int iob = first + static_cast<int>(j) - 1;
      const std::string object_name =
          objects_module::spatial_object.in_bounds(iob) ? " (" + objects_module::spatial_object(iob).name.str() + ")"
                                                        : std::string();
      plat::note(plat::NoteEffect::informs, std::string(name) + ": no element lists " + std::string(what) + " " +
                                                std::to_string(j) + object_name +
                                                "; it is left out of the basin and landscape-unit tables");
      ++unlisted;
    }
  };
  report(hru_listed, oc.first_hru, "HRU");
  report(hlt_listed, oc.first_hru_lte, "hru_lte object");
  if (unlisted > 0)
    plat::write_line(plat::CONSOLE, " " + std::to_string(unlisted) +
                                        (unlisted == 1 ? " HRU or hru_lte object is" : " HRUs or hru_lte objects are") +
                                        " listed by no element of " + std::string(name) +
                                        " and left out of the basin tables (see diagnostics.out)");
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
  if (!dbio::read_count_line(f, n, "the number of landscape units", dbio::OnBad::stop)) {
    dbio::note_no_records(f);
    return;
  }
  if (!f.skip_item_line()) {
    if (n > 0) dbio::note_no_records(f);
    return;
  }
  dbio::allocate_checked(f, cal::lsu_units, "the number of landscape units", 0, n);
  dbio::allocate_checked(f, lo::lsu_out, "the number of landscape units", 0, n);
  cal::lsu_count = n;
  std::vector<int> compact, expanded;
  std::vector<long> unit_lines;  // the line of each unit read, for its shares' check
  int whole = 0;                 // units read to their last element
  for (int i = 1; i <= n; ++i) {
    auto& u = cal::lsu_units(i);
    int id = 0, k = 0;
    plat::ListReader r(f.unit());
    r >> id >> u.name >> u.area >> k;
    r.take_short_record();
    compact.clear();
    for (int c = 0; c < k && r.iostat() == 0 && !r.ended_short(); ++c) {
      int v = 0;
      r >> v;
      if (r.iostat() == 0 && !r.ended_short()) compact.push_back(v);
    }
    // The line holds elem_tot values: a line short of them stops, and says what elem_tot counts
    // where the line names a range ("3 -6" with elem_tot 4).
    check_element_count(r, f.path(), "landscape unit " + u.name.str(), k, compact, 4);
    const bool more = dbio::read_ok(r, dbio::OnBad::stop);
    if (!compact.empty() && !element_list_expand(compact, cal::lsu_elem_count, expanded))
      dbio::warn_line(f, "the element list of " + u.name.str() + " names elements outside 1 to " +
                             std::to_string(cal::lsu_elem_count) + " of " +
                             input_file_module::input_file_names.regions.ls_unit_ele.str() + "; they are left out");
    if (compact.empty()) expanded.clear();
    u.element_count = static_cast<int>(expanded.size());
    u.elements.allocate(1, u.element_count);
    for (int e = 1; e <= u.element_count; ++e) u.elements(e) = expanded[static_cast<std::size_t>(e - 1)];
    unit_lines.push_back(f.line());
    if (!more) break;
    ++whole;
  }
  // The units the file does not give whole hold no elements (or only those read): it is named.
  if (whole < n) {
    dbio::note_result_change(std::string(name) + ": the file ends after " + std::to_string(whole) + " of its " +
                           std::to_string(n) + " landscape units; the units it does not give whole hold none or "
                           "only part of their elements");
  }
  // After the whole file: a value that does not read is told first, at its own line.
  for (std::size_t i = 0; i < unit_lines.size(); ++i)
    check_unit_shares(cal::lsu_units(static_cast<int>(i) + 1), name, unit_lines[i]);
}

// The area of the land object an element lists, ha; negative when it names none.
double element_object_area(const cal::LANDSCAPE_ELEMENT& e) {
  const auto& oc = object_counts_module::object_counts;
  const auto& so = objects_module::spatial_object;
  const bool hru = e.obj_type == "hru";
  if (!hru && !(e.obj_type == "hlt")) return -1.0;
  const int iob = (hru ? oc.first_hru : oc.first_hru_lte) + e.obj_number - 1;
  if (e.obj_number < 1 || e.obj_number > (hru ? oc.hru : oc.hru_lte) || !so.in_bounds(iob)) return -1.0;
  return so(iob).area_ha;
}

// "element 1 (hru_upland_w) gives 0.32432 for 150 ha, which is 0.40541 of 370 ha", the first
// three of them and the number of the others.
struct ShareMisfit {
  std::vector<std::string> cases;
  int count = 0;
  void add(int k, const cal::LANDSCAPE_ELEMENT& e, float given, double area, double whole) {
    if (++count > 3) return;
    cases.push_back("element " + std::to_string(k) + " (" + e.name.str() + ") gives " + plat::value_text(given) +
                    " for " + plat::value_text(area) + " ha, which is " + plat::value_text(area / whole) + " of " +
                    plat::value_text(whole) + " ha");
  }
  std::string text() const {
    std::string t;
    for (std::size_t i = 0; i < cases.size(); ++i) t += (i > 0 ? "; " : "") + cases[i];
    if (count > 3) t += "; and " + std::to_string(count - 3) + " more";
    return t;
  }
};

// The shares weigh an element's results in the basin and unit sums; they are the element's
// area over the area of the basin (the landscape area of "object.cnt") or of its unit (the areas
// of the unit's elements). Shares that no longer match the objects' areas (an HRU area changed,
// the shares left) weigh the sums wrongly: they are said, with the share each area gives, in
// "diagnostics.out" and on the console, as the note of areas that do not add up does; the run
// goes on with the shares as given. The shares were not checked against the areas.
void check_shares_against_areas(std::string_view ele, std::string_view def) {
  const auto& rounding = share_rounding;
  const double ls_area = object_counts_module::ls_area;
  ShareMisfit basin;
  for (int k = 1; k <= cal::lsu_elem_count; ++k) {
    const auto& e = cal::lsu_elements(k);
    const double a = element_object_area(e);
    if (a < 0.0 || ls_area <= 0.0 || static_cast<std::size_t>(k) >= rounding.basin.size() ||
        rounding.left_out[static_cast<std::size_t>(k)] != 0)
      continue;
    // A few float steps on top of the printed rounding: shares and areas are 4-byte reals.
    if (std::fabs(e.basin_frac - a / ls_area) > rounding.basin[static_cast<std::size_t>(k)] + 1.0e-6)
      basin.add(k, e, e.basin_frac, a, ls_area);
  }
  if (basin.count > 0) {
    const std::string note = std::string(ele) + ": the basin shares of " + std::to_string(basin.count) +
                             (basin.count == 1 ? " element is" : " elements are") +
                             " not their objects' shares of the landscape area of " +
                             std::string(plat::rtrim(input_file_module::input_file_names.sim.object_cnt.view())) +
                             ": " + basin.text() + "; the basin sums weigh the elements by the shares as given";
    plat::note(plat::NoteEffect::informs, note);
    plat::write_line(plat::CONSOLE, " " + note);
  }
  ShareMisfit unit;
  for (int u = 1; u <= cal::lsu_count && cal::lsu_units.in_bounds(u); ++u) {
    const auto& d = cal::lsu_units(u);
    double whole = 0.0;
    bool all = true;
    for (int i = 1; i <= d.element_count; ++i) {
      const int k = d.elements(i);
      const double a = cal::lsu_elements.in_bounds(k) ? element_object_area(cal::lsu_elements(k)) : -1.0;
      all = all && a >= 0.0 && static_cast<std::size_t>(k) < rounding.unit.size() &&
            rounding.left_out[static_cast<std::size_t>(k)] == 0;
      if (a > 0.0) whole += a;
    }
    if (!all || whole <= 0.0) continue;
    for (int i = 1; i <= d.element_count; ++i) {
      const int k = d.elements(i);
      const auto& e = cal::lsu_elements(k);
      const double a = element_object_area(e);
      if (std::fabs(e.unit_frac - a / whole) > rounding.unit[static_cast<std::size_t>(k)] + 1.0e-6)
        unit.add(k, e, e.unit_frac, a, whole);
    }
  }
  if (unit.count > 0) {
    const std::string note = std::string(ele) + ": the unit shares of " + std::to_string(unit.count) +
                             (unit.count == 1 ? " element is" : " elements are") +
                             " not their objects' shares of the area of their landscape unit of " + std::string(def) +
                             " (the areas of its elements): " + unit.text() +
                             "; the landscape-unit sums weigh the elements by the shares as given";
    plat::note(plat::NoteEffect::informs, note);
    plat::write_line(plat::CONSOLE, " " + note);
  }
}

}  // namespace

void ls_unit_read() {
  const auto& names = input_file_module::input_file_names.regions;
  cal::lsu_count = 0;
  cal::lsu_units.allocate(0, 0);
  landscape_output_module::lsu_out.allocate(0, 0);
  ls_unit_ele_read(names.ls_unit_ele.trim());
  report_unlisted_objects(names.ls_unit_ele.trim());
  ls_unit_def_read(names.ls_unit_def.trim());
  check_shares_against_areas(names.ls_unit_ele.trim(), names.ls_unit_def.trim());
  share_rounding = {};  // the shares' digits serve the reading alone

  // Basin tables asked for but without elements would stay empty: say so.
  const auto& pc = basin_module::basin_print_codes;
  bool basin_on = false;
  for (const auto* row : {&pc.basin_wb, &pc.basin_nb, &pc.basin_ls, &pc.basin_pw})
    basin_on = basin_on || basin_module::prints_any_period(*row);
  if (basin_on && cal::lsu_elem_count == 0)
    plat::note(plat::NoteEffect::informs, "basin water-balance, nutrient, losses and plant tables receive no lines: " +
                                              names.ls_unit_ele.str() + " gives no landscape elements");
}
