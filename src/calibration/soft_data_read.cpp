// Soft-calibration inputs, read once at set-up: the switches of "codes.sft", the regions and
// land-use targets of "water_balance.sft", the parameter bounds of "wb_parms.sft", and the
// channel-sediment regions, targets and bounds.
#include "calibration/soft_data_read.h"

#include <algorithm>
#include <string>
#include <vector>

#include "calibration/calibration_module.h"
#include "calibration/soft_calibration_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "hru/hru_lte_module.h"
#include "input/element_list.h"
#include "input/record_check.h"
#include "input/named_record.h"
#include "input/table_reader.h"
#include "platform/stop.h"

namespace cal = calibration_module;

namespace {

// A soft-data file is read when its name is not "null" and it exists; a file that "file.cio"
// names but that is missing is reported and skipped, never created.
bool soft_file_present(std::string_view name) {
  if (dbio::is_null_name(name)) return false;
  if (dbio::input_present(name)) return true;
  plat::note(plat::NoteEffect::changes_results, std::string(plat::rtrim(name)) + ": file not found; it is skipped");
  return false;
}


// One line of bounds: name, change type, adj_min, adj_max, val_min, val_max. A bound that does
// not read, or a line the end of the file cuts short, stops the run, naming the file, the line
// and the field, instead of leaving it and the records after it at zero. False at the end of the
// file.
bool read_parm_line(dbio::InputFile& f, cal::WB_CALIB_PARM& p) {
  plat::ListReader r(f.unit());
  r >> p.name >> p.chg_typ >> p.adj_min >> p.adj_max >> p.val_min >> p.val_max;
  return dbio::record_read_ok(r, dbio::OnBad::stop);
}

// "wb_parms.sft" and "ch_sed_parms.sft": title, count m, header, then m lines of bounds.
void parms_read(std::string_view name, plat::Array1<cal::WB_CALIB_PARM, plat::ANY_LBOUND>& tab, int& count) {
  tab.allocate(0, 0);
  count = 0;
  if (!soft_file_present(name)) return;
  dbio::InputFile f(name, dbio::INPUT_UNIT);
  if (!f.is_open() || !f.skip_line()) return;
  int m = 0;
  // A count that does not read stops the run rather than leave the file unread.
  if (!dbio::read_count_line(f, m, "the number of parameter records", dbio::OnBad::stop)) return;
  // The records the count announces that the file does not hold would run on zero bounds.
  const auto ends_inside = [&](int given) {
    dbio::stop_file_ends_inside_count(f, m, "parameter record", given);
  };
  if (!f.skip_item_line()) {
    if (m > 0) ends_inside(0);
    return;
  }
  dbio::allocate_checked(f, tab, "the number of parameter records", 1, m);
  count = m > 0 ? m : 0;
  for (int i = 1; i <= count; ++i)
    if (!read_parm_line(f, tab(i))) ends_inside(i - 1);
}

}  // namespace

// Flag rule: soft calibration runs when switch 1 is anything but "n" or another switch is "y"
// (either in any letter case).
void calsoft_codes_read() {
  const auto name = input_file_module::input_file_names.calibration.codes_sft.view();
  if (!soft_file_present(name)) return;
  dbio::InputFile f(name, dbio::INPUT_UNIT);
  if (f.is_open() && f.skip_line() && f.skip_line()) {
    plat::ListReader r(f.unit());
    std::string sw[9];
    for (int k = 1; k <= 8; ++k) sw[k] = cal::cal_codes(k).str();
    for (int k = 1; k <= 8; ++k) r >> sw[k];
    dbio::read_ok(r, dbio::OnBad::warn);
    // The first switch is a code (its letter, "n" off; "Y" and "N" are "y" and "n"). The others
    // are y/n flags, each its first letter in any letter case ("Y" and "yes" are "y"); any other
    // word is off, with a note counted on the console.
    static constexpr std::string_view yes_no[] = {"y", "n"};
    if (!plat::rtrim(sw[1]).empty()) cal::cal_codes(1) = sw[1];
    dbio::take_choice_any_case(cal::cal_codes(1).ref(), yes_no);
    for (int k = 2; k <= 8; ++k) {
      if (plat::rtrim(sw[k]).empty()) continue;
      cal::cal_codes(k) = dbio::yes_no_or_other(f.place(), "the soft-calibration switches",
                                                "switch " + std::to_string(k), sw[k], "n", "the switch off");
    }
  }
  bool on = !(cal::cal_codes(1) == "n");
  for (int k = 2; k <= 8; ++k) on = on || cal::cal_codes(k).view() == "y";
  if (on) cal::cal_soft = "y";
}

