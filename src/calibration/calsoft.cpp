#include "calibration/calsoft.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calibration/calibration_module.h"
#include "calibration/calsoft_steps.h"
#include "calibration/soft_calibration_module.h"
#include "control/basin_module.h"
#include "control/object_counts_module.h"
#include "control/run_needs.h"
#include "control/time_control.h"
#include "control/time_module.h"
#include "gwflow/gwflow_setup.h"
#include "hru/hru_lte_module.h"
#include "hru/hru_module.h"
#include "input/hru_hydrology_module.h"
#include "output/landscape/landscape_output_module.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"
#include "water_bodies/vk_channel_module.h"

void calsoft_rerun() {
  gwflow_rerun_reset();
  time_control();
}

void calsoft_print_reset() {
  auto& pc = basin_module::basin_print_codes;
  const int warmup = pc.warmup_years;
  pc = basin_module::BASIN_PRINT_CODES{};
  pc.warmup_years = warmup;
  pc.basin_wb.a = "y";
  // The re-runs print the basin's average-annual water balance alone: what they compute follows.
  decide_run_needs();
}

void calsoft_control() {
  namespace cal = calibration_module;
  auto& codes = cal::cal_codes;
  calsoft_print_reset();
  if (!(codes(1) == "n")) {
    if (codes(1) == "a") calsoft_hyd_wb();
    else calsoft_hyd_dispatch();
  }
  if (codes(2) == "y") {
    calsoft_hru_lte();
    hru_out_cal_write();
  }
  if (codes(3) == "y") calsoft_plant();
  if (codes(4) == "y") calsoft_hyd_step();
  if (codes(6) == "y") calsoft_chan_erod();
  // The hru_lte step turns switch 1 off: its elements carry the calibration then.
  if (!(codes(1) == "n")) hydrology_cal_write();
  if (codes(3) == "y") {
    plant_parms_cal_write();
    hydrology_cal_write();
  }
  if (codes(6) == "y") hru_new_cal_write();
}

namespace {

// Opens a calibration file the set-up did not open, so that due lines always have a file.
void ensure_open(int unit, const char* name) {
  if (plat::unit_is_open(unit)) return;
  if (plat::open_unit(unit, name, plat::output_options()) != 0) plat::stop(std::string("cannot open ") + name);
}

}  // namespace

// One "hru-lte.hru" body line per hru_lte element, with the calibrated values in place. The
// set-up converted the time of concentration to seconds and the baseflow recession to its daily
// factor: they are written back in the record's own units.
void hru_out_cal_write() {
  namespace hl = hru_lte_module;
  ensure_open(plat::HRU_OUT_CAL_UNIT, "hru-out.cal");
  const int n = object_counts_module::object_counts.hru_lte;
  for (int i = 1; i <= n && i <= hl::hlt.ubound(); ++i) {
    const auto& e = hl::hlt(i);
    if (!hl::hlt_db.in_bounds(e.props)) continue;
    const auto& d = hl::hlt_db(e.props);
    const float tc_min = d.tc / 60.0f;
    const float abf = d.abf > 0.0f ? -std::log(d.abf) : 0.0f;
    plat::ListWriter w(plat::HRU_OUT_CAL_UNIT);
    w << e.name << d.area_km2 << e.cn2 << e.cn3_swf << tc_min << d.soildep << e.perco << d.slope << d.slopelen
      << e.etco << d.sy << abf << e.revapc << d.percc << d.sw << d.gw << d.gwflow << d.gwdeep << d.snow << d.lat
      << d.texture << d.text_spare << d.dtbl_start << d.dtbl_end << d.plant << e.bio_fac << d.pet_formula << d.irr
      << d.irr_src << d.tile_ttime << d.uslek << d.uslec << d.uslep << d.uslels;
  }
}

namespace {

// The HRU keeps the lateral-flow lag factor 1 - exp(-1 / t) of the travel time t (days) that its
// hydrology record gives; the file receives the travel time back. A record without a travel
// time (0) had the factor worked out per HRU from its soil and slope: it stays 0, so that each
// HRU naming the record works it out again.
float lat_travel_days(const hru_module::HRU_RECORD& h) {
  const auto& hyd = hru_hydrology_module::hyd_db;
  if (hyd.in_bounds(h.db.hyd) && !(hyd(h.db.hyd).lat_ttime > 0.0f)) return hyd(h.db.hyd).lat_ttime;
  const float f = h.lat_ttime;
  if (!(f > 0.0f) || !(f < 1.0f)) return 0.0f;
  return static_cast<float>(-1.0 / std::log1p(-static_cast<double>(f)));
}

}  // namespace

// One copy of "hydrology-cal.hyd": title, heading and the HRUs' hydrology values as they stand,
// each in the units of the hydrology file, so that the file serves as one.
void hydrology_cal_write() {
  const int u = plat::HYDROLOGY_CAL_UNIT;
  ensure_open(u, "hydrology-cal.hyd");
  plat::wlist(u, "hydrology-cal.hyd developed from soft data calibration");
  plat::write_line(u, std::string(" NAME") + std::string(38, ' ') + "LAT_TTIME" + std::string(12, ' ') + "LAT_SED" +
                          std::string(8, ' ') + "CAN_MAX" + std::string(11, ' ') + "ESCO" + std::string(7, ' ') +
                          "EPCO" + std::string(8, ' ') + "ORGN_ENRICH" + std::string(4, ' ') + "ORGP_ENRICH" +
                          std::string(4, ' ') + "CN3_SWF" + std::string(8, ' ') + "BIO_MIX" + std::string(10, ' ') +
                          "PERCO" + std::string(11, ' ') + "LAT_ORGN" + std::string(7, ' ') + "LAT_ORGP" +
                          std::string(5, ' ') + "PET_CO" + std::string(8, ' ') + "LATQ_CO" + std::string(7, ' ') +
                          "NOT_USED");
  const int n = object_counts_module::object_counts.hru;
  for (int j = 1; j <= n && j <= hru_module::hru.ubound(); ++j) {
    const auto& h = hru_module::hru(j);
    plat::ListWriter w(u);
    w << h.hyd_name << lat_travel_days(h) << h.lat_sed << h.canmx << h.esco << h.epco << h.erorgn << h.erorgp << h.cn3_swf
      << h.biomix << h.perco << h.lat_orgn << h.lat_orgp << h.petco << h.latq_co << h.perco_lim;
  }
}

