#include "calibration/calsoft_chan.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "calibration/cal_save.h"
#include "calibration/cal_save_module.h"
#include "calibration/calibration_module.h"
#include "calibration/calsoft_steps.h"
#include "calibration/soft_calibration_module.h"
#include "control/time_control.h"
#include "gwflow/gwflow_setup.h"
#include "water_bodies/vk_channel_module.h"

namespace cal = calibration_module;

namespace {

// The erodibility's slot in an item's adjustments.
constexpr int chan_erod_slot = 1;  // second slot, from 0

}  // namespace

bool calsoft_chan_erod_pass(int pass, float& applied_last) {
  if (cal::ch_sed_region_count < 1 || !cal::ch_sed_parms.in_bounds(1)) return false;
  const auto& parm = cal::ch_sed_parms(1);
  auto& live = vk_channel_module::vk_ch;
  auto& saved = cal_save_module::vk_channel_saved;
  const int s = chan_erod_slot;
  bool changed = false;
  for (int i = 1; i <= cal::ch_sed_region_count; ++i) {
    auto& reg = cal::ch_sed_regions(i);
    for (int k = 1; k <= reg.item_count; ++k) {
      auto& it = reg.items(k);
      const float t = it.target.val[0];
      const float sim = it.run_sum.val[0];
      const float e = t > 1.0e-6f ? std::abs((t - sim) / t) : 0.0f;
      if (e <= 0.02f || it.len_yr <= 1.0e-6f || it.adj_done[s] >= 1.0e-6f) continue;

      std::copy(std::begin(it.adj), std::end(it.adj), std::begin(it.adj_prev));
      it.run_sum_prev = it.run_sum;

      // Factor on the erodibility: below 1 where the banks widen more than the target, above 1
      // where they widen less. A channel that did not widen at all takes the largest factor the
      // bounds allow.
      float factor = 0.0f;
      if (sim > t) {
        factor = 1.0f / (1.05f + (sim - t) / t);
      } else if (sim > 1.0e-6f) {
        factor = 1.05f + (t - sim) / sim;
      } else {
        factor = parm.adj_max;
      }
      // The cumulative factor starts from 1: in the first pass, and in the second for a class
      // the first pass left alone (its factor not yet made, 0).
      const float prev = pass == 1 || !(it.adj[s] > 1.0e-6f) ? 1.0f : it.adj[s];
      float cum = factor * prev;
      bool clipped = false;
      if (cum >= parm.adj_max) {
        cum = parm.adj_max;
        clipped = true;
      }
      if (parm.adj_min >= cum) {
        cum = parm.adj_min;
        clipped = true;
      }
      if (clipped) it.adj_done[s] = 1.0f;
      // After a clip the channels move by what the cumulative factor moved.
      const float applied = clipped ? (prev > 1.0e-6f ? cum / prev : 1.0f) : factor;
      it.adj[s] = cum;

      const bool all = it.target.cls == "basin";
      for (int n = 1; n <= reg.chan_count; ++n) {
        const int c = reg.chans(n);
        if (!live.in_bounds(c)) continue;
        auto& ch = live(c);
        if (!all && !(it.target.cls == ch.hs_label)) continue;
        ch.cherod = std::max(std::min(applied * ch.cherod, parm.val_max), parm.val_min);
        if (saved.in_bounds(c)) saved(c).cherod = ch.cherod;
      }

      it.nbyr = 0;
      it.yr_sum = cal::CH_SED_VALUES{};
      it.run_sum = cal::CH_SED_VALUES{};
      applied_last = applied;
      changed = true;
    }
  }
  return changed;
}

void calsoft_chan_erod() {
  for (int pass = 1; pass <= 2; ++pass) {
    float applied = 0.0f;
    const bool changed = calsoft_chan_erod_pass(pass, applied);
    calib_state_restore();
    if (!changed) continue;
    cal::run_label = std::string_view(pass == 1 ? " first chan erod adj" : " chan erodibility adj");
    cal::cal_adjust_value = applied;
    gwflow_rerun_reset();
    time_control();
  }
}
