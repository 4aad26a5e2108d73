// KARSTEL cells pumped for water-allocation demands.
#include "management/wallo_karstel_cells.h"

#include <algorithm>
#include <string>

#include "hru/hru_module.h"
#include "input/table_reader.h"
#include "karstel/boundary/gwf2wel7.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/flow/flow_specific_yield.h"
#include "karstel/flow/gwf2lpf7.h"
#include "karstel/flow/gwf2upw1.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "kv4n/kv4n_cell_conc.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_module.h"
#include "management/water_allocation_module.h"
#include "plant/organic_mineral_mass_module.h"

namespace gb = karstel_grid_block;

namespace {

template <class A>
bool inside(const A& a, int i, int j) {
  return a.allocated() && i >= a.lbound(1) && i <= a.ubound(1) && j >= a.lbound(2) && j <= a.ubound(2);
}
template <class A>
bool inside(const A& a, int i, int j, int k) {
  return inside(a, i, j) && k >= a.lbound(3) && k <= a.ubound(3);
}

// Storage factor of cell (c, r) in layer L: the specific yield of a layer with a water table, by
// the flow package's own storage rule; the storage coefficient of a confined layer, so that the
// pumpable volume is that coefficient x area x the head above the layer bottom. The
// layer-property package's primary storage already holds the whole cell (specific storage x
// cell volume, or storage coefficient x area): divided by the area it is the coefficient. The
// upstream-weighting package keeps specific storage x area only, so its coefficient takes the
// saturated thickness b. A layer flagged below 0, or a confined layer of another package,
// stores nothing that can be pumped.
float storage_factor(int c, int r, int L, float b, float a) {
  float sy = 0.f;
  if (flow_cell_specific_yield(c, r, L, sy)) return sy;
  namespace kt = karstel_unit_table;
  if (kt::IUNIT.allocated() && kt::unit(kt::Slot::LPF) > 0) {
    namespace lpf = lpf_property_block;
    if (!lpf::LAYTYP.in_bounds(L)) return 0.f;
    if (lpf::LAYTYP(L) == 0) return inside(lpf::PRIMARY_STORAGE, c, r, L) ? lpf::PRIMARY_STORAGE(c, r, L) / a : 0.f;
    return 0.f;
  }
  namespace upw = upw_property_block;
  if (!upw::LAYTYP.in_bounds(L)) return 0.f;
  if (upw::LAYTYP(L) == 0) return inside(upw::SS_CAPACITY, c, r, L) ? upw::SS_CAPACITY(c, r, L) / a * b : 0.f;
  return 0.f;
}

// Volume that the allocation wells of the day have already taken from cell (L, r, c).
float taken_today(int L, int r, int c) {
  const auto& w = karstel_boundary_lists::WELLIST;
  float v = 0.f;
  for (int l = 1; l <= w.NLINK; ++l) {
    if (static_cast<int>(w.LINKROWS(1, l)) == L && static_cast<int>(w.LINKROWS(2, l)) == r &&
        static_cast<int>(w.LINKROWS(3, l)) == c)
      v -= w.LINKROWS(4, l);
  }
  return v;
}

// Pumps q from cell (r, c) of the pumping layer L.
void pump_cell(int r, int c, int L, float q, bool irrigation, int j, float& taken, float& unmet) {
  auto& qc = qlnk_module::qlnk_control;
  auto& wl = karstel_boundary_lists::WELLIST;
  if (r < 1 || r > gb::NROW || c < 1 || c > gb::NCOL) {
    unmet += q;
    return;
  }
  // The well rows live for the day: the first allocation well of a day replaces yesterday's.
  if (qc.wallo_wells_added == 0) wel_clear_linked_wells();
  if (!wl.LINKROWS.allocated() || wl.NACT + wl.NLINK >= wl.MXACT) {
    // No room for another well row: the cell cannot be pumped today.
    if (!water_allocation_module::karstel_wells_full_reported) {
      dbio::diag(plat::NoteEffect::changes_results,
                 "water allocation: the KARSTEL well list is full; further allocation wells give no water");
      water_allocation_module::karstel_wells_full_reported = true;
    }
    unmet += q;
    return;
  }
  const double h = gb::HNEW(c, r, L);
  const float top = gb::BOTELEV(c, r, 0);
  const float bot = gb::BOTELEV(c, r, gb::LBOTIDX(L));
  float b = 0.f;
  if (h > bot && h < top) {
    b = static_cast<float>(h - bot);
  } else if (h >= top) {
    b = top - gb::BOTELEV(c, r, gb::LBOTIDX(1));  // a head above the top counts as a full cell
  }
  // A dry cell (head at or below the layer bottom) gives nothing.
  const float a = gb::DELR(c) * gb::DELC(r);
  float v = 0.f;
  if (b > 0.f && a > 0.f) v = b * a * storage_factor(c, r, L, b, a);
  v = std::max(0.f, v - taken_today(L, r, c));
  const float p = std::min(q, v);
  taken += p;
  unmet += q - p;
  wel_add_linked_well(L, r, c, -p);
  ++qc.wallo_wells_added;
  ++qc.wallo_well_count;

  if (irrigation && kv4n_module::kv4n_control.active == 1) {
    const float m1 = std::max(0.f, kv4n_cell_conc(c, r, L, 1) * p) / 1000.f;
    const float m2 = std::max(0.f, kv4n_cell_conc(c, r, L, 2) * p) / 1000.f;
    // The grid, cleared by the time loop each day, sums every pumping of the cell that day, so
    // the groundwater loses all that the HRUs receive.
    if (inside(qc.well_load_grid, c, r, 2)) {
      qc.well_load_grid(c, r, 1) += m1;
      qc.well_load_grid(c, r, 2) += m2;
    }
    using namespace hru_module;
    if (!hru.in_bounds(j) || hru(j).area_ha <= 0.f) return;
    if (hru(j).db.surf_stor > 0 && hru_wet_stor.in_bounds(j)) {
      hru_wet_stor(j).no3 += m1;
      hru_wet_stor(j).solp += m2;
    } else {
      auto& s = organic_mineral_mass_module::soil1;
      if (s.in_bounds(j) && s(j).mn.in_bounds(1) && s(j).mp.in_bounds(1)) {
        s(j).mn(1).no3 += m1 / hru(j).area_ha;
        s(j).mp(1).lab += m2 / hru(j).area_ha;
      }
    }
  }
}

}  // namespace

