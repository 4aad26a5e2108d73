#include "calibration/cal_save.h"
#include "calibration/calsoft_steps.h"
#include "control/time_control.h"
#include "gwflow/gwflow_setup.h"

namespace {

// The step's cycles: a time-of-concentration pass run three times, a slope pass run once and a
// second slope pass run twice, each pass followed by a run of the simulation.
constexpr int sed_cycles = 2;
constexpr int sed_runs_per_cycle = 3 + 1 + 2;

}  // namespace

// Landscape sediment step. No input defines sediment-calibration regions, so the first pass has
// no land use to compare and changes nothing (and runs nothing), and the passes of the cycles
// change no parameter either; the step amounts to its fixed number of runs. Each starts from the
// saved initial state, like every other calibration run, and carries the title of the run before.
void calsoft_hyd_step() {
  for (int run = 1; run <= sed_cycles * sed_runs_per_cycle; ++run) {
    calib_state_restore();
    gwflow_rerun_reset();
    time_control();
  }
}
