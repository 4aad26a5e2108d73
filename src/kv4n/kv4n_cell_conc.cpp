/*
 * Looks up single concentrations with range checks and zeroes the exchange arrays, passing over
 * unallocated storage.
 */
#include "kv4n/kv4n_cell_conc.h"

#include "karstel/framework/karstel_grid_block.h"
#include "kv4n/kv4n_module.h"

namespace kv = kv4n_module;
namespace gb = karstel_grid_block;

float kv4n_cell_conc(int column, int row, int layer, int species) {
  const auto& c = kv::kv4n_control;
  const auto& a = kv::kv4n_arrays;
  if (c.active != 1 || !a.CONC.allocated()) return 0.0f;
  if (species < 1 || species > c.NSPEC || column < 1 || column > gb::NCOL || row < 1 || row > gb::NROW || layer < 1 ||
      layer > gb::NLAY)
    return 0.0f;
  // With 10 columns and 5 rows, column 3, row 2, layer 2 is node 50 + 10 + 3 = 63.
  const int n = (layer - 1) * gb::NCOL * gb::NROW + (row - 1) * gb::NCOL + column;
  // A negative status counts as present here.
  return a.ICSTAT(n, species) != 0 ? a.CONC(n, species) : 0.0f;
}

void kv4n_clear_exchange() {
  auto& ss = kv::kv4n_ssm;
  if (ss.RIVMASS.allocated()) ss.RIVMASS.fill(0.0f);
  if (ss.DRNMASS.allocated()) ss.DRNMASS.fill(0.0f);
  auto& d = kv::kv4n_exchange.qlnk_cell_denitrification;
  if (d.allocated()) d.fill(0.0f);
}
