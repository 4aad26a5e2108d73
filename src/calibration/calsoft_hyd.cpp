// Hydrology soft calibration of the HRUs: esco, pet_co, cn3_swf, latq_co and perco are moved,
// pass after pass, so that each region's land uses come close to their water-balance targets.
// A pass compares the run's average-annual amounts with the targets, changes the adjustment of
// every land use outside its tolerance within the bounds of "wb_parms.sft", applies the change
// to the land use's HRUs (live and saved copy), and the simulation runs again.
#include "calibration/calsoft_hyd.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>

#include "calibration/cal_save.h"
#include "calibration/cal_save_module.h"
#include "calibration/calibration_module.h"
#include "calibration/calsoft.h"
#include "calibration/calsoft_steps.h"
#include "calibration/soft_calibration_module.h"
#include "hru/curve_number.h"
#include "hru/hru_data_read.h"
#include "hru/hru_module.h"
#include "platform/stop.h"

namespace cal = calibration_module;
namespace sv = cal_save_module;

namespace {

using hru_module::HRU_RECORD;

// The water-balance component a pass compares: its target ratio and its simulated amount.
// wyld_pcr compares the simulated water yield with the sum of the water-yield and percolation
// ratios.
enum class Comp { srr, lfr, pcr, etr, wyld, bflow, wyld_pcr };
// When the land use's done flag for the parameter stops the pass.
enum class DoneTest { none, zero, below_099 };
// Step of a repeat pass whose last two runs gave the same amount: a share of the difference
// (diff), the relative error moved toward the target (toward), or no step (none).
enum class Fallback { diff, toward, none };

struct HydParm {
  const char* name;
  float HRU_RECORD::*field;
  int slot;       // slot of the cumulative adjustment, 1..10
  int record;     // record of "wb_parms.sft" with the bounds
  bool tile_skip; // tile-drained HRUs keep their value
  bool factor;    // the HRU value is multiplied, not added to
};
const HydParm kEsco{"esco", &HRU_RECORD::esco, 7, 2, false, false};
const HydParm kPetco{"pet_co", &HRU_RECORD::petco, 4, 4, false, true};
const HydParm kCn3swf{"cn3_swf", &HRU_RECORD::cn3_swf, 10, 10, true, false};
const HydParm kLatq{"latq_co", &HRU_RECORD::latq_co, 3, 3, false, false};
const HydParm kPerco{"perco", &HRU_RECORD::perco, 8, 8, true, false};

struct HydPass {
  const HydParm* parm;
  Comp comp;
  float tol;
  DoneTest done;
  bool repeat;
  // First pass: d = mul x (T - S) / div. Repeat pass: the secant when the last two amounts are
  // farther apart than thr, else the fallback: diff, mul x (T - S) / div; toward, the relative
  // error divided by div, in the direction mul x (T - S) gives.
  float mul;
  float div;
  float thr;
  Fallback fb;
  bool wb_mode;  // pet_co factor of the water-balance mode
  const char* title;
  int runs;
};

float& comp_of(cal::WB_PROCESS_SET& s, Comp c) {
  switch (c) {
    case Comp::srr: return s.srr;
    case Comp::lfr: return s.lfr;
    case Comp::pcr: return s.pcr;
    case Comp::etr: return s.etr;
    case Comp::bflow: return s.bflow;
    case Comp::wyld:
    case Comp::wyld_pcr: break;
  }
  return s.wyld;
}

float target_ratio(const cal::WB_PROCESS_SET& t, Comp c) {
  if (c == Comp::wyld_pcr) return t.wyld + t.pcr;
  cal::WB_PROCESS_SET copy = t;
  return comp_of(copy, c);
}

// The HRU's curve-number retention follows its new cn3_swf; the start-of-run curve number and
// the retention derived from it go into the saved copies too, so the restore keeps them.
void cn_retention_follow(int j) {
  using namespace hru_module;
  if (!cn2.in_bounds(j)) return;
  float cn = sv::cn2_saved.in_bounds(j) ? sv::cn2_saved(j) : cn2(j);
  cn2_retention_update(cn, j);
  if (sv::cn2_saved.in_bounds(j)) sv::cn2_saved(j) = cn2(j);
  if (sv::cn_retention_saved.in_bounds(j) && cn_retention.in_bounds(j)) sv::cn_retention_saved(j) = cn_retention(j);
  if (sv::cn_shape_saved.allocated() && j >= sv::cn_shape_saved.lbound(2) && j <= sv::cn_shape_saved.ubound(2) &&
      j <= cn_shape.ubound(2)) {
    sv::cn_shape_saved(1, j) = cn_shape(1, j);
    sv::cn_shape_saved(2, j) = cn_shape(2, j);
  }
}

// Applies a change to the HRUs of region i that belong to the land use key ("basin": all):
// added to the saved value, or multiplying it, then held within the value limits (the lower
// limit wins when they cross); the result goes into the live HRU and its saved copy.
void apply_to_hrus(const HydParm& p, int i, const plat::Chr<16>& key, float chg, const cal::WB_CALIB_PARM& lim) {
  const auto& reg = cal::wb_regions(i);
  const bool all = key == "basin";
  for (int n = 1; n <= reg.hru_count && n <= reg.hrus.ubound(); ++n) {
    const int j = reg.hrus(n);
    if (!hru_module::hru.in_bounds(j) || !sv::hru_saved.in_bounds(j)) continue;
    auto& h = hru_module::hru(j);
    auto& hs = sv::hru_saved(j);
    if (!all && !(key == hru_module::hru_names(j).lum_group_c)) continue;
    if (p.tile_skip && hs.tiledrain != 0) continue;
    float v = p.factor ? hs.*p.field * chg : hs.*p.field + chg;
    v = std::min(v, lim.val_max);
    v = std::max(v, lim.val_min);
    h.*p.field = v;
    hs.*p.field = v;
    if (p.field == &HRU_RECORD::cn3_swf) cn_retention_follow(j);
    if (p.field == &HRU_RECORD::perco) {
      h.perco_lim = perco_limit(v);
      hs.perco_lim = h.perco_lim;
    }
  }
}

// One pass over every region and land use; true when a land use was changed. last_change is
// the change applied to the last land use changed.
bool hyd_pass(const HydPass& p, float& last_change) {
  const HydParm& parm = *p.parm;
  const auto& lim = cal::wb_parms(parm.record);
  const int k = parm.slot - 1;
  bool changed = false;
  for (int i = 1; i <= cal::wb_region_count && i <= cal::wb_soft.ubound(); ++i) {
    auto& soft = cal::wb_soft(i);
    for (int j = 1; j <= soft.lum_count && j <= soft.lum.ubound(); ++j) {
      auto& L = soft.lum(j);
      const float T = target_ratio(L.target, p.comp) * L.precip;
      const float S = comp_of(L.run_sum, p.comp);
      const float e = T > 1.0e-6f ? std::abs((T - S) / T) : 0.0f;
      bool act = e > p.tol && L.ha > 1.0e-6f;
      if (p.done == DoneTest::zero) act = act && L.adj_done[k] < 1.0e-6f;
      if (p.done == DoneTest::below_099) act = act && L.adj_done[k] < 0.99f;
      if (!act) {
        if (p.parm == &kPerco) L.adj_done[k] = 1.0f;
        continue;
      }
      const float A = L.adj.val[k];
      // A multiplying adjustment not yet made counts as 1.
      const float A_eff = A > 1.0e-6f ? A : 1.0f;
      float d = 0.0f;
      float N = 0.0f;
      if (parm.factor) {
        L.adj_prev = L.adj;
        L.run_sum_prev = L.run_sum;
        d = pet_factor(p.wb_mode, S, T, lim.adj_min / A_eff, lim.adj_max / A_eff);
        N = d * A_eff;
      } else if (!p.repeat) {
        L.adj_prev = L.adj;
        L.run_sum_prev = L.run_sum;
        d = p.mul * (T - S) / p.div;
        N = A + d;
      } else {
        float& P = comp_of(L.run_sum_prev, p.comp);
        if (!secant_step(A, L.adj_prev.val[k], S, P, T, p.thr, d)) {
          if (p.fb == Fallback::diff) d = p.mul * (T - S) / p.div;
          if (p.fb == Fallback::toward) d = (p.mul * (T - S) < 0.0f ? -e : e) / p.div;
          if (p.fb == Fallback::none) d = 0.0f;
        }
        P = S;
        L.adj_prev.val[k] = A;
        N = A + d;
      }
      bool clipped = false;
      if (N >= lim.adj_max) {
        N = lim.adj_max;
        L.adj_done[k] = 1.0f;
        clipped = true;
      }
      if (lim.adj_min >= N) {
        N = lim.adj_min;
        L.adj_done[k] = 1.0f;
        clipped = true;
      }
      L.adj.val[k] = N;
      // After a clip the HRUs move by what brings them to the bound.
      float chg = d;
      if (clipped) chg = parm.factor ? N / A_eff : N - A;
      apply_to_hrus(parm, i, L.target.name, chg, lim);
      L.nbyr = 0;
      L.precip = 0.0f;
      L.run_sum = cal::WB_PROCESS_SET{};
      last_change = chg;
      changed = true;
    }
  }
  return changed;
}

// Runs the passes in order, each as often as it is due, with a re-run after each. A parameter
// without its "wb_parms.sft" record has no bounds: its passes are skipped with a message.
void run_passes(std::initializer_list<HydPass> passes, const SoftRerun& rerun) {
  std::set<std::string> missing;
  for (const HydPass& p : passes) {
    if (p.parm->record > cal::wb_parms_count || !cal::wb_parms.in_bounds(p.parm->record)) {
      if (cal::wb_region_count > 0 && missing.insert(p.parm->name).second)
        plat::note(plat::NoteEffect::changes_results, std::string("wb_parms.sft: no record ") +
                                                          std::to_string(p.parm->record) + " (" + p.parm->name +
                                                          "): its soft-calibration passes are skipped");
      continue;
    }
    for (int r = 1; r <= p.runs; ++r) {
      float last = 0.0f;
      const bool changed = hyd_pass(p, last);
      if (changed) {
        cal::run_label = std::string_view(p.title);
        cal::cal_adjust_value = last;
      }
      rerun(changed);
    }
  }
}

const HydPass kCn3First{&kCn3swf, Comp::srr, 0.02f, DoneTest::zero, false, -1.0f, 100.0f, 0.0f, Fallback::none,
                        false, " first cn3_swf adj", 1};

}  // namespace

