// Hydrology soft calibration of the hru_lte elements: cn2, etco, perco, revapc and cn3_swf are
// fitted in turn, each by a fixed first step and a secant second step, to the water-balance
// targets of the regions' land uses. Every pass that changed something runs the simulation again
// from the saved initial state, which carries the changed elements.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "calibration/cal_save_module.h"
#include "calibration/calibration_module.h"
#include "calibration/calsoft_hyd.h"
#include "calibration/calsoft_plant.h"
#include "calibration/calsoft_steps.h"
#include "calibration/soft_calibration_module.h"
#include "hru/hru_lte_module.h"
#include "platform/listio.h"
#include "platform/numeric_routines.h"
#include "platform/stop.h"
#include "platform/unit_numbers.h"
#include "platform/units.h"

namespace cal = calibration_module;
namespace sv = cal_save_module;
namespace hl = hru_lte_module;

namespace {

enum class LteParm { cn2, etco, perco, revapc, cn3_swf };
enum class LteComp { srr, lfr, pcr, etr };

struct LtePass {
  LteParm parm;
  int slot;  // adjustment slot and "wb_parms.sft" record
  LteComp comp;
  float tol;
  bool second;
  float div;  // first step (target - simulated) / div; second-pass fallback rel / div
  const char* title;
};

float comp_of(const cal::WB_PROCESS_SET& s, LteComp c) {
  switch (c) {
    case LteComp::srr: return s.srr;
    case LteComp::lfr: return s.lfr;
    case LteComp::pcr: return s.pcr;
    case LteComp::etr: break;
  }
  return s.etr;
}
void set_comp(cal::WB_PROCESS_SET& s, LteComp c, float v) {
  switch (c) {
    case LteComp::srr: s.srr = v; return;
    case LteComp::lfr: s.lfr = v; return;
    case LteComp::pcr: s.pcr = v; return;
    case LteComp::etr: s.etr = v; return;
  }
}

// The element change: added to the parameter (perco and cn3_swf take it away), held within the
// value limits (the lower limit wins when they cross); the curve numbers follow cn2 and cn3_swf.
void change_element(hl::HRU_LTE_ELEMENT& e, LteParm parm, float chg, const cal::WB_CALIB_PARM& lim) {
  auto bound = [&](float v) { return std::max(std::min(v, lim.val_max), lim.val_min); };
  switch (parm) {
    case LteParm::cn2:
      e.cn2 = bound(e.cn2 + chg);
      hru_lte_cn_update(e, false);
      break;
    case LteParm::etco: e.etco = bound(e.etco + chg); break;
    case LteParm::perco: e.perco = bound(e.perco - chg); break;
    case LteParm::revapc: e.revapc = bound(e.revapc + chg); break;
    case LteParm::cn3_swf:
      e.cn3_swf = bound(e.cn3_swf - chg);
      hru_lte_cn_update(e, true);
      break;
  }
}

// One pass over every region and land use; true when a land use was changed.
bool lte_pass(const LtePass& p) {
  const int k = p.slot - 1;
  const auto& lim = cal::wb_parms(p.slot);
  bool changed = false;
  for (int i = 1; i <= cal::wb_region_count && i <= cal::wb_soft_lte.ubound(); ++i) {
    auto& soft = cal::wb_soft_lte(i);
    for (int j = 1; j <= soft.lum_count && j <= soft.lum.ubound(); ++j) {
      auto& L = soft.lum(j);
      const float target = comp_of(L.target, p.comp) * L.precip;
      const float s = comp_of(L.run_sum, p.comp);
      const float rel = target > 1.0e-6f ? std::abs(target - s) / target : 0.0f;
      if (!(rel > p.tol && L.ha > 1.0e-6f && L.adj_done[k] < 1.0e-6f)) {
        if (p.parm == LteParm::perco) L.adj_done[k] = 1.0f;
        continue;
      }
      const float a = L.adj.val[k];
      float chg = 0.0f;
      if (!p.second) {
        L.adj_prev = L.adj;
        L.run_sum_prev = L.run_sum;
        chg = (target - s) / p.div;
      } else {
        const float s0 = comp_of(L.run_sum_prev, p.comp);
        if (!secant_step(a, L.adj_prev.val[k], s, s0, target, 1.0e-6f, chg)) {
          // Without a secant the step still moves toward the target.
          if (p.parm == LteParm::perco) chg = (target - s) / p.div;
          else chg = (target < s ? -rel : rel) / p.div;
        }
        set_comp(L.run_sum_prev, p.comp, s);
        L.adj_prev.val[k] = a;
      }
      // The first revapc pass moves the cumulative adjustment against its element change.
      const float sgn = p.parm == LteParm::revapc && !p.second ? -1.0f : 1.0f;
      float n = a + sgn * chg;
      if (n >= lim.adj_max) {
        L.adj_done[k] = 1.0f;
        n = lim.adj_max;
      }
      if (n <= lim.adj_min) {
        L.adj_done[k] = 1.0f;
        n = lim.adj_min;
      }
      L.adj.val[k] = n;
      // After a clip the elements move by what brings the adjustment to its bound.
      chg = sgn * (n - a);
      for (int m = 1; m <= soft.elem_count && m <= soft.elems.ubound(); ++m) {
        const int e = soft.elems(m);
        if (!hl::hlt.in_bounds(e) || !sv::hru_lte_saved.in_bounds(e)) continue;
        hl::hlt(e) = sv::hru_lte_saved(e);
        change_element(hl::hlt(e), p.parm, chg, lim);
        sv::hru_lte_saved(e) = hl::hlt(e);
      }
      L.nbyr = 0;
      L.precip = 0.0f;
      L.run_sum = cal::WB_PROCESS_SET{};
      changed = true;
    }
  }
  return changed;
}

}  // namespace

