// Landscape calibration regions: "ls_reg.ele" lists the region elements (an HRU or a whole
// landscape unit each), "ls_reg.def" the land uses to calibrate and each region's elements.
// Every region gets its HRUs with their areas; the water-balance regions of the soft data take
// theirs from the landscape region of the same name.
#include "calibration/region_ls_read.h"

#include <algorithm>
#include <string>
#include <vector>

#include "calibration/calibration_module.h"
#include "calibration/region_ls_module.h"
#include "calibration/soft_calibration_module.h"
#include "control/input_file_module.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "input/element_list.h"
#include "input/table_reader.h"
#include "platform/stop.h"

namespace cal = calibration_module;

namespace {

// A named file that is missing is reported and skipped, never created.
bool ls_reg_file_present(std::string_view name) {
  // A null name means the file is not in use, so it is skipped without a note; only a named file
  // that cannot be found is reported.
  if (dbio::is_null_name(name)) return false;
  if (dbio::input_present(name)) return true;
  plat::note(plat::NoteEffect::changes_results, std::string(plat::rtrim(name)) + ": file not found; it is skipped");
  return false;
}

// Empties the table and its count first, so a skipped file leaves no elements from an earlier
// read. The region lists are checked against this count, so this must run before ls_reg_def_read.
void ls_reg_ele_read(std::string_view name) {
  cal::lsreg_elements.allocate(1, 0);
  cal::lsreg_element_count = 0;
  if (!ls_reg_file_present(name)) return;
  int m = 0;
  dbio::read_id_table_lines(
      name, {}, dbio::OnBad::warn,
      [&](int imax) {
        // Records are placed by id, so the table is sized to the largest id before any of them is
        // stored.
        m = imax;
        cal::lsreg_elements.allocate(1, imax);
      },
      [&](plat::ListReader& r, int id) {
        auto& e = cal::lsreg_elements(id);
        // Clearing the record first keeps a repeated id from inheriting fields of the earlier line
        // with that id.
        e = {};
        r >> e.name >> e.frac >> e.obj_type >> e.obj_number;
      });
  cal::lsreg_element_count = m;
}

// Reads "ls_reg.def". Returns, per region, whether it holds every HRU (no element list).
std::vector<bool> ls_reg_def_read(std::string_view name) {
  std::vector<bool> all_hrus;
  if (!ls_reg_file_present(name)) return all_hrus;
  dbio::InputFile f(name, dbio::INPUT_UNIT);
  if (!f.is_open() || !f.skip_line()) return all_hrus;
  int n = 0, nlum = 0;
  {
    // This first pass takes only the two counts, because the name table cannot be sized until the
    // number of land uses is known.
    plat::ListReader r(f.unit());
    r >> n >> nlum;
    if (!dbio::read_ok(r, dbio::OnBad::warn)) return all_hrus;
  }
  n = dbio::bounded_count(f.place(), n < 0 ? 0 : n, 0, dbio::max_entries, "the number of regions",
                          "the most entries a table may hold");
  nlum = dbio::bounded_count(f.place(), nlum < 0 ? 0 : nlum, 0, dbio::max_entries, "the number of land uses",
                             "the most entries a table may hold");
  cal::lsreg_defs.allocate(0, n);
  cal::cal_lum_names.allocate(1, nlum);
  cal::cal_lum_count = nlum;
  if (nlum >= 1) {
    // The land-use names stand on the same line as the counts, so the line is read again from its
    // start and the counts are passed over to reach them.
    f.backspace();
    plat::ListReader r(f.unit());
    r >> n >> nlum;
    for (int j = 1; j <= nlum; ++j) r >> cal::cal_lum_names(j);
    dbio::read_ok(r, dbio::OnBad::warn);
  }
  if (!f.skip_item_line()) return all_hrus;
  all_hrus.assign(static_cast<std::size_t>(n) + 1, false);
  std::vector<int> compact, expanded;
  for (int i = 1; i <= n; ++i) {
    auto& d = cal::lsreg_defs(i);
    int id = 0, k = 0;
    {
      plat::ListReader r(f.unit());
      r >> id >> d.name >> d.area >> k;
      // A line that fails ends the reading, but the flags keep their full size: this region and
      // those after it still count as regions, with their flags false.
      if (!dbio::read_ok(r, dbio::OnBad::warn)) break;
    }
    // Without an element count of at least 1 the line has no list, and the region takes in every
    // HRU.
    if (k < 1) {
      all_hrus[static_cast<std::size_t>(i)] = true;
      continue;
    }
    // The four leading fields showed that a list follows, so the same line is read again, this
    // time on into its elements.
    f.backspace();
    plat::ListReader r(f.unit());
    r >> id >> d.name >> d.area >> k;
    compact.clear();
    for (int c = 0; c < k && r.iostat() == 0; ++c) {
      int v = 0;
      r >> v;
      // A value that fails to read is not added, so the list holds just the numbers before it.
      if (r.iostat() == 0) compact.push_back(v);
    }
    // The outcome is kept until the end of the pass, so that elements read before a failure are
    // still expanded and stored for this region.
    const bool more = dbio::read_ok(r, dbio::OnBad::warn);
    if (!element_list_expand(compact, cal::lsreg_element_count, expanded))
      dbio::warn_line(f, "the element list of " + d.name.str() + " names elements outside 1 to " +
                             std::to_string(cal::lsreg_element_count) + " of " +
                             input_file_module::input_file_names.regions.ls_reg_ele.str() + "; they are left out");
    d.element_count = static_cast<int>(expanded.size());
    d.elements.allocate(1, d.element_count);
    for (int e = 1; e <= d.element_count; ++e) d.elements(e) = expanded[static_cast<std::size_t>(e - 1)];
    if (!more) break;
  }
  return all_hrus;
}

// A region's HRUs and their areas (ha), in the order they were added.
void copy_hrus(const std::vector<int>& hrus, const std::vector<float>& ha, cal::CALIB_REGION_DEF& reg) {
  // Both vectors must have the same length: entry k of the areas belongs to entry k of the HRUs.
  reg.hru_count = static_cast<int>(hrus.size());
  reg.hrus.allocate(1, reg.hru_count);
  reg.hru_ha.allocate(1, reg.hru_count);
  for (int k = 1; k <= reg.hru_count; ++k) {
    reg.hrus(k) = hrus[static_cast<std::size_t>(k - 1)];
    reg.hru_ha(k) = ha[static_cast<std::size_t>(k - 1)];
  }
}

// The first landscape calibration region of the name, or none.
const cal::CALIB_REGION_DEF* ls_region_named(std::string_view name) {
  // The pointer returned refers into ls_regions itself, so it must not be kept once that table is
  // allocated again or reset.
  const auto& regions = region_ls_module::ls_regions;
  for (int i = 1; i <= region_ls_module::ls_region_count && i <= regions.ubound(); ++i)
    if (regions(i).def.name == name) return &regions(i).def;
  return nullptr;
}

}  // namespace

