#include "hru/hru_daily_zero.h"

#include "control/run_needs_module.h"
#include "control/time_module.h"
#include "hru/hru_module.h"
#include "plant/soil_nutrient_day.h"
#include "platform/four_lanes.h"

using namespace hru_module;

namespace {

// Sets the HRU's step list (the day's few steps) to +0 in line, as fill does: the library's
// block fill is a call for as little as one element.
[[gnu::always_inline]] inline void zero_day_steps(plat::Array1<float>& a) {
  plat::store_zeros(a.begin(), a.size());
}

// Sets every element of a per-HRU array to +0, as fill does: eight floats to a pair of lane
// stores, the last few by the stores of a short list, all in line. The library's block fill of an
// array of a few KiB takes its string-store path, which the instruction counts take a step a byte.
[[gnu::always_inline]] inline void zero_whole(plat::Array1<float>& a) {
  float* p = a.begin();
  int k = a.allocated() ? a.size() : 0;
  const plat::Float4 zero = {};
  for (; k >= 8; k -= 8, p += 8) {
    plat::store4(p, zero);
    plat::store4(p + 4, zero);
  }
  plat::store_zeros(p, k);
}

}  // namespace

void hru_daily_zero() {
  for (auto* a : {&surq_cbod, &surq_chla, &cn_day, &surq_dox, &latno3, &latq, &n_uptake_day, &percn,
                  &p_uptake_day, &wateryld, &sedminp_act, &sedminp_sta, &sedorgn, &sedorgp, &sedyld, &sed_san,
                  &sed_sil, &sed_cla, &sed_sag, &sed_lag, &sed_grv, &perc, &surq_gen, &surqno3, &surqsolp,
                  &tileno3, &gwsoilq, &gwsoiln, &gwsoilp, &sat_excess})
    zero_whole(*a);
  surq_steps.fill(0.0f);
  urb_sed_steps.fill(0.0f);
  surq_step.fill(0.0f);
  plant_daily_zero();
  // Profile totals of mineral N and labile P at the start of the day. Only the management log
  // lines read them, on the day they are formed: on days without that log they are not formed.
  if (run_needs_module::run_needs.soil_mineral_totals) {
    for (int j = soil_no3.lbound(); j <= soil_no3.ubound(); ++j) {
      float n = 0.0f, p = 0.0f;
      soil_mineral_totals(j, n, p);
      soil_no3(j) = n;
      if (soil_solp.in_bounds(j)) soil_solp(j) = p;
    }
  }
}

void hru_day_reset(const HRU_DAY& day) {
  const int j = day.ihru;
  // The layers' percolation and lateral flow of the day start at 0 in the soil water routing,
  // which alone adds to them, before its first flow.
  // Only this HRU's step rows are cleared, so the cost of the day grows with the HRU count,
  // not with its square.
  if (j >= 1 && j <= surq_gen_step.ubound(1)) {
    const int nstep = surq_gen_step.ubound(2);
    for (int k = 1; k <= nstep; ++k) {
      if (time_module::sim_time.step > 1) surq_gen_step(j, k) = 0.0f;
      sed_step(j, k) = 0.0f;
    }
  }
  zero_day_steps(surq_steps);
  zero_day_steps(urb_sed_steps);
}