namespace {

// Area in ha of every HRU 1..h from the landscape elements of type "hru": the element's share
// of the basin times the landscape area. Every HRU must be covered.
plat::Array1<float> basin_hru_areas(std::string_view file) {
  const int h = object_counts_module::object_counts.hru;
  plat::Array1<float> ha(1, h, -1.0f);
  for (int e = 1; e <= cal::lsu_elem_count && e <= cal::lsu_elements.ubound(); ++e) {
    const auto& el = cal::lsu_elements(e);
    if (el.obj_type == "hru" && el.obj_number >= 1 && el.obj_number <= h)
      ha(el.obj_number) = el.basin_frac * object_counts_module::ls_area;
  }
  for (int t = 1; t <= h; ++t)
    if (ha(t) < 0.0f)
      plat::stop(std::string(plat::rtrim(file)) + ": a region holds every HRU, but " +
                 input_file_module::input_file_names.regions.ls_unit_ele.str() + " has no hru element for HRU " +
                 std::to_string(t));
  return ha;
}

// The hru_lte soft data: every region's land uses with their targets, and the hru_lte elements
// of the region with their areas (ha). A region named "basin", or the only region, holds every
// element; other regions list HRUs only and so hold no element.
void wb_soft_lte_build() {
  namespace hl = hru_lte_module;
  const int n = cal::wb_region_count;
  cal::wb_soft_lte.allocate(0, n);
  const int nlte = std::min(object_counts_module::object_counts.hru_lte, hl::hlt.allocated() ? hl::hlt.ubound() : 0);
  for (int i = 1; i <= n; ++i) {
    const auto& src = cal::wb_soft(i);
    auto& lte = cal::wb_soft_lte(i);
    lte.name = cal::wb_regions(i).name;
    lte.lum_count = src.lum_count;
    lte.lum.allocate(1, src.lum_count);
    for (int j = 1; j <= src.lum_count && j <= src.lum.ubound(); ++j) {
      lte.lum(j).name = src.lum(j).name;
      lte.lum(j).target = src.lum(j).target;
    }
    if (!(cal::wb_regions(i).name == "basin") && n != 1) continue;
    lte.elem_count = nlte;
    lte.elems.allocate(1, nlte);
    lte.elem_ha.allocate(1, nlte);
    for (int e = 1; e <= nlte; ++e) {
      lte.elems(e) = e;
      lte.elem_ha(e) = 100.0f * hl::hlt(e).area_km2;
    }
  }
}

}  // namespace

void water_balance_sft_read() {
  const auto name = input_file_module::input_file_names.calibration.water_balance_sft.view();
  cal::wb_regions.allocate(0, 0);
  cal::wb_soft.allocate(0, 0);
  cal::wb_region_count = 0;
  if (!soft_file_present(name)) return;
  dbio::InputFile f(name, dbio::INPUT_UNIT);
  if (!f.is_open() || !f.skip_line()) return;
  int n = 0;
  // A count, a land-use count or a target that does not read stops the run, naming the file,
  // the line and the field, instead of leaving regions and targets at their defaults.
  if (!dbio::read_count_line(f, n, "the number of regions", dbio::OnBad::stop)) return;
  // Regions and land uses the counts announce that the file does not hold would run without
  // their targets.
  const auto regions_end = [&](int given) {
    dbio::stop_file_ends_inside_count(f, n, "region", given);
  };
  if (!f.skip_item_line()) {
    if (n > 0) regions_end(0);
    return;
  }
  dbio::allocate_checked(f, cal::wb_regions, "the number of regions", 0, n);
  dbio::allocate_checked(f, cal::wb_soft, "the number of regions", 0, n);
  cal::wb_region_count = n > 0 ? n : 0;
  const bool derive = !(cal::cal_codes(1) == "a");
  for (int i = 1; i <= cal::wb_region_count; ++i) {
    auto& reg = cal::wb_regions(i);
    auto& soft = cal::wb_soft(i);
    int k = 0;
    {
      plat::ListReader r(f.unit());
      r >> reg.name >> k;
      if (!dbio::record_read_ok(r, dbio::OnBad::stop)) regions_end(i - 1);
    }
    k = dbio::bounded_count(f.place(), k < 0 ? 0 : k, 0, dbio::max_entries, "the number of land uses",
                            "the most entries a table may hold");
    reg.lum_count = k;
    soft.lum_count = k;
    soft.lum.allocate(1, k);
    const auto land_uses_end = [&](int given) {
      dbio::stop_file_ends_inside(f, "region " + reg.name.str() + ", which announces " +
                                         dbio::count_of(k, "land use") + " (" + std::to_string(given) + " given)");
    };
    if (k >= 1 && !f.skip_item_line()) land_uses_end(0);
    for (int j = 1; j <= k; ++j) {
      auto& t = soft.lum(j).target;
      plat::ListReader r(f.unit());
      r >> t.name >> t.srr >> t.lfr >> t.pcr >> t.etr >> t.tfr >> t.spare6 >> t.sedyld >> t.wyld >> t.bflow >>
          t.spare10;
      if (!dbio::record_read_ok(r, dbio::OnBad::stop)) land_uses_end(j - 1);
      // Outside the all-parameter mode the file gives the water-yield ratio and the base-flow
      // share of it; surface runoff, base flow and lateral flow follow from them.
      if (derive) {
        const float w = t.wyld, b = t.bflow;
        t.srr = (1.0f - b) * w;
        t.bflow = b * w;
        t.lfr = 0.1f * t.bflow;
      }
    }
    if (reg.name == "basin" || cal::wb_region_count == 1) {
      const plat::Array1<float> ha = basin_hru_areas(name);
      const int h = object_counts_module::object_counts.hru;
      reg.hru_count = h;
      reg.hrus.allocate(1, h);
      reg.hru_ha.allocate(1, h);
      for (int t = 1; t <= h; ++t) {
        reg.hrus(t) = t;
        reg.hru_ha(t) = ha(t);
      }
    }
  }
  if (cal::cal_codes(2) == "y") wb_soft_lte_build();
}