void wallo_karstel_avail(int cell, int iob, float request, float& taken, float& unmet,
                         const plat::Chr<10>& dmd_typ) {
  taken = 0.f;
  unmet = 0.f;
  const bool irrigation = dmd_typ == "hru";
  if (!irrigation && !(dmd_typ == "muni")) return;
  const int L = qlnk_module::qlnk_control.wallo_pump_layer;
  if (L < 1 || L > gb::NLAY || !gb::HNEW.allocated() || cell < 0) {
    unmet = request;  // no pumping layer in the grid: nothing can be pumped
    return;
  }
  if (cell == 0) {
    const auto& qc = qlnk_module::qlnk_control;
    const int n = qc.hru_cell_count.in_bounds(iob) ? qc.hru_cell_count(iob) : 0;
    if (n < 1) return;
    const float q = request / static_cast<float>(n);
    const int first = qc.hru_cell_first.in_bounds(iob) ? qc.hru_cell_first(iob) : 0;
    for (int k = first; k < first + n; ++k) {
      const bool linked = qc.hru_cell_row.in_bounds(k) && qc.hru_cell_col.in_bounds(k);
      pump_cell(linked ? qc.hru_cell_row(k) : 0, linked ? qc.hru_cell_col(k) : 0, L, q, irrigation, iob, taken,
                unmet);
    }
    return;
  }
  const int ncol = gb::NCOL;
  if (ncol < 1) {
    unmet = request;
    return;
  }
  const int r = cell / ncol + (cell % ncol != 0 ? 1 : 0);
  const int c = cell - ncol * (r - 1);
  pump_cell(r, c, L, request, irrigation, iob, taken, unmet);
}