void ls_reg_read() {
  const auto& names = input_file_module::input_file_names.regions;
  const int h = object_counts_module::object_counts.hru;
  ls_reg_ele_read(names.ls_reg_ele.view());
  const std::vector<bool> all_hrus = ls_reg_def_read(names.ls_reg_def.view());
  // Three regions give four flags and so n = 3; an empty result gives -1, which is taken as no
  // regions below. The size is made an int before the subtraction because an unsigned zero would
  // wrap round.
  const int n = static_cast<int>(all_hrus.size()) - 1;
  auto& regions = region_ls_module::ls_regions;
  regions.allocate(1, n < 0 ? 0 : n);
  region_ls_module::ls_region_count = n < 0 ? 0 : n;

  // An HRU without an entry in the HRU table is given zero area but stays in the region's list.
  auto hru_area = [](int t) { return hru_module::hru.in_bounds(t) ? hru_module::hru(t).area_ha : 0.0f; };
  std::vector<int> hrus;
  std::vector<float> ha;
  for (int i = 1; i <= n; ++i) {
    const auto& d = cal::lsreg_defs(i);
    hrus.clear();
    ha.clear();
    if (all_hrus[static_cast<std::size_t>(i)]) {
      for (int t = 1; t <= h; ++t) {
        hrus.push_back(t);
        ha.push_back(hru_area(t));
      }
    }
    for (int l = 1; l <= d.element_count; ++l) {
      // The index needs no check here, since the lists were limited to the element table when they
      // were expanded.
      const auto& el = cal::lsreg_elements(d.elements(l));
      std::string why;
      if (el.obj_type == "hru") {
        if (el.obj_number >= 1 && el.obj_number <= h) {
          hrus.push_back(el.obj_number);
          ha.push_back(hru_area(el.obj_number));
        } else {
          why = "HRU " + std::to_string(el.obj_number) + " lies outside 1 to " + std::to_string(h);
        }
      } else if (el.obj_type == "lsu") {
        const int u = el.obj_number;
        if (u < 1 || u > cal::lsu_count || u > cal::lsu_units.ubound()) {
          why = "landscape unit " + std::to_string(u) + " lies outside 1 to " + std::to_string(cal::lsu_count);
        } else {
          const auto& unit = cal::lsu_units(u);
          // A landscape unit is replaced by its HRUs, reached through the unit's own list of
          // indices into lsu_elements.
          for (int k = 1; k <= unit.element_count; ++k) {
            const auto& le = cal::lsu_elements(unit.elements(k));
            // Only the unit's HRUs belong to a landscape region.
            if (!(le.obj_type == "hru") || le.obj_number < 1 || le.obj_number > h) continue;
            hrus.push_back(le.obj_number);
            // The area here is the HRU's share of the unit, not its area in the HRU table: a share
            // of 0.25 in a unit of 200 ha adds 50 ha.
            ha.push_back(le.unit_frac * unit.area);
          }
        }
      } else {
        why = "object type \"" + el.obj_type.str() + "\" is neither hru nor lsu";
      }
      // An element that cannot be used is noted and passed over, and the region keeps what its
      // other elements give.
      if (!why.empty())
        plat::note(plat::NoteEffect::changes_results,
                   names.ls_reg_ele.str() + ": element " + std::to_string(d.elements(l)) + " (" + el.name.str() +
                       ") of region " + d.name.str() + ": " + why + "; it adds nothing");
    }
    auto& reg = regions(i);
    reg.def.name = d.name;
    reg.def.area = d.area;
    reg.def.lum_count = cal::cal_lum_count;
    copy_hrus(hrus, ha, reg.def);
    // A separate copy is sorted because def.hrus is matched by position with def.hru_ha, and
    // sorting it alone would give HRUs the wrong areas.
    reg.sorted_hrus = hrus;
    std::sort(reg.sorted_hrus.begin(), reg.sorted_hrus.end());
  }
}

