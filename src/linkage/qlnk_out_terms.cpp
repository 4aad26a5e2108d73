// The day's linkage terms: the watershed-wide groundwater balance in mm, the nitrate and
// phosphorus loads by term in kg, and the day's cell values added to the monthly and yearly flux
// and load grids. Grid-wide sums are formed in double precision and kept as single-precision
// terms.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "control/object_counts_module.h"
#include "karstel/boundary/gwf2rch7.h"
#include "karstel/boundary/karstel_areal_stress_arrays.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/mnw/gwf2mnw27.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_module.h"
#include "linkage/qlnk_out_members.h"
#include "linkage/qlnk_out_steps.h"
#include "linkage/qlnk_output_module.h"

namespace qlnk_out {

namespace {

namespace gb = karstel_grid_block;
namespace bl = karstel_boundary_lists;
using karstel_unit_table::Slot;
using namespace qlnk_module;

bool covers(const plat::Array2<float>& a) {
  return a.allocated() && a.extent(1) == gb::NCOL && a.extent(2) == gb::NROW;
}
bool covers(const plat::Array3<float>& a, int n3) {
  return a.allocated() && a.extent(1) == gb::NCOL && a.extent(2) == gb::NROW && a.extent(3) >= n3;
}
template <class A>
float at(const A& a, int n) {
  return a.allocated() && n >= a.lbound() && n <= a.ubound() ? a(n) : 0.0f;
}
bool in_grid(int j, int i) { return j >= 1 && j <= gb::NCOL && i >= 1 && i <= gb::NROW; }

// Entry n of a package list as it stands in force: the rows read for the stress period, then the
// rows the linkage added; null past both.
const float* list_entry(const bl::BOUNDARY_LIST& b, int n) {
  if (n < 1) return nullptr;
  if (n <= b.NACT && b.ROWS.allocated() && n <= b.ROWS.ubound(2)) return &b.ROWS(1, n);
  const int l = n - b.NACT;
  if (l >= 1 && l <= b.NLINK && b.LINKROWS.allocated()) return &b.LINKROWS(1, l);
  if (b.ROWS.allocated() && n <= b.ROWS.ubound(2)) return &b.ROWS(1, n);
  return nullptr;
}

// Adds q to the cell (column value 3, row value 2) of a list entry in the month and year grids.
void add_at_entry(const float* e, int member, float q) {
  if (e == nullptr) return;
  const int j = static_cast<int>(e[2]), i = static_cast<int>(e[1]);
  if (!in_grid(j, i)) return;
  auto& s = qlnk_output_sums;
  s.grid_month.flux[static_cast<std::size_t>(member)](j, i) += q;
  s.grid_year.flux[static_cast<std::size_t>(member)](j, i) += q;
}

// Adds the recharge that reached the grid to the month and year recharge grids and returns its
// sum: a column that takes no recharge (fixed-head or inactive) receives none of its share.
double add_rech_flux(int member, const plat::Array2<float>& src) {
  if (!covers(src)) return 0.0;
  auto& s = qlnk_output_sums;
  auto& m = s.grid_month.flux[static_cast<std::size_t>(member)];
  auto& y = s.grid_year.flux[static_cast<std::size_t>(member)];
  double sum = 0.0;
  for (int i = 1; i <= gb::NROW; ++i)
    for (int j = 1; j <= gb::NCOL; ++j) {
      if (rch_receiving_layer(j, i) == 0) continue;
      const float v = src(j, i);
      sum += v;
      m(j, i) += v;
      y(j, i) += v;
    }
  return sum;
}

// Adds sign x src to the month and year flux grids of a member; returns the sum of src.
double add_flux(int member, const plat::Array2<float>& src, float sign) {
  if (!covers(src)) return 0.0;
  auto& s = qlnk_output_sums;
  float* m = s.grid_month.flux[static_cast<std::size_t>(member)].data();
  float* y = s.grid_year.flux[static_cast<std::size_t>(member)].data();
  const float* v = src.data();
  const std::size_t n = src.size();
  double sum = 0.0;
  for (std::size_t c = 0; c < n; ++c) {
    sum += v[c];
    m[c] += sign * v[c];
    y[c] += sign * v[c];
  }
  return sum;
}

struct SpeciesSums {
  double no3 = 0.0, p = 0.0;
};

// Adds sign x src (both species) to the month and year load grids of a member; returns the sums
// of src by species.
SpeciesSums add_load(int member, const plat::Array3<float>& src, float sign) {
  SpeciesSums out;
  if (!covers(src, 2)) return out;
  auto& s = qlnk_output_sums;
  const std::size_t cells = static_cast<std::size_t>(gb::NCOL) * static_cast<std::size_t>(gb::NROW);
  float* m = s.grid_month.load[static_cast<std::size_t>(member)].data();
  float* y = s.grid_year.load[static_cast<std::size_t>(member)].data();
  const float* v = src.data();
  for (std::size_t c = 0; c < 2 * cells; ++c) {
    (c < cells ? out.no3 : out.p) += v[c];
    m[c] += sign * v[c];
    y[c] += sign * v[c];
  }
  return out;
}

void set_loads(int term, const SpeciesSums& s, float sign) {
  auto& o = qlnk_output_sums;
  // Negated as 0 - x, so that a zero load stays +0 in the tables.
  o.no3_day[static_cast<std::size_t>(term)] = sign < 0.0f ? 0.0f - static_cast<float>(s.no3) : static_cast<float>(s.no3);
  o.p_day[static_cast<std::size_t>(term)] = sign < 0.0f ? 0.0f - static_cast<float>(s.p) : static_cast<float>(s.p);
}

// Water stored in the active cells above their bottoms, m3: the saturated thickness (the whole
// layer when the head is at or above its top or at or below its bottom) times the specific
// yield capacity of the cell.
double groundwater_volume() {
  double vol = 0.0;
  if (!gb::IBOUND.allocated() || !gb::HNEW.allocated() || !gb::BOTELEV.allocated()) return vol;
  const int nc = gb::NCOL, nr = gb::NROW;
  for (int k = 1; k <= gb::NLAY; ++k) {
    const float* cap = layer_yield_capacity(k);
    if (cap == nullptr) continue;
    const int b = gb::LBOTIDX(k);
    for (int i = 1; i <= nr; ++i) {
      const int* ib = &gb::IBOUND(1, i, k);
      const double* h = &gb::HNEW(1, i, k);
      const float* top = &gb::BOTELEV(1, i, b - 1);
      const float* bot = &gb::BOTELEV(1, i, b);
      const float* c = cap + static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(nc);
      for (int j = 0; j < nc; ++j) {
        if (ib[j] == 0) continue;
        const float thick = (bot[j] < h[j] && h[j] < top[j]) ? static_cast<float>(h[j] - bot[j]) : top[j] - bot[j];
        vol += static_cast<double>(thick * c[j]);
      }
    }
  }
  return vol;
}

// Net rate (in - out) of a budget entry of the day's last time step, m3/day.
double budget_net(int entry) {
  namespace bt = karstel_budget_table;
  if (!bt::BUDVAL.allocated() || entry > bt::BUDVAL.ubound(2) || entry >= bt::NBUDNEXT) return 0.0;
  return static_cast<double>(bt::BUDVAL(3, entry)) - static_cast<double>(bt::BUDVAL(4, entry));
}

// Rate of every multi-node well, each placed at its own nodes: split over them by the nodes'
// flows when those do not sum to 0, otherwise all at its first node.
double multi_node_wells() {
  namespace mw = mnw2_well_data;
  double sum = 0.0;
  if (!mw::WELLVAR.allocated()) return sum;
  for (int w = 1; w <= mw::MNWMAX; ++w) {
    if (mw::WELLVAR(1, w) != 1.0) continue;  // well not active in this stress period
    const float q = static_cast<float>(mw::WELLVAR(18, w));
    sum += q;
    const int first = static_cast<int>(mw::WELLVAR(4, w));
    const int nn = std::abs(static_cast<int>(mw::WELLVAR(2, w)));
    if (first < 1 || !mw::NODEVAR.allocated() || first > mw::NODEVAR.ubound(2)) continue;
    const int last = std::min(first + std::max(nn, 1) - 1, mw::NODEVAR.ubound(2));
    double qn = 0.0;
    for (int n = first; n <= last; ++n) qn += mw::NODEVAR(4, n);
    for (int n = first; n <= last; ++n) {
      const float share = qn != 0.0 ? static_cast<float>(mw::NODEVAR(4, n) / qn) : (n == first ? 1.0f : 0.0f);
      const float e[3] = {0.0f, static_cast<float>(mw::NODEVAR(2, n)), static_cast<float>(mw::NODEVAR(3, n))};
      add_at_entry(e, FX_MNW2, q * share);
    }
  }
  return sum;
}

}  // namespace

float to_mm(double volume) {
  const float area = object_counts_module::tot_area * 10000.0f;
  if (area <= 0.0f) return 0.0f;
  return static_cast<float>(volume) / area * 1000.0f;
}

void day_terms() {
  auto& s = qlnk_output_sums;
  const auto& q = qlnk_control;
  const bool kv4n = kv4n_module::kv4n_control.active == 1;
  s.gw_day = {};
  s.no3_day = {};
  s.p_day = {};
  s.month.days += 1;
  s.year.days += 1;
  s.run.days += 1;
  auto& g = s.gw_day;

  g[GW_VOLUME] = to_mm(groundwater_volume());
  g[GW_CHANGE] = to_mm(0.0 - budget_net(1));  // 0 - x: no negative zero in the tables

  if (slot_listed(Slot::RCH)) {
    g[GW_RECH] = to_mm(add_rech_flux(FX_RECH, q.rech_grid));
    if (kv4n) set_loads(LD_RECH, add_load(LG_RECH, q.cell_leach_load, 1.0f), 1.0f);
    g[GW_SOIL] = to_mm(0.0 - add_flux(FX_SOIL, q.gwsoil_grid, -1.0f));
    if (kv4n) set_loads(LD_SOIL, add_load(LG_SOIL, q.gwsoil_load_grid, -1.0f), -1.0f);
  }

  if (slot_listed(Slot::EVT) && q.evt_switch == 1) {
    namespace ar = karstel_areal_stress_arrays;
    if (covers(ar::CELLET, gb::NLAY)) {
      const std::size_t cells = static_cast<std::size_t>(gb::NCOL) * static_cast<std::size_t>(gb::NROW);
      float* m = s.grid_month.flux[FX_GWET].data();
      float* y = s.grid_year.flux[FX_GWET].data();
      double sum = 0.0;
      for (int k = 1; k <= gb::NLAY; ++k) {
        const float* v = &ar::CELLET(1, 1, k);
        for (std::size_t c = 0; c < cells; ++c) {
          sum += v[c];
          m[c] += v[c];
          y[c] += v[c];
        }
      }
      g[GW_ET] = to_mm(sum);
    }
  }

  const int nriv = object_counts_module::object_counts.karstel;
  if (slot_listed(Slot::RIV)) {
    double out = 0.0, in = 0.0;
    // Net exchange of every grid cell that holds river cells: a cell's loads belong to the
    // discharge terms when its river cells together gain from the aquifer, else to the seepage
    // terms, and are counted once however many river cells share it.
    std::map<int, float> cell_net;
    for (int n = 1; n <= nriv; ++n) {
      const float x = at(q.riv_exchange, n);
      (x < 0.0f ? out : in) += x;
      const float* e = list_entry(bl::RIVLIST, n);
      add_at_entry(e, FX_GWSW, x);
      if (kv4n && e != nullptr && in_grid(static_cast<int>(e[2]), static_cast<int>(e[1])))
        cell_net[(static_cast<int>(e[1]) - 1) * gb::NCOL + static_cast<int>(e[2])] += x;
    }
    g[GW_SW] = to_mm(out);
    g[GW_SWGW] = to_mm(in);
    if (kv4n) {
      SpeciesSums lout, lin;
      if (covers(q.riv_load_grid, 2)) {
        for (const auto& [cell, x] : cell_net) {
          const int i = (cell - 1) / gb::NCOL + 1, j = cell - (i - 1) * gb::NCOL;
          SpeciesSums& t = x < 0.0f ? lout : lin;
          t.no3 += q.riv_load_grid(j, i, 1);
          t.p += q.riv_load_grid(j, i, 2);
        }
      }
      set_loads(LD_GWSW, lout, 1.0f);
      set_loads(LD_SWGW, lin, 1.0f);
      add_load(LG_GWSW, q.riv_load_grid, 1.0f);
    }
  }

  g[GW_BNDR] = to_mm(budget_net(2));

  if (slot_listed(Slot::WEL)) {
    double wlwl = 0.0, wlag = 0.0;
    for (int w = 1; w <= q.wel_file_well_count; ++w) {
      const float* e = list_entry(bl::WELLIST, w);
      if (e == nullptr) continue;
      wlwl += e[3];
      add_at_entry(e, FX_WLWL, e[3]);
    }
    for (int w = q.wel_file_well_count + 1; w <= q.wallo_well_count; ++w) {
      const float* e = list_entry(bl::WELLIST, w);
      if (e == nullptr) continue;
      wlag += e[3];
      add_at_entry(e, FX_WLAG, e[3]);
    }
    g[GW_WLAG] = to_mm(wlag);
    g[GW_WLWL] = to_mm(wlwl);
    if (kv4n) set_loads(LD_WELL, add_load(LG_WELL, q.well_load_grid, 1.0f), -1.0f);
  }

  if (slot_listed(Slot::MNW2)) g[GW_MNW2] = to_mm(multi_node_wells());

  if (q.canal_switch == 1) {
    if (slot_listed(Slot::RIV)) {
      double sum = 0.0;
      for (int c = 1; c <= q.canal_cell_count; ++c) {
        const float x = at(q.canal_exchange, c);
        sum += x;
        add_at_entry(list_entry(bl::RIVLIST, nriv + c), FX_CANL, x);
      }
      g[GW_CANL] = to_mm(sum);
    }
    if (kv4n) set_loads(LD_CANL, add_load(LG_CANL, q.canal_load_grid, 1.0f), 1.0f);
  }

  if (q.drain_switch == 1) {
    if (slot_listed(Slot::DRN)) {
      double sum = 0.0;
      for (int d = 1; d <= q.drain_count; ++d) {
        const float x = at(q.drain_flow, d);
        sum += x;
        add_at_entry(list_entry(bl::DRNLIST, d), FX_DRNG, x);
      }
      g[GW_DRNG] = to_mm(sum);
    }
    if (kv4n) set_loads(LD_DRNG, add_load(LG_DRNG, q.drain_load_grid, 1.0f), 1.0f);
  }

  if (q.resv_switch == 1 && slot_listed(Slot::RES)) {
    double sum = 0.0;
    for (int r = 1; r <= q.resv_cell_count; ++r) {
      const float x = at(q.resv_exchange, r);
      sum += x;
      const int j = static_cast<int>(at(q.resv_cell_col, r)), i = static_cast<int>(at(q.resv_cell_row, r));
      const float e[3] = {0.0f, static_cast<float>(i), static_cast<float>(j)};
      add_at_entry(e, FX_RESV, x);
    }
    g[GW_RESV] = to_mm(sum);
    if (kv4n) set_loads(LD_RESV, add_load(LG_RESV, q.resv_load_grid, 1.0f), 1.0f);
  }

  if (kv4n && q.denit_grid.allocated()) {
    double sum = 0.0;
    const float* v = q.denit_grid.data();
    for (std::size_t c = 0; c < q.denit_grid.size(); ++c) sum += v[c];
    s.no3_day[LD_RCTN] = 0.0f - static_cast<float>(sum);
  }
}

}  // namespace qlnk_out
