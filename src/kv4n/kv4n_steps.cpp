// The transport over one groundwater time step: transport steps until the flow step's end,
// each solving every mobile species in outer iterations, then reactions and budgets; and the
// end of a run that the groundwater model gives up on.
#include "kv4n/kv4n_steps.h"

#include <string>

#include "kv4n/kv4n_adv.h"
#include "kv4n/kv4n_btn.h"
#include "kv4n/kv4n_budget.h"
#include "kv4n/kv4n_clock.h"
#include "kv4n/kv4n_dsp.h"
#include "kv4n/kv4n_gcg.h"
#include "kv4n/kv4n_module.h"
#include "kv4n/kv4n_rct.h"
#include "kv4n/kv4n_ssm.h"
#include "platform/format.h"
#include "platform/listio.h"
#include "platform/stop.h"
#include "platform/units.h"

namespace kv = kv4n_module;

namespace {

// Most transport steps taken within one flow step.
constexpr int MAX_TRANSPORT_STEPS = 5000;

}  // namespace

void KV4N_TRANSPORT_STEP() {
  if (!kv::set_up_done()) return;
  auto& c = kv::kv4n_control;
  auto& clk = kv::kv4n_clock;
  if (kv::pkg(kv::DSP)) KV4N_DSP_COEFFICIENTS();
  // The flow step's real length, so that a step shorter than one time unit still moves mass.
  const float L = c.DELT;
  clk.DTSTEP = L;
  clk.FLSTART = clk.FLEND;
  clk.FLEND = clk.FLEND + L;
  if (!(clk.FLEND > clk.TREND)) return;  // nothing to carry over a step of no length
  for (clk.ITRSTEP = 1;; ++clk.ITRSTEP) {
    if (clk.ITRSTEP > MAX_TRANSPORT_STEPS) {
      plat::wfmt(c.IOUT, "(1X,'WARNING: ',I5,' TRANSPORT STEPS DID NOT REACH THE END OF FLOW TIME STEP',I4,"
                         "' STRESS PERIOD',I4,'; THE TRANSPORT CLOCK LAGS AT',G15.7,' OF',G15.7)",
                 MAX_TRANSPORT_STEPS, c.KSTP, c.KPER, clk.TREND, clk.FLEND);
      plat::note(plat::NoteEffect::changes_results,
                 "KV4N: " + std::to_string(MAX_TRANSPORT_STEPS) +
                     " TRANSPORT STEPS DID NOT REACH THE END OF THE FLOW TIME STEP; THE TRANSPORT CLOCK LAGS");
      return;
    }
    KV4N_STEP_ADVANCE();
    for (int s = 1; s <= c.NSPEC; ++s) {
      if (c.MOBILE(s) != 1) continue;
      clk.ISPEC = s;
      KV4N_TRANSPORT_ITER();
    }
    if (kv::pkg(kv::RCT)) KV4N_RCT_STEP();
    // On reaching the flow step's end every species also reports its budget, right after its
    // step budget has set the run's sums.
    const bool flow_step_end = clk.TREND >= clk.FLEND;
    clk.PRTFLAG = flow_step_end;
    for (int s = 1; s <= c.NSPEC; ++s) {
      clk.ISPEC = s;
      KV4N_STEP_BUDGET();
      if (flow_step_end) KV4N_BTN_BUDGET();
    }
    clk.PRTFLAG = false;
    if (flow_step_end) return;
  }
}

void KV4N_TRANSPORT_ITER() {
  auto& c = kv::kv4n_control;
  auto& clk = kv::kv4n_clock;
  auto& g = kv::kv4n_gcg;
  if (c.NSPEC > 1 || (kv::pkg(kv::RCT) && kv::kv4n_rct.ISORB > 1)) clk.NEWLHS = true;
  float* a = &g.X(g.LA);
  float* rhs = &g.X(g.LRHS);
  float* xconc = &g.X(g.LXCONC);
  float* q = &g.X(g.LQ);
  float* wk = &g.X(g.LWK);
  float* dcmax = &g.X(g.LDCMAX);
  int* dcloc = &g.IX(g.LDCLOC);
  int* ixstat = &g.IX(g.LIXSTAT);
  KV4N_SOLVER_LOAD(xconc, ixstat);
  const bool adv = kv::pkg(kv::ADV) && kv::kv4n_adv.MIXELM == 0;
  g.ICONVG = 0;
  for (g.ITOUT = 1; g.ITOUT <= g.MXOUTER; ++g.ITOUT) {
    KV4N_STORAGE_FORMULATE(a, rhs);
    if (adv) KV4N_ADV_FORMULATE(a);
    if (kv::pkg(kv::DSP)) KV4N_DSP_FORMULATE(a, rhs);
    if (kv::pkg(kv::SSM)) KV4N_SSM_FORMULATE(a, rhs);
    KV4N_GCG_SOLVE(dcmax, dcloc, a, xconc, rhs, ixstat, q, wk);
    if (g.ICONVG == 1) break;
    // The coefficients stay those of the transport step: later outer iterations keep the
    // matrix (and its factor) and rebuild only the right-hand side.
    clk.NEWLHS = false;
  }
  if (g.ICONVG == 0 && g.IMPLSOL == 1) plat::stop("STOP. GCG SOLVER FAILED TO CONVERGE.");
  if (adv) KV4N_ADV_BUDGET();
  if (kv::pkg(kv::DSP)) KV4N_DSP_BUDGET();
  if (kv::pkg(kv::SSM)) KV4N_SSM_BUDGET();
}

void KV4N_END_RUN(std::string_view reason) {
  const char* lines[4] = {" ----- ", "| K V |", "| 4 N | END OF MODEL OUTPUT", " ----- "};
  if (kv::set_up_done()) {
    KV4N_BTN_FINAL_PRINT();
    for (const char* l : lines) plat::wlist(kv::kv4n_control.IOUT, l);
  }
  for (int m = 0; m < 3; ++m) plat::wlist(plat::CONSOLE, lines[m]);
  // The run ends because the groundwater flow solution failed: a failure, never a success. The
  // caller's reason names the step, the day and the solver file (before, the stop gave none).
  plat::stop(std::string(reason));
}
