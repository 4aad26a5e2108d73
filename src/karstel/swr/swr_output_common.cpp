// Surface-water routing outputs: the per-grid output state, the averaging weight and the start
// time of the groundwater step shared by the writers.
#include <cstddef>

#include "karstel/framework/karstel_grid_block.h"
#include "karstel/swr/swr_output_state.h"
#include "karstel/swr/swr_state.h"

using namespace gwfswrmodule;
namespace gb = karstel_grid_block;

TSWROUTPUT& swr_output() {
  std::size_t g = 0;
  while (g + 1 < SWRSAVE.size() && SWRSAVE[g].get() != SWR) ++g;
  auto& o = OUTSAVE[g];
  if (!o) o = std::make_unique<TSWROUTPUT>();
  return *o;
}

double swr_average_weight() {
  const float base = SWR->RTPRINT != 0.0f ? SWR->RTPRINT : gb::DELT;
  return 1.0 / static_cast<double>(base);
}

double swr_step_start_time() { return static_cast<double>(gb::TOTIM - gb::DELT); }
