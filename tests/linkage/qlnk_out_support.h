// Test support of the linkage outputs: a small KARSTEL grid filled directly (dimensions, cell
// status, heads, elevations, package slots) and the linkage and output state reset around it.
#pragma once

#include <vector>

#include "control/object_counts_module.h"
#include "control/time_module.h"
#include "karstel/framework/karstel_grid_block.h"
#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/karstel_unit_table.h"
#include "kv4n/kv4n_module.h"
#include "linkage/qlnk_module.h"
#include "linkage/qlnk_output_module.h"

namespace qlnk_out_test {

// A grid of nc x nr x nl cells of 10 m x 20 m, layer k from 100 - 10 (k - 1) down to
// 100 - 10 k, every cell active with head 95 - 10 (k - 1) ... as set by the caller; the slots
// given hold units.
inline void make_grid(int nc, int nr, int nl, const std::vector<karstel_unit_table::Slot>& slots = {}) {
  namespace gb = karstel_grid_block;
  reset_karstel_modules();
  qlnk_module::reset_qlnk_output_module();
  gb::NCOL = nc;
  gb::NROW = nr;
  gb::NLAY = nl;
  gb::IBOUND.allocate(1, nc, 1, nr, 1, nl, 1);
  gb::HNEW.allocate(1, nc, 1, nr, 1, nl, 0.0);
  gb::DELR.allocate(1, nc, 10.0f);
  gb::DELC.allocate(1, nr, 20.0f);
  gb::BOTELEV.allocate(1, nc, 1, nr, 0, nl, 0.0f);
  gb::LBOTIDX.allocate(1, nl, 0);
  for (int k = 0; k <= nl; ++k)
    for (int i = 1; i <= nr; ++i)
      for (int j = 1; j <= nc; ++j) gb::BOTELEV(j, i, k) = 100.0f - 10.0f * static_cast<float>(k);
  for (int k = 1; k <= nl; ++k) gb::LBOTIDX(k) = k;
  karstel_unit_table::IUNIT.allocate(1, karstel_unit_table::NIUNIT, 0);
  int unit = 50;
  for (auto s : slots) karstel_unit_table::IUNIT(karstel_unit_table::slot_number(s)) = unit++;
}

inline void set_kv4n(bool on) { kv4n_module::kv4n_control.active = on ? 1 : 0; }

// Watershed of `ha` hectares with `river_cells` "karstel" objects.
inline void set_watershed(float ha, int river_cells = 0) {
  object_counts_module::tot_area = ha;
  object_counts_module::object_counts.karstel = river_cells;
}

}  // namespace qlnk_out_test