// The channel erodibility lines of "hru-new.cal", in the layout of a "calibration.cal" change
// with every condition and range zero: one per channel class that saw channel change.
void hru_new_cal_write() {
  namespace cal = calibration_module;
  ensure_open(plat::HRU_NEW_CAL_UNIT, "hru-new.cal");
  if (!cal::ch_sed_parms.in_bounds(1)) return;  // no parameter name to write
  const auto& parm = cal::ch_sed_parms(1);
  for (int i = 1; i <= cal::ch_sed_region_count && i <= cal::ch_sed_regions.ubound(); ++i) {
    const auto& reg = cal::ch_sed_regions(i);
    for (int k = 1; k <= reg.item_count && k <= reg.items.ubound(); ++k) {
      const auto& it = reg.items(k);
      if (!(std::abs(it.run_sum.val[0]) > 1.0e-6f)) continue;
      plat::wfmt(plat::HRU_NEW_CAL_UNIT, "(a16,a16,f12.5,a)", parm.name, parm.chg_typ, it.adj[1],
                 "     0      0      0      0      0      0      0      0      0");
    }
  }
}

namespace {

// Clears the run sums of every land use (landscape and hru_lte) and channel class. Each run
// compares its own averages: a record that a calibration pass left alone would otherwise add
// this run's years onto the previous run's average, and the end-of-run division would mix the
// two runs.
void soft_run_sums_clear() {
  namespace cal = calibration_module;
  for (auto* regions : {&cal::wb_soft, &cal::wb_soft_lte}) {
    if (!regions->allocated()) continue;
    for (int i = regions->lbound(); i <= regions->ubound(); ++i) {
      auto& lum = (*regions)(i).lum;
      if (!lum.allocated()) continue;
      for (int j = lum.lbound(); j <= lum.ubound(); ++j) {
        auto& lu = lum(j);
        lu.nbyr = 0;
        lu.precip = 0.0f;
        lu.pet = 0.0f;
        lu.run_sum = cal::WB_PROCESS_SET{};
      }
    }
  }
  auto& ch = cal::ch_sed_regions;
  if (!ch.allocated()) return;
  for (int i = ch.lbound(); i <= ch.ubound(); ++i) {
    auto& items = ch(i).items;
    if (!items.allocated()) continue;
    for (int k = items.lbound(); k <= items.ubound(); ++k) {
      items(k).nbyr = 0;
      items(k).run_sum = cal::CH_SED_VALUES{};
    }
  }
}

}  // namespace

// Adds the year's totals into the soft-calibration sums: the HRUs of each region into its land
// uses, and the chandeg channels of each channel-sediment region into its classes. Only years
// past the warm-up are summed, the same years that divide the sums at the end of the run; the
// first year of a run starts the sums afresh.
void calib_region_wb_sum() {
  namespace cal = calibration_module;
  namespace lo = landscape_output_module;
  namespace vk = vk_channel_module;
  const auto& t = time_module::sim_time;
  if (t.yr_count == 1) soft_run_sums_clear();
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
          if (!all && !(lu.target.name == hru_module::hru_names(h).lum_group_c)) continue;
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

  // The hru_lte elements of each region add into every land use of the region alike.
  if (hyd_lte) {
    for (int i = 1; i <= cal::wb_region_count && i <= cal::wb_soft_lte.ubound(); ++i) {
      auto& soft = cal::wb_soft_lte(i);
      for (int j = 1; j <= soft.lum_count && j <= soft.lum.ubound(); ++j) {
        auto& lu = soft.lum(j);
        lu.yr_sum = cal::WB_PROCESS_SET{};
        float ha = 0.0f;
        float precip = 0.0f;
        for (int m = 1; m <= soft.elem_count && m <= soft.elems.ubound(); ++m) {
          const int e = soft.elems(m);
          if (!lo::hlt_out.in_bounds(e)) continue;
          const float w = soft.elem_ha(m);
          const auto& wb = lo::hlt_out(e).y.wb;
          auto& y = lu.yr_sum;
          ha += w;
          precip += wb.precip * w;
          y.srr += wb.surq_gen * w;
          y.lfr += wb.latq * w;
          y.pcr += wb.perc * w;
          y.etr += wb.et * w;
          y.tfr += wb.qtile * w;
          y.sedyld += lo::hlt_out(e).y.ls.sedyld * w;
        }
        lu.ha = ha;
        lu.precip_yr = precip;
        if (lu.ha <= 1.0e-6f) continue;
        const auto& y = lu.yr_sum;
        auto& s = lu.run_sum;
        lu.nbyr += 1;
        lu.precip += precip / ha;
        s.srr += y.srr / ha;
        s.lfr += y.lfr / ha;
        s.pcr += y.pcr / ha;
        s.etr += y.etr / ha;
        s.tfr += y.tfr / ha;
        s.sedyld += y.sedyld / ha;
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