void wb_parms_sft_read() {
  parms_read(input_file_module::input_file_names.calibration.wb_parms_sft.view(), cal::wb_parms, cal::wb_parms_count);
}

void ch_sed_budget_sft_read() {
  const auto name = input_file_module::input_file_names.calibration.ch_sed_budget_sft.view();
  cal::ch_sed_regions.allocate(0, 0);
  cal::ch_sed_region_count = 0;
  if (!soft_file_present(name)) return;
  dbio::InputFile f(name, dbio::INPUT_UNIT);
  if (!f.is_open() || !f.skip_line()) return;
  int n = 0;
  // A count or a target that does not read stops the run rather than leave regions or classes
  // without their targets.
  if (!dbio::read_count_line(f, n, "the number of regions", dbio::OnBad::stop)) return;
  if (!f.skip_item_line()) {
    if (n > 0) dbio::stop_file_ends_inside_count(f, n, "region", 0);
    return;
  }
  dbio::allocate_checked(f, cal::ch_sed_regions, "the number of regions", 1, n);
  cal::ch_sed_region_count = n > 0 ? n : 0;
  const int nch = object_counts_module::object_counts.chandeg;
  std::vector<int> chans;
  for (int i = 1; i <= cal::ch_sed_region_count; ++i) {
    auto& reg = cal::ch_sed_regions(i);
    int c = 0;
    int* counts[] = {&c};
    const bool ok = read_region_elements(f, reg.name, counts, nch, chans);
    reg.chan_count = static_cast<int>(chans.size());
    reg.chans.allocate(1, reg.chan_count);
    for (int k = 1; k <= reg.chan_count; ++k) reg.chans(k) = chans[static_cast<std::size_t>(k - 1)];
    // Regions and classes the counts announce that the file does not hold would run without
    // their targets.
    if (!ok || !f.skip_item_line())
      dbio::stop_file_ends_inside_count(f, cal::ch_sed_region_count, "region", ok ? i : i - 1);
    c = dbio::bounded_count(f.place(), c < 0 ? 0 : c, 0, dbio::max_entries, "the number of channel classes",
                            "the most entries a table may hold");
    reg.item_count = c;
    reg.items.allocate(1, c);
    for (int j = 1; j <= c; ++j) {
      auto& t = reg.items(j).target;
      plat::ListReader r(f.unit());
      r >> t.cls >> t.val[0] >> t.val[1] >> t.val[2] >> t.val[3];
      if (!dbio::record_read_ok(r, dbio::OnBad::stop)) {
        dbio::stop_file_ends_inside(f, "region " + reg.name.str() + ", which announces " +
                                           dbio::count_of(c, "channel class") + " (" + std::to_string(j - 1) +
                                           " given)");
      }
    }
  }
}

void ch_sed_parms_sft_read() {
  int count = 0;
  parms_read(input_file_module::input_file_names.calibration.ch_sed_parms_sft.view(), cal::ch_sed_parms, count);
}