void hru_lte_cn_update(hl::HRU_LTE_ELEMENT& e, bool swf_floor) {
  // Curve numbers of 100 (or near it) leave no retention: held where the elements' set-up holds them.
  e.cn2 = std::clamp(e.cn2, 35.0f, 98.0f);
  const float u = 100.0f - e.cn2;
  float cn1 = e.cn2 - 20.0f * u / (u + std::exp(2.533f - 0.063f * u));
  cn1 = std::max(cn1, 0.4f * e.cn2);
  e.smx = 254.0f * (100.0f / cn1 - 1.0f);
  const float cn3 = e.cn2 * std::exp(0.00673f * u);
  const float y1 = 1.0f - 254.0f * (100.0f / cn3 - 1.0f) / e.smx;
  const float y2 = 1.0f - 2.54f / e.smx;
  float x1 = e.awc + (e.ul - e.awc) * e.cn3_swf;
  if (swf_floor) x1 = std::max(x1, 0.5f * e.awc);
  // A wet point at saturation (cn3_swf 1) would make the two points one.
  x1 = std::min(x1, e.ul - 0.05f);
  scurve_coefficients(y1, y2, x1, e.ul, e.scurve_a, e.scurve_b);
}

void calsoft_hru_lte(const SoftRerun& rerun) {
  const LtePass passes[] = {
      {LteParm::cn2, 1, LteComp::srr, 0.02f, false, 15.0f, " first cn2 adj "},
      {LteParm::cn2, 1, LteComp::srr, 0.02f, true, 200.0f, " cn2 adj "},
      {LteParm::etco, 7, LteComp::etr, 0.02f, false, 200.0f, " first etco adj "},
      {LteParm::etco, 7, LteComp::etr, 0.02f, true, 200.0f, " etco adj "},
      {LteParm::perco, 8, LteComp::pcr, 0.1f, false, 200.0f, " first perco adj "},
      {LteParm::perco, 8, LteComp::pcr, 0.1f, true, 200.0f, " perco adj "},
      {LteParm::revapc, 9, LteComp::lfr, 0.1f, false, 250.0f, " first revapc adj "},
      {LteParm::revapc, 9, LteComp::lfr, 0.1f, true, 250.0f, " revapc adj "},
      {LteParm::cn3_swf, 10, LteComp::srr, 0.02f, false, 300.0f, " first cn3_swf adj "},
      {LteParm::cn3_swf, 10, LteComp::srr, 0.02f, true, 300.0f, " cn3_swf adj "},
  };
  if (!plat::unit_is_open(plat::HRU_LTE_CAL_LOG_UNIT) &&
      plat::open_unit(plat::HRU_LTE_CAL_LOG_UNIT, "hru_lte_cal.log", plat::output_options()) != 0)
    plat::stop("cannot open hru_lte_cal.log");
  std::set<int> missing;
  for (const LtePass& p : passes) {
    if (p.slot > cal::wb_parms_count || !cal::wb_parms.in_bounds(p.slot)) {
      if (cal::wb_region_count > 0 && missing.insert(p.slot).second)
        plat::note(plat::NoteEffect::changes_results, "wb_parms.sft: no record " + std::to_string(p.slot) +
                                                          ": its hru_lte soft-calibration passes are skipped");
      continue;
    }
    const bool changed = lte_pass(p);
    // A re-run makes the crops' yields of the run before stale; without one they are still the
    // current run's, which the plant-growth step then compares with its targets.
    if (changed) {
      calsoft_plant_run_sums_clear();
      plat::wlist(plat::HRU_LTE_CAL_LOG_UNIT, p.title);
    }
    rerun(changed);
  }
  // The elements now carry the hydrology calibration; the HRU hydrology file is not written.
  cal::cal_codes(1) = "n";
}

void calsoft_hru_lte() { calsoft_hru_lte(calsoft_restore_rerun); }
