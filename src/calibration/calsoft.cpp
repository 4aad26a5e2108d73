#include "calibration/calsoft.h"

#include <algorithm>

#include "calibration/calibration_module.h"
#include "calibration/soft_calibration_module.h"
#include "control/basin_module.h"
#include "control/time_module.h"
#include "gwflow/gwflow_setup.h"
#include "hru/hru_module.h"
#include "output/landscape/landscape_output_module.h"
#include "water_bodies/vk_channel_module.h"

void calsoft_control() {
  // A re-run of the time loop starts the gwflow counters and sums afresh.
  gwflow_rerun_reset();
}

// Adds the year's totals into the soft-calibration sums: the HRUs of each region into its land
// uses, and the chandeg channels of each channel-sediment region into its classes. Only years
// past the warm-up are summed, the same years that divide the sums at the end of the run.
void calib_region_wb_sum() {
  namespace cal = calibration_module;
  namespace lo = landscape_output_module;
  namespace vk = vk_channel_module;
  const auto& t = time_module::sim_time;
  if (t.yr_count <= basin_module::basin_print_codes.warmup_years) return;
  const bool hyd = !(cal::cal_codes(1) == "n");
  const bool hyd_lte = cal::cal_codes(2) == "y";

  if ((hyd || hyd_lte) && cal::wb_region_count > 0) {
    for (int i = 1; i <= cal::wb_region_count && i <= cal::wb_soft.ubound(); ++i) {
      const auto& reg = cal::wb_regions(i);
      auto& soft = cal::wb_soft(i);
      const int nlum = std::min(reg.lum_count, soft.lum.ubound());
      for (int j = 1; j <= nlum; ++j) {
        auto& lu = soft.lum(j);
        lu.ha = 0.0f;
        lu.precip_yr = 0.0f;
        lu.pet_yr = 0.0f;
        lu.yr_sum = cal::WB_PROCESS_SET{};
        const bool all = lu.target.name == "basin";
        for (int k = 1; k <= reg.hru_count; ++k) {
          const int h = reg.hrus(k);
          if (!lo::hru_out.in_bounds(h) || !hru_module::hru.in_bounds(h)) continue;
          if (!all && !(lu.target.name == hru_module::hru(h).lum_group_c)) continue;
          if (lo::hru_irr_mark.in_bounds(h) && lo::hru_irr_mark(h) != 0) continue;
          const float w = reg.hru_ha(k);
          const auto& wb = lo::hru_out(h).y.wb;
          const auto& ls = lo::hru_out(h).y.ls;
          auto& y = lu.yr_sum;
          lu.ha += w;
          lu.precip_yr += 10.0f * wb.precip * w;
          lu.pet_yr += 10.0f * wb.pet * w;
          y.srr += 10.0f * wb.surq_gen * w;
          y.lfr += 10.0f * wb.latq * w;
          y.pcr += 10.0f * wb.perc * w;
          y.etr += 10.0f * wb.et * w;
          y.tfr += 10.0f * wb.qtile * w;
          y.sedyld += ls.sedyld * w;
          y.wyld += 10.0f * (wb.surq_gen + wb.latq + wb.perc + wb.qtile) * w;
          y.bflow += 10.0f * (wb.latq + wb.perc + wb.qtile) * w;
        }
        if (lu.ha <= 1.0e-6f) continue;  // no area this year: the year is not counted
        const float a = 10.0f * lu.ha;
        auto& s = lu.run_sum;
        const auto& y = lu.yr_sum;
        lu.nbyr += 1;
        lu.precip += lu.precip_yr / a;
        lu.pet += lu.pet_yr / a;
        s.srr += y.srr / a;
        s.lfr += y.lfr / a;
        s.pcr += y.pcr / a;
        s.etr += y.etr / a;
        s.tfr += y.tfr / a;
        s.wyld += y.wyld / a;
        s.bflow += y.bflow / a;
        s.sedyld += y.sedyld / lu.ha;
      }
    }
  }

  const bool ch_only = cal::cal_codes(6) == "y" && !hyd && !hyd_lte && !(cal::cal_codes(3) == "y") &&
                       !(cal::cal_codes(4) == "y");
  if (!ch_only) return;
  for (int i = 1; i <= cal::ch_sed_region_count; ++i) {
    auto& reg = cal::ch_sed_regions(i);
    for (int k = 1; k <= reg.item_count; ++k) {
      auto& it = reg.items(k);
      it.len_yr = 0.0f;
      for (float& v : it.yr_sum.val) v = 0.0f;
      const bool all = it.target.cls == "basin";
      for (int n = 1; n <= reg.chan_count; ++n) {
        const int c = reg.chans(n);
        if (!vk::vk_ch.in_bounds(c) || !vk::ch_morph_y.in_bounds(c)) continue;
        const auto& ch = vk::vk_ch(c);
        if (!all && !(it.target.cls == ch.hs_label)) continue;
        const auto& m = vk::ch_morph_y(c);
        const float len = ch.chl;
        // A channel without top width or depth has no relative widening or deepening.
        if (ch.chw > 0.0f) it.yr_sum.val[0] += m(vk::MF_DEG_BANK_M) / ch.chw * len;
        if (ch.chd > 0.0f) it.yr_sum.val[1] += m(vk::MF_DEG_BTM_M) / ch.chd * len;
        it.yr_sum.val[2] += m(vk::MF_HC_LEN) * len;
        it.len_yr += len;
      }
      if (it.len_yr <= 1.0e-6f) continue;
      it.nbyr += 1;
      for (int v = 0; v < 4; ++v) it.run_sum.val[v] += it.yr_sum.val[v] / it.len_yr;
    }
  }
}