float pet_factor(bool wb_mode, float s, float t, float lo, float hi) {
  if (s > t) return wb_mode ? 1.0f / (1.05f + (s - t) / t) : 1.0f + (s - t) / t;
  // Nothing simulated: no finite factor reaches the target; the rule's bound stands in.
  if (s <= 1.0e-6f) return wb_mode ? hi : lo;
  return wb_mode ? 1.05f + (t - s) / s : 1.0f - (t - s) / s;
}

bool secant_step(float a, float a0, float s, float s0, float t, float thr, float& d) {
  if (!(std::abs(s0 - s) > thr)) return false;
  d = (a - a0) * (t - s) / (s - s0);
  return true;
}

void calsoft_restore_rerun(bool changed) {
  calib_state_restore();
  if (changed) calsoft_rerun();
}

void calsoft_hyd_wb(const SoftRerun& rerun) {
  run_passes(
      {
          {&kEsco, Comp::etr, 0.01f, DoneTest::zero, false, 1.0f, 500.0f, 0.0f, Fallback::none, true,
           " first esco adj", 1},
          {&kEsco, Comp::etr, 0.01f, DoneTest::below_099, true, 1.0f, 200.0f, 1.0e-6f, Fallback::diff, true,
           " esco adj", 2},
          {&kPetco, Comp::etr, 0.01f, DoneTest::none, false, 0.0f, 1.0f, 0.0f, Fallback::none, true, " pet adj", 2},
          {&kCn3swf, Comp::srr, 0.02f, DoneTest::zero, false, -1.0f, 100.0f, 0.0f, Fallback::none, true,
           " first cn3_swf adj", 1},
          {&kCn3swf, Comp::srr, 0.02f, DoneTest::none, true, -1.0f, 10.0f, 0.0001f, Fallback::toward, true,
           " cn3_swf adj", 2},
          {&kLatq, Comp::lfr, 0.1f, DoneTest::zero, false, 0.0025f, 1.0f, 0.0f, Fallback::none, true,
           " first latq_co adj", 1},
          {&kLatq, Comp::lfr, 0.05f, DoneTest::zero, true, 1.0f, 1.0f, 1.0e-6f, Fallback::toward, true,
           " latq_co adj", 1},
          {&kPerco, Comp::pcr, 0.05f, DoneTest::zero, false, 0.001f, 1.0f, 0.0f, Fallback::none, true,
           " first perco adj", 1},
          {&kPerco, Comp::pcr, 0.05f, DoneTest::none, true, 0.0f, 1.0f, 2.0f, Fallback::none, true, " perco adj", 3},
          {&kCn3swf, Comp::srr, 0.02f, DoneTest::zero, false, -1.0f, 100.0f, 0.0f, Fallback::none, true,
           " first cn3_swf adj", 1},
          {&kCn3swf, Comp::srr, 0.02f, DoneTest::none, true, -1.0f, 10.0f, 0.0001f, Fallback::toward, true,
           " cn3_swf adj", 2},
      },
      rerun);
}

