#include "output/routing/routing_output_year_end.h"

#include "control/object_counts_module.h"
#include "water_bodies/vk_channel_module.h"

// The vk channels' year sums start the next year at zero.
void vk_channel_output_year_reset() {
  using namespace vk_channel_module;
  const int n = object_counts_module::object_counts.chandeg;
  if (n < 1 || !ch_in_y.allocated() || ch_in_y.ubound() < n) return;
  for (int i = 1; i <= n; ++i) {
    ch_in_y(i) = hydrograph_module::hyd_zero;
    ch_outflow_y(i) = hydrograph_module::hyd_zero;
    ch_wat_y(i) = {};
    ch_gwx_y(i) = {};
    ch_morph_y(i) = {};
  }
}
