/*
 * Fills the global module tables that a coupled day reads, so a test can start from a small known
 * state without input files. A world is built in order: the reset first, since it would undo
 * whatever was set before it, then the grid, the objects, and the links or river rows. Later steps
 * lean on earlier ones: the day tables take the position of the first "karstel" object that the
 * object step lays out, and the river rows need a list already allocated. All state is global, so
 * nothing is returned.
 */
#include "linkage/qlnk_day_support.h"

#include "control/module_reset.h"
#include "control/object_counts_module.h"
#include "hru/hru_module.h"
#include "karstel/boundary/karstel_boundary_lists.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_unit_table.h"
#include "linkage/qlnk_day_module.h"
#include "linkage/qlnk_module.h"
#include "objects/objects_module.h"
#include "support/object_tables.h"
#include "water_bodies/vk_channel_module.h"

namespace gb = karstel_grid_block;

namespace qlnk_day_test {

void reset_world() {
  reset_all_modules();
  karstel_unit_table::IUNIT.allocate(1, karstel_unit_table::NIUNIT, 0);
}

void make_grid(int ncol, int nrow, int nlay, float w, float top, float thick, double head) {
  gb::NCOL = ncol;
  gb::NROW = nrow;
  gb::NLAY = nlay;
  gb::DELR.allocate(1, ncol, w);
  gb::DELC.allocate(1, nrow, w);
  // The layer index starts at 0 to hold the model top; index k is the bottom of layer k. With top
  // 100 and thick 5, two layers give 100, 95, 90.
  gb::BOTELEV.allocate(1, ncol, 1, nrow, 0, nlay, 0.0f);
  gb::LBOTIDX.allocate(1, nlay, 0);
  for (int k = 1; k <= nlay; ++k) gb::LBOTIDX(k) = k;
  for (int i = 1; i <= nrow; ++i)
    for (int j = 1; j <= ncol; ++j)
      for (int k = 0; k <= nlay; ++k) gb::BOTELEV(j, i, k) = top - static_cast<float>(k) * thick;
  gb::IBOUND.allocate(1, ncol, 1, nrow, 1, nlay, 1);
  gb::HNEW.allocate(1, ncol, 1, nrow, 1, nlay, head);
}

void set_slot(int slot, int u) { karstel_unit_table::IUNIT(slot) = u; }

void make_objects(int nhru, float area_ha, const std::vector<int>& cells, int nch) {
  namespace om = objects_module;
  test_support::ObjectCounts c;
  c.hru = nhru;
  c.karstel = static_cast<int>(cells.size());
  c.chandeg = nch;
  test_support::set_object_tables(c);
  const auto& oc = object_counts_module::object_counts;
  for (int h = 1; h <= nhru; ++h) {
    auto& o = om::spatial_object(oc.first_hru + h - 1);
    o.itype = om::OBJ_HRU;
    o.num = h;
    o.area_ha = area_ha;
  }
  for (int n = 1; n <= nch; ++n) {
    auto& o = om::spatial_object(oc.first_chandeg + n - 1);
    o.itype = om::OBJ_CHANDEG;
    o.num = n;
  }
  for (int r = 1; r <= c.karstel; ++r) {
    auto& o = om::spatial_object(oc.first_karstel + r - 1);
    o.itype = om::OBJ_KARSTEL;
    o.num = r;
    o.props = cells[static_cast<std::size_t>(r - 1)];
    o.src_tot = 1;
    o.obj_out.allocate(1, 1, 0);
    // River cell r pairs with channel r; a cell beyond the last channel gets 0, no receiving
    // object.
    o.obj_out(1) = nch >= r ? oc.first_chandeg + r - 1 : 0;
  }
  namespace vk = vk_channel_module;
  vk::vk_ch.allocate(0, nch);
  vk::ch_stor.allocate(0, nch);
  vk::ch_gwx_d.allocate(0, nch);
}

void link_hrus(int nhru, const std::vector<Link>& links, float delay_factor) {
  auto& q = qlnk_module::qlnk_control;
  const int n = static_cast<int>(links.size());
  q.hru_delay_factor.allocate(1, nhru, delay_factor);
  q.hru_rech_lagged.allocate(1, nhru, 0.0f);
  q.hru_linked.allocate(1, nhru, 0);
  q.hru_cell_count.allocate(1, nhru, 0);
  q.hru_cell_first.allocate(1, nhru, 1);
  q.hru_cell_row.allocate(1, n, 0);
  q.hru_cell_col.allocate(1, n, 0);
  q.hru_cell_hru_frac.allocate(1, n, 0.0f);
  q.hru_cell_area_frac.allocate(1, n, 0.0f);
  for (int k = 1; k <= n; ++k) {
    const Link& l = links[static_cast<std::size_t>(k - 1)];
    // Tested before the count goes up, so only an HRU's first link sets its start. Links of HRUs
    // 1, 1, 2, 2 give starts 1 and 3 with counts 2 and 2. Start and count describe one unbroken
    // run, hence the grouping by HRU; an HRU without links keeps count 0.
    if (q.hru_cell_count(l.hru) == 0) q.hru_cell_first(l.hru) = k;
    ++q.hru_cell_count(l.hru);
    q.hru_linked(l.hru) = 1;
    q.hru_cell_row(k) = l.row;
    q.hru_cell_col(k) = l.col;
    q.hru_cell_hru_frac(k) = l.hru_frac;
    q.hru_cell_area_frac(k) = l.area_frac;
  }
}

// Allocates zeroed rows but leaves NACT alone, so a caller that wants active rows at once must set
// it.
void make_river_list(int mx) {
  auto& b = karstel_boundary_lists::RIVLIST;
  b.NVALS = 7;
  b.MXACT = mx;
  b.MXROWS = mx;
  b.ROWS.allocate(1, 7, 1, mx, 0.0f);
  b.LINKROWS.allocate(1, 7, 1, mx, 0.0f);
  b.CELLOFROW.allocate(1, mx, 0);
  b.ROWORDER.allocate(1, mx, 0);
}

void one_river_cell_world() {
  reset_world();
  make_grid(4, 1, 1, 100.0f, 100.0f, 50.0f, 80.0);
  make_objects(0, 1.0f, {2}, 2);
  make_river_list(4);
  set_slot(karstel_unit_table::slot_number(karstel_unit_table::Slot::RIV), 30);
  qlnk_module::qlnk_control.riv_cell_channel.allocate(1, 1, 1);
  auto& rl = karstel_boundary_lists::RIVLIST;
  // layer 1, row 1, column 2, stage 82, conductance 10, bottom 78
  const float row[6] = {1, 1, 2, 82, 10, 78};
  for (int v = 0; v < 6; ++v) rl.ROWS(v + 1, 1) = row[v];
  rl.NACT = 1;
}

void one_river_cell_day_tables() {
  auto& d = qlnk_module::qlnk_day;
  d.cell_object.allocate(1, 4, 0);
  d.cell_object(2) = object_counts_module::object_counts.first_karstel;
  d.riv_row_warned.allocate(1, 1, 0);
}

// Replaces the objects and overwrites river row 1, so the river list must already exist. Stage and
// conductance start at 0 for the day's conversion to fill: bottom 40 + depth 2 = 42, and 5 x 100 x
// 0.1 / 1 = 50.
void river_cell_on_cell_3(float perc) {
  make_objects(1, 1.0f, {3}, 1);
  link_hrus(1, {{1, 2, 1, 1.0f, 0.01f}}, 0.0f);
  auto& q = qlnk_module::qlnk_control;
  q.riv_cell_channel.allocate(1, 1, 1);
  q.riv_cell_length.allocate(1, 1, 100.0f);
  q.riv_cell_bed_k.allocate(1, 1, 0.1f);
  q.riv_cell_bed_thick.allocate(1, 1, 1.0f);
  auto& rl = karstel_boundary_lists::RIVLIST;
  const float row[6] = {1, 1, 3, 0, 0, 40};
  for (int v = 0; v < 6; ++v) rl.ROWS(v + 1, 1) = row[v];
  vk_channel_module::vk_ch(1).chw = 5.0f;
  vk_channel_module::vk_ch(1).chd = 2.0f;
  hru_module::perc.allocate(1, 1, perc);
}

}  // namespace qlnk_day_test
