// Groundwater-to-soil transfer: where the water table of a linked cell stands above the bottom of
// an HRU's soil, the drainable water between them moves into the soil layers below the water
// table and leaves the cell's recharge of the day. With KV4N the nitrate and phosphorus of the
// cell's top layer go along.
#include <algorithm>
#include <string>

#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "hru/soil_module.h"
#include "karstel/flow/flow_specific_yield.h"
#include "karstel/framework/karstel_grid_block.h"
#include "kv4n/kv4n_cell_conc.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_daily.h"
#include "linkage/qlnk_day_module.h"
#include "linkage/qlnk_module.h"
#include "objects/objects_module.h"
#include "output/landscape/landscape_output_module.h"
#include "platform/stop.h"

namespace gb = karstel_grid_block;

namespace {

// Specific yield of layer 1 at cell (c, r) by the flow package's storage rule; -1 when the
// package gives the layer none (a confined top layer, a steady-state model).
float top_yield(int c, int r) {
  float sy = 0.0f;
  return flow_cell_specific_yield(c, r, 1, sy) ? sy : -1.0f;
}

// Layer whose head lies within it, the last one from the top that does: depth of the water table
// below the top of the model (W, m) and the layer's saturated thickness (s, m). W stays 5000 m
// when no layer holds its head.
void water_table(int c, int r, float& W, float& s) {
  W = 5000.0f;
  s = 0.0f;
  const float top_model = gb::BOTELEV(c, r, 0);
  for (int k = 1; k <= gb::NLAY; ++k) {
    const float H = static_cast<float>(gb::HNEW(c, r, k));
    const float top = gb::BOTELEV(c, r, gb::LBOTIDX(k) - 1), bot = gb::BOTELEV(c, r, gb::LBOTIDX(k));
    if (H < top && H >= bot) {
      s = H - bot;
      W = top_model - H;
    }
  }
}

// The per-HRU, per-layer nutrient table holds every soil layer of the deepest soil.
void size_layer_loads(int nhru) {
  auto& q = qlnk_module::qlnk_control;
  const auto& soil = soil_module::soil;
  int nly = 20;
  for (int h = 1; h <= nhru; ++h)
    if (soil.in_bounds(h)) nly = std::max(nly, soil(h).nly);
  auto& t = q.hru_gwsoil_layer_load;
  if (!t.allocated() || t.ubound(1) < nhru || t.ubound(2) < nly || t.ubound(3) < 2)
    t.allocate(1, nhru, 1, nly, 1, 2, 0.0f);
}

}  // namespace