void calsoft_pet_esco(const SoftRerun& rerun) {
  run_passes(
      {
          {&kPetco, Comp::wyld, 0.01f, DoneTest::none, false, 0.0f, 1.0f, 0.0f, Fallback::none, false,
           " first pet adj", 2},
          {&kEsco, Comp::wyld_pcr, 0.01f, DoneTest::zero, false, -1.0f, 250.0f, 0.0f, Fallback::none, false,
           " first esco adj", 1},
          {&kEsco, Comp::wyld_pcr, 0.01f, DoneTest::zero, true, -1.0f, 200.0f, 1.0f, Fallback::diff, false,
           " esco adj", 2},
      },
      rerun);
}

void calsoft_cn3_swf(const SoftRerun& rerun) {
  run_passes({kCn3First,
              {&kCn3swf, Comp::srr, 0.02f, DoneTest::none, true, -1.0f, 10.0f, 1.0f, Fallback::toward, false,
               " cn3_swf adj", 2}},
             rerun);
}

void calsoft_latq_co(const SoftRerun& rerun) {
  run_passes({{&kLatq, Comp::lfr, 0.1f, DoneTest::none, false, 0.005f, 1.0f, 0.0f, Fallback::none, false,
               " first latq_co adj", 1},
              {&kLatq, Comp::lfr, 0.05f, DoneTest::none, true, 1.0f, 1.0f, 1.0f, Fallback::toward, false,
               " latq_co adj", 2}},
             rerun);
}

void calsoft_perco(const SoftRerun& rerun) {
  run_passes({{&kPerco, Comp::bflow, 0.05f, DoneTest::zero, false, 0.001f, 1.0f, 0.0f, Fallback::none, false,
               " first perco adj", 1},
              {&kPerco, Comp::bflow, 0.05f, DoneTest::none, true, 0.0f, 1.0f, 2.0f, Fallback::none, false,
               " perco adj", 3}},
             rerun);
}

void calsoft_hyd_dispatch(const SoftRerun& rerun) {
  calsoft_pet_esco(rerun);
  calsoft_cn3_swf(rerun);
  calsoft_latq_co(rerun);
  calsoft_perco(rerun);
  calsoft_cn3_swf(rerun);
}

void calsoft_hyd_wb() { calsoft_hyd_wb(calsoft_restore_rerun); }
void calsoft_hyd_dispatch() { calsoft_hyd_dispatch(calsoft_restore_rerun); }