// Needs both the water-balance regions and the landscape regions, so it must follow
// water_balance_sft_read and ls_reg_read. Region 0 is the default and is left alone.
void ls_reg_wb_regions_assign() {
  for (int i = 1; i <= cal::wb_region_count && i <= cal::wb_regions.ubound(); ++i) {
    auto& reg = cal::wb_regions(i);
    // The basin region, or a single region, already holds every HRU.
    if (reg.hru_count > 0) continue;
    const cal::CALIB_REGION_DEF* found = ls_region_named(reg.name.view());
    if (!found) {
      plat::note(plat::NoteEffect::changes_results,
                 input_file_module::input_file_names.calibration.water_balance_sft.str() + ": region " +
                     reg.name.str() + " is no landscape calibration region of " +
                     input_file_module::input_file_names.regions.ls_reg_def.str() + "; it holds no HRUs");
      continue;
    }
    // The count and both arrays are taken together to keep them consistent; the region's own
    // land-use count, read with its targets, is not touched.
    reg.hru_count = found->hru_count;
    reg.hrus = found->hrus;
    reg.hru_ha = found->hru_ha;
  }
}

// Where several regions share the name, the search goes on through all of them, unlike
// ls_region_named, which stops at the first. An unknown name gives false.
bool ls_region_holds(std::string_view name, int hru) {
  const auto& regions = region_ls_module::ls_regions;
  for (int i = 1; i <= region_ls_module::ls_region_count && i <= regions.ubound(); ++i) {
    const auto& reg = regions(i);
    if (!(reg.def.name == name)) continue;
    // The binary search relies on the ascending order set up in ls_reg_read.
    if (std::binary_search(reg.sorted_hrus.begin(), reg.sorted_hrus.end(), hru)) return true;
  }
  return false;
}