void qlnk_gwsoil_transfer() {
  auto& q = qlnk_module::qlnk_control;
  auto& d = qlnk_module::qlnk_day;
  const bool kv4n = kv4n_module::kv4n_control.active == 1;
  const int nhru = q.hru_cell_count.allocated() ? q.hru_cell_count.ubound() : 0;
  // The grid spans the model's cells exactly, so that a cell's place in it is its number.
  auto& g = q.gwsoil_grid;
  if (!g.allocated() || g.lbound(1) != 1 || g.lbound(2) != 1 || g.ubound(1) != gb::NCOL || g.ubound(2) != gb::NROW)
    g.allocate(1, gb::NCOL, 1, gb::NROW, 0.0f);
  g.fill(0.0f);
  if (kv4n) size_layer_loads(nhru);
  if (q.hru_gwsoil_layer_load.allocated()) q.hru_gwsoil_layer_load.fill(0.0f);
  if (kv4n && q.gwsoil_load_grid.allocated()) q.gwsoil_load_grid.fill(0.0f);
  if (q.gwsoil_switch != 1) return;

  const int ncol = gb::NCOL;
  const std::size_t ncell = static_cast<std::size_t>(std::max(ncol, 0)) * static_cast<std::size_t>(std::max(gb::NROW, 0));
  const int nlinks = q.hru_cell_col.allocated() ? q.hru_cell_col.ubound() : 0;
  if (d.cell_wt.size() != ncell || d.link_cell.size() != static_cast<std::size_t>(std::max(nlinks, 0))) {
    d.cell_wt.assign(ncell, {});
    d.link_cell.assign(static_cast<std::size_t>(std::max(nlinks, 0)), 0);
    std::vector<char> linked(ncell, 0);
    // A link off the grid (which the link reader refuses) is marked -1 and passed over.
    for (int k = 1; k <= nlinks; ++k) {
      const int r = q.hru_cell_row(k), c = q.hru_cell_col(k);
      const bool on_grid = r >= 1 && r <= gb::NROW && c >= 1 && c <= ncol;
      const int n0 = on_grid ? (r - 1) * ncol + (c - 1) : -1;
      d.link_cell[static_cast<std::size_t>(k - 1)] = n0;
      if (on_grid) linked[static_cast<std::size_t>(n0)] = 1;
    }
    d.linked_cells.clear();
    for (std::size_t n0 = 0; n0 < ncell; ++n0)
      if (linked[n0] != 0) d.linked_cells.push_back(static_cast<int>(n0));
    // The cells' areas and specific yields, fixed at set-up.
    for (const int n0 : d.linked_cells) {
      const int r = n0 / ncol + 1, c = n0 % ncol + 1;
      auto& cw = d.cell_wt[static_cast<std::size_t>(n0)];
      cw.area = gb::DELR(c) * gb::DELC(r);
      cw.yield = top_yield(c, r);
    }
  }
  // The day's water table of every active linked cell, in cell order.
  for (const int n0 : d.linked_cells) {
    const int r = n0 / ncol + 1, c = n0 % ncol + 1;
    auto& cw = d.cell_wt[static_cast<std::size_t>(n0)];
    cw.active = gb::IBOUND(c, r, 1) > 0 ? 1 : 0;
    if (cw.active == 1) water_table(c, r, cw.depth, cw.sat);
  }

  const auto& so = objects_module::spatial_object;
  auto& soil = soil_module::soil;
  auto& gwsoilq = hru_module::gwsoilq;
  const int first_hru = object_counts_module::object_counts.first_hru;
  const auto* cells = d.cell_wt.data();
  float* grid = g.data();
  for (int h = 1; h <= nhru; ++h) {
    const int n = q.hru_cell_count(h);
    if (n <= 0 || !soil.in_bounds(h) || soil(h).nly < 1) continue;
    const int ob = first_hru + h - 1;
    const float area_ha = so.in_bounds(ob) ? so(ob).area_ha : 0.0f;
    // An HRU without area takes nothing: no depth over it would hold the water.
    if (!(area_ha > 0.0f)) continue;
    const float A = area_ha * 10000.0f;
    auto& sol = soil(h);
    const int nly = sol.nly;
    // The soil layers' bottoms and thicknesses in m, once for all the HRU's links.
    const std::size_t nl = static_cast<std::size_t>(nly);
    if (d.layer_share.size() < nl) {
      d.layer_share.resize(nl);
      d.layer_bottom.resize(nl);
      d.layer_thick.resize(nl);
    }
    float* share = d.layer_share.data();
    float* zb = d.layer_bottom.data();
    float* tk = d.layer_thick.data();
    for (int j = 1; j <= nly; ++j) {
      zb[j - 1] = sol.phys(j).z / 1000.0f;
      tk[j - 1] = sol.phys(j).thick / 1000.0f;
    }
    const float D = zb[nly - 1];
    // The HRU's received water is summed link after link in a local, in the same order as into
    // the HRU's record, and stored once at the end.
    const bool hru_q = gwsoilq.in_bounds(h);
    float received = hru_q ? gwsoilq(h) : 0.0f;
    const int first = q.hru_cell_first(h);
    const int* link_cell = d.link_cell.data() + (first - 1);
    const float* area_frac = &q.hru_cell_area_frac(first);
    for (int l = 0; l < n; ++l) {
      const int n0 = link_cell[l];
      if (n0 < 0) continue;
      const auto& cw = cells[n0];
      if (cw.active != 1) continue;
      const float S = cw.yield;
      if (S < 0.0f) {
        if (!d.no_specific_yield) {
          plat::note(plat::NoteEffect::changes_results,
                     "qlnk_gwsoil_transfer: the KARSTEL flow package keeps no specific yield of layer 1; "
                     "no groundwater moves into the soils");
          d.no_specific_yield = true;
        }
        continue;
      }
      // A water table at or below the soil bottom gives nothing.
      const float W = cw.depth, s = cw.sat;
      if (!(W < D)) continue;
      // The drainable water between the water table and the soil bottom, within the layer that
      // holds the water table.
      const float height = std::min(D - W, s);
      if (!(height > 0.0f)) continue;
      const float a = cw.area;
      const float U = area_frac[l] * a * S * height;
      if (!(U > 0.0f)) continue;

      // Layers below the water table share the water by the depth of each under it.
      float T = 0.0f;
      for (int j = 1; j <= nly; ++j) {
        const float z = zb[j - 1];
        float sh = 0.0f;
        if (W < z) {
          if (j == 1)
            sh = z - W;
          else
            sh = W > zb[j - 2] ? z - W : tk[j - 1];
        }
        share[j - 1] = sh;
        T += sh;
      }
      // Water leaves the cell only when a layer takes it (soil layers of no thickness take none).
      if (!(T > 0.0f)) continue;
      grid[n0] += U;

      const int r = n0 / ncol + 1, c = n0 % ncol + 1;
      float M[2] = {0.0f, 0.0f};
      if (kv4n)
        for (int i = 0; i < 2; ++i) {
          const float C = kv4n_cell_conc(c, r, 1, i + 1);
          M[i] = std::min(C * a * S * s, C * U);
        }
      for (int j = 1; j <= nly; ++j) {
        // A layer above the water table has no share (and a zero share gives a zero fraction).
        if (share[j - 1] == 0.0f) continue;
        const float gj = share[j - 1] / T;
        if (gj == 0.0f) continue;
        const float dj = U * gj / A * 1000.0f;
        sol.phys(j).st += dj;
        received += dj;
        if (kv4n) {
          for (int i = 0; i < 2; ++i) {
            const float m = M[i] * gj / 1000.0f;
            q.hru_gwsoil_layer_load(h, j, i + 1) += m / area_ha;
            if (q.gwsoil_load_grid.allocated()) q.gwsoil_load_grid(c, r, i + 1) += m;
          }
        }
      }
    }
    if (hru_q) gwsoilq(h) = received;
  }

  // The day's water balance of every HRU carries the water it received.
  auto& out = landscape_output_module::hru_out;
  for (int h = 1; h <= nhru; ++h)
    if (out.in_bounds(h) && gwsoilq.in_bounds(h)) out(h).d.wb.gwsoilq = gwsoilq(h);
}
